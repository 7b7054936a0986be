// The campaign menu of the map's menu button: the lists and pages about the campaign, and the way
// back to the main menu. It is no page of its own: a click beside its buttons closes it.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_map_view.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/page_kit.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/screens/hero_screens.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

// The number that the battle statistics had taken first.
constexpr ScreenId kMenuScreen{391};
constexpr int kDepth = 11000;

constexpr ControlId kOutside{246};
constexpr ControlId kBonuses{398};
constexpr ControlId kJournal{399};
constexpr ControlId kDiplomacy{400};
constexpr ControlId kOptions{401};
constexpr ControlId kMainMenu{402};
constexpr ControlId kHeroInformation{424};
constexpr ControlId kItems{433};
constexpr ControlId kHints{434};

// Runs from a menu row, after the menu's own screen has closed, so only the map and the network
// session are left to wind up before the main menu is shown.
void LeaveToMainMenu() {
  LeaveCampaignMap();
  NetSession& session = TheNetSession();
  session.ScheduleNetPeerReset();
  session.CancelHostSearch();
  ShowMainMenu();
}

// One button of the menu: its hover text and what a click runs. A hoverEntry of -1 means no text,
// and hoverTable is not read then. Since run is a plain function pointer, a lambda in the table
// may capture nothing.
struct MenuRow {
  ControlId control;
  StringTableId hoverTable;
  int hoverEntry;
  void (*run)();
};

// This table drives opening, hovering and clicking alike, so a button without a row here stays
// without effect. The size is written out and has to grow with a new row. The row for kOutside
// runs nothing, as the closing that comes before every run is all it needs.
constexpr std::array<MenuRow, 9> kRows{{
    {kOutside, {}, -1, [] {}},
    {kBonuses, StringTableId{327}, 5, OpenCampaignBonusScreen},
    {kJournal, StringTableId{327}, 4, OpenJournalScreen},
    {kDiplomacy, StringTableId{327}, 6, OpenDiplomacyScreen},
    {kOptions, StringTableId{327}, 7, OpenCampaignOptionsScreen},
    {kMainMenu, StringTableId{314}, 5, LeaveToMainMenu},
    {kHeroInformation, StringTableId{313}, 7, [] { OpenHeroInfoScreen(GetCurrentHero()); }},
    {kItems, StringTableId{344}, 3, OpenCampaignItemsScreen},
    {kHints, StringTableId{344}, 3, OpenCampaignHintScreen},
}};

// The pointer leads into the constant table, so it stays valid after the menu has closed. A
// control without a row gives nullptr, which both callers check.
const MenuRow* FindRow(ControlId control) {
  for (const MenuRow& row : kRows) {
    if (row.control == control) return &row;
  }
  return nullptr;
}

void HandleCampaignMenuEvent(const InterfaceEvent& event) {
  InterfaceSystem& interface = TheInterface();
  if (event.kind == InterfaceEventKind::kEventKey && event.Key() == InterfaceKeyCode::kEscape) {
    CloseCampaignPage(kMenuScreen);
  } else if (event.kind == InterfaceEventKind::kEventHover) {
    const MenuRow* row = FindRow(event.control);
    SetCampaignMapStatusText(row != nullptr && row->hoverEntry >= 0
                                 ? PageString(row->hoverTable, row->hoverEntry)
                                 : std::string{});
  } else if (event.kind == InterfaceEventKind::kEventClick) {
    const MenuRow* row = FindRow(event.control);
    if (row == nullptr) return;
    SetCampaignMapStatusText(std::nullopt);
    PlayClickSound();
    // The menu closes before the row runs, so the page that the row opens does not come up over a
    // menu that is still there.
    interface.CloseInterfaceScreen(kMenuScreen);
    row->run();
  }
}

}  // namespace

void OpenCampaignMenu() {
  SetCampaignMapStatusText("");
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kMenuScreen, {}, kDepth, HandleCampaignMenuEvent)) return;
  // This enables kOutside along with the visible buttons, which lets a click beside them reach the
  // handler.
  for (const MenuRow& row : kRows)
    interface.SetButtonState({kMenuScreen, row.control, 0}, ControlState::kNormal);
}

}  // namespace kv
