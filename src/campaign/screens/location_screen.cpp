// A location as the hero would find it: its story, its owner and what it offers, seen from
// anywhere on the map.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "core/text/format.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

using namespace campaign_page;

// Shows a location's story, owner, relation and a row of icons for what it offers, without moving
// the hero there. Opening collects the icons once from the location's menu, and drawing and the
// hover help then work from that stored list. Both place the icons with the same formula, so that
// the help matches the picture under the pointer. The paragraph and owner lookups check their
// index themselves and can be called for any location number.
constexpr ScreenId kLocationScreen{367};
constexpr Point kCorner{200, 87};
constexpr int kDepth = 11000;

constexpr SurfaceId kActionIcons{738};
constexpr Size kIconCell{36, 30};
constexpr int kIconStep = 38;
constexpr int kIconLine = 410;
constexpr int kIconBandBottom = 440;

constexpr FontId kLocationNameFont{45};
constexpr FontId kOwnerFont{34};
constexpr StringTableId kOwnerWords{318};
constexpr int kParagraphWidth = 270;

// The values are cell numbers in the icon surface, not just labels: drawing multiplies them by the
// cell width, so kBattle is cut from x = 108. Changing a value changes the picture.
enum class ActionIcon {
  kMessage = 0,
  kMerchant = 1,
  kMercenary = 2,
  kBattle = 3,
  kChoice = 6,
  kExperience = 7,
  kRetinue = 8,
  kRandomBattle = 9,
};

// Filled before the screen opens and read by drawing and by the timer event. The location is -1
// until the first opening, which drawing takes as nothing to show. The actions are copies, so
// their help texts do not depend on the menu afterwards.
struct LocationIcons {
  int location = -1;
  std::vector<std::pair<ActionIcon, CampaignAction>> icons;
};
LocationIcons shown;

// Gives no icon for action types without a picture, and the caller then leaves the action out of
// the row.
std::optional<ActionIcon> IconOf(const CampaignAction& action) {
  switch (action.type) {
    case CampaignActionType::kMessage: return ActionIcon::kMessage;
    case CampaignActionType::kMerchant: return ActionIcon::kMerchant;
    case CampaignActionType::kMercenary: return ActionIcon::kMercenary;
    case CampaignActionType::kBattle: {
      const std::vector<CampaignBattleMap>& maps = TheCampaign().battleMaps;
      // The map index is checked before it is used. A battle whose index is out of range gets the
      // ordinary battle icon.
      const bool random = action.battleMap >= 0 && action.battleMap < std::ssize(maps) &&
                          maps[action.battleMap].random;
      return random ? ActionIcon::kRandomBattle : ActionIcon::kBattle;
    }
    case CampaignActionType::kExperience: return ActionIcon::kExperience;
    case CampaignActionType::kRetinue: return ActionIcon::kRetinue;
    case CampaignActionType::kChoice: return ActionIcon::kChoice;
    default: return std::nullopt;
  }
}

// Centres the row on x = 400 by going back half a step of 38 for each icon. Three icons start at
// 343 and their steps end at 457.
int IconsLeft() { return 400 - 19 * static_cast<int>(shown.icons.size()); }

void HandleLocationScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) {
    PlayClickSound();
    CloseCampaignPage(kLocationScreen);
  } else if (event.kind == InterfaceEventKind::kEventKey &&
             event.Key() == InterfaceKeyCode::kEscape) {
    CloseCampaignPage(kLocationScreen);
  } else if (event.kind == InterfaceEventKind::kEventTimer) {
    // Each timer event works the help out again from the pointer's place, so the status text
    // empties once the pointer leaves the icons. The comparisons are strict: with three icons, the
    // first answers from x = 344 to 380.
    const Point pointer = TheDisplay().GetCursorClientPos();
    std::string help;
    for (std::size_t i = 0; i < shown.icons.size(); ++i) {
      const int left = IconsLeft() + kIconStep * static_cast<int>(i);
      if (pointer.x > left && pointer.x < left + kIconStep && pointer.y > kIconLine &&
          pointer.y < kIconBandBottom)
        help = shown.icons[i].second.help;
    }
    SetCampaignMapStatusText(help);
  }
}

}  // namespace

