// Two ways to mend a damaged building: slowly and cheaply, or at twice the price in half the time.

#include "panels/repair_panel.h"

#include <array>
#include <string>

#include "battle/battle_state.h"
#include "battle/input/keyboard.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "net/messages/buildings.h"
#include "net/send.h"
#include "panels/framed_panel.h"
#include "panels/selection_panels.h"
#include "scenario/side_slot.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

// Turns a building's damage into two offers of price and time, and shows them in a panel where a
// click or a hotkey orders one. ComputeRepairCosts sets the terms, and the panel keeps a copy of
// them. About once a second UpdateRepairOptions checks whether damage, stock or a running repair
// has changed what can be ordered; clicks, keys and drawing read its stored result. An order
// leaves as a message from OrderRepair, and nothing here changes the building or the stock
// directly. The panel keeps the building's id instead of a pointer and looks it up again before
// use, since the building can vanish while the panel is open.
constexpr Size kPanelSize{450, 431};
constexpr PanelPlaces kPlaces{{1000, 350}, {800, 195}, {550, 95}, {175, 12}};
constexpr FourCc kBackgroundSprite = "EMDR"_cc;
constexpr FourCc kOptionSprite = "EMDF"_cc;
constexpr Point kOkButton{116, 369};
constexpr Point kTitle{218, 27};

// Positions relative to the panel's corner. The table below fills this by position, so the order
// of the fields matters: gold and stone share the upper line, metal and crystal the lower.
struct OptionPlace {
  Point box;
  TextId caption;
  Point captionAt;
  Point gold, stone, metal, crystal;
  Point seconds;
  int above, bottom;  // The rows between them, the last one included, take a click.
};
// Indexed by the value of RepairOption, slow first, which is also the row of the option sprite.
// Reordering either the enum or this table alone would show one offer's figures and order the
// other.
constexpr std::array<OptionPlace, 2> kOptionPlaces{{
    {{71, 72},
     TextId{323},
     {214, 77},
     {229, 104},
     {300, 104},
     {229, 129},
     {300, 129},
     {256, 162},
     71,
     192},
    {{71, 207},
     TextId{324},
     {214, 212},
     {229, 239},
     {300, 239},
     {229, 262},
     {300, 262},
     {256, 298},
     206,
     327},
}};
// The left edge is exclusive and the right one inclusive, so columns 71 to 345 take a click.
constexpr int kOptionLeft = 70;
constexpr int kOptionRight = 345;
constexpr Point kHitPointsAt{217, 346};
constexpr Point kSecondsLeftAt{331, 346};
constexpr TextId kTitleText{322};
constexpr std::string_view kBlank = "-";

constexpr std::uint32_t kCheckMilliseconds = 1000;
constexpr int kSlowSeconds = 90;
constexpr int kFastSeconds = 45;
constexpr int kLeastCost = 5;
// The hotkeys run the other way from the boxes: the first belongs to the fast repair, though the
// slow one is drawn on top.
constexpr int kCommandHotkeyFast = 0;
constexpr int kCommandHotkeySlow = 1;

RepairOption OptionAt(int index) { return static_cast<RepairOption>(index); }

}  // namespace

// Prices scale with the share of hit points lost, and a total loss costs half the building price
// for the slow repair. At 250 of 1000 hit points the damage is 75, so a base of 400 gives 400 * 75
// / 200 = 150 slow and 300 fast, or 75 and 150 with the research. Without usable hit points, a
// display object or a known type, the defaults of RepairTerms come back with computed still false.
RepairTerms ComputeRepairCosts(const BuildingLogicObject& building) {
  RepairTerms terms;
  const int maximum = building.GetMaxHitPoints();
  if (maximum <= 0 || !building.HasDisplayObject()) return terms;
  const BuildingType* type = GetBuildingType(building.GetObjectCode());
  if (type == nullptr) return terms;
  // The division rounds the remaining percentage down, so damage rounds up: 999 of 1000 hit points
  // already count as 1 percent damage.
  const int damage = 100 - building.GetHitPoints() * 100 / maximum;
  for (const Resource resource : kAllResources) {
    const int base = type->cost[resource];
    int slow = base * damage / 200;
    // A resource that the building never cost stays free; any other costs at least 5. The floor
    // comes before the doubling and the research, so a slow price of 2 becomes 5, with 10 for the
    // fast one, and the research then cuts these to 2 and 5.
    if (base != 0) slow = std::max(slow, kLeastCost);
    int fast = 2 * slow;
    if (HasResearch(building.GetObjectOwner(), research::kCheapRepairs)) {
      slow >>= 1;
      fast >>= 1;
    }
    terms[RepairOption::kSlow].cost[resource] = static_cast<std::int16_t>(slow);
    terms[RepairOption::kFast].cost[resource] = static_cast<std::int16_t>(fast);
  }
  terms[RepairOption::kSlow].seconds = kSlowSeconds;
  terms[RepairOption::kFast].seconds = kFastSeconds;
  terms.computed = true;
  return terms;
}

