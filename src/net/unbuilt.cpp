// Neutral bodies for what other folders already call here and is still to be written.

#include "net/handlers/combat.h"
#include "net/handlers/garrisons.h"
#include "net/handlers/items.h"
#include "net/handlers/sides.h"
#include "net/handlers/spell_effects.h"
#include "net/handlers/status_effects.h"
#include "net/handlers/transformations.h"
#include "net/handlers/triggers.h"
#include "net/session/ready_marks.h"

namespace kv {


}  // namespace kv
