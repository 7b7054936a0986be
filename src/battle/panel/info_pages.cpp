// The middle of the command panel: what it says of the side, of one unit, of a group, of a
// building, and the detail pages that a click opens for a while.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/research/research_costs.h"
#include "data/types/building_table.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_class.h"
#include "heroes/hero_rows.h"
#include "heroes/race_names.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/unit_order.h"
#include "world/units/ailments.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

namespace surface_id {
inline constexpr SurfaceId kBattleMarks{102};
inline constexpr SurfaceId kProgressBox{191};
inline constexpr SurfaceId kQueueBackground{190};
inline constexpr SurfaceId kSmallPowerUps{466};
inline constexpr SurfaceId kCombatDetails{392};
inline constexpr SurfaceId kGarrisonBackground{479};
// The help box's row of 24 x 20 icons, which holds the kinds of damage after its own eight.
inline constexpr SurfaceId kCountIcons{393};
}  // namespace surface_id

constexpr Size kDamageIcon{24, 20};
constexpr int kFirstDamageIconCell = 8;
constexpr int kFlameIconCell = kFirstDamageIconCell + 7;

constexpr FontId kSmallFont{2};
constexpr FontId kNameFont{5};
constexpr FontId kSummaryFont{17};
constexpr int kLabelPitch = 14;
constexpr int kHighestShownLevel = 19;
constexpr Size kBadge{29, 16};
constexpr int kGroupCells = 32;
constexpr int kGroupColumns = 8;
constexpr int kGroupPitch = 29;
constexpr int kPriceLineWidth = 300;
constexpr Size kQueueBackground{302, 78};
constexpr Size kQueueIcon{32, 50};
constexpr int kShownWaiting = 5;
constexpr TextId kRepeatLabel{523};
constexpr Size kCombatDetailsSize{296, 84};
constexpr Size kGarrisonBackground{309, 129};
constexpr TextId kGarrisonTitle{126};
constexpr TextId kRangeLabel{755};
constexpr FourCc kFlagBuilding = "BMFL"_cc;

const UnitLogicObject* AsUnitOrNull(const LogicObjectBase* object) {
  return object ? ObjectAs<UnitLogicObject>(object) : nullptr;
}

// What a unit resists and what it fears, each by its kind of damage.
constexpr TextId kFirstResisted{910};
constexpr TextId kFirstFeared{921};
constexpr TextId kNothingSpecial{932};

constexpr TextId Offset(TextId first, DamageType type) {
  return TextId{static_cast<std::int32_t>(first) + ToIndex(type)};
}

// The first kind of damage, in the order of their numbers, that the modifier applies to.
std::optional<DamageType> FindDamageModifier(const CombatRecord& record, DamageModifier modifier) {
  for (int type = 0; type <= ToIndex(DamageType::kSlashing); ++type) {
    if (record[static_cast<DamageType>(type)].modifier == modifier)
      return static_cast<DamageType>(type);
  }
  return std::nullopt;
}

// What each line of the one-unit page is called.
constexpr TextId kCombatLabel{258};
constexpr TextId kHitPointsLabel{259};
constexpr TextId kSpeedLabel{260};
constexpr TextId kDamageLabel{261};
constexpr TextId kArmourLabel{262};
constexpr TextId kResistanceLabel{263};
constexpr TextId kWorkingLabel{264};
constexpr TextId kExperienceLine{265};

// The text for which every figure of the side summary stands.
constexpr TextId kCommandLine{1097};
constexpr TextId kArmyLine{1098};
constexpr TextId kRangeLine{1099};
constexpr TextId kUpkeepLine{1100};
constexpr TextId kDearerLine{861};
constexpr TextId kCheaperLine{862};

// The hero's own pages.
constexpr StringTableId kHeroLabels{6};
constexpr int kRaceLabel = 3;
constexpr int kClassLabel = 4;
constexpr int kLevelLabel = 5;
constexpr TextId kHealingLine{661};
constexpr TextId kManaLine{662};
constexpr TextId kUndeadHealingLine{663};
constexpr TextId kSkillsTitle{1096};

const UnitLogicObject* AsUnit(const LogicObjectBase& object) {
  return ObjectAs<UnitLogicObject>(&object);
}

}  // namespace

int GetPriceChangePercent(int discount) {
  // A discount of -100 or less would divide by nothing.
  if (discount == 0 || discount + 100 <= 0) return 0;
  return 100 - 100 * 100 / (discount + 100);
}

