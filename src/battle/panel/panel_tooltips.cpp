// What each command button's tooltip says, and where its box goes.
#include "battle/panel/panel_tooltips.h"

#include <algorithm>
#include <array>
#include <optional>

#include "battle/battle_state.h"
#include "battle/panel/help_level.h"
#include "core/content_ids.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "display/display_system.h"
#include "world/objects/selection.h"

namespace kv {

namespace {

// Shared by the whole panel: the describing functions in this file read it through GetHelpLevel at
// each call, so a change shows in the next tooltip described.
HelpLevel theHelpLevel = HelpLevel::kBrief;

constexpr FontId kTooltipFont{2};
// The painter in panel_tooltip_box.cpp steps down by its own copies of these two heights, and the
// font must be the same there too, or the measured width is not the painted one.
constexpr int kLineHeight = 12;
constexpr int kCostRowHeight = 17;

// How a button's figure grows with the selection.
enum class Scale : std::uint8_t {
  kFixed,
  kPerSelected,    // Times the number selected.
  kPerFourChosen,  // Times the number of whole fours selected.
};

// A figure comes in two forms. Without a target, the amount is written in the table and the scale
// may multiply it. With a target, the amount here is ignored and the price is worked out when the
// tooltip is described. Left at its defaults, it is 0 mana, which is not shown.
struct CostFigure {
  std::optional<Resource> resource;  // Mana without.
  int amount = 0;
  Scale scale = Scale::kFixed;
  FourCc target;  // With a target, the amount is that resource of its price from the source.
  FourCc source;
};

// Line 1 is shown at the full help level only when `fullOnly`. The text of a disabled button goes
// to the first line still empty; with a research, the other text replaces it once it is held.
struct ButtonText {
  int icon = 0;
  TextId title;
  TextId line1;
  bool fullOnly = false;
  TextId disabled;
  CostFigure figure;
  FourCc research;
  // Takes the place of the disabled text even when it is left empty, so a row with a research and
  // no text here gives no reason once the research is held.
  TextId disabledWithResearch;
  // Shown only while the button can be pressed.
  TextId enabledLine1;
  TextId enabledLine2;
  int line1PerSelected = 0;  // Line 1 takes the number selected times this.
};

constexpr Resource kGold = Resource::kGold;
constexpr Resource kMetal = Resource::kMetal;
constexpr Resource kCrystal = Resource::kCrystal;

// The blessing's second line speaks to saurians that have yet to learn it.
constexpr int kBlessIcon = 30;
constexpr TextId kBlessingUnlearnt{528};
constexpr FourCc kBlessResearch = "PBLE"_cc;

// Naming no resource is what makes a figure mana: SetFigure then fills the mana field and leaves
// the four resources alone.
constexpr CostFigure Mana(int amount) { return {.amount = amount}; }
constexpr CostFigure Fixed(Resource resource, int amount) {
  return {.resource = resource, .amount = amount};
}
constexpr CostFigure PerSelected(Resource resource, int amount) {
  return {.resource = resource, .amount = amount, .scale = Scale::kPerSelected};
}
// The price is that of going from the source to the target, so a unit already part of the way up a
// chain is charged for the last step alone.
constexpr CostFigure Upgrade(Resource resource, FourCc target, FourCc source) {
  return {.resource = resource, .scale = Scale::kPerSelected, .target = target, .source = source};
}

// A name, why it cannot be had, and the price of the whole selection.
constexpr ButtonText UpgradeText(int icon, TextId title, TextId disabled, CostFigure figure) {
  return {.icon = icon, .title = title, .disabled = disabled, .figure = figure};
}

// A name, at the full help level what it does, and its mana.
constexpr ButtonText Ability(int icon, TextId title, TextId line1, int mana) {
  return {.icon = icon, .title = title, .line1 = line1, .fullOnly = true, .figure = Mana(mana)};
}

constexpr std::array kButtonTexts{
    ButtonText{.icon = 1, .title = TextId{1}},
    ButtonText{.icon = 2, .title = TextId{2}},
    ButtonText{.icon = 3, .title = TextId{3}},
    ButtonText{.icon = 4, .title = TextId{4}},
    ButtonText{.icon = 5, .title = TextId{141}},
    ButtonText{.icon = 6, .title = TextId{5}},
    ButtonText{.icon = 7, .title = TextId{10}},
    ButtonText{.icon = 8, .title = TextId{11}},
    ButtonText{.icon = 16, .title = TextId{14}},
    ButtonText{.icon = 17, .title = TextId{7}},
    ButtonText{.icon = 18, .title = TextId{6}},
    ButtonText{.icon = 19, .title = TextId{13}},
    ButtonText{.icon = 21, .title = TextId{71}},
    ButtonText{.icon = 27, .title = TextId{70}},
    ButtonText{.icon = 28, .title = TextId{357}},
    ButtonText{.icon = 31, .title = TextId{8}},
    ButtonText{.icon = 32, .title = TextId{9}},
    ButtonText{.icon = 33, .title = TextId{12}},
    ButtonText{.icon = 34, .title = TextId{359}},
    ButtonText{.icon = 35, .title = TextId{360}},
    ButtonText{.icon = 36, .title = TextId{361}},
    ButtonText{.icon = 37, .title = TextId{362}},
    ButtonText{.icon = 38, .title = TextId{363}},
    ButtonText{.icon = 39, .title = TextId{364}},
    ButtonText{.icon = 40, .title = TextId{365}},
    ButtonText{.icon = 41, .title = TextId{366}},
    ButtonText{.icon = 42, .title = TextId{20}},
    ButtonText{.icon = 43, .title = TextId{19}},
    ButtonText{.icon = 9,
               .title = TextId{149},
               .line1 = TextId{150},
               .disabled = TextId{151},
               .figure = Fixed(kCrystal, 40),
               .research = "PROD"_cc,
               .disabledWithResearch = TextId{155}},
    ButtonText{.icon = 10, .title = TextId{234}, .line1 = TextId{235}, .disabled = TextId{236}},
    ButtonText{.icon = 13,
               .title = TextId{146},
               .line1 = TextId{147},
               .disabled = TextId{148},
               .figure = {.resource = kCrystal,
                          .scale = Scale::kPerFourChosen,
                          .target = "AEAX"_cc,
                          .source = "AEBX"_cc}},
    ButtonText{.icon = 23,
               .title = TextId{213},
               .line1 = TextId{214},
               .disabled = TextId{215},
               .figure = Fixed(kCrystal, 100),
               .research = "PDKC"_cc,
               .disabledWithResearch = TextId{216}},
    ButtonText{.icon = 24,
               .title = TextId{156},
               .line1 = TextId{157},
               .disabled = TextId{158},
               .figure = Fixed(kCrystal, 400)},
    ButtonText{.icon = 29, .title = TextId{116}, .line1 = TextId{117}, .disabled = TextId{118}},
    UpgradeText(44, TextId{106}, TextId{111}, Upgrade(kCrystal, "AUKX"_cc, "AUIX"_cc)),
    UpgradeText(45, TextId{107}, TextId{112}, Upgrade(kCrystal, "AUXX"_cc, "AUKX"_cc)),
    UpgradeText(46, TextId{105}, TextId{110}, Upgrade(kMetal, "AUJX"_cc, "AUIX"_cc)),
    UpgradeText(47, TextId{108}, TextId{113}, Upgrade(kMetal, "AULX"_cc, "AUJX"_cc)),
    UpgradeText(48, TextId{109}, TextId{114}, Upgrade(kCrystal, "AUMX"_cc, "AUJX"_cc)),
    UpgradeText(55, TextId{407}, TextId{408}, Upgrade(kMetal, "AUAX"_cc, "AULX"_cc)),
    ButtonText{.icon = 51,
               .title = TextId{152},
               .line1 = TextId{153},
               .disabled = TextId{154},
               .figure = Fixed(kCrystal, 200)},
    ButtonText{.icon = 69,
               .title = TextId{409},
               .line1 = TextId{411},
               .fullOnly = true,
               .disabled = TextId{410},
               .figure = Mana(40)},
    ButtonText{.icon = 70,
               .title = TextId{412},
               .line1 = TextId{414},
               .fullOnly = true,
               .disabled = TextId{413},
               .figure = Mana(100)},
    ButtonText{.icon = 71,
               .title = TextId{420},
               .line1 = TextId{422},
               .fullOnly = true,
               .disabled = TextId{421},
               .figure = Fixed(kCrystal, 80)},
    ButtonText{.icon = 73,
               .title = TextId{423},
               .line1 = TextId{425},
               .fullOnly = true,
               .disabled = TextId{424},
               .figure = Fixed(kCrystal, 125)},
    ButtonText{.icon = 74,
               .title = TextId{426},
               .line1 = TextId{428},
               .fullOnly = true,
               .disabled = TextId{427},
               .figure = Fixed(kCrystal, 250)},
    ButtonText{.icon = 75,
               .title = TextId{429},
               .line1 = TextId{431},
               .fullOnly = true,
               .disabled = TextId{430},
               .figure = Mana(40)},
    ButtonText{.icon = 76, .title = TextId{526}, .line1 = TextId{527}},
    ButtonText{.icon = 84,
               .title = TextId{876},
               .line1 = TextId{877},
               .disabled = TextId{878},
               .figure = Fixed(kCrystal, 500)},
    ButtonText{.icon = 91,
               .title = TextId{881},
               .line1 = TextId{882},
               .disabled = TextId{883},
               .figure = Fixed(kGold, 500)},
    ButtonText{.icon = 96,
               .title = TextId{1106},
               .line1 = TextId{1107},
               .disabled = TextId{1108},
               .figure = Fixed(kCrystal, 350)},
    Ability(12, TextId{224}, TextId{225}, 20),
    Ability(25, TextId{222}, TextId{223}, 25),
    Ability(49, TextId{159}, TextId{160}, 30),
    Ability(52, TextId{218}, TextId{219}, 25),
    Ability(53, TextId{220}, TextId{221}, 20),
    Ability(54, TextId{134}, TextId{135}, 45),
    Ability(57, TextId{161}, TextId{162}, 40),
    Ability(58, TextId{163}, TextId{164}, 30),
    Ability(59, TextId{165}, TextId{166}, 40),
    Ability(60, TextId{167}, TextId{168}, 20),
    Ability(61, TextId{169}, TextId{170}, 50),
    Ability(62, TextId{171}, TextId{172}, 40),
    Ability(63, TextId{173}, TextId{174}, 25),
    Ability(64, TextId{175}, TextId{176}, 50),
    Ability(65, TextId{228}, TextId{229}, 40),
    Ability(66, TextId{230}, TextId{231}, 45),
    Ability(67, TextId{232}, TextId{233}, 40),
    Ability(72, TextId{415}, TextId{416}, 30),
    Ability(77, TextId{675}, TextId{676}, 40),
    Ability(78, TextId{677}, TextId{678}, 100),
    Ability(79, TextId{720}, TextId{721}, 40),
    Ability(80, TextId{726}, TextId{727}, 40),
    Ability(81, TextId{867}, TextId{868}, 50),
    Ability(82, TextId{872}, TextId{873}, 55),
    Ability(83, TextId{874}, TextId{875}, 30),
    Ability(85, TextId{879}, TextId{880}, 35),
    Ability(86, TextId{906}, TextId{907}, 45),
    Ability(87, TextId{904}, TextId{905}, 30),
    Ability(88, TextId{884}, TextId{885}, 25),
    Ability(89, TextId{890}, TextId{891}, 45),
    Ability(90, TextId{902}, TextId{903}, 75),
    Ability(92, TextId{888}, TextId{889}, 30),
    Ability(93, TextId{886}, TextId{887}, 40),
    Ability(94, TextId{892}, TextId{893}, 100),
    Ability(97, TextId{1104}, TextId{1105}, 45),
    Ability(kBlessIcon, TextId{139}, TextId{140}, 35),
    ButtonText{.icon = 14,
               .title = TextId{100},
               .disabled = TextId{115},
               .enabledLine1 = TextId{101},
               .enabledLine2 = TextId{102}},
    ButtonText{.icon = 22,
               .title = TextId{96},
               .disabled = TextId{99},
               .figure = PerSelected(kGold, 10),
               .enabledLine1 = TextId{97},
               .enabledLine2 = TextId{98}},
    // Once the research is held, a disabled sacrifice says nothing more.
    ButtonText{.icon = 26,
               .title = TextId{123},
               .line1 = TextId{124},
               .disabled = TextId{125},
               .figure = PerSelected(kCrystal, 5),
               .research = "PSAC"_cc,
               .line1PerSelected = 4},
    ButtonText{.icon = 50,
               .title = TextId{142},
               .line1 = TextId{143},
               .disabled = TextId{145},
               .enabledLine2 = TextId{144}},
};

// The pointer is into the constant table, so it stays good for the whole run; it is null for an
// icon without a row.
const ButtonText* FindButtonText(int icon) {
  for (const ButtonText& text : kButtonTexts) {
    if (text.icon == icon) return &text;
  }
  return nullptr;
}

// Gives the amount for the present selection. Button 22, with a fixed 10 gold for each, gives 70
// for seven selected objects. With a target, the price is multiplied by the number selected, or by
// the number of whole fours.
int FigureAmount(const CostFigure& figure) {
  // In this branch kPerFourChosen has no effect; the fours are counted only for a price with a
  // target.
  if (!figure.target) {
    return figure.scale == Scale::kPerSelected ? figure.amount * CountSelectedObjects()
                                               : figure.amount;
  }
  const std::optional<ObjectCost> price =
      ComputeObjectCost(figure.target, GetLocalPlayer(), figure.source);
  // When no price can be worked out the amount is 0, and the cost row then leaves the figure out.
  const int each = price && figure.resource ? price->amounts[*figure.resource] : 0;
  const int count = CountSelectedObjects();
  // The division drops the rest: nine selected pay for two fours, and three selected give 0, so no
  // figure is shown. MergeSelectedUnits forms its groups by the same whole division.
  return each * (figure.scale == Scale::kPerFourChosen ? count / 4 : count);
}

// Fills one field of the tooltip only, so the caller must have cleared the others;
// DescribeBuildButton does so at its start.
void SetFigure(PanelTooltipText& tooltip, const CostFigure& figure) {
  const std::int16_t amount = ToResourceAmount(FigureAmount(figure));
  if (figure.resource) {
    tooltip.cost[*figure.resource] = amount;
  } else {
    tooltip.mana = amount;
  }
}

std::string Text(TextId id, std::size_t maxLength) {
  // An id left at its default in a row means that there is no text, and gives an empty string,
  // which the layout and the painter both skip.
  return id == TextId{} ? std::string() : GetGameString(id, maxLength);
}

// The two call-up buttons name how many the army still has room for, and charge for each.
constexpr int kCallUpIcon = 20;
constexpr int kMostCalledUp = 10;
constexpr int kCallUpGold = 25;
constexpr FourCc kCallUpResearch = "PSLH"_cc;
constexpr int kBroodIcon = 68;
constexpr int kMostBrood = 8;
constexpr int kBroodGold = 30;

// Brings the room into 0 to most, so a full or overfull army gives 0 and not a negative number of
// units and gold.
int ArmyRoom(int most) { return std::clamp(GetArmyStrength(GetLocalPlayer()).Room(), 0, most); }

// With room for 4, an enabled button says 4 and asks 100 gold; with room for 14 it stops at 10 and
// 250 gold. A disabled one shows no price, but one text if the research is held and another if it
// is not.
bool DescribeCallUp(PanelTooltipText& tooltip, bool enabled) {
  tooltip.title = Text(TextId{63}, PanelTooltipText::kMaxTitleLength);
  const int room = ArmyRoom(kMostCalledUp);
  if (enabled) {
    tooltip.line1 =
        Format(GetGameString(TextId{103}), room).substr(0, PanelTooltipText::kMaxLine1Length);
    tooltip.cost.gold = ToResourceAmount(room * kCallUpGold);
  } else {
    const bool learnt = HasResearch(GetLocalPlayer(), kCallUpResearch);
    tooltip.line1 = Text(TextId{learnt ? 104 : 64}, PanelTooltipText::kMaxLine1Length);
  }
  return true;
}

// Unlike the other call-up, this one treats an enabled button without room as one that needs a
// reason. With room for 6 it names 6 and asks 180 gold; without room, or when disabled, it shows
// no price.
bool DescribeBrood(PanelTooltipText& tooltip, bool enabled, HelpLevel level) {
  tooltip.title = Text(TextId{417}, PanelTooltipText::kMaxTitleLength);
  const int room = ArmyRoom(kMostBrood);
  if (enabled && room >= 1) {
    tooltip.line1 =
        Format(GetGameString(TextId{419}), room).substr(0, PanelTooltipText::kMaxLine1Length);
    tooltip.cost.gold = ToResourceAmount(room * kBroodGold);
    return true;
  }
  // An enabled button gets here only when there is no room, so the flag alone tells the two
  // reasons apart.
  const TextId why{enabled ? 561 : 418};
  if (level == HelpLevel::kFull) {
    tooltip.line1 = Text(TextId{560}, PanelTooltipText::kMaxLine1Length);
    tooltip.line2 = Text(why, PanelTooltipText::kMaxLine2Length);
  } else {
    tooltip.line1 = Text(why, PanelTooltipText::kMaxLine1Length);
  }
  return true;
}

// The keep's plague says how strong its research has made it, or that it must be learnt.
constexpr int kPlagueIcon = 95;
constexpr int kPlagueTitle = 894;
constexpr int kPlagueUnlearnt = 899;
constexpr int kMostPlagueLevel = 9;
constexpr int kPlagueCrystal = 500;
constexpr FourCc kPlagueResearch = "PFAX"_cc;

// Takes no enabled flag: the words follow the research level alone, and the price is shown whether
// or not the button can be pressed.
bool DescribePlague(PanelTooltipText& tooltip) {
  const int level =
      std::min(GetPlayerResearchLevel(GetLocalPlayer(), kPlagueResearch), kMostPlagueLevel);
  tooltip.title = Text(TextId{kPlagueTitle}, PanelTooltipText::kMaxTitleLength);
  tooltip.line1 = Text(TextId{kPlagueTitle + level}, PanelTooltipText::kMaxLine1Length);
  if (level == 0) tooltip.line2 = Text(TextId{kPlagueUnlearnt}, PanelTooltipText::kMaxLine2Length);
  tooltip.cost.crystal = kPlagueCrystal;
  return true;
}

}  // namespace

HelpLevel GetHelpLevel() { return theHelpLevel; }

void SetHelpLevel(HelpLevel level) {
  // A level outside the range becomes the nearer end. This and the tests below need kNone to stay
  // the lowest value and kFull the highest.
  theHelpLevel = std::clamp(level, HelpLevel::kNone, HelpLevel::kFull);
}

// Used both to measure the box and to paint it, which keeps the two in agreement. A cost of 40
// crystal with everything else at 0 gives a single figure, and a tooltip without costs gives an
// empty list and no cost row.
std::vector<TooltipFigure> GetTooltipFigures(const PanelTooltipText& tooltip) {
  std::vector<TooltipFigure> figures;
  for (const Resource resource : kResourcesInCounterOrder) {
    if (tooltip.cost[resource] != 0) figures.push_back({resource, tooltip.cost[resource]});
  }
  // Mana comes last and carries no resource, by which the painter knows to take the mana picture.
  if (tooltip.mana != 0) figures.push_back({std::nullopt, tooltip.mana});
  return figures;
}

bool DescribeBuildButton(CommandIcon icon, PanelTooltipText& tooltip, bool enabled) {
  // Cleared before the first way out, so a false result leaves no words of an earlier button
  // behind.
  tooltip = {};
  const HelpLevel level = GetHelpLevel();
  if (level == HelpLevel::kNone) return false;
  // The three buttons with their own functions are taken out before the table is searched, since
  // the table has no rows for them.
  if (static_cast<int>(icon) == kCallUpIcon) return DescribeCallUp(tooltip, enabled);
  if (static_cast<int>(icon) == kBroodIcon) return DescribeBrood(tooltip, enabled, level);
  if (static_cast<int>(icon) == kPlagueIcon) return DescribePlague(tooltip);
  const ButtonText* text = FindButtonText(static_cast<int>(icon));
  if (!text) return false;

  tooltip.title = Text(text->title, PanelTooltipText::kMaxTitleLength);
  if (!text->fullOnly || level == HelpLevel::kFull) {
    tooltip.line1 = Text(text->line1, PanelTooltipText::kMaxLine1Length);
  }
  // Replaces the plain line with one that has its number filled in. For button 26 with three
  // selected that number is 12, and the cost worked out below is 15 crystal.
  if (text->line1PerSelected != 0) {
    tooltip.line1 =
        Format(GetGameString(text->line1), CountSelectedObjects() * text->line1PerSelected)
            .substr(0, PanelTooltipText::kMaxLine1Length);
  }
  if (enabled) {
    if (text->enabledLine1 != TextId{})
      tooltip.line1 = Text(text->enabledLine1, PanelTooltipText::kMaxLine1Length);
    if (text->enabledLine2 != TextId{})
      tooltip.line2 = Text(text->enabledLine2, PanelTooltipText::kMaxLine2Length);
  }
  if (text->icon == kBlessIcon && level == HelpLevel::kFull &&
      GetSideRace(GetLocalPlayer()) == Race::kSaurian &&
      !HasResearch(GetLocalPlayer(), kBlessResearch)) {
    tooltip.line2 = Text(kBlessingUnlearnt, PanelTooltipText::kMaxLine2Length);
  }
  if (!enabled) {
    TextId disabled = text->disabled;
    // The research is looked up only for rows that name one; the others keep their single reason.
    if (text->research && HasResearch(GetLocalPlayer(), text->research)) {
      disabled = text->disabledWithResearch;
    }
    if (tooltip.line1.empty()) {
      tooltip.line1 = Text(disabled, PanelTooltipText::kMaxLine1Length);
    } else {
      tooltip.line2 = Text(disabled, PanelTooltipText::kMaxLine2Length);
    }
  }
  // Set for enabled and disabled buttons alike, so the player can see the price of what cannot be
  // had yet.
  SetFigure(tooltip, text->figure);
  return true;
}

// Explains the area only at full help. Below that the text comes back empty with false, on which
// ShowCommandTooltip hides the box.
bool DescribeRightAreaTooltip(PanelTooltipText& tooltip) {
  tooltip = {};
  if (GetHelpLevel() != HelpLevel::kFull) return false;
  tooltip.line1 = GetGameString(TextId{15}, PanelTooltipText::kMaxLine1Length);
  tooltip.line2 = GetGameString(TextId{16}, PanelTooltipText::kMaxLine2Length);
  return true;
}

bool DescribeLeftAreaTooltip(PanelTooltipText& tooltip) {
  tooltip = {};
  if (GetHelpLevel() != HelpLevel::kFull) return false;
  tooltip.title = GetGameString(TextId{30}, PanelTooltipText::kMaxTitleLength);
  tooltip.line1 = GetGameString(TextId{31}, PanelTooltipText::kMaxLine1Length);
  tooltip.line2 = GetGameString(TextId{32}, PanelTooltipText::kMaxLine2Length);
  return true;
}

// Measures the words and figures first, then places the box below the pointer and pushes it back
// within limits that depend on the screen's size. The box is written only on success, so on false
// the caller's box is as it was.
bool LayoutPanelTooltip(const PanelTooltipText& tooltip, Point cursor, Size screen,
                        PanelTooltipBox& box) {
  int width = 0;
  int height = 0;
  for (const std::string* line : {&tooltip.title, &tooltip.line1, &tooltip.line2}) {
    if (line->empty()) continue;
    height += kLineHeight;
    // The widest line decides the width; the cost row may widen it further below.
    width = std::max(width, TheDisplay().MeasureTextWidth(kTooltipFont, *line));
  }
  const std::vector<TooltipFigure> figures = GetTooltipFigures(tooltip);
  if (!figures.empty()) {
    height += kCostRowHeight;
    // Each figure takes the same room, after a small margin.
    width = std::max(width, 10 + 68 * static_cast<int>(figures.size()));
  }
  if (width == 0 || height == 0) return false;
  // Two pixels on each side, as the painter starts its text two pixels in from the left edge.
  width += 4;
  height += 4;

  // The least x for the box, which grows with the screen's width in steps. Widths below 1024 keep
  // 153.
  int left = 153;
  if (screen.width >= 1600) {
    left = 553;
  } else if (screen.width >= 1280) {
    left = 393;
  } else if (screen.width >= 1024) {
    left = 265;
  }
  // The greatest x and y at which the whole box still ends one pixel short of the screen's edge.
  int right = screen.width - width - 1;
  // The box starts at most 148 pixels above the bottom of the screen.
  const int top = screen.height - 148;
  const int bottom = screen.height - height - 1;

  // Centres the box on a point 10 pixels left of the pointer. A box 104 wide with the pointer at x
  // 400 starts at 338.
  int x = cursor.x - width / 2 - 10;
  int y = cursor.y + 26;
  // Near the left edge of a wide screen both limits become 4, which pins the box there. On a 1024
  // screen a box 104 wide with the pointer at 112 comes to 50 and is pinned; with the pointer at
  // 113 it comes to 51 and is moved to 265 instead.
  if (screen.width >= 1024 && x <= 50) left = right = 4;
  // The right limit is applied last, so a box too wide for the space between the limits passes the
  // left limit and not the screen's right edge.
  x = std::min(std::max(x, left), right);
  y = std::max(y, top);
  // One that would run off the bottom goes above the cursor.
  if (y > bottom) y = std::max(cursor.y - height, top);

  box.area = {x, y, width, height};
  box.text = tooltip;
  return true;
}

}  // namespace kv
