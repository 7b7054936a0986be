// The pages of a selected building: its own figures, its garrison, or what it makes.
#include <algorithm>
#include <string>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "core/text/game_text.h"
#include "data/codes.h"
#include "data/research/research_costs.h"
#include "data/types/building_table.h"
#include "display/display_system.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

namespace surface_id {
// Draws the information page of a selected building, reading the building without changing it.
// ChooseBuildingPage picks one of three pages from the owner, the garrison and the production;
// DrawBuildingPage draws the plain page itself and passes the other two on to DrawGarrisonPage and
// DrawProductionPage. Those two lay their background first, since everything after it is drawn on
// top. Positions come from the panel's layout or are shifted from the menu screen's size to that
// of the battle screen.
inline constexpr SurfaceId kQueueBackground{190};
inline constexpr SurfaceId kSmallPowerUps{466};
inline constexpr SurfaceId kGarrisonBackground{479};
}  // namespace surface_id

// A size, while the constant of the same name in surface_id is the picture; the same goes for
// kGarrisonBackground. Leaving out the qualifier picks the size.
constexpr Size kQueueBackground{302, 78};
constexpr Size kQueueIcon{32, 50};
constexpr int kShownWaiting = 5;
constexpr TextId kRepeatLabel{523};
constexpr Size kGarrisonBackground{309, 129};
constexpr TextId kGarrisonTitle{126};
constexpr TextId kRangeLabel{755};
// The garrison page shows a dash in place of this building's hit points.
constexpr FourCc kFlagBuilding = "BMFL"_cc;

// A building whose race makes something in it.
bool HasProductionList(const BuildingLogicObject& building) {
  // The owner's race decides, not the building alone, so the same building may produce for one
  // side and not for another. One filled slot is enough, even if its entry cannot be built yet.
  const Race race = GetSideRace(building.GetObjectOwner());
  for (int slot = 0; slot < kMenuSlotCount; ++slot) {
    if (GetProductionEntryCode(race, building.GetObjectCode(), slot) != FourCc{}) return true;
  }
  return false;
}

bool CanHoldGarrison(const BuildingLogicObject& building) {
  // Both tests are needed: the count can hold a marker for a building without places, and the
  // capacity must be above zero.
  return building.garrison.count != Garrison::kNoPlaces && GetGarrisonCapacity(building, false) > 0;
}

bool HasProductionInHand(const BuildingLogicObject& building) {
  // Any waiting order counts here, also one that is no production order, though the production
  // page draws only those of kind kProduce.
  return IsBuildingProducing(building) || !building.productionQueue.IsEmpty();
}

// One entry of the production queue: a unit or a building by its icon, a research by its power-up.
void DrawQueueEntry(const PanelLayout& layout, PlayerId owner, int cell, FourCc code) {
  DisplaySystem& display = TheDisplay();
  // The cell is read before the code is looked at, so it must be a valid index even when nothing
  // will be drawn.
  const Point at = layout.queueEntries[cell].TopLeft();
  // An order still waiting for its payment has a placeholder code with no icon, so its cell stays
  // bare.
  if (code == FourCc{} || code == ProductionState::kAwaitingPayment) return;
  if (IsArmyCode(code) || IsBuildingCode(code)) {
    const SpriteIndex sprite = TheSpriteBank().FindSpriteByTag(code);
    // Without a sprite the cell stays empty; a unit or building is not looked for among the
    // power-ups.
    if (sprite != kNoSprite) {
      DrawSprite({.sprite = sprite,
                  .action = SpriteAction::kInterface,
                  .frame = interface_frame::kFirstIcon,
                  .position = at,
                  .clip = layout.clip,
                  .ramp = GetSideSlot(owner).colour});
    }
    return;
  }
  const int index = FindUpgradeCodeIndex(code);
  // The power-ups lie side by side in one strip, 32 wide each: index 3 is cut out at x = 96. A
  // negative index means that the code is no upgrade, and nothing is drawn.
  if (index >= 0) {
    display.BlitSurfaceKeyed(surface_id::kSmallPowerUps,
                             Rect::At({kQueueIcon.width * index, 0}, kQueueIcon), kScreen, at);
  }
}

