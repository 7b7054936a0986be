// The hero's marker slides along the way; an ambush stops it half way and must be fought.

#include "campaign/travel.h"

#include "audio/sound_sets.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_rules.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/side_choice.h"
#include "core/safe_point.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"

namespace kv {
namespace {

constexpr ScreenId kAmbushScreen{368};
constexpr Point kAmbushCorner{57, 35};
constexpr int kAmbushDepth = 11000;
constexpr ControlId kFight{405};
constexpr ControlId kSide{381};
constexpr int kTravelMs = 1000;
constexpr int kHalfTravelMs = 500;

constexpr FontId kTitleFont{36};
constexpr FontId kWrapFont{23};
constexpr FontId kLineFont{27};
constexpr FontId kLabelFont{34};
constexpr int kWrapWidth = 300;
constexpr StringTableId kBattleStrings{316};
constexpr int kSideLabel = 6;

// Carries one journey across the callbacks that move it on, since these take no arguments. The
// flag underWay lets a late or repeated callback find that there is nothing left to do.
struct CampaignTravel {
  bool underWay = false;
  int origin = -1;
  CampaignAction entry;
  CampaignAmbushRoll roll;
  CampaignAmbush ambush;
  SideChoice sides;
};
CampaignTravel travel;

Point MapPoint(int location) {
  return {GetCampaignLocationX(location), GetCampaignLocationY(location)};
}

void PlayWaySound(int origin, int destination) {
  PlayCampaignSound(IsCampaignLinkByLand(origin, destination) ? "Land.wav" : "Sail.wav");
}

// The marker's slide calls back from the display's step; the journey goes on between two steps
// of the main loop instead, and at once when the marker already stands at its goal.
void SlideMarker(Point mapPoint, int durationMs, void (*then)()) {
  const Point target = CampaignMarkerScreenPosition(mapPoint);
  const bool there = CampaignMarkerScreenPosition(MapPoint(travel.origin)) == target;
  // The callback runs once on either path. If the slide is refused, the journey still goes on;
  // otherwise it would stay under way with the map's input disabled.
  if (there || !TheInterface().SlideInterfaceScreen(screen::kHeroMarker, target, durationMs, false,
                                                    [then] { RunAtSafePoint(then); })) {
    RunAtSafePoint(then);
  }
}

void ShowSideCaption() {
  const ControlRef side{kAmbushScreen, kSide};
  TheInterface().SetButtonCaption(side, GetRaceName(travel.sides.races[travel.sides.selected]));
}

}  // namespace

// The entry fetched here serves only as a test that the row exists; StartCampaignTravel fetches it
// again for itself.
void RunTravelAction(int location, int row) {
  CampaignAction entry;
  if (GetCampaignLocationMenuEntry(location, row, entry)) StartCampaignTravel(location, row);
}

// Starts a journey that ends in one of two ways: the marker slides the whole way and
// FinishCampaignTravel settles it, or it slides to the middle and OpenAmbushScreen takes over.
void StartCampaignTravel(int location, int row) {
  const int origin = GetCampaignCurrentLocation();
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  SetCampaignMapStatusText("");
  // Replacing the whole record clears the ambush and the sides of the last journey. It must come
  // before SlideMarker, which reads travel.origin.
  travel = CampaignTravel{.underWay = true, .origin = origin, .entry = entry};
  const int destination = entry.destination;
  // Keeps the player from starting a second journey during the slide. FinishCampaignTravel and
  // OpenAmbushScreen each enable the input again.
  SetCampaignMapInputEnabled(false);
  PlayWaySound(origin, destination);
  // A negative result means no ambush. Otherwise travel.roll holds what FightCampaignAmbush later
  // records as pending.
  if (RollCampaignAmbush(origin, destination, travel.roll) < 0) {
    SlideMarker(MapPoint(destination), kTravelMs, FinishCampaignTravel);
    return;
  }
  // A copy is kept, so the ambush screen does not depend on a pointer into the campaign's table.
  if (const CampaignAmbush* ambush = GetCampaignAmbush(travel.roll.ambush)) travel.ambush = *ambush;
  const Point from = MapPoint(origin);
  const Point to = MapPoint(destination);
  // Adds half the distance to the smaller coordinate, so the direction does not matter: between x
  // 100 and x 300 the middle is 100 + 200 / 2 = 200 both ways.
  const Point middle{std::min(from.x, to.x) + std::abs(to.x - from.x) / 2,
                     std::min(from.y, to.y) + std::abs(to.y - from.y) / 2};
  SlideMarker(middle, kHalfTravelMs, OpenAmbushScreen);
}

void FinishCampaignTravel() {
  if (!travel.underWay) return;
  // Cleared first, so a second call cannot add the travel days twice. The location and the days
  // change before the save, so that the file holds the finished journey.
  travel.underWay = false;
  SetCampaignCurrentLocation(travel.entry.destination, true);
  AddCampaignDays(travel.entry.travelDays);
  static_cast<void>(SaveCampaignState());
  UpdateCampaignMapCaptions(false);
  SetCampaignMapInputEnabled(true);
  TheInterface().RedrawInterfaceScreen(screen::kCampaignMap);
}

void OpenAmbushScreen() {
  if (!travel.underWay) return;
  SetCampaignMapInputEnabled(true);
  InterfaceSystem& interface = TheInterface();
  interface.OpenInterfaceScreen(kAmbushScreen, kAmbushCorner, kAmbushDepth,
                                HandleAmbushScreenEvent);
  // Acts on the top screen, so it must follow the opening of the ambush screen.
  interface.SetTopScreenModal();
  interface.SetButtonState({kAmbushScreen, kFight}, ControlState::kNormal);
  interface.SetButtonState({kAmbushScreen, kSide}, ControlState::kNormal);
  interface.SetButtonCaptionPlacement({kAmbushScreen, kSide}, CaptionPlacement::kLeft);
  // The sides must exist before ShowSideCaption, which shows the selected one. The selection
  // starts at slot 0, the hero's own race.
  travel.sides = MakeSideChoice(GetCurrentHero().race);
  ShowSideCaption();
  PlayCampaignSound("Ambush.wav");
}

// The ambush cannot be declined: there is no way out but the fight.
void HandleAmbushScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kSide)) {
    PlayClickSound();
    ShowPopupMenu(ListSideNames(travel.sides), event.position, SelectAmbushSide);
  } else if (event.IsClickOn(kFight)) {
    PlayClickSound();
    TheInterface().CloseInterfaceScreen(kAmbushScreen);
    SetCampaignMapStatusText(std::nullopt);
    FightCampaignAmbush();
  }
}

