// The panel that spends a new level's points on the hero's skills, each row one of the hero's
// skill entries.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/handlers/sides.h"
#include "panels/hero_panels.h"
#include "panels/hero_point_panels_internal.h"
#include "panels/panel_parts.h"

namespace kv {
namespace point_panels {
namespace {

constexpr int kMaxSkillLevel = 18;  // Of the one skill that has a ceiling.
constexpr BonusType kCeilingSkill = BonusType::kTheft;
// The skills that open at every fifth level, up to the thirtieth, wait for enough points in the
// ones that opened before them.
constexpr int kSkillTierStep = 5;
constexpr int kLastSkillTier = 30;

}  // namespace

const HeroSkill& HeroPointPanel::Skill(int row) { return GetCurrentHero().skills[row]; }

void HeroPointPanel::CommitHeroSkillPoints() {
  HeroRecord& hero = EditCurrentHero();
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  hero.skillPoints = remaining_;
  for (int k = 0; k < kHeroSkillCount; ++k) {
    if (hero.skills[k].type == BonusType::kNone) continue;
    hero.skills[k].level += pending_[k];
    row.skills[k].level += pending_[k];
  }
  FinishCommit(hero);
  SendPlayerSummaryMessage(GetLocalPlayer());
}

// A skill that opens at a later level needs enough points in the earlier ones first, and can rise
// by one for each level since it opened.
void HeroPointPanel::UpdateSkillButtonStates() {
  const HeroRecord& hero = GetCurrentHero();
  const int level = hero.level;
  int base = level - hero.skillPoints;
  for (const HeroSkill& skill : hero.skills) base -= skill.level;
  for (int k = 0; k < kHeroSkillCount; ++k) {
    const HeroSkill& skill = hero.skills[k];
    const int opens = skill.openingLevel;
    const bool capped = opens >= 2;
    const int cap = std::max(level - opens + 1, 0);
    bool locked = false;
    if (opens >= 2) {
      int earlier = base;
      for (int j = 0; j < kHeroSkillCount; ++j) {
        if (hero.skills[j].openingLevel < opens) earlier += pending_[j] + hero.skills[j].level;
      }
      if (opens % kSkillTierStep == 0 && opens <= kLastSkillTier && earlier < opens - 1) {
        locked = true;
        remaining_ += pending_[k];
        pending_[k] = 0;
      }
    }
    const bool ceiling = skill.type == kCeilingSkill && skill.level + pending_[k] >= kMaxSkillLevel;
    SetLook(2 * k, pending_[k] <= 0 || opens > level);
    const bool plusOff = remaining_ <= 0 || opens > level || ceiling ||
                         (capped && cap <= skill.level + pending_[k]) || locked;
    if (plusOff) {
      SetLook(2 * k + 1, true);
    } else if (!capped) {
      looks_[2 * k + 1] = kNormal;
    } else {
      SetLook(2 * k + 1, false);
    }
  }
}

int HeroPointPanel::HitTestSkillButton(Point pointer) const { return ButtonAmong(pointer, true); }

void HeroPointPanel::SetSkillTooltip(int row) {
  const HeroSkill& skill = Skill(row);
  const int level = GetPlayerHeroBonusLevel(GetLocalPlayer(), skill.type, ValuePart::kBase);
  skillAvailable_ = skill.openingLevel <= GetCurrentHero().level;
  const BonusTooltip tooltip =
      skillAvailable_ ? BuildBonusTooltip(skill.type, level)
                      : BuildSkillUpgradeTooltip(skill.type, level, skill.openingLevel);
  tooltipLines_.assign(tooltip.lines.begin(), tooltip.lines.end());
  if (!skillAvailable_) {
    tooltipBox_.height = 76;
  } else {
    tooltipBox_.height = tooltip.lines[2].empty() ? 70 : 106;
  }
  tooltipBox_.width = tooltip.width + 16;
}

void HeroPointPanel::DrawSkillTooltip(DisplaySystem& display) const {
  // An open skill: its name, what it does now, and what the next level brings. A closed one: its
  // name, the level that opens it, and what it will do.
  constexpr std::array kOpenFonts{FontId{6}, FontId{20}, FontId{6}, FontId{20}};
  constexpr std::array kOpenSteps{20, 36, 20, 16};
  constexpr std::array kClosedFonts{FontId{6}, FontId{2}, FontId{20}, FontId{20}};
  constexpr std::array kClosedSteps{20, 20, 16, 16};
  if (skillAvailable_) {
    const bool rule = tooltipLines_.size() > 2 && !tooltipLines_[2].empty();
    DrawTooltipBox(display, rule, kOpenFonts, kOpenSteps);
  } else {
    DrawTooltipBox(display, false, kClosedFonts, kClosedSteps);
  }
}

namespace {

constexpr PointPanelLayout kSkillLayout{
    {640, 440},
    "EMD2"_cc,
    kHeroSkillCount,
    {{480, 305}, {320, 217}, {192, 89}, {80, 2}},
    {104, 370},
    {318, 366},
    {408, 377},
    6,
    {&HeroPointPanel::UpdateSkillButtonStates, &HeroPointPanel::CommitHeroSkillPoints,
     &HeroPointPanel::HitTestSkillButton, &HeroPointPanel::SetSkillTooltip,
     &HeroPointPanel::DrawSkillTooltip}};

class HeroSkillPanel final : public HeroPointPanel {
 public:
  HeroSkillPanel() : HeroPointPanel(PointKind::kSkills, kSkillLayout) {}

 private:
  Point MinusAt(int row) const override { return {row % 2 == 0 ? 75 : 312, 166 + 37 * (row / 2)}; }
  bool HasRow(int row) const override { return Skill(row).type != BonusType::kNone; }

  void DrawRow(DisplaySystem& display, Point corner, int row) const override {
    const int y = 174 + 37 * (row / 2);
    display.DrawTextLeft(panel_font::kLabel, corner + Point{row % 2 == 0 ? 151 : 388, y},
                         Format("%+d", Skill(row).level + Pending(row)));
    display.DrawTextLeft(panel_font::kLabel, corner + Point{row % 2 == 0 ? 181 : 418, y},
                         GetBonusTypeName(Skill(row).type));
  }
};

}  // namespace
}  // namespace point_panels

GamePanelPtr CreateHeroSkillPanel() { return std::make_unique<point_panels::HeroSkillPanel>(); }

}  // namespace kv