// The box that says whether the queue starts again once it is done.
void DrawRepeatSwitch(const Rect& strip, bool on) {
  DisplaySystem& display = TheDisplay();
  const Rect box{strip.x, strip.y + 1, 12, 12};
  display.DrawRectOutlineRgb(kScreen, box, Rgb{200, 200, 200});
  // The filling is inset by 2 on each side of the box of 12, which leaves 8. The label starts at
  // 14, two clear of the outline.
  if (on) display.FillRectRgb(kScreen, {box.x + 2, box.y + 2, 8, 8}, Rgb{180, 180, 180});
  display.DrawTextLeft(kSmallFont, {box.x + 14, box.y}, GetGameString(kRepeatLabel));
}

}  // namespace

BuildingPageKind ChooseBuildingPage(const BuildingLogicObject& building) {
  // Another player's building gets the plain page, so its garrison and production stay hidden.
  if (building.GetObjectOwner() != GetLocalPlayer()) return BuildingPageKind::kPlain;
  const bool garrison = CanHoldGarrison(building);
  // Where a building has both, production wins while nobody is inside or something is being made
  // or waiting. With 3 units inside and no orders the garrison page shows; once an order is given,
  // the production page replaces it.
  if (HasProductionList(building) &&
      (!garrison || building.garrison.count <= 0 || HasProductionInHand(building))) {
    return BuildingPageKind::kProduction;
  }
  return garrison ? BuildingPageKind::kGarrison : BuildingPageKind::kPlain;
}

void CommandPanel::DrawBuildingPage(const LogicObjectBase& head) {
  // The head is dereferenced without a test, so the caller must pass a building.
  const BuildingLogicObject& building = *ObjectAs<BuildingLogicObject>(&head);
  switch (ChooseBuildingPage(building)) {
    case BuildingPageKind::kGarrison: return DrawGarrisonPage(building);
    case BuildingPageKind::kProduction: return DrawProductionPage(building);
    case BuildingPageKind::kPlain: break;
  }
  DisplaySystem& display = TheDisplay();
  const Point picture = layout_.textAnchors[3];
  const Point label = layout_.textAnchors[4];
  DrawInterfacePicture(building, interface_frame::kPortrait,
                       {picture.x, layout_.panelTop + picture.y}, layout_.clip);
  DrawBuildingPageLines(building, layout_);
  // A building at work, being built or changing hands, shows how far it has come where a unit's
  // page shows its own.
  const int percent = building.construction.active ? building.construction.percent
                                                   : GetBuildingTimerPercent(building);
  // The test of the construction flag makes a site that has only just begun show its box at 0
  // percent; a finished building shows one only while its timer runs.
  if (building.construction.active || percent > 0) {
    const Rect info = layout_.Absolute(layout_.info);
    const Point at{info.x + 213, info.y + 44 + kLabelPitch};
    display.DrawTextLeft(kSmallFont, at + Point{-32, 45}, GetGameString(kWorkingLabel));
    DrawProgressBox(at + Point{48, 35}, percent);
  }
  const Point labelAt{label.x, layout_.panelTop + label.y};
  {
    // A long name is cut off at 168 by 20. The braces end the clip before the hit points are
    // drawn, which lie below that area and would otherwise vanish.
    const ScopedDrawClip clip(display, Rect::At(labelAt, {168, 20}));
    display.DrawTextLeft(kNameFont, labelAt, FormatBuildingLabel(building));
  }
  display.DrawTextLeft(kSmallFont, {labelAt.x + 36, labelAt.y + 26},
                       Format("%d / %d", building.GetHitPoints(), building.GetMaxHitPoints()));
}