std::optional<Rect> GetDamageKindIcon(DamageType type) {
  if (!IsDamageType(type)) return std::nullopt;
  const int cell =
      type == DamageType::kFlaming ? kFlameIconCell : kFirstDamageIconCell + ToIndex(type);
  return Rect::At({kDamageIcon.width * cell, 0}, kDamageIcon);
}

namespace {

// A building whose race makes something in it.
bool HasProductionList(const BuildingLogicObject& building) {
  const Race race = GetSideRace(building.GetObjectOwner());
  for (int slot = 0; slot < kMenuSlotCount; ++slot) {
    if (GetProductionEntryCode(race, building.GetObjectCode(), slot) != FourCc{}) return true;
  }
  return false;
}

bool CanHoldGarrison(const BuildingLogicObject& building) {
  return building.garrison.count != Garrison::kNoPlaces && GetGarrisonCapacity(building, false) > 0;
}

bool HasProductionInHand(const BuildingLogicObject& building) {
  return IsBuildingProducing(building) || !building.productionQueue.IsEmpty();
}

}  // namespace

BuildingPageKind ChooseBuildingPage(const BuildingLogicObject& building) {
  if (building.GetObjectOwner() != GetLocalPlayer()) return BuildingPageKind::kPlain;
  const bool garrison = CanHoldGarrison(building);
  if (HasProductionList(building) &&
      (!garrison || building.garrison.count <= 0 || HasProductionInHand(building))) {
    return BuildingPageKind::kProduction;
  }
  return garrison ? BuildingPageKind::kGarrison : BuildingPageKind::kPlain;
}

void DrawInterfacePicture(const LogicObjectBase& object, int frame, Point at, const Rect& clip) {
  const SpriteIndex sprite = TheSpriteBank().FindSpriteByTag(object.GetObjectCode());
  if (sprite == kNoSprite) return;
  const PlayerId owner = object.GetObjectOwner();
  DrawSprite({.sprite = sprite,
              .action = SpriteAction::kInterface,
              .frame = frame,
              .position = at,
              .clip = clip,
              .ramp = IsPlayer(owner) ? GetSideSlot(owner).colour : kNoColourRamp});
}

std::string FormatStatWithBonus(int base, int current) {
  if (current == base) return std::to_string(base);
  if (current > base) return Format("%d +%d", base, current - base);
  return Format("%d %d", base, current - base);
}

SideSummaryValues GetSideSummaryValues() {
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  return {.command = GetPlayerMorale(GetLocalPlayer()),
          .discount = hero ? GetHeroDiscount(*hero) : 0};
}

void CommandPanel::DrawInfoPage() {
  shownSummary_.reset();
  const LogicObjectBase* head = SelectionHead();
  switch (static_cast<InfoPage>(GetSectionValue(PanelSection::kInfo))) {
    case InfoPage::kUnit:
      if (head && AsUnit(*head)) return DrawUnitPage(*head);
      break;
    case InfoPage::kGroup: return DrawGroupPage();
    case InfoPage::kBuilding:
      if (head && ObjectAs<BuildingLogicObject>(head)) return DrawBuildingPage(*head);
      break;
    case InfoPage::kCombatDetails:
      if (head && AsUnit(*head)) return DrawCombatPage(*head);
      break;
    case InfoPage::kHeroDetails:
      if (head && AsUnit(*head) && AsUnit(*head)->IsHero()) return DrawHeroPage(*head);
      break;
    case InfoPage::kHeroSkills:
      if (head && AsUnit(*head) && AsUnit(*head)->IsHero()) return DrawSkillPage(*head);
      break;
    default: break;
  }
  DrawSideSummary();
}