// Whole seconds, rounded down: 2500 ms left reads as 2, and the last 999 ms as 0. An end that has
// already passed gives 0 instead of a negative number.
int GetRepairSecondsLeft(const BuildingLogicObject& building) {
  if (!building.repair.active) return 0;
  return std::max(0, (building.repair.end - GetGameClock()) / 1000);
}

namespace {

class RepairPanel final : public FramedPanel {
 public:
  explicit RepairPanel(const BuildingLogicObject& building)
      : FramedPanel(GamePanelKind::kRepair, kPanelSize, kBackgroundSprite, kOkButton),
        buildingId_(building.GetObjectId()) {
    MoveTo(PlaceForScreen(kPlaces));
    optionSprite_ = FindPanelSprite(kOptionSprite);
    // The terms must be in place before UpdateRepairOptions, which compares the stock with their
    // costs.
    terms_ = ComputeRepairCosts(building);
    UpdateRepairOptions();
    missing_ = building.GetMaxHitPoints() - building.GetHitPoints();
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // Leaving the panel closes it only after an option has been clicked; until then the pointer
    // may come and go.
    if (closeOnLeave_ && !Area().Contains(event.position)) {
      CloseGamePanel();
      return false;
    }
    return FramedPanel::OnMouseMove(event);
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (const std::optional<RepairOption> option = OptionUnder(event.position)) {
      closeOnLeave_ = true;
      // The panel stays up until the button is released, when OnButtonUp sees closeAfter_.
      // OrderRepair fails only when the building is gone.
      if (OrderRepair(*option)) closeAfter_ = true;
    }
    return FramedPanel::OnButtonDown(event);
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (closeAfter_) {
      CloseGamePanel();
      return true;
    }
    return FramedPanel::OnButtonUp(event);
  }

  bool OnTimer(const InterfaceEvent& event) override {
    FramedPanel::OnTimer(event);
    // nextCheck_ starts at 0, so the first tick checks at once.
    if (event.time < nextCheck_) return false;
    nextCheck_ = event.time + kCheckMilliseconds;
    // Terms and missing points are renewed together, because OrderRepair sends both in one
    // message.
    if (UpdateRepairOptions()) {
      if (const BuildingLogicObject* building = Building()) {
        missing_ = building->GetMaxHitPoints() - building->GetHitPoints();
        terms_ = ComputeRepairCosts(*building);
      }
    }
    // Redrawn at every check even if no option changed, since the seconds left of a running repair
    // count down.
    Invalidate();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    const InterfaceKeyCode key = event.Key();
    for (const auto& [hotkey, option] : {std::pair{kCommandHotkeyFast, RepairOption::kFast},
                                         std::pair{kCommandHotkeySlow, RepairOption::kSlow}}) {
      if (key != GetKeyMapKey(hotkey)) continue;
      // From a key the panel goes at once, and the commands below stay as they are.
      if (available_[ToIndex(option)] && OrderRepair(option) && HasMapView()) {
        TheMapView().CloseMapViewPanel();
      }
      // The key is consumed even when its option is unavailable, so it does not reach the frame's
      // own handling.
      return true;
    }
    return FramedPanel::OnKey(event);
  }

  void OnObjectsChanged() override {
    if (Building() == nullptr) CloseGamePanel();
  }

 private:
  BuildingLogicObject* Building() const { return AsBuilding(FindObjectById(buildingId_)); }

  // Only an available option is found, so an unavailable one takes neither a click nor the active
  // state. Pointer rows 72 to 192 belong to the slow repair and 207 to 327 to the fast one; the
  // gap between them belongs to neither.
  std::optional<RepairOption> OptionUnder(Point pointer) const {
    const Point p = Relative(pointer);
    if (p.x <= kOptionLeft || p.x > kOptionRight) return std::nullopt;
    for (int i = 0; i < 2; ++i) {
      const OptionPlace& place = kOptionPlaces[i];
      if (p.y > place.above && p.y <= place.bottom && available_[i]) return OptionAt(i);
    }
    return std::nullopt;
  }

