// Spending a hero's points: first on its attributes, then on its skills. Nothing reaches the hero
// before Done.
#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/experience.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "heroes/screens/screen_drawing.h"
#include "heroes/skill_tiers.h"

namespace kv {
namespace {

// Two point-spending screens that run one after the other. The Open functions reset the states
// `attributes` and `skills`, and the event handlers then move points between `pointsLeft` and
// `pending` there, so the current hero stays as it was until a click on Done runs a Commit
// function. Committing the attributes leads to the skill screen if the hero has skill points or is
// being created, and otherwise to the retinue. Committing the skills starts the game for a hero in
// creation and opens the retinue for any other. The handlers only store a tooltip and ask for a
// redraw; the two Refresh functions at the end draw it.
constexpr ControlId kPlus{384};
constexpr ControlId kMinus{385};
constexpr ControlId kDone{367};
constexpr ControlId kLevel{12012};
constexpr ControlId kTexts{12032};  // Heading, points left, experience, next level.
constexpr ControlId kAttributeValues{12034};
constexpr ControlId kAttributeNames{12039};
constexpr ControlId kSkillLevels{12007};
constexpr ControlId kSkillNames{12001};

constexpr StringTableId kFormats{5};
constexpr int kLevelFormat = 4;
constexpr int kAttributeHeading = 5;
constexpr int kSkillHeading = 6;
constexpr int kPointsLeftFormat = 7;
constexpr StringTableId kCaptions{6};
constexpr int kExperienceCaption = 6;
constexpr int kNextLevelCaption = 7;
constexpr StringTableId kModeNames{234};
constexpr int kOneGameHeroWords = 7;
constexpr int kFirstAttributeName = 38;
constexpr FontId kTitleFont{13};
constexpr int kDepth = 60000;
// Stands in when the caller passes -1 as the number of creation points.
constexpr int kCreationPointsWhenUnset = 10;

constexpr Rgb kTooltipLine{210, 180, 100};
constexpr Rgb kTooltipGround{0, 0, 0};
constexpr FontId kTooltipHeading{6};
constexpr FontId kTooltipText{20};

// Where the skills lie, for the pointer. Left column even entries, right column odd ones.
constexpr std::array kSkillColumns{156, 456};
constexpr int kSkillWidth = 184;
// Row k starts at 248 + 37 * k, so row 2 starts at 322. With a height of 32 there is a strip
// between two rows that belongs to neither.
constexpr int kFirstSkillRow = 248;
constexpr int kSkillRowStep = 37;
constexpr int kSkillRowHeight = 32;
constexpr int kSkillTypeCap = 18;  // Theft stops here.

// `lines`, `fonts` and `advances` run in parallel: entry i of each describes the same line, and
// DrawTooltip indexes all three by the line count, so they must be filled together.
struct Tooltip {
  std::vector<std::string> lines;
  std::vector<FontId> fonts;
  std::vector<int> advances;
  Rect box;
  bool rule = false;
  // The row or skill entry described. ShowAttributeTooltip skips its work when this already
  // matches; -1 matches no row and so forces a rebuild.
  int subject = -1;
};

struct AttributeScreen {
  bool creation = false;
  int pointsLeft = 0;
  int pointsAtStart = 0;
  // Points put on each attribute during this visit. `pointsLeft` plus the sum of these stays equal
  // to `pointsAtStart`, since every click moves one point between the two.
  std::array<int, kHeroAttributeCount> pending{};
  std::optional<Tooltip> tooltip;
};

struct SkillScreen {
  bool creation = false;
  int pointsLeft = 0;
  // The number handed in at opening. It stays fixed while `pointsLeft` falls, because IsSkillOpen
  // needs the points given, not those still unspent.
  int creationPoints = 0;
  std::array<int, kHeroSkillCount> pending{};
  std::optional<Tooltip> tooltip;
};

AttributeScreen attributes;
SkillScreen skills;

ControlRef On(ScreenId screen, ControlId id, int index = 0) { return {screen, id, index}; }
std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}
void SetState(ControlRef button, bool enabled) {
  TheInterface().SetButtonState(button, enabled ? ControlState::kNormal : ControlState::kDisabled);
}

// The level, the points left and the experience, which both screens show alike.
void SetCommonTexts(ScreenId screen, int heading, int pointsLeft) {
  InterfaceSystem& interface = TheInterface();
  const HeroRecord& hero = GetCurrentHero();
  interface.SetLabelText(On(screen, kLevel), Format(String(kFormats, kLevelFormat), hero.level));
  interface.SetLabelFontOverride(On(screen, kLevel), kTitleFont);
  interface.SetLabelAlignment(On(screen, kLevel), TextAlignment::kCentre);
  // The order here is the index of the kTexts label each string goes to. A temporary hero shows
  // the one-game words in place of its experience, and a blank for the next level.
  const std::array texts{
      String(kFormats, heading), Format(String(kFormats, kPointsLeftFormat), pointsLeft),
      hero.temporary ? String(kModeNames, kOneGameHeroWords)
                     : Format("%s %ld", String(kCaptions, kExperienceCaption), hero.experience),
      hero.temporary ? std::string(" ")
                     : Format("%s %ld", String(kCaptions, kNextLevelCaption),
                              GetHeroLevelExperience(hero.level + 1))};
  for (int i = 0; i < std::ssize(texts); ++i) {
    interface.SetLabelText(On(screen, kTexts, i), texts[i]);
    interface.SetLabelAlignment(On(screen, kTexts, i), TextAlignment::kCentre);
  }
}

// Beside what it describes: left of a point, or else right of one. Above the pointer, unless that
// would run off the bottom of the screen.
struct TooltipSide {
  int leftOf = 0;
  std::optional<int> rightOf;
};

// Only the pointer's height matters; the column comes from `side`. On a display 600 high, a box
// 202 high with the pointer at y 300 ends at 502, short of 570, and is put at 260. With the
// pointer at 400 it would reach 602, so it goes to 400 - 202 = 198. A left-hand box keeps at least
// 8 from the screen's edge, and no box starts above 0.
Rect PlaceTooltip(int widest, int height, TooltipSide side, Point pointer) {
  constexpr int kMargin = 8;
  constexpr int kAbovePointer = 40;
  constexpr int kScreenBottomMargin = 30;
  const int screenHeight = TheDisplay().GetDisplaySize().height;
  const int x = side.rightOf ? *side.rightOf : std::max(side.leftOf - widest, kMargin);
  const int y = pointer.y + height >= screenHeight - kScreenBottomMargin
                    ? pointer.y - height
                    : pointer.y - kAbovePointer;
  return {x, std::max(y, 0), widest + 16, height};
}

void DrawTooltip(const Tooltip& tooltip) {
  DisplaySystem& display = TheDisplay();
  const Rect& box = tooltip.box;
  display.FillRectRgb(kScreen, box, kTooltipGround);
  const int right = box.Right() - 1;
  const int bottom = box.Bottom() - 1;
  display.DrawLineRgb(kScreen, {box.x, box.y}, {right, box.y}, kTooltipLine);
  display.DrawLineRgb(kScreen, {box.x, bottom}, {right, bottom}, kTooltipLine);
  display.DrawLineRgb(kScreen, {box.x, box.y}, {box.x, bottom}, kTooltipLine);
  display.DrawLineRgb(kScreen, {right, box.y}, {right, bottom}, kTooltipLine);
  if (tooltip.rule) {
    // The rule falls between the two blocks of text. In the attribute box, 202 high, it lies at
    // 101, while the fifth line starts at 74 and the second heading at 110. A change to the
    // heights or advances has to keep this gap.
    const int middle = box.y + box.height / 2;
    display.DrawLineRgb(kScreen, {box.x, middle}, {right, middle}, kTooltipLine);
  }
  int y = box.y + 6;
  for (std::size_t i = 0; i < tooltip.lines.size(); ++i) {
    display.DrawTextCentred(tooltip.fonts[i], {box.Centre().x, y}, tooltip.lines[i]);
    y += tooltip.advances[i];
  }
}

void Redraw(ScreenId screen) { TheInterface().RedrawInterfaceScreen(screen); }

// The attribute points.

void RefreshAttributeButtons() {
  for (int i = 0; i < kHeroAttributeCount; ++i) {
    SetState(On(screen::kAttributePoints, kMinus, i), attributes.pending[i] > 0);
    SetState(On(screen::kAttributePoints, kPlus, i), attributes.pointsLeft > 0);
  }
  // Done can be pressed with points unspent: CommitAttributes keeps the remainder in the record
  // for a later visit.
  SetState(On(screen::kAttributePoints, kDone), true);
}

void RefreshAttributeTexts() {
  InterfaceSystem& interface = TheInterface();
  SetCommonTexts(screen::kAttributePoints, kAttributeHeading, attributes.pointsLeft);
  const HeroRecord& hero = GetCurrentHero();
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const int i = ToIndex(attribute);
    // Shows the stored value with the pending points on top, so the player sees the result before
    // it is committed.
    interface.SetLabelText(On(screen::kAttributePoints, kAttributeValues, i),
                           std::to_string(hero.attributes[attribute] + attributes.pending[i]));
    interface.SetLabelAlignment(On(screen::kAttributePoints, kAttributeValues, i),
                                TextAlignment::kCentre);
    interface.SetLabelText(On(screen::kAttributePoints, kAttributeNames, i),
                           GetGameString(TextId{kFirstAttributeName + i}));
  }
}