// What the side's command is worth: the size of its army, how far its hero's word carries, the
// upkeep factor, and how much its prices change.
void CommandPanel::DrawSideSummary() {
  DisplaySystem& display = TheDisplay();
  const Rect info = layout_.Absolute(layout_.info);
  const SideSummaryValues values = GetSideSummaryValues();
  shownSummary_ = values;
  const int command = values.command;
  const int x = info.x + info.width / 2 - 15;
  int y = info.y + 10;
  display.DrawTextCentred(kSummaryFont, {x, y}, FormatGameString(kCommandLine, command));
  y += 32;
  display.DrawTextCentred(kSmallFont, {x, y}, FormatGameString(kArmyLine, command / 2));
  y += 18;
  display.DrawTextCentred(kSmallFont, {x, y}, FormatGameString(kRangeLine, command));
  y += 18;
  const float factor = std::max(0.5f, 1.5f - 0.01f * static_cast<float>(command) + 0.0001f);
  display.DrawTextCentred(kSmallFont, {x, y},
                          FormatGameString(kUpkeepLine, static_cast<double>(factor)));
  y += 30;

  const int discount = values.discount;
  const int percent = GetPriceChangePercent(discount);
  const std::string price = discount < 0 ? FormatGameString(kDearerLine, -discount, -percent)
                                         : FormatGameString(kCheaperLine, discount, percent);
  if (display.MeasureTextWidth(kSmallFont, price) <= kPriceLineWidth) {
    display.DrawTextCentred(kSmallFont, {x, y}, price);
    return;
  }
  const WrappedLines lines = FormatWrappedText({price}, kSmallFont, kPriceLineWidth, 2);
  display.DrawTextCentred(kSmallFont, {x, y - 5}, lines[0]);
  display.DrawTextCentred(kSmallFont, {x, y + 11}, lines[1]);
}

void CommandPanel::DrawProgressBox(Point at, int percent) {
  DisplaySystem& display = TheDisplay();
  const Size box{36, 36};
  display.BlitSurface(surface_id::kProgressBox, Rect::At({}, box), kScreen, at);
  const int inner = box.height - 4;
  const int covered = inner * (100 - std::clamp(percent, 0, 100)) / 100;
  display.FillRectRgb(kScreen, {at.x + 2, at.y + 2, box.width - 4, covered}, Rgb{0, 0, 0});
  display.DrawTextCentred(kSmallFont, {at.x + box.width / 2, at.y + 12},
                          Format("%d%%", std::clamp(percent, 0, 100)));
}

void CommandPanel::DrawUnitPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const UnitLogicObject& unit = *AsUnit(head);
  const Rect info = layout_.Absolute(layout_.info);
  const Point anchor = layout_.textAnchors[0];
  DrawInterfacePicture(unit, interface_frame::kPortrait, {anchor.x, layout_.panelTop + anchor.y},
                       layout_.clip);
  {
    const ScopedDrawClip clip(display, {info.x + 145, info.y + 18, 168, 20});
    display.DrawTextLeft(kNameFont, {info.x + 145, info.y + 18}, GetUnitDisplayName(unit));
  }

  const int x = info.x + 213;
  int y = info.y + 44;
  const int percent = GetUnitConversionPercent(unit);
  const auto line = [&](TextId label, const std::string& value) {
    display.DrawTextRight(kSmallFont, {x, y}, GetGameString(label, kShortTextLength));
    display.DrawTextLeft(kSmallFont, {x + 11, y}, value);
    y += kLabelPitch;
  };
  line(kCombatLabel, FormatStatWithBonus(GetUnitCombat(unit, StatKind::kBase),
                                         GetUnitCombat(unit, StatKind::kEffective)));
  line(kHitPointsLabel, Format("%d / %d", unit.GetHitPoints(), unit.GetMaxHitPoints()));
  if (percent == 0) {
    line(kSpeedLabel, std::to_string(GetUnitSpeed(unit, StatKind::kEffective)));
    // The kind of damage follows its figure, kept within the column.
    const std::string damage = std::to_string(unit.record.attack.damage);
    if (const std::optional<Rect> icon = GetDamageKindIcon(unit.record.attack.damageType)) {
      const int after = x + 11 + display.MeasureTextWidth(kSmallFont, damage) + 15;
      display.BlitSurfaceKeyed(surface_id::kCountIcons, *icon, kScreen,
                               {std::min(after, x + 77), y - 3});
    }
    line(kDamageLabel, damage);
    line(kArmourLabel, std::to_string(unit.record.defence.armour));
    line(kResistanceLabel, FormatStatWithBonus(GetUnitResistance(unit, StatKind::kBase),
                                               GetUnitResistance(unit, StatKind::kEffective)));
  } else {
    display.DrawTextLeft(kSmallFont, {x - 32, y + 45}, GetGameString(kWorkingLabel));
    DrawProgressBox({x + 48, y + 35}, percent);
  }

  if (!unit.IsHero()) {
    const int level = std::min(GetUnitLevel(unit), kHighestShownLevel);
    const int experienceY = info.y + (level >= 5 ? 80 : 92);
    display.DrawTextCentred(kSmallFont, {info.x + 25, experienceY},
                            FormatGameString(kExperienceLine, GetUnitExperience(unit)));
    if (level / 5 > 0) {
      display.BlitSurfaceKeyed(surface::kPanelMarks,
                               Rect::At({45 + kBadge.width * (level / 5), 142}, kBadge), kScreen,
                               {info.x + 10, info.y + 95});
    }
    display.BlitSurfaceKeyed(surface::kPanelMarks,
                             Rect::At({45 + kBadge.width * (level % 5), 158}, kBadge), kScreen,
                             {info.x + 10, info.y + 111});
    if (GetUnitManaBarLevel(unit) >= 0) {
      const Point icon{info.x + 20, layout_.panelTop + layout_.textAnchors[1].y + 4};
      display.BlitSurfaceKeyed(surface::kPanelMarks, {170, 125, 16, 16}, kScreen, icon);
      display.DrawTextCentred(kSmallFont, {icon.x + 8, icon.y + 20},
                              Format("%d/%d", GetUnitMana(unit), GetUnitMaxMana(unit)));
    }
  }
}

