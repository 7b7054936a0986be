// Neutral bodies for what other folders already call here and is still to be written.

#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/screen_drawing.h"

namespace kv {

void RememberLoadedHero(const HeroRecord&) {}
bool IsRandomMapMusicChosen() { return false; }
void DrawFloatingLabels() {}

}  // namespace kv