void ShowAttributeTooltip(int i, Point pointer) {
  // Hovering on within the same row neither rebuilds nor moves the box. The click handler gets
  // past this by setting the subject to -1 first.
  if (attributes.tooltip && attributes.tooltip->subject == i) return;
  const auto attribute = static_cast<HeroAttribute>(i);
  const AttributeTooltip built = BuildAttributeTooltip(
      attribute, GetCurrentHero().attributes[attribute] + attributes.pending[i]);
  Tooltip tooltip{.rule = true, .subject = i};
  constexpr std::array kAdvances{20, 16, 16, 16, 36, 20, 16, 16, 16, 16};
  for (int line = 0; line < std::ssize(built.lines); ++line) {
    tooltip.lines.push_back(built.lines[line]);
    tooltip.fonts.push_back(line == 0 || line == 5 ? kTooltipHeading : kTooltipText);
    tooltip.advances.push_back(kAdvances[line]);
  }
  constexpr int kHeight = 202;
  constexpr int kLeftOf = 222;
  tooltip.box = PlaceTooltip(built.width, kHeight, {.leftOf = kLeftOf}, pointer);
  attributes.tooltip = tooltip;
  Redraw(screen::kAttributePoints);
}

// Moves the visit's points into the record, then closes this screen and picks the next one. The
// pending points are added and not cleared, so this must run once for each opening; the next
// opening resets them.
void CommitAttributes() {
  HeroRecord& hero = EditCurrentHero();
  hero.attributePoints = attributes.pointsLeft;
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    hero.attributes[attribute] += attributes.pending[ToIndex(attribute)];
  }
  hero.nextLevelExperience = GetHeroLevelExperience(hero.level + 1);
  // The level-up mark goes only when both kinds of points are used up. Points left on either side
  // keep it set.
  if (hero.attributePoints <= 0 && hero.skillPoints <= 0) hero.levelUpPending = false;
  // A hero still in creation is not stored at this stage; its skills are yet to be chosen.
  if (!attributes.creation) (void)SaveCurrentHero();
  {
    // The inner block ends this ScreenChange before the next screen is opened, which makes one of
    // its own in OpenSkillPointScreen.
    const ScreenChange change;
    TheInterface().CloseInterfaceScreen(screen::kAttributePoints);
  }
  if (hero.skillPoints > 0 || attributes.creation) {
    // The skill screen gets the number the attributes began with, not what is left of it: with 7
    // points at the start and all of them spent here, there are again 7 for skills.
    OpenSkillPointScreen(attributes.creation ? std::optional(attributes.pointsAtStart)
                                             : std::nullopt);
  } else {
    OpenRetinueScreen(RetinueMode::kReview, 0);
  }
}