// Large units take two by two cells, tall ones one by two and the rest one cell, in that order;
// each pass fills the first free cells that fit, until none is left.
std::vector<GroupTile> PlaceGroupTiles(std::span<const int> sizeClasses) {
  std::array<bool, kGroupCells> taken{};
  const auto fits = [&](int cell, Size tile) {
    if (cell % kGroupColumns + tile.width > kGroupColumns ||
        cell / kGroupColumns + tile.height > kGroupCells / kGroupColumns) {
      return false;
    }
    for (int r = 0; r < tile.height; ++r) {
      for (int c = 0; c < tile.width; ++c) {
        if (taken[cell + r * kGroupColumns + c]) return false;
      }
    }
    return true;
  };
  struct Pass {
    int first;
    int second;
    Size tile;
  };
  std::vector<GroupTile> placed;
  for (const Pass& pass : {Pass{4, 4, {2, 2}}, Pass{2, 2, {1, 2}}, Pass{0, 1, {1, 1}}}) {
    for (int index = 0; index < std::ssize(sizeClasses); ++index) {
      const int size = sizeClasses[index];
      if (size != pass.first && size != pass.second) continue;
      int cell = 0;
      while (cell < kGroupCells && !fits(cell, pass.tile)) ++cell;
      if (cell == kGroupCells) break;
      for (int r = 0; r < pass.tile.height; ++r) {
        for (int c = 0; c < pass.tile.width; ++c) taken[cell + r * kGroupColumns + c] = true;
      }
      placed.push_back({index, cell, pass.tile});
    }
  }
  return placed;
}

void CommandPanel::DrawGroupPage() {
  const int ew = GetBattleScreenSize().width - kMenuScreenSize.width;
  std::vector<const UnitLogicObject*> units;
  std::vector<int> sizes;
  for (const LogicObjectBase& object : SelectedObjects()) {
    if (const UnitLogicObject* unit = AsUnit(object)) {
      units.push_back(unit);
      sizes.push_back(unit->record.size);
    }
  }
  for (const GroupTile& tile : PlaceGroupTiles(sizes)) {
    const Point at{310 + ew / 2 + kGroupPitch * (tile.cell % kGroupColumns),
                   layout_.panelTop + 12 + kGroupPitch * (tile.cell / kGroupColumns)};
    DrawUnitHealthTile(*units[tile.unit], at, {tile.cells.width * 28, tile.cells.height * 28});
  }
}

// A tile coloured by how much health is left, lighter for heroes and veterans.
void CommandPanel::DrawUnitHealthTile(const UnitLogicObject& unit, Point at, Size tile) {
  const int maximum = std::max(unit.GetMaxHitPoints(), 1);
  const int health = std::clamp(15 - unit.GetHitPoints() * 15 / maximum, 0, 15) / 2;
  const int veteran = unit.IsHero() || GetUnitLevel(unit) >= 4 ? 1 : 0;
  Rect from;
  if (tile.width == 28 && tile.height == 28) {
    from = {28 * veteran, 491 + 28 * health, 28, 28};
  } else if (tile.width == 28) {
    from = {56 * veteran + 28 * (health / 4) + 56, 491 + 56 * (health % 4), 28, 56};
  } else {
    from = {112 * veteran + 56 * (health / 4) + 168, 491 + 56 * (health % 4), 56, 56};
  }
  TheDisplay().BlitSurfaceKeyed(surface_id::kBattleMarks, from, kScreen, at);
  DrawInterfacePicture(unit, interface_frame::kBadge, at + Point{3, 3}, layout_.clip);
}

