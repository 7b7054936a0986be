// Neutral bodies for what other folders already call here and is still to be written.

#include "battle/battle_screen.h"
#include "battle/battle_services.h"
#include "battle/input/control_groups.h"
#include "battle/input/keyboard.h"
#include "battle/input/mouse_schemes.h"
#include "battle/input/pointer_mode.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/panel/order_requests.h"
#include "battle/panel/slot_actions.h"
#include "battle/pause.h"
#include "battle/score_boxes.h"

namespace kv {


}  // namespace kv
