/*
 * Opens the main menu and turns hovers and clicks on it into labels and actions. One table ties
 * each button to its description and to the function it starts; it decides the button states on
 * opening, the label on a hover and the call on a click. ShowMainMenu first puts the session,
 * options, game mode and sounds into order, then opens the screen, and last offers help or a tip.
 */
#include "frontend/main_menu.h"

#include <array>

#include "audio/music.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/system/heap.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/credits.h"
#include "frontend/floating_labels.h"
#include "frontend/help.h"
#include "frontend/pointer_hook.h"
#include "frontend/tip_of_the_day.h"
#include "frontend/tutorial.h"
#include "heroes/screens/hero_screens.h"
#include "net/session/lobby.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

constexpr ControlId kSingleBattle{601};
constexpr ControlId kCampaign{602};
constexpr ControlId kMultiplayer{603};
constexpr ControlId kTutorial{604};
constexpr ControlId kOptions{605};
constexpr ControlId kCredits{606};
constexpr ControlId kQuit{607};
constexpr ControlId kPanel{21602};
constexpr ControlId kLabels{21563};

constexpr int kDepth = 100;

struct MenuEntry {
  ControlId button;
  TextId description;
  void (*choose)() = nullptr;  // An entry that leads nowhere is greyed out.
};

constexpr int kLabelGap = 14;  // Between a label and the menu's panel.

// Every game begins with the hero to play it with.
template <RosterPurpose kPurpose>
void ChooseHeroFor() {
  // Lives until the function returns, so it spans both the closing of the menu and the opening of
  // the roster.
  const ScreenChange change;
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  OpenHeroRosterScreen(kPurpose);
}

constexpr auto kEntries = std::to_array<MenuEntry>({
    {kSingleBattle, TextId{3640}, ChooseHeroFor<RosterPurpose::kSingleBattle>},
    {kCampaign, TextId{3641}, ChooseHeroFor<RosterPurpose::kCampaign>},
    {kMultiplayer, TextId{3642}, ChooseHeroFor<RosterPurpose::kMultiplayer>},
    {kTutorial, TextId{3643}, StartTutorial},
    {kOptions, TextId{3644}, ShowOptionsScreen},
    {kCredits, TextId{3645}, ShowCredits},
    {kQuit, TextId{3646}, RequestProgramQuit},
});

// Beside the panel, level with the button.
void DescribeEntry(const MenuEntry& entry) {
  const XciControlItem* const panel = TheInterface().FindScreenControl({screen::kMainMenu, kPanel});
  const XciControlItem* const button =
      TheInterface().FindScreenControl({screen::kMainMenu, entry.button});
  // Without both controls there is no place to put the label, so the entry goes undescribed.
  if (panel == nullptr || button == nullptr) return;
  // The panel gives the x and the button the y: a panel at x 500 puts the label's point at 486.
  ShowFloatingLabel({panel->Area().x - kLabelGap, button->Area().Centre().y},
                    GetGameString(entry.description));
}

void OnMainMenuEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventHover) {
    // Hidden on every hover event, so that moving from one button to another, or to no control at
    // all, leaves no old label behind.
    HideFloatingLabels();
    for (const MenuEntry& entry : kEntries) {
      if (event.control == entry.button) DescribeEntry(entry);
    }
    TheInterface().RedrawInterfaceControl({screen::kMainMenu, kLabels});
    if (event.control != kNoControl) PlayInterfaceSound(HighlightChannel());
  }
  for (const MenuEntry& entry : kEntries) {
    if (!event.IsClickOn(entry.button) || entry.choose == nullptr) continue;
    // Comes before the entry's function, which may close this menu and open another screen.
    HideFloatingLabels();
    PlayClickSound();
    entry.choose();
  }
}

void OpenMenuScreen() {
  DisplaySystem& display = TheDisplay();
  // The display state is set only when the size differs, so coming back from another menu of the
  // same size skips it.
  if (display.GetDisplaySize() != kMenuSize) display.SetDisplayState({.size = kMenuSize});
  display.SetSurfaceMemoryBudget(TheMemoryBudget().displayCacheInMenus);
  if (display.IsDisplayBlanked()) display.SetDisplayBlank(false);

  HideFloatingLabels();
  InstallFrontEndPointer();
  TheInterface().OpenInterfaceScreen(screen::kMainMenu, {}, kDepth, OnMainMenuEvent);
  for (const MenuEntry& entry : kEntries) {
    TheInterface().SetButtonState({screen::kMainMenu, entry.button}, entry.choose != nullptr
                                                                         ? ControlState::kNormal
                                                                         : ControlState::kDisabled);
  }
}

}  // namespace

void ShowMainMenu() {
  // Whoever came through a lobby goes back to it.
  if (IsLobbyLaunched()) return RequestProgramQuit();

  TheNetSession().InitNetSession();
  // Has to precede the test of sound3d below, which reads the options.
  LoadOptionsFromRegistry();
  SetGameMode(GameMode::kNone);
  // A battle leaves the reverb of its own ground behind.
  if (TheOptions().sound3d) TheSoundSystem().SetEaxEnvironment(EaxRoom::kAlley);
  LoadInterfaceSoundSet();

  const ScreenChange change;
  OpenMenuScreen();
  const bool helpShown = ShowScreenHelp(HelpPage::kMainMenu);
  // Read before FinishStartingUp is called below. The tip gives way to the help page, so this
  // function does not open both.
  if (TheProcess().startingUp) {
    PlayMusicTrack(MusicTrackKind::kIntro);
    if (!helpShown) ShowTipOfTheDay();
  }
  FinishStartingUp();
}

}  // namespace kv