void SelectAmbushSide(int row) {
  // The bounds are tested before the row is used as an index. Slots past the last ally hold -1 and
  // cannot be chosen, so Selected() always has a race to return.
  if (row < 0 || row >= campaign::kSides || travel.sides.races[row] < 0) return;
  PlayClickSound();
  travel.sides.selected = row;
  ShowSideCaption();
}

// Records the ambush as pending and saves before the battle starts, so a later run can still find
// it. The hero's location and the days are not changed here. Of the pending data set here, the
// file takes the flag and the ambush's code, not the three places.
void FightCampaignAmbush() {
  travel.underWay = false;
  SetPendingCampaignAmbush(travel.roll.ambush);
  SetPendingTravelDestination(travel.roll.destination);
  SetPendingAmbushLocation(travel.roll.location);
  SetPendingTravelOrigin(travel.roll.origin);
  static_cast<void>(SaveCampaignState());
  if (!StartCampaignBattle(travel.ambush.battleMap, travel.sides.Selected())) {
    // Without a battle to fight, the ambush passes and the hero goes back to where it set out.
    MoveHeroMarker();
  }
}

void DrawCampaignAmbush() {
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(kTitleFont, {400, 180}, travel.ambush.name);
  const std::string lines = WrapTextToLines(kWrapFont, travel.ambush.description, kWrapWidth);
  int y = 250;
  std::size_t start = 0;
  while (start <= lines.size()) {
    // Lines are parted by two characters, a backslash and an n, not by a line feed; hence the step
    // of 2. For lines "ab" and "c" the separator is at 2, the second line starts at 4, and it is
    // drawn at y 270.
    const std::size_t end = lines.find("\\n", start);
    display.DrawTextCentred(kLineFont, {400, y},
                            lines.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) break;
    start = end + 2;
    y += 20;
  }
  display.DrawTextRight(kLabelFont, {309, 359},
                        TheInterface().GetInterfaceString(kBattleStrings, kSideLabel));
}

void SetPendingCampaignAmbush(int ambush) {
  PendingCampaignBattle& pending = TheCampaign().pending;
  pending.isAmbush = true;
  pending.ambush.index = ambush;
  const CampaignAmbush* record = GetCampaignAmbush(ambush);
  // An index outside the table leaves the code empty. The code is what the state file keeps, so
  // such an ambush cannot be found again after loading.
  pending.ambush.code = record == nullptr ? std::string() : record->code;
}

namespace {
// Sets index and code together so that they name the same place. An index outside the table is
// kept as given, with an empty code.
void SetPlace(CampaignPlace& place, int location) {
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  place.index = location;
  place.code = location >= 0 && location < static_cast<int>(locations.size())
                   ? locations[static_cast<std::size_t>(location)].code
                   : std::string();
}
}  // namespace

void SetPendingAmbushLocation(int location) {
  SetPlace(TheCampaign().pending.ambushLocation, location);
}
void SetPendingTravelOrigin(int location) { SetPlace(TheCampaign().pending.origin, location); }
void SetPendingTravelDestination(int location) {
  SetPlace(TheCampaign().pending.destination, location);
}

// The pointer leads into the campaign's own table and holds only as long as that table is not
// changed or reloaded.
const CampaignAmbush* GetCampaignAmbush(int index) {
  const std::vector<CampaignAmbush>& ambushes = TheCampaign().ambushes;
  if (index < 0 || index >= static_cast<int>(ambushes.size())) return nullptr;
  return &ambushes[static_cast<std::size_t>(index)];
}

}  // namespace kv
