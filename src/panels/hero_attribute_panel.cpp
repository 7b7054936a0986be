// The panel that spends a new level's points on the hero's four attributes.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_attribute.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/handlers/sides.h"
#include "panels/hero_panels.h"
#include "panels/hero_point_panels_internal.h"
#include "panels/panel_parts.h"

namespace kv {
namespace point_panels {
namespace {

// The names have consecutive ids in the order of HeroAttribute: row 0 is text 38, row 3 is text
// 41.
constexpr TextId kFirstAttributeName{38};

}  // namespace

// Writes the chosen points into the hero. The remaining points replace the old number but the
// pending ones are added, so pending_ must hold only points that are not yet in the record.
void HeroPointPanel::CommitHeroAttributePoints() {
  HeroRecord& hero = EditCurrentHero();
  hero.attributePoints = remaining_;
  for (int row = 0; row < kHeroAttributeCount; ++row)
    hero.attributes[static_cast<HeroAttribute>(row)] += pending_[row];
  // The player's row keeps its own copy of the attributes; it is brought level before the summary
  // goes out at the end.
  EditPlayerHeroRow(GetLocalPlayer()).attributes = hero.attributes;
  FinishCommit(hero);
  // A level can bring skill points as well, so the skill panel follows while any are unspent.
  if (hero.skillPoints > 0 && HasMapView()) {
    TheMapView().OpenMapViewPanel(CreateHeroSkillPanel());
    RefreshCommandsUnderPanel();
  }
  SendPlayerSummaryMessage(GetLocalPlayer());
}

void HeroPointPanel::UpdateAttributeButtonStates() {
  for (int row = 0; row < kHeroAttributeCount; ++row) {
    // Each row owns two buttons, minus at the even index and plus at the odd: row 2 has 4 and 5.
    // Minus takes back only points added in this panel, so it has nothing to do at zero pending;
    // plus has nothing to do when no points remain.
    SetLook(2 * row, pending_[row] < 1);
    SetLook(2 * row + 1, remaining_ <= 0);
  }
}

int HeroPointPanel::HitTestAttributeButton(Point pointer) const {
  return ButtonAmong(pointer, false);
}

void HeroPointPanel::SetAttributeTooltip(int row) {
  const auto attribute = static_cast<HeroAttribute>(row);
  // Built from the value in the record; pending points are not counted, while the row itself shows
  // them.
  const AttributeTooltip tooltip =
      BuildAttributeTooltip(attribute, GetCurrentHero().attributes[attribute]);
  tooltipLines_.assign(tooltip.lines.begin(), tooltip.lines.end());
  tooltipBox_.width = tooltip.width + 16;
  tooltipBox_.height = 202;
}

void HeroPointPanel::DrawAttributeTooltip(DisplaySystem& display) const {
  // A heading and four lines for the value as it stands, then the same for one point more.
  constexpr FontId kHeading{6};
  constexpr FontId kLine{20};
  constexpr std::array kFonts{kHeading, kLine, kLine, kLine, kLine,
                              kHeading, kLine, kLine, kLine, kLine};
  // One step for each of the ten lines, parallel to kFonts. They add up to 188, which fits the
  // fixed box height of 202; changing the lines means changing that too.
  constexpr std::array kSteps{20, 16, 16, 16, 36, 20, 16, 16, 16, 16};
  DrawTooltipBox(display, true, kFonts, kSteps);
}

namespace {

// Filled by position, so the values must keep the order of PointPanelLayout's fields. The member
// pointers at the end give the shared panel its attribute behaviour.
constexpr PointPanelLayout kAttributeLayout{
    {430, 417},
    "EMD1"_cc,
    kHeroAttributeCount,
    {{585, 360}, {425, 200}, {297, 100}, {185, 20}},
    {80, 348},
    {161, 344},
    {251, 355},
    5,
    {&HeroPointPanel::UpdateAttributeButtonStates, &HeroPointPanel::CommitHeroAttributePoints,
     &HeroPointPanel::HitTestAttributeButton, &HeroPointPanel::SetAttributeTooltip,
     &HeroPointPanel::DrawAttributeTooltip}};

class HeroAttributePanel final : public HeroPointPanel {
 public:
  HeroAttributePanel() : HeroPointPanel(PointKind::kAttributes, kAttributeLayout) {}

 private:
  // Rows are 37 apart, from 172 for row 0 to 283 for row 3. DrawRow uses the same step, starting 8
  // lower, so the two must change together.
  Point MinusAt(int row) const override { return {69, 172 + 37 * row}; }

  void DrawRow(DisplaySystem& display, Point corner, int row) const override {
    const auto attribute = static_cast<HeroAttribute>(row);
    // Includes the pending points, so the player sees the result before it is committed.
    const int value = GetCurrentHero().attributes[attribute] + Pending(row);
    display.DrawTextLeft(panel_font::kLabel, corner + Point{151, 180 + 37 * row},
                         std::to_string(value));
    display.DrawTextLeft(panel_font::kLabel, corner + Point{188, 180 + 37 * row},
                         GetGameString(TextId{ToIndex(kFirstAttributeName) + row}));
  }
};

}  // namespace
}  // namespace point_panels

GamePanelPtr CreateHeroAttributePanel() {
  return std::make_unique<point_panels::HeroAttributePanel>();
}

}  // namespace kv
