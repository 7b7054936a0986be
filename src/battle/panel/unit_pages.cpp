// The pages of one selected unit: its figures, its rank and mana, and its armour against each
// kind of damage.
#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>

#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "battle/panel/panel_tooltips.h"
#include "core/text/game_text.h"
#include "data/texts/unit_ai_profile_list.h"
#include "display/display_system.h"
#include "sprites/sprite_bank.h"
#include "world/combat/unit_statistics.h"
#include "world/units/experience.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

namespace surface_id {
inline constexpr SurfaceId kCombatDetails{392};
// The help box's row of 24 x 20 icons, which holds the kinds of damage after its own eight.
inline constexpr SurfaceId kCountIcons{393};
}  // namespace surface_id

constexpr Size kDamageIcon{24, 20};
constexpr int kFirstDamageIconCell = 8;
constexpr int kFlameIconCell = kFirstDamageIconCell + 7;

constexpr int kHighestShownLevel = 19;
constexpr Size kBadge{29, 16};
// Each badge stands for this many levels; a second one counts them in fives.
constexpr int kLevelsPerBadge = 5;
constexpr Size kCombatDetailsSize{296, 84};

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

// The small marks of the page's corner and of its behaviour button, all 16 pixels square.
constexpr Size kSmallMark{16, 16};
constexpr Point kFirstBehaviourMark{80, 40};

// The states that the page's corner shows a mark for, the first that applies winning, with where
// its mark lies in the top row of the panel's marks.
struct StatusMark {
  bool (*applies)(const UnitLogicObject&);
  int x;
};
constexpr std::array kStatusMarks{
    StatusMark{IsUnitModeBit8, 232}, StatusMark{IsUnitModeBit4, 248},
    StatusMark{IsUnitModeBit1, 200}, StatusMark{IsUnitModeBit2, 216},
    StatusMark{IsUnitPoisoned, 280}, StatusMark{IsUnitDiseased, 264},
};

// Below the figures of a unit that is not a hero: its experience and the badges of its level,
// which animals and titans do without, and its mana where it has any.
void DrawUnitRank(const UnitLogicObject& unit, const Rect& info, const PanelLayout& layout) {
  DisplaySystem& display = TheDisplay();
  if (!IsCritterUnit(unit) && !unit.tClass) {
    const int level = std::min(GetUnitLevel(unit), kHighestShownLevel);
    const int experienceY = info.y + (level >= kLevelsPerBadge ? 80 : 92);
    display.DrawTextCentred(kSmallFont, {info.x + 25, experienceY},
                            FormatGameString(kExperienceLine, GetUnitExperience(unit)));
    if (level / kLevelsPerBadge > 0) {
      display.BlitSurfaceKeyed(
          surface::kPanelMarks,
          Rect::At({45 + kBadge.width * (level / kLevelsPerBadge), 142}, kBadge), kScreen,
          {info.x + 10, info.y + 95});
    }
    display.BlitSurfaceKeyed(surface::kPanelMarks,
                             Rect::At({45 + kBadge.width * (level % kLevelsPerBadge), 158}, kBadge),
                             kScreen, {info.x + 10, info.y + 111});
  }
  if (GetUnitManaBarLevel(unit) >= 0) {
    const Point icon{info.x + 20, layout.panelTop + layout.textAnchors[1].y + 4};
    display.BlitSurfaceKeyed(surface::kPanelMarks, {170, 125, 16, 16}, kScreen, icon);
    display.DrawTextCentred(kSmallFont, {icon.x + 8, icon.y + 20},
                            Format("%d/%d", GetUnitMana(unit), GetUnitMaxMana(unit)));
  }
}

void DrawStatusMark(const UnitLogicObject& unit, const Rect& info) {
  for (const StatusMark& mark : kStatusMarks) {
    if (!mark.applies(unit)) continue;
    TheDisplay().BlitSurfaceKeyed(surface::kPanelMarks, Rect::At({mark.x, 0}, kSmallMark), kScreen,
                                  {info.x + 10, info.y + 10});
    return;
  }
}

}  // namespace

void DrawBehaviourMark(int profile, const Rect& at) {
  const int icon = GetUnitAiProfileListValue(profile);
  if (icon < 0) return;
  const Point from{kFirstBehaviourMark.x + kSmallMark.width * icon, kFirstBehaviourMark.y};
  TheDisplay().BlitSurfaceKeyed(surface::kPanelMarks, Rect::At(from, kSmallMark), kScreen,
                                at.TopLeft());
}

void DrawDamageKindAfter(DamageType type, Point figure, const std::string& text, int furthest) {
  const std::optional<Rect> icon = GetDamageKindIcon(type);
  if (!icon) return;
  const int after = figure.x + TheDisplay().MeasureTextWidth(kSmallFont, text) + 15;
  TheDisplay().BlitSurfaceKeyed(surface_id::kCountIcons, *icon, kScreen,
                                {std::min(after, furthest), figure.y - 3});
}

std::optional<Rect> GetDamageKindIcon(DamageType type) {
  if (!IsDamageType(type)) return std::nullopt;
  const int cell =
      type == DamageType::kFlaming ? kFlameIconCell : kFirstDamageIconCell + ToIndex(type);
  return Rect::At({kDamageIcon.width * cell, 0}, kDamageIcon);
}

void CommandPanel::DrawUnitPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const UnitLogicObject& unit = *AsUnit(&head);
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
    // The damage with what spells and upgrades add to it; the kind of damage, the unit's own,
    // follows its figure, kept within the column.
    const std::string damage =
        FormatStatWithBonus(unit.GetAttackValues(StatKind::kBase).damage,
                            unit.GetAttackValues(StatKind::kEffective).damage);
    DrawDamageKindAfter(unit.record.attack.damageType, {x + 11, y}, damage, x + 77);
    line(kDamageLabel, damage);
    line(kArmourLabel, std::to_string(unit.record.defence.armour));
    line(kResistanceLabel, FormatStatWithBonus(GetUnitResistance(unit, StatKind::kBase),
                                               GetUnitResistance(unit, StatKind::kEffective)));
  } else {
    display.DrawTextLeft(kSmallFont, {x - 32, y + 45}, GetGameString(kWorkingLabel));
    DrawProgressBox({x + 48, y + 35}, percent);
  }

  if (!unit.IsHero()) DrawUnitRank(unit, info, layout_);
  // How the player has told the unit to behave: its button, which also has a tooltip.
  if (IsLocalPlayer(unit.GetObjectOwner()) && percent == 0) {
    DrawBehaviourMark(unit.behaviourMode, layout_.smallIconA);
  }
  DrawStatusMark(unit, info);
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

}  // namespace kv