// A building that holds a garrison: its members, and what they make of its defence.
void CommandPanel::DrawGarrisonPage(const BuildingLogicObject& building) {
  DisplaySystem& display = TheDisplay();
  const Rect info = layout_.Absolute(layout_.info);
  display.BlitSurfaceKeyed(surface_id::kGarrisonBackground, Rect::At({}, kGarrisonBackground),
                           kScreen, {info.x + 3, info.y + 1});
  DrawInterfacePicture(building, interface_frame::kPicture, {info.x + 9, info.y + 25},
                       layout_.clip);
  // The smaller of the two numbers keeps the index inside the ids array, and a count below zero
  // draws nobody.
  for (int k = 0; k < std::min(building.garrison.count, kMaxGarrison); ++k) {
    const UnitLogicObject* member = AsUnit(FindObjectById(building.garrison.ids[k]));
    // A member that can't be found leaves a gap, as the others keep the places given by their
    // index.
    if (!member) continue;
    DrawUnitHealthTile(*member,
                       {info.x + 112 + kGroupPitch * (k % 2), info.y + 50 + kGroupPitch * (k / 2)},
                       {kHealthCell, kHealthCell});
  }
  const Point title{layout_.textAnchors[1].x, layout_.panelTop + layout_.textAnchors[1].y - 10};
  display.DrawTextLeft(kNameFont, title, GetGameString(kGarrisonTitle));

  const int x = title.x + 16;
  int y = title.y + 20;
  // Labels end at x + 68 and values begin at x + 76. Each call moves y down by 18, so the order of
  // the calls is the order of the lines on the page.
  const auto line = [&](TextId label, const std::string& value) {
    display.DrawTextRight(kSmallFont, {x + 68, y}, GetGameString(label, kShortTextLength));
    display.DrawTextLeft(kSmallFont, {x + 76, y}, value);
    y += 18;
  };
  line(kCombatLabel, FormatStatWithBonus(GetBuildingStatValue(building, StatKind::kBase),
                                         GetBuildingStatValue(building, StatKind::kEffective)));
  line(kHitPointsLabel,
       building.GetObjectCode() == kFlagBuilding
           ? std::string("-")
           : Format("%d / %d", building.GetHitPoints(), building.GetMaxHitPoints()));
  line(kSpeedLabel, FormatStatWithBonus(GetBuildingAttackSpeed(building, StatKind::kBase),
                                        GetBuildingAttackSpeed(building, StatKind::kEffective)));
  const AttackValues attack = building.GetAttackValues(StatKind::kEffective);
  // The tower shoots with the kind of damage of the archer who leads its garrison.
  const std::string damage = std::to_string(attack.damage);
  // Must come before the damage line: it uses the y at which that line is about to be written, and
  // the call to line moves y on. Without a lead archer only the number is shown.
  if (const UnitLogicObject* archer = LeadArcher(building)) {
    DrawDamageKindAfter(archer->GetAttackValues(StatKind::kEffective).damageType, {x + 76, y},
                        damage, info.Right() - 24);
  }
  line(kDamageLabel, damage);
  line(kRangeLabel, std::to_string(attack.range));
}

// What the building makes now and what waits after it, with the switch that repeats the list.
void CommandPanel::DrawProductionPage(const BuildingLogicObject& building) {
  DisplaySystem& display = TheDisplay();
  const Size screen = GetBattleScreenSize();
  // Fixed positions are given for the menu screen, centred across and kept at the bottom edge. On
  // a battle screen 200 wider and 100 higher they move by 100 and 100.
  const Point shift{(screen.width - kMenuScreenSize.width) / 2,
                    screen.height - kMenuScreenSize.height};
  display.BlitSurfaceKeyed(surface_id::kQueueBackground, Rect::At({}, kQueueBackground), kScreen,
                           Point{308, 502} + shift);

  const ProductionState& running = building.record.production;
  if (running.code == FourCc{}) {
    // With nothing in production, cell 0 shows an animation whose frames lie side by side, 32
    // apart: frame 2 is taken from x = 456.
    display.BlitSurfaceKeyed(surface::kBattleMarks,
                             Rect::At({392 + kQueueIcon.width * frameCounter_, 619}, kQueueIcon),
                             kScreen, layout_.queueEntries[0].TopLeft());
  } else {
    DrawQueueEntry(layout_, building.GetObjectOwner(), 0, running.code);
  }
  int waiting = 0;
  for (const UnitOrder& order : building.productionQueue) {
    // Orders of other kinds are neither drawn nor counted, so they leave no gap in the row.
    if (order.kind != OrderKind::kProduce) continue;
    // Raised before drawing because cell 0 belongs to the running entry: the first waiting order
    // goes to cell 1.
    ++waiting;
    // Orders beyond the last cell are not drawn, but the loop goes on so that they are counted.
    if (waiting < std::ssize(layout_.queueEntries)) {
      DrawQueueEntry(layout_, building.GetObjectOwner(), waiting, order.code);
    }
  }
  if (waiting >= kShownWaiting) {
    display.DrawTextLeft(kNameFont, Point{562, 540} + shift,
                         Format("+ %d", waiting - kShownWaiting));
  }

  DrawRepeatSwitch(layout_.queueStrip, building.repeatProduction);
  // An entry awaiting payment has a code too, so it gets a progress box although its cell shows no
  // icon.
  if (running.code != FourCc{}) DrawProgressBox(Point{319, 464} + shift, running.percent);
}

}  // namespace kv
