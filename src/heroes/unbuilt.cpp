// Neutral bodies for what other folders already call here and is still to be written.

#include "heroes/hero_creation.h"
#include "heroes/item_drops.h"
#include "heroes/random_names.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "heroes/screens/screen_drawing.h"

namespace kv {

bool IsUnitListScreenOpen() { return false; }
void DrawUnitListSprite(int) {}
void DrawUnitListSelection() {}

}  // namespace kv