// Clicks on plus and minus fall through to the refresh at the end; Done, hovering and everything
// else return before it. The points are tested here as well as in the button states, so neither
// `pointsLeft` nor a pending value is taken below zero by a click.
void HandleAttributePointEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  const int i = event.index;
  const bool onRow = i >= 0 && i < kHeroAttributeCount;
  if (event.kind == kEventClick && onRow && event.control == kPlus && attributes.pointsLeft > 0) {
    PlayClickSound();
    ++attributes.pending[i];
    --attributes.pointsLeft;
  } else if (event.kind == kEventClick && onRow && event.control == kMinus &&
             attributes.pending[i] > 0) {
    PlayClickSound();
    --attributes.pending[i];
    ++attributes.pointsLeft;
  } else if (event.IsClickOn(kDone)) {
    PlayClickSound();
    return CommitAttributes();
  } else if (event.kind == kEventHover) {
    if (onRow && (event.control == kPlus || event.control == kMinus)) {
      ShowAttributeTooltip(i, event.position);
    } else if (attributes.tooltip) {
      attributes.tooltip.reset();
      Redraw(screen::kAttributePoints);
    }
    return;
  } else {
    return;
  }
  if (attributes.tooltip) attributes.tooltip->subject = -1;  // Built again with the new value.
  RefreshAttributeButtons();
  RefreshAttributeTexts();
  // The new box is built for the row that was clicked, at the height of the click. Its x is passed
  // along, but PlaceTooltip does not read it.
  if (attributes.tooltip) ShowAttributeTooltip(i, {attributes.tooltip->box.x, event.position.y});
}

