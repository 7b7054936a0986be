// Neutral bodies for what other folders already call here and is still to be written.

#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/screen_drawing.h"

namespace kv {

void OpenGameSetupScreen() {}
void OpenGameSetupScreen(const GameSetupRequest&, const HeroRecord&, bool) {}
void OpenMultiplayerConnectionScreen() {}
void RememberLoadedHero(const HeroRecord&) {}
void StartGameFromSetup() {}
void HandleStartGameMessage() {}
void SetSetupStartPending() {}
void HandleLeaveSetupMessage() {}
bool IsRandomMapMusicChosen() { return false; }
bool ShowScreenHelp(HelpPage, bool) { return false; }
void LoadObjectHelpLines() {}
void CloseLoadingScreen() {}
void UpdateLoadingProgress(int) {}
void ApplySoundtrackChoice(bool) {}
void ShowMessageBox(MessageBoxContent) {}
void DrawScreenHelpPage() {}
void DrawModalBackdrop() {}
void DrawFloatingLabels() {}
void DrawStatisticsPlayerFrame() {}
void ShowObjectHelp(const LogicObjectBase*) {}

void ShowBattleGoalPopup() {}

}  // namespace kv
