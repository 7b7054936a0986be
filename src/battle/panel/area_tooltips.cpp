// The tooltips of the hero area and of the information area: what a picture, a figure or a small
// button there stands for.
#include <array>

#include "battle/battle_state.h"
#include "battle/panel/help_level.h"
#include "battle/panel/panel_tooltips.h"
#include "core/game_mode.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/experience.h"
#include "data/rule_tables.h"
#include "data/texts/unit_ai_profile_list.h"
#include "display/fonts/word_wrap.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/session/ready_marks.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Turns a spot of the panel, given as a region or code and a sub number, into a tooltip of a title
// and two lines. The two Describe...AreaTooltip functions at the end are the entries: each clears
// the tooltip, applies the conditions under which nothing is shown, and hands over to the helpers
// above, which read the current hero or the selection. False means that the spot has no tooltip.
// True may still come with empty texts, mostly because a text is kept for the full help level.
constexpr FontId kTooltipFont{2};
constexpr int kProfileTextWidth = 280;
// Levels count from zero here, so 18 is the one shown as level 19. It still names a threshold,
// that of level 20; from 19 on a fixed text takes its place.
constexpr int kHighestLevelWithThreshold = 18;

// These three differ only in the limit they pass, so each text must be fetched with the function
// of the field it goes into.
std::string Title(int id) { return GetGameString(TextId{id}, PanelTooltipText::kMaxTitleLength); }
std::string Line1(int id) { return GetGameString(TextId{id}, PanelTooltipText::kMaxLine1Length); }
std::string Line2(int id) { return GetGameString(TextId{id}, PanelTooltipText::kMaxLine2Length); }

// For names and formatted texts, which do not come through the length limits of Title, Line1 and
// Line2. It counts chars, not drawn width, and leaves a shorter text as it is.
std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

bool IsFull() { return GetHelpLevel() == HelpLevel::kFull; }

// The hero page's spots, from the first attribute on.
constexpr std::array kHeroSpotTitles{38, 40, 39, 41, 42, 43, 46, 48, 47, 50, 44, 45,
                                     51, 49, 52, 53, 54, 55, 56, 57, 59, 58, 60};

// Only region 0 looks at the sub number; regions 1 to 3 have one title each. The caller has
// already made sure that the hero is alive.
bool DescribeLivingHero(int region, int sub, PanelTooltipText& tooltip) {
  switch (region) {
    case 0:
      if (sub == 0) {
        // Below full help the spot still counts as described, but its texts stay empty.
        if (!IsFull()) return true;
        tooltip.line1 = Line1(36);
        tooltip.line2 = Line2(GetCurrentHero().levelUpPending ? 759 : 37);
        return true;
      }
      // Sub numbers start at 1 and the array at 0: sub 3 reads entry 2, which is text 39. The 23
      // entries cover subs 1 to 23, and 24 and 25 follow with literal titles. An entry added to
      // the array would therefore take over sub 24.
      if (sub >= 1 && sub <= static_cast<int>(kHeroSpotTitles.size())) {
        tooltip.title = Title(kHeroSpotTitles[sub - 1]);
        return true;
      }
      if (sub == 24) tooltip.title = "Chaos Spells";
      if (sub == 25) tooltip.title = "Poison";
      return sub == 24 || sub == 25;
    case 1: tooltip.title = Title(11); return true;
    case 2: tooltip.title = Title(34); return true;
    case 3: tooltip.title = Title(35); return true;
    default: return false;
  }
}

// The first of the head's states that has a picture, with its name and what it does.
bool DescribeStatus(PanelTooltipText& tooltip) {
  const UnitLogicObject* unit = AsUnit(GetSelectionHead());
  // True with an empty tooltip, whereas DescribeLevel answers false when the head is no unit.
  if (!unit) return true;
  struct Status {
    bool (*test)(const UnitLogicObject&);
    int title;
  };
  // The order is the precedence, since the loop stops at the first test that holds: a unit both
  // diseased and poisoned is described as diseased, with texts 378 and 379.
  constexpr std::array kStatuses{
      Status{IsUnitModeBit4, 372}, Status{IsUnitModeBit8, 374}, Status{IsUnitModeBit1, 368},
      Status{IsUnitModeBit2, 370}, Status{IsUnitDiseased, 378}, Status{IsUnitPoisoned, 376},
  };
  for (const Status& status : kStatuses) {
    if (!status.test(*unit)) continue;
    tooltip.title = Title(status.title);
    // The explanation has the id right after the title's, so a new state needs two neighbouring
    // text ids.
    tooltip.line1 = Line1(status.title + 1);
    return true;
  }
  return true;
}

bool DescribeLevel(PanelTooltipText& tooltip) {
  const UnitLogicObject* unit = AsUnit(GetSelectionHead());
  if (!unit) return false;
  // The stored level counts from zero. Level 0 is shown as 1 and asks for the experience of level
  // 2, hence level + 1 in the first line and level + 2 in the second.
  const int level = unit->record.level;
  // The pattern is fetched without a length limit and the finished text is cut, so that the limit
  // applies to what is shown and cannot cut off a placeholder.
  tooltip.line1 = Cut(Format(GetGameString(TextId{25}), level + 1, GetLevelTitleText(level)),
                      PanelTooltipText::kMaxLine1Length);
  if (level > kHighestLevelWithThreshold) {
    tooltip.line2 = Line2(27);
  } else {
    tooltip.line2 = Cut(Format(GetGameString(TextId{26}), CreatureLevelExperience(level + 2)),
                        PanelTooltipText::kMaxLine2Length);
  }
  return true;
}