// The skill points.

// Points spent in tiers below, less what the hero was given for this visit, decide which tiers
// are open.
bool IsSkillOpen(int entry) {
  const HeroRecord& hero = GetCurrentHero();
  const int opening = hero.skills[entry].openingLevel;
  // Entries that open below level 2 have no tier to wait for.
  if (opening < 2) return true;
  // The base is the level, less the points given for this visit and all stored skill levels. A
  // level 10 hero with 2 skill points and 7 stored levels has a base of 1. If 5 of those levels
  // lie in lower tiers and both points go there too, the count becomes 1 + 5 + 2 = 8. The record's
  // `skillPoints` does not change before the commit, so the base holds still during a visit.
  int base = hero.level - (skills.creation ? skills.creationPoints : hero.skillPoints);
  for (const HeroSkill& skill : hero.skills) base -= skill.level;
  int count = base;
  for (int i = 0; i < kHeroSkillCount; ++i) {
    // Only lower tiers count, so points put into a tier never help to open that same tier.
    if (hero.skills[i].openingLevel <= opening - 1)
      count += hero.skills[i].level + skills.pending[i];
  }
  return IsSkillTierOpen(opening, count);
}

// Closing a tier gives back what was put into it on this visit.
void RefundClosedTiers() {
  // Pending values are read afresh for each entry, so a refund made here already counts when the
  // later entries are tested.
  for (int i = 0; i < kHeroSkillCount; ++i) {
    if (skills.pending[i] > 0 && !IsSkillOpen(i)) {
      skills.pointsLeft += std::exchange(skills.pending[i], 0);
    }
  }
}

// Decides both whether the plus button is enabled and whether a click on it is accepted, so the
// two cannot disagree. An empty entry is refused first, which is why its pending value stays at
// zero.
bool CanRaiseSkill(int i) {
  const HeroRecord& hero = GetCurrentHero();
  const HeroSkill& skill = hero.skills[i];
  if (skill.type == BonusType::kNone || skills.pointsLeft <= 0 || !IsSkillOpen(i)) return false;
  if (skill.openingLevel > hero.level) return false;
  if (skill.type == BonusType::kTheft && skill.level + skills.pending[i] >= kSkillTypeCap)
    return false;
  // Limits the pending points of an entry in a higher tier by how far the hero is past its opening
  // level: at level 10, an entry that opens at 6 takes up to 10 - 6 + 1 = 5.
  if (skill.openingLevel >= 2 &&
      skills.pending[i] >= std::max(hero.level - skill.openingLevel + 1, 0)) {
    return false;
  }
  return true;
}

void RefreshSkillScreen() {
  InterfaceSystem& interface = TheInterface();
  // Has to come first: a refund changes both the pending values and `pointsLeft`, which the
  // buttons and texts below are made from. Taking a point out of a low tier can thus empty a
  // higher one in the same click.
  RefundClosedTiers();
  const HeroRecord& hero = GetCurrentHero();
  for (int i = 0; i < kHeroSkillCount; ++i) {
    const HeroSkill& skill = hero.skills[i];
    const bool used = skill.type != BonusType::kNone;
    // The buttons of empty entries are left alone, since setting them to normal or disabled would
    // undo the inactive state given at opening.
    if (used) {
      SetState(On(screen::kSkillPoints, kMinus, i), skills.pending[i] > 0);
      SetState(On(screen::kSkillPoints, kPlus, i), CanRaiseSkill(i));
    }
    interface.SetLabelText(On(screen::kSkillPoints, kSkillLevels, i),
                           used ? Format("%+d", skill.level + skills.pending[i]) : "");
    interface.SetLabelText(On(screen::kSkillPoints, kSkillNames, i),
                           used ? GetBonusTypeName(skill.type) : "");
  }
  SetState(On(screen::kSkillPoints, kDone), true);
  SetCommonTexts(screen::kSkillPoints, kSkillHeading, skills.pointsLeft);
}