// An index out of range for the location or the paragraph gives an empty text.
std::string GetCampaignLocationParagraph(int location, int n) {
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  if (location < 0 || location >= std::ssize(locations) || n < 0 ||
      n >= static_cast<int>(campaign::kParagraphs))
    return {};
  return locations[location].description[n];
}

// An unknown location gives 0, the same value as a location whose owner is 0.
int GetCampaignLocationOwner(int location) {
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  if (location < 0 || location >= std::ssize(locations)) return 0;
  return locations[location].owner;
}

void OpenLocationScreen(int location) {
  shown.icons.clear();
  shown.location = location;
  SetCampaignMapStatusText("");
  // The menu is that of a hero standing there; the hero stays where it is, and nothing is saved.
  CampaignState& state = TheCampaign();
  // A copy, not a reference, because the next call changes the current place. The menu has to be
  // counted and read while the place is changed, and the old place is put back before the screen
  // opens, so a failed opening cannot leave the hero elsewhere.
  const CampaignPlace kept = state.current;
  SetCampaignCurrentLocation(location, false);
  const int entries = CountCampaignLocationMenuEntries(location);
  // The limit applies to icons collected, not to menu rows read, so rows without an icon take no
  // place in the row.
  for (int n = 0; n < entries && shown.icons.size() < campaign::kMaxLocationActions; ++n) {
    CampaignAction entry;
    if (!GetCampaignLocationMenuEntry(location, n, entry)) continue;
    if (const std::optional<ActionIcon> icon = IconOf(entry))
      shown.icons.emplace_back(*icon, entry);
  }
  state.current = kept;

  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kLocationScreen, kCorner, kDepth, HandleLocationScreenEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonState({kLocationScreen, kClose, 0}, ControlState::kNormal);
  interface.RedrawInterfaceScreen(kLocationScreen);
}

void DrawLocationScreen() {
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  if (shown.location < 0 || shown.location >= std::ssize(locations)) return;
  const CampaignLocation& location = locations[shown.location];
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(kLocationNameFont, {400, 113}, location.name);
  int y = 157;
  for (int n = 0; n < CountCampaignLocationParagraphs(shown.location); ++n) {
    const std::string paragraph = GetCampaignLocationParagraph(shown.location, n);
    for (const std::string& line : WrapPageText(paragraph, kParagraphWidth)) {
      display.DrawTextCentred(kPageFont, {400, y}, line);
      y += 20;
    }
    // The extra step leaves a blank line after each paragraph, on top of the step after its last
    // line.
    y += 20;
  }
  const int owner = GetCampaignLocationOwner(shown.location);
  display.DrawTextCentred(kOwnerFont, {400, 363},
                          Format(PageString(kOwnerWords, 0), RaceName(owner)));
  // In the word table, 0 is the owner line, 1 the relation line and the names of the relations
  // start at 2, so class 1 reads word 3.
  const int relation = static_cast<int>(GetCampaignRelationClass(owner));
  display.DrawTextCentred(
      kOwnerFont, {400, 383},
      Format(PageString(kOwnerWords, 1), PageString(kOwnerWords, relation + 2)));
  for (std::size_t i = 0; i < shown.icons.size(); ++i) {
    const int cell = static_cast<int>(shown.icons[i].first);
    // Cells lie side by side in one row, so only x depends on the icon. A cell is 36 wide and the
    // step 38, which leaves a gap of two.
    display.BlitSurfaceKeyed(kActionIcons, Rect::At({cell * kIconCell.width, 0}, kIconCell),
                             kScreen, {IconsLeft() + kIconStep * static_cast<int>(i), kIconLine});
  }
}

}  // namespace kv