bool DescribeProfile(PanelTooltipText& tooltip) {
  const int profile = GetSelectionMode();
  // A negative mode stands for no profile to describe and must not reach the list lookups below.
  if (profile < 0) return false;
  tooltip.title = Cut(GetUnitAiProfileListEntry(profile).name, PanelTooltipText::kMaxTitleLength);
  // The profile's name shows at lower help levels too; only the description waits for full help.
  if (IsFull()) {
    const std::string description = GetUnitAiProfileListDescription(profile);
    const WrappedLines lines = FormatWrappedText({description}, kTooltipFont, kProfileTextWidth, 2);
    tooltip.line1 = Cut(lines[0], PanelTooltipText::kMaxLine1Length);
    tooltip.line2 = Cut(lines[1], PanelTooltipText::kMaxLine2Length);
  }
  return true;
}

// Subs 1, 2 and 4 answer true even when the help level keeps their texts back. The level, profile
// and status helpers decide for themselves, and a sub outside 1 to 6 has no tooltip.
bool DescribeSelectedUnit(int sub, PanelTooltipText& tooltip) {
  switch (sub) {
    case 1:
      if (IsFull()) {
        tooltip.line1 = Line1(23);
        tooltip.line2 = Line2(24);
      }
      return true;
    case 2:
      if (IsFull()) tooltip.line1 = Line1(29);
      return true;
    case 3: return DescribeLevel(tooltip);
    case 4:
      if (IsFull()) tooltip.line1 = Line1(28);
      return true;
    case 5: return DescribeProfile(tooltip);
    case 6: return DescribeStatus(tooltip);
    default: return false;
  }
}

// A pair of texts that only the full help level shows.
bool FullPair(int line1, int line2, PanelTooltipText& tooltip) {
  if (IsFull()) {
    tooltip.line1 = Line1(line1);
    tooltip.line2 = Line2(line2);
  }
  return true;
}

}  // namespace

// DescribeStatus keeps pointers to these six tests in its table, so they must all share one
// signature. The first two read the unit's ailments, the other four the conditions in its record.
bool IsUnitDiseased(const UnitLogicObject& unit) { return unit.ailments.diseased; }
bool IsUnitPoisoned(const UnitLogicObject& unit) { return unit.ailments.poisoned; }
bool IsUnitModeBit1(const UnitLogicObject& unit) {
  return unit.record.conditions.Has(UnitCondition::kFear);
}
bool IsUnitModeBit2(const UnitLogicObject& unit) {
  return unit.record.conditions.Has(UnitCondition::kTerror);
}
bool IsUnitModeBit4(const UnitLogicObject& unit) {
  return unit.record.conditions.Has(UnitCondition::kAwe);
}
bool IsUnitModeBit8(const UnitLogicObject& unit) {
  return unit.record.conditions.Has(UnitCondition::kChaos);
}

bool DescribeHeroAreaTooltip(int region, int sub, PanelTooltipText& tooltip) {
  tooltip = {};
  // The tutorial silences the hero area only; the information area keeps its tooltips there.
  if (GetHelpLevel() == HelpLevel::kNone || GetGameMode() == GameMode::kTutorial) return false;
  // Tested before the hero is looked up, so under this rule the whole area has one title, whatever
  // the region and whether or not a hero unit exists.
  if (HasBattleRule(BattleRule::kStandardHeroes)) {
    tooltip.title = Title(737);
    return true;
  }
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  if (!hero || hero->GetHitPoints() <= 0) {
    // Before a multiplayer battle has started, a missing hero is not reported with title 33; the
    // spot simply has no tooltip.
    if (GetGameMode() == GameMode::kMultiplayer && !IsBattleStarted()) return false;
    tooltip.title = Title(33);
    return true;
  }
  return DescribeLivingHero(region, sub, tooltip);
}

bool DescribeInfoAreaTooltip(int code, int sub, PanelTooltipText& tooltip) {
  tooltip = {};
  if (GetHelpLevel() == HelpLevel::kNone) return false;
  // Codes 0 to 31 are cells of the selection grid, and a cell without a unit has no tooltip. Code
  // 32 is the single unit's page, the only one that uses the sub number. Code 33, negative codes
  // and those above 54 fall through to false.
  if (code >= 0 && code < 32) {
    const UnitLogicObject* unit = AsUnit(GetSelectionGridObject(code));
    if (!unit) return false;
    tooltip.title = Cut(GetUnitDisplayName(*unit), PanelTooltipText::kMaxTitleLength);
    return true;
  }
  if (code == 32) return DescribeSelectedUnit(sub, tooltip);
  if (code >= 34 && code <= 39) return FullPair(21, 22, tooltip);
  if (code == 40) {
    tooltip.title = Title(211);
    return true;
  }
  if (code == 41) {
    tooltip.title = Title(212);
    return true;
  }
  if (code >= 42 && code <= 45) return FullPair(127, 128, tooltip);
  if (code >= 46 && code <= 53) return FullPair(132, 133, tooltip);
  if (code == 54) return FullPair(524, 525, tooltip);
  return false;
}

}  // namespace kv