void CommandPanel::DrawBuildingPage(const LogicObjectBase& head) {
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
  if (building.construction.active || percent > 0) {
    const Rect info = layout_.Absolute(layout_.info);
    const Point at{info.x + 213, info.y + 44 + kLabelPitch};
    display.DrawTextLeft(kSmallFont, at + Point{-32, 45}, GetGameString(kWorkingLabel));
    DrawProgressBox(at + Point{48, 35}, percent);
  }
  const Point labelAt{label.x, layout_.panelTop + label.y};
  {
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
  for (int k = 0; k < std::min(building.garrison.count, kMaxGarrison); ++k) {
    const UnitLogicObject* member = AsUnitOrNull(FindObjectById(building.garrison.ids[k]));
    if (!member) continue;
    DrawUnitHealthTile(*member,
                       {info.x + 112 + kGroupPitch * (k % 2), info.y + 50 + kGroupPitch * (k / 2)},
                       {28, 28});
  }
  const Point title{layout_.textAnchors[1].x, layout_.panelTop + layout_.textAnchors[1].y - 10};
  display.DrawTextLeft(kNameFont, title, GetGameString(kGarrisonTitle));

  const int x = title.x + 16;
  int y = title.y + 20;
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
  line(kDamageLabel, std::to_string(attack.damage));
  line(kRangeLabel, std::to_string(attack.range));
}

// What the building makes now and what waits after it, with the switch that repeats the list.
void CommandPanel::DrawProductionPage(const BuildingLogicObject& building) {
  DisplaySystem& display = TheDisplay();
  const Size screen = GetBattleScreenSize();
  const Point shift{(screen.width - kMenuScreenSize.width) / 2,
                    screen.height - kMenuScreenSize.height};
  display.BlitSurfaceKeyed(surface_id::kQueueBackground, Rect::At({}, kQueueBackground), kScreen,
                           Point{308, 502} + shift);

  const ProductionState& running = building.record.production;
  const auto drawEntry = [&](int cell, FourCc code) {
    const Point at = layout_.queueEntries[cell].TopLeft();
    if (code == FourCc{} || code == ProductionState::kAwaitingPayment) return;
    const char kind = code.Text().front();
    if (kind == 'A' || kind == 'B') {
      const SpriteIndex sprite = TheSpriteBank().FindSpriteByTag(code);
      if (sprite != kNoSprite) {
        DrawSprite({.sprite = sprite,
                    .action = SpriteAction::kInterface,
                    .frame = interface_frame::kFirstIcon,
                    .position = at,
                    .clip = layout_.clip,
                    .ramp = GetSideSlot(building.GetObjectOwner()).colour});
      }
      return;
    }
    const int index = FindUpgradeCodeIndex(code);
    if (index >= 0) {
      display.BlitSurfaceKeyed(surface_id::kSmallPowerUps,
                               Rect::At({kQueueIcon.width * index, 0}, kQueueIcon), kScreen, at);
    }
  };
  if (running.code == FourCc{}) {
    display.BlitSurfaceKeyed(surface_id::kBattleMarks,
                             Rect::At({392 + kQueueIcon.width * frameCounter_, 619}, kQueueIcon),
                             kScreen, layout_.queueEntries[0].TopLeft());
  } else {
    drawEntry(0, running.code);
  }
  int waiting = 0;
  for (const UnitOrder& order : building.productionQueue) {
    if (order.kind != OrderKind::kProduce) continue;
    ++waiting;
    if (waiting < std::ssize(layout_.queueEntries)) drawEntry(waiting, order.code);
  }
  if (waiting >= kShownWaiting) {
    display.DrawTextLeft(kNameFont, Point{562, 540} + shift,
                         Format("+ %d", waiting - kShownWaiting));
  }

  const Rect strip = layout_.queueStrip;
  const Rect box{strip.x, strip.y + 1, 12, 12};
  display.DrawRectOutlineRgb(kScreen, box, Rgb{200, 200, 200});
  if (building.repeatProduction) {
    display.FillRectRgb(kScreen, {box.x + 2, box.y + 2, 8, 8}, Rgb{180, 180, 180});
  }
  display.DrawTextLeft(kSmallFont, {box.x + 14, box.y}, GetGameString(kRepeatLabel));
  if (running.code != FourCc{}) DrawProgressBox(Point{319, 464} + shift, running.percent);
}

// The armour against each kind of damage, and what the unit resists or fears most.
void CommandPanel::DrawCombatPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const Rect info = layout_.Absolute(layout_.info);
  display.BlitSurfaceKeyed(surface_id::kCombatDetails, Rect::At({}, kCombatDetailsSize), kScreen,
                           {info.x + 14, info.y + 1});
  const CombatRecord record = head.GetCombatRecord(StatKind::kEffective);
  using enum DamageType;
  const auto drawRow = [&](std::span<const DamageType> types, int y) {
    for (int i = 0; i < std::ssize(types); ++i) {
      display.DrawTextLeft(kSmallFont, {info.x + 52 + 65 * i, y},
                           Format("%+d", record[types[i]].armour));
    }
  };
  drawRow(std::array{kPiercing, kCrushing, kSlashing}, info.y + 22);
  drawRow(std::array{kFire, kIce, kElectricity, kMagic}, info.y + 50);

  const std::optional<DamageType> resisted = FindDamageModifier(record, DamageModifier::kResistant);
  const std::optional<DamageType> feared = FindDamageModifier(record, DamageModifier::kVulnerable);
  const Point at{info.x + 10, info.y + 91};
  if (!resisted && !feared) {
    display.DrawTextLeft(kSmallFont, at, GetGameString(kNothingSpecial));
    return;
  }
  int y = at.y;
  if (resisted) {
    display.DrawTextLeft(kSmallFont, {at.x, y}, GetGameString(Offset(kFirstResisted, *resisted)));
    y += 23;
  }
  if (feared) {
    display.DrawTextLeft(kSmallFont, {at.x, y}, GetGameString(Offset(kFirstFeared, *feared)));
  }
}

