// The hero's own pages: who it is, how fast it recovers, and the skills it has learned.
#include <string>

#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/race_names.h"
#include "world/units/ailments.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The hero's own pages.
constexpr StringTableId kHeroLabels{6};
constexpr int kRaceLabel = 3;
constexpr int kClassLabel = 4;
constexpr int kLevelLabel = 5;
constexpr TextId kHealingLine{661};
constexpr TextId kManaLine{662};
constexpr TextId kUndeadHealingLine{663};
// The headings of the hero's own screens, whose third names the skills.
constexpr StringTableId kHeroHeadings{18};
constexpr int kSkillsHeading = 2;

std::string Label(int entry) { return TheInterface().GetInterfaceString(kHeroLabels, entry) + " "; }

}  // namespace

// The record's level, which counts from one.
std::string FormatHeroLevelLine(const PlayerHeroRow& row) {
  return Label(kLevelLabel) + std::to_string(row.level);
}

// Who the hero is, and how fast its health and its mana come back.
void CommandPanel::DrawHeroPage(const LogicObjectBase& head) {
  DisplaySystem& display = TheDisplay();
  const PlayerHeroRow& row = GetPlayerHeroRow(head.GetObjectOwner());
  const Rect info = layout_.Absolute(layout_.info);
  int x = info.x + 14;
  int y = info.y + 5;
  display.DrawTextLeft(kNameFont, {x, y}, row.name.View());
  x += 8;
  y += 20;
  display.DrawTextLeft(kNameFont, {x, y}, Label(kRaceLabel) + GetRaceName(row.race));
  y += 18;
  display.DrawTextLeft(kNameFont, {x, y}, Label(kClassLabel) + GetClassName(row.heroClass));
  y += 18;
  display.DrawTextLeft(kNameFont, {x, y}, FormatHeroLevelLine(row));

  const UnitLogicObject* hero = AsUnit(&head);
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
  display.DrawTextLeft(kNameFont, {info.x + 14, info.y + 5},
                       TheInterface().GetInterfaceString(kHeroHeadings, kSkillsHeading));
  int x = info.x + 22;
  int y = info.y + 29;
  bool right = false;
  for (const HeroSkill& skill : row.skills) {
    if (skill.type == BonusType::kNone || skill.level <= 0) continue;
    display.DrawTextLeft(kNameFont, {right ? x + 140 : x, y},
                         FormatBonusNamePlus(skill.type, skill.level));
    if (right) y += 18;
    right = !right;
  }
}

}  // namespace kv