// Turns a position into an entry number. At (460, 290) the row is 1, since 290 lies between 285
// and 317, and the column is 1, which gives entry 2 * 1 + 1 = 3. The top and bottom edges of a row
// are outside it, the left and right edges inside; between rows or columns there is no result.
std::optional<int> SkillUnder(Point pointer) {
  for (int k = 0; k < kHeroSkillCount / 2; ++k) {
    const int top = kFirstSkillRow + kSkillRowStep * k;
    if (pointer.y <= top || pointer.y >= top + kSkillRowHeight) continue;
    for (int column = 0; column < 2; ++column) {
      const int left = kSkillColumns[column];
      if (pointer.x >= left && pointer.x <= left + kSkillWidth) return 2 * k + column;
    }
  }
  return std::nullopt;
}

// Unlike the attribute tooltip, this one is rebuilt on every call, so the box follows the pointer
// and shows a changed level without any reset of its subject.
void ShowSkillTooltip(int i, Point pointer) {
  const HeroRecord& hero = GetCurrentHero();
  const HeroSkill& skill = hero.skills[i];
  const int level = GetHeroBonusLevel(hero, skill.type, ValuePart::kBase) + skills.pending[i];
  // Looks at the level requirement alone. A skill whose tier is closed, or one met when no points
  // are left, still gets the ordinary tooltip.
  const bool raisable = skills.creation || hero.level >= skill.openingLevel;
  const BonusTooltip built = raisable
                                 ? BuildBonusTooltip(skill.type, level)
                                 : BuildSkillUpgradeTooltip(skill.type, level, skill.openingLevel);
  Tooltip tooltip{.rule = raisable && !built.lines[2].empty(), .subject = i};
  const std::array raisableFonts{kTooltipHeading, kTooltipText, kTooltipHeading, kTooltipText};
  const std::array closedFonts{kTooltipHeading, FontId{2}, kTooltipText, kTooltipText};
  const std::array raisableAdvances{20, 36, 20, 16};
  const std::array closedAdvances{20, 20, 16, 16};
  for (int line = 0; line < std::ssize(built.lines); ++line) {
    tooltip.lines.push_back(built.lines[line]);
    tooltip.fonts.push_back(raisable ? raisableFonts[line] : closedFonts[line]);
    tooltip.advances.push_back(raisable ? raisableAdvances[line] : closedAdvances[line]);
  }
  // The height goes with the lines present: 76 for a skill above the hero's level, 70 when the
  // third line is empty, and 106 with a second block, whose heading starts at 62, below the rule
  // at 53.
  const int height = !raisable ? 76 : built.lines[2].empty() ? 70 : 106;
  // Into the space between the two columns, over the other one if need be.
  constexpr int kBetweenColumns = 345;
  constexpr int kLeftOfRightColumn = 380;
  const TooltipSide side = i % 2 == 0 ? TooltipSide{.rightOf = kBetweenColumns}
                                      : TooltipSide{.leftOf = kLeftOfRightColumn};
  tooltip.box = PlaceTooltip(built.width, height, side, pointer);
  skills.tooltip = tooltip;
  Redraw(screen::kSkillPoints);
}

// Writes the pending levels to the record and, where there is a local player, to that player's
// row, so that both hold the same gains. What was not spent stays in `skillPoints`.
void CommitSkills() {
  HeroRecord& hero = EditCurrentHero();
  hero.skillPoints = skills.pointsLeft;
  PlayerHeroRow* const row =
      IsPlayer(GetLocalPlayer()) ? &EditPlayerHeroRow(GetLocalPlayer()) : nullptr;
  for (int i = 0; i < kHeroSkillCount; ++i) {
    if (hero.skills[i].type == BonusType::kNone) continue;
    hero.skills[i].level += skills.pending[i];
    // The row's entry is raised only if it holds the same skill as the record's entry at that
    // index.
    if (row != nullptr && row->skills[i].type == hero.skills[i].type) {
      row->skills[i].level += skills.pending[i];
    }
  }
  if (hero.attributePoints <= 0 && hero.skillPoints <= 0) hero.levelUpPending = false;
  hero.nextLevelExperience = GetHeroLevelExperience(hero.level + 1);
  if (!skills.creation) (void)SaveCurrentHero();
  {
    const ScreenChange change;
    TheInterface().CloseInterfaceScreen(screen::kSkillPoints);
  }
  if (skills.creation) return StartGameFromSetup();
  OpenRetinueScreen(RetinueMode::kReview, 0);
}

void HandleSkillPointEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  const int i = event.index;
  const bool onRow = i >= 0 && i < kHeroSkillCount;
  if (event.kind == kEventClick && onRow && event.control == kPlus && CanRaiseSkill(i)) {
    PlayClickSound();
    ++skills.pending[i];
    --skills.pointsLeft;
  } else if (event.kind == kEventClick && onRow && event.control == kMinus &&
             skills.pending[i] > 0) {
    PlayClickSound();
    --skills.pending[i];
    ++skills.pointsLeft;
  } else if (event.IsClickOn(kDone)) {
    PlayClickSound();
    return CommitSkills();
  } else if (event.kind == kEventPointerMove) {
    // Skills are found from the pointer's position and not from a control, so the tooltip appears
    // over the whole entry, its name included, and not just over the buttons.
    const std::optional<int> under = SkillUnder(event.position);
    if (under && GetCurrentHero().skills[*under].type != BonusType::kNone) {
      ShowSkillTooltip(*under, event.position);
    } else if (skills.tooltip) {
      skills.tooltip.reset();
      Redraw(screen::kSkillPoints);
    }
    return;
  } else {
    return;
  }
  RefreshSkillScreen();
  if (skills.tooltip) {
    // Adding 40 makes up for what PlaceTooltip takes off, so the box stays put where there is room
    // below: one at y 260 is asked for with 300 and lands on 260 again.
    ShowSkillTooltip(skills.tooltip->subject, {skills.tooltip->box.x, skills.tooltip->box.y + 40});
  }
}

}  // namespace

void OpenAttributePointScreen(std::optional<int> creationPoints) {
  // In creation the number has one taken off, so 8 gives 7 points and 1 gives none. The skill
  // screen takes its number as it is, because CommitAttributes hands it the reduced one.
  const int points = !creationPoints         ? GetCurrentHero().attributePoints
                     : *creationPoints == -1 ? kCreationPointsWhenUnset
                                             : *creationPoints - 1;
  // Assigning a whole new state also clears the pending points and any tooltip left from the last
  // visit.
  attributes = {
      .creation = creationPoints.has_value(), .pointsLeft = points, .pointsAtStart = points};
  const ScreenChange change;
  if (!TheInterface().OpenInterfaceScreen(screen::kAttributePoints, {}, kDepth,
                                          HandleAttributePointEvent)) {
    return;
  }
  RefreshAttributeButtons();
  RefreshAttributeTexts();
}

void OpenSkillPointScreen(std::optional<int> creationPoints) {
  const int points = !creationPoints         ? GetCurrentHero().skillPoints
                     : *creationPoints == -1 ? kCreationPointsWhenUnset
                                             : *creationPoints;
  skills = {.creation = creationPoints.has_value(),
            .pointsLeft = points,
            .creationPoints = creationPoints.value_or(0)};
  const ScreenChange change;
  if (!TheInterface().OpenInterfaceScreen(screen::kSkillPoints, {}, kDepth, HandleSkillPointEvent))
    return;
  // Runs before the first refresh, which then passes over these same entries.
  for (int i = 0; i < kHeroSkillCount; ++i) {
    // The buttons of an empty entry stay out of sight.
    if (GetCurrentHero().skills[i].type != BonusType::kNone) continue;
    for (const ControlId button : {kPlus, kMinus}) {
      TheInterface().SetButtonState(On(screen::kSkillPoints, button, i), ControlState::kInactive);
    }
  }
  RefreshSkillScreen();
}

void RefreshAttributePointScreen() {
  // The stored tooltip outlives the closing of the screen, so both are tested before anything is
  // drawn.
  if (attributes.tooltip && TheInterface().IsInterfaceScreenOpen(screen::kAttributePoints)) {
    DrawTooltip(*attributes.tooltip);
  }
}

void RefreshSkillPointScreen() {
  if (skills.tooltip && TheInterface().IsInterfaceScreenOpen(screen::kSkillPoints)) {
    DrawTooltip(*skills.tooltip);
  }
}

}  // namespace kv