// Who the hero is, and how fast its health and its mana come back.
void CommandPanel::DrawHeroPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const PlayerHeroRow& row = GetPlayerHeroRow(head.GetObjectOwner());
  const Rect info = layout_.Absolute(layout_.info);
  const auto label = [](int entry) {
    return TheInterface().GetInterfaceString(kHeroLabels, entry) + " ";
  };
  int x = info.x + 14;
  int y = info.y + 5;
  display.DrawTextLeft(kNameFont, {x, y}, row.name.View());
  x += 8;
  y += 20;
  display.DrawTextLeft(kNameFont, {x, y}, label(kRaceLabel) + GetRaceName(row.race));
  y += 18;
  display.DrawTextLeft(kNameFont, {x, y}, label(kClassLabel) + GetClassName(row.heroClass));
  y += 18;
  display.DrawTextLeft(kNameFont, {x, y}, label(kLevelLabel) + std::to_string(row.level + 1));

  const UnitLogicObject* hero = AsUnit(head);
  if (!hero) return;
  x += 4;
  y += 24;
  // An interval of nothing means that it never comes back, which gets no line.
  if (const int healing = GetRegenerationInterval(*hero); healing > 0) {
    display.DrawTextLeft(kSmallFont, {x, y}, Format(GetGameString(kHealingLine), healing / 1000.0));
  }
  if (hero->statusFlags.Has(ArmyFlag::kUndead)) {
    display.DrawTextLeft(kSmallFont, {x + 8, y + 16}, GetGameString(kUndeadHealingLine));
  }
  y += 20;
  if (const int mana = GetManaRegenerationInterval(*hero); mana > 0) {
    display.DrawTextLeft(kSmallFont, {x, y}, Format(GetGameString(kManaLine), mana / 1000.0));
  }
}

void CommandPanel::DrawSkillPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const PlayerHeroRow& row = GetPlayerHeroRow(head.GetObjectOwner());
  const Rect info = layout_.Absolute(layout_.info);
  display.DrawTextLeft(kNameFont, {info.x + 14, info.y + 5}, GetGameString(kSkillsTitle));
  int x = info.x + 22;
  int y = info.y + 29;
  bool right = false;
  for (const HeroSkill& skill : row.skills) {
    if (skill.level <= 0) continue;
    display.DrawTextLeft(kNameFont, {right ? x + 140 : x, y},
                         FormatBonusNamePlus(skill.type, skill.level));
    if (right) y += 18;
    right = !right;
  }
}

}  // namespace kv