  // True when the panel must be drawn again.
  bool UpdateRepairOptions() {
    const BuildingLogicObject* building = Building();
    if (building == nullptr) return false;
    const int hitPoints = building->GetHitPoints();
    const int missing = building->GetMaxHitPoints() - hitPoints;
    bool redraw = missing != missing_;
    const ResourceAmounts& stock = GetSideSlot(GetLocalPlayer()).stock;
    for (int i = 0; i < 2; ++i) {
      // A repair already running blocks both options, as does an undamaged building, whatever the
      // stock.
      const bool available =
          !building->repair.active && missing > 0 && stock.Covers(terms_[OptionAt(i)].cost);
      redraw = redraw || available != available_[i];
      available_[i] = available;
    }
    return redraw || hitPoints != drawnHitPoints_;
  }

  // Does not test availability itself: callers must have done so, as OptionUnder and OnKey do. The
  // message carries the stored terms and missing points, the same ones the panel shows.
  bool OrderRepair(RepairOption option) {
    const BuildingLogicObject* building = Building();
    if (building == nullptr) return false;
    const RepairTerms::Offer& offer = terms_[option];
    SendGameMessage(RepairBuildingMessage{.building = buildingId_,
                                          .payer = GetLocalPlayer(),
                                          .mode = ToIndex(option),
                                          .hitPoints = missing_,
                                          .seconds = offer.seconds,
                                          .cost = offer.cost});
    PlayPanelClick();
    return true;
  }

  bool IsActiveAt(Point pointer) const override { return OptionUnder(pointer).has_value(); }
  bool ReleaseAt(const InterfaceEvent&) override { return false; }

  void DrawContents(DisplaySystem& display, Point corner) override {
    const BuildingLogicObject* building = Building();
    // With nothing to repair, or a repair under way, the offers show dashes instead of figures
    // that could not be ordered.
    const bool blank = building == nullptr || building->repair.active ||
                       building->GetHitPoints() >= building->GetMaxHitPoints();
    display.DrawTextCentred(panel_font::kHeading, corner + kTitle, GetGameString(kTitleText));
    const auto figure = [&](int value) {
      return blank ? std::string(kBlank) : std::to_string(value);
    };
    for (int i = 0; i < 2; ++i) {
      const OptionPlace& place = kOptionPlaces[i];
      const RepairTerms::Offer& offer = terms_[OptionAt(i)];
      DrawPanelSprite(optionSprite_, corner + place.box, display.GetDrawClipRect(), i,
                      available_[i] ? 0 : 1);
      display.DrawTextLeft(panel_font::kLabel, corner + place.captionAt,
                           GetGameString(place.caption));
      display.DrawTextLeft(panel_font::kLabel, corner + place.gold, figure(offer.cost.gold));
      display.DrawTextLeft(panel_font::kLabel, corner + place.stone, figure(offer.cost.stone));
      display.DrawTextLeft(panel_font::kLabel, corner + place.metal, figure(offer.cost.metal));
      display.DrawTextLeft(panel_font::kLabel, corner + place.crystal, figure(offer.cost.crystal));
      display.DrawTextLeft(panel_font::kLabel, corner + place.seconds, figure(offer.seconds));
    }
    if (building == nullptr) return;
    display.DrawTextLeft(panel_font::kLabel, corner + kSecondsLeftAt,
                         building->repair.active ? std::to_string(GetRepairSecondsLeft(*building))
                                                 : std::string(kBlank));
    display.DrawTextLeft(panel_font::kLabel, corner + kHitPointsAt,
                         Format("%d/%d", building->GetHitPoints(), building->GetMaxHitPoints()));
    // Remembered so that UpdateRepairOptions can tell when the figure on screen has gone stale.
    drawnHitPoints_ = building->GetHitPoints();
  }

  ObjectId buildingId_;
  RepairTerms terms_;
  std::array<bool, 2> available_{};
  bool closeOnLeave_ = false;
  bool closeAfter_ = false;
  int missing_ = 0;
  // No real count of hit points matches -1, so the state before the first drawing counts as stale.
  int drawnHitPoints_ = -1;
  std::uint32_t nextCheck_ = 0;
  SpriteIndex optionSprite_ = kNoSprite;
};

}  // namespace

GamePanelPtr CreateRepairPanel(BuildingLogicObject& building) {
  return std::make_unique<RepairPanel>(building);
}

}  // namespace kv
