// A stored hero on six pages: attributes, derived values, skills, deeds, retinue and items.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "audio/sound_sets.h"
#include "campaign/campaign_map_view.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/damage.h"
#include "data/experience.h"
#include "data/items/item_table.h"
#include "data/rule_tables.h"
#include "data/texts/name_tables.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_class.h"
#include "heroes/hero_record.h"
#include "heroes/race_names.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/screen_drawing.h"

namespace kv {
namespace {

namespace surface {
inline constexpr SurfaceId kRankIcons{103};  // 102 holds the marks of the battlefield.
}

constexpr ControlId kClose{311};
constexpr ControlId kPageStrip{372};
constexpr ControlId kExperienceLock{429};
constexpr ControlId kName{12012};
constexpr ControlId kCaptions{12002};
constexpr ControlId kValues{12007};
constexpr ControlId kPage{21045};
constexpr int kHeaderCount = 5;

constexpr StringTableId kCaptionStrings{6};
constexpr int kFirstCaption = 3;
constexpr StringTableId kTabStrings{18};
constexpr StringTableId kAttributeCaptions{130};
constexpr StringTableId kDerivedCaptions{307};
constexpr StringTableId kSubCaptions{308};
constexpr StringTableId kDeedCaptions{309};
constexpr StringTableId kEmptySlots{310};
constexpr StringTableId kItemCaptions{311};
constexpr StringTableId kRetinueWords{280};
constexpr TextId kNegativeDiscount{861};
constexpr TextId kDiscountLine{862};
// Rank titles run in tens, one ten for each row of deeds: 935 + 10 * row + rank gives 936 to 945
// for row 0 and ends at 1015 for row 7, right before the overall titles.
constexpr int kFirstRankTitle = 935;
constexpr int kFirstOverallTitle = 1016;

constexpr FontId kTabFont{5};
constexpr FontId kLineFont{20};
constexpr FontId kNameFont{5};
constexpr FontId kClosedFont{7};
constexpr FontId kSetItemFont{42};
constexpr FontId kTitleFont{13};

constexpr int kPageCount = 6;
constexpr int kTabWidth = 100;
constexpr int kStripLeft = 99;
constexpr int kTabY = 243;
constexpr int kUnderlineY = 261;
constexpr int kUnderlineLength = 97;
constexpr Point kPageCorner{99, 262};
constexpr Rgb kUnderline{244, 207, 112};  // Gold, for the page lies on a dark ground.
constexpr Size kRankIcon{50, 16};
constexpr int kDepth = 14000;

// The values double as tab numbers from left to right, so their order has to match the strings of
// kTabStrings.
enum class Page { kAttributes, kDerived, kSkills, kDeeds, kRetinue, kItems };

// By their place in the record; the deeds are shown in another order.
constexpr std::array kDeedOrder{0, 1, 5, 6, 3, 4, 7, 2};
// Rows follow the order on the page, not the place in the record. Each row has to ascend, for
// GetAchievementRank searches it by halves, and a value's rank is the index of the last threshold
// it reaches.
constexpr std::array<std::array<int, 11>, kAchievementCount> kRankThresholds{{
    {0, 1, 5, 10, 20, 40, 80, 160, 250, 400, 600},
    {0, 1, 4, 8, 15, 25, 40, 80, 150, 250, 350},
    {0, 1, 6, 12, 25, 50, 100, 200, 350, 550, 800},
    {0, 1, 1500, 3000, 6000, 12000, 25000, 50000, 100000, 200000, 400000},
    {0, 1, 6, 12, 25, 50, 80, 120, 180, 240, 300},
    {0, 1, 5, 10, 20, 30, 50, 70, 90, 120, 150},
    {0, 1, 5, 15, 30, 50, 80, 150, 300, 500, 700},
    {0, 1, 20, 80, 100, 200, 400, 800, 1500, 2500, 4000},
}};
constexpr int kHighestRank = 10;

// Worn slots as they sit on a body, then what is carried.
constexpr std::array kItemOrder{0, 1, 6, 2, 3, 4, 5, 7, 8, 9, 10};

struct InfoState {
  // The screen's own copy, since saving the lock reloads the roster from which the shown record
  // may come. Without a hero DrawHeroInfoPage draws nothing.
  std::optional<HeroRecord> hero;
  Page page = Page::kAttributes;
};

InfoState info;

constexpr ControlRef Control(ControlId id, int index = 0) { return {screen::kHeroInfo, id, index}; }

std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

// Needs info.hero to be set. The last header value is what GetHeroLevelExperience gives for the
// next level, not the difference from the experience the hero has.
void Fill() {
  InterfaceSystem& interface = TheInterface();
  const HeroRecord& hero = *info.hero;
  const std::array values{GetRaceName(hero.race), GetClassName(hero.heroClass),
                          std::to_string(hero.level), std::to_string(hero.experience),
                          std::to_string(GetHeroLevelExperience(hero.level + 1))};
  for (int i = 0; i < kHeaderCount; ++i) interface.SetLabelText(Control(kValues, i), values[i]);
  interface.RedrawInterfaceControl(Control(kPage));
}

void EnableButtons() {
  TheInterface().SetButtonState(Control(kClose), ControlState::kNormal);
  TheInterface().SetButtonState(Control(kPageStrip), ControlState::kNormal);
}

// The lock is the one thing that can be changed here, and it is saved at once.
void StoreExperienceLock() {
  const bool locked = TheInterface().GetControlValue(Control(kExperienceLock)) != 0;
  // A toggle event that leaves the value as stored causes no save.
  if (locked == info.hero->experienceLocked) return;
  HeroRecord changed = *info.hero;
  changed.experienceLocked = locked;
  // SaveCurrentHero takes no record, so the changed copy has to become the current hero for the
  // save, and the one it displaces is held here to be put back.
  const HeroRecord kept = GetCurrentHero();
  SetCurrentHero(changed);
  if (SaveCurrentHero()) {
    info.hero->experienceLocked = locked;
    ReloadHeroRoster();  // The roster plays the hero as it is now stored.
  }
  // On the campaign map the shown hero is the one being played: it keeps its new lock, or the
  // campaign's next save of it would write the old one back.
  if (!IsCampaignMapOpen()) SetCurrentHero(kept);
}

void HandleHeroInfoEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kPageStrip)) {
    PlayClickSound();
    // Whole tabs are counted from the strip's left edge: a click at x 350 gives (350 - 99) / 100 =
    // 2, the skills page.
    const int page = (event.position.x - kStripLeft) / kTabWidth;
    // A click past the last tab, such as x 720 with a quotient of 6, still lands on the items page
    // instead of a value outside the enum.
    info.page = static_cast<Page>(std::clamp(page, 0, kPageCount - 1));
    Fill();
    EnableButtons();
  } else if (event.IsClickOn(kClose) || (event.kind == InterfaceEventKind::kEventKey &&
                                         event.Key() == InterfaceKeyCode::kEscape)) {
    PlayClickSound();
    CloseHeroInfoScreen();
  } else if (event.kind == InterfaceEventKind::kEventToggled && event.control == kExperienceLock) {
    StoreExperienceLock();
  }
}

// Drawing, at the places the page gives.
class PageWriter {
 public:
  // Every position handed to the writer counts from this corner: with kPageCorner, (20, 10) lands
  // at (119, 272) on the screen.
  explicit PageWriter(Point corner) : corner_(corner) {}
  void Left(FontId font, int x, int y, std::string_view text) const {
    TheDisplay().DrawTextLeft(font, corner_ + Point{x, y}, text);
  }
  void Right(FontId font, int x, int y, std::string_view text) const {
    TheDisplay().DrawTextRight(font, corner_ + Point{x, y}, text);
  }
  void Centred(FontId font, int x, int y, std::string_view text) const {
    TheDisplay().DrawTextCentred(font, corner_ + Point{x, y}, text);
  }
  Point At(int x, int y) const { return corner_ + Point{x, y}; }

 private:
  Point corner_;
};

constexpr int kLabelX = 20;
constexpr int kValueX = 230;

// Each attribute takes a block of 66 pixels placed by its index, so index 2 starts at y 142. The
// four texts of FormatHeroAttributeLines go on two lines of two, 18 pixels apart.
void DrawAttributes(const PageWriter& page, const HeroRecord& hero) {
  constexpr int kRow = 66;
  for (const HeroAttribute attribute : kAllHeroAttributes) {
    const int y = 10 + ToIndex(attribute) * kRow;
    page.Left(kNameFont, kLabelX, y, String(kAttributeCaptions, ToIndex(attribute)));
    page.Right(kNameFont, 160, y, std::to_string(hero.attributes[attribute]));
    const AttributeLines lines = FormatHeroAttributeLines(hero, attribute);
    page.Left(kLineFont, 190, y, lines[0] + "    " + lines[1]);
    page.Left(kLineFont, 190, y + 18, lines[2] + "    " + lines[3]);
  }
}

// The rows draw on different sources: combat and speed add a skill bonus to the attribute formula,
// damage, armour and resistance show the formula alone, and magic resistance the bonus alone. The
// order of the values has to match the captions, and the sub-rows depend on it too.
void DrawDerived(const PageWriter& page, const HeroRecord& hero) {
  const auto formula = [&](AttributeFormula which) { return GetHeroAttributeBonus(hero, which); };
  const auto bonus = [&](BonusType type) {
    return ComputeBonusTypeValue(type, GetHeroBonusLevel(hero, type));
  };
  const std::array<int, 7> values{
      formula(AttributeFormula::kCombat) + bonus(BonusType::kCombat),
      formula(AttributeFormula::kSpeed) + bonus(BonusType::kSpeed),
      ComputeHeroMaxHitPoints(hero.heroClass, hero.level,
                              GetHeroBonusLevel(hero, BonusType::kHitPoints),
                              hero.attributes[HeroAttribute::kStrength]),
      formula(AttributeFormula::kDamage),
      formula(AttributeFormula::kArmour),
      formula(AttributeFormula::kResistance),
      bonus(BonusType::kMagicResistance)};
  constexpr int kRow = 22;
  // y runs on through the loop, because the sub-rows push everything below them down. Armour
  // stands at 94 with its three parts at 112, 130 and 148, so resistance follows at 170.
  int y = 6;
  for (int k = 0; k < std::ssize(values); ++k, y += kRow) {
    page.Left(kNameFont, kLabelX, y, String(kDerivedCaptions, k));
    page.Right(kNameFont, kValueX, y, std::to_string(values[k]));
    const auto under = [&](int caption, int value) {
      y += kRow - 4;
      page.Left(kLineFont, kLabelX + 20, y, String(kSubCaptions, caption));
      page.Right(kLineFont, kValueX, y, std::to_string(value));
    };
    // Indexes 4 and 5 are armour and resistance in the list above; moving a value there means
    // changing these tests.
    if (k == 4) {
      const std::array physical{DamageType::kPiercing, DamageType::kCrushing,
                                DamageType::kSlashing};
      for (int i = 0; i < 3; ++i) under(i, GetHeroArmourValue(hero, physical[i]));
    } else if (k == 5) {
      const std::array elements{DamageType::kFire, DamageType::kIce, DamageType::kElectricity};
      for (int i = 0; i < 3; ++i) under(3 + i, GetHeroResistanceValue(hero, elements[i]));
    }
  }
  int discount =
      formula(AttributeFormula::kDiscount) + GetHeroBonusLevel(hero, BonusType::kDiscount);
  // Carried items lend no discount, while one worn item can add several if more than one of its
  // powers is of this kind.
  for (int slot = 0; slot < kWornItemSlots; ++slot) {
    const int item = hero.items[slot].item;
    for (int power = 0; IsItem(item) && power < GetItemPowerCount(item); ++power) {
      if (GetItemEffectKind(item, power) == EffectKind::kDiscount) {
        discount += GetItemEffectValue(item, power);
      }
    }
  }
  // The command panel shares these two lines, which take whole percentages.
  const double exact = discount == 0 ? 0.0 : 100.0 - 10000.0 / (discount + 100);
  // A sum of 25 gives 100 - 10000 / 125 = 20 percent, and 50 gives 33.3, rounded to 33. Below zero
  // the figure grows faster: -20 gives 100 - 125 = -25.
  const int percent = static_cast<int>(std::lround(exact));
  const std::string line = discount >= 0 ? FormatGameString(kDiscountLine, discount, percent)
                                         : FormatGameString(kNegativeDiscount, -discount, -percent);
  page.Centred(kLineFont, 300, y + 8, line);
}

void DrawSkills(const PageWriter& page, const HeroRecord& hero) {
  int y = 6;
  for (const HeroSkill& skill : hero.skills) {
    // An empty skill slot takes no room, so the rows below close up.
    if (skill.type == BonusType::kNone) continue;
    // A skill the hero is still too low for shows the level that opens it, in the place of its own
    // level and description.
    if (hero.level < skill.openingLevel) {
      page.Left(kClosedFont, kLabelX, y, GetBonusTypeName(skill.type));
      page.Left(kLineFont, kValueX, y, Format(String(kDerivedCaptions, 7), skill.openingLevel));
      y += 5;
    } else {
      const int level = GetHeroBonusLevel(hero, skill.type);
      page.Left(kNameFont, kLabelX, y, GetBonusTypeName(skill.type));
      page.Right(kNameFont, kValueX - 20, y, std::to_string(level));
      page.Left(kLineFont, kValueX, y, FormatBonusDescription(skill.type, level));
    }
    y += 24;
  }
}

void DrawDeeds(const PageWriter& page, const HeroRecord& hero) {
  constexpr int kRow = 30;
  int ranks = 0;
  for (int row = 0; row < kAchievementCount; ++row) {
    const int y = 4 + row * kRow;
    // Only the value is looked up by its place in the record; caption, rank and title go by the
    // row shown. Row 2, for one, reads place 5.
    const int value = hero.achievements.rows[kDeedOrder[row]];
    const int rank = GetAchievementRank(row, value);
    ranks += rank;
    page.Left(kNameFont, kLabelX, y, String(kDeedCaptions, row));
    page.Right(kNameFont, 250, y, std::to_string(value));
    // Rank 0 has no title of its own: in row 1 the sum would be 945, which is the tenth title of
    // row 0.
    const std::string title =
        rank == 0 ? "-" : GetGameString(TextId{kFirstRankTitle + 10 * row + rank});
    page.Left(kLineFont, 270, y, title);
    // The icons lie side by side, rank 0 included, so rank 3 is cut from x 150.
    TheDisplay().BlitSurfaceKeyed(surface::kRankIcons,
                                  Rect::At({rank * kRankIcon.width, 0}, kRankIcon), kScreen,
                                  page.At(520, y));
  }
  const int y = 8 + kAchievementCount * kRow;
  page.Left(kNameFont, kLabelX, y, String(kSubCaptions, 6));
  page.Right(kNameFont, 250, y, std::to_string(ranks));
  // The last title is shared by the two highest sums, for the text after it is the panel's.
  constexpr int kHighestTitled = 79;
  page.Left(kLineFont, 270, y,
            GetGameString(TextId{kFirstOverallTitle + std::min(ranks, kHighestTitled)}));
}

void DrawRetinue(const PageWriter& page, const HeroRecord& hero) {
  constexpr int kRow = 17 + 13;
  for (int slot = 0; slot < kRetinueSlotCount; ++slot) {
    const int y = 6 + slot * kRow;
    const RetinueSlot& veteran = hero.retinue[slot];
    if (!veteran.inUse) {
      page.Left(kLineFont, kLabelX, y, String(kEmptySlots, slot < GetRaceCount8() ? 0 : 1));
      continue;
    }
    // A code that matches no army type leaves the type name blank, and the row is still drawn.
    const std::optional<int> type = FindArmyTypeIndex(veteran.code);
    const std::string typeName = type ? GetArmyNameText(*type) : std::string();
    // An unnamed veteran goes by its type, which then stands in both columns.
    page.Left(kNameFont, kLabelX, y,
              veteran.unit.name.IsEmpty() ? typeName : veteran.unit.name.Text());
    page.Left(kLineFont, 200, y, typeName);
    // Unit levels are stored from 0 and shown from 1.
    page.Left(kLineFont, 360, y, Format(String(kRetinueWords, 0), veteran.unit.level + 1));
    page.Left(kLineFont, 450, y,
              veteran.battles == 1 ? String(kRetinueWords, 3)
                                   : Format(String(kRetinueWords, 1), veteran.battles));
  }
}

void DrawItems(const PageWriter& page, const HeroRecord& hero) {
  constexpr int kRow = 17 + 8;
  // The worn slots have to come first in kItemOrder: the column is chosen by slot but the height
  // by row, and the carried column starts again at the top by taking kWornItemSlots off the row.
  for (int row = 0; row < std::ssize(kItemOrder); ++row) {
    const int slot = kItemOrder[row];
    const bool worn = slot < kWornItemSlots;
    const int x = worn ? 100 : 400;
    const int y = 8 + (worn ? row : row - kWornItemSlots) * kRow;
    // Each worn row has a caption; the carried ones share the one beside their first row.
    if (worn || row == kWornItemSlots) {
      page.Right(kNameFont, x - 10, y, String(kItemCaptions, worn ? row : kWornItemSlots));
    }
    const int item = hero.items[slot].item;
    if (!IsItem(item)) {
      page.Left(kLineFont, x, y, "-");
    } else {
      page.Left(IsSetItem(item) ? kSetItemFont : kLineFont, x, y, GetItemName(item));
    }
  }
}

}  // namespace

// Counts the thresholds that the value reaches and takes one off, as the first is 0: in row 0 a
// value of 12 reaches 0, 1, 5 and 10, which is rank 3. A negative value reaches none and is held
// at 0, and a row out of range gives 0 as well.
int GetAchievementRank(int row, int value) {
  if (row < 0 || row >= kAchievementCount) return 0;
  const auto& thresholds = kRankThresholds[row];
  const auto above = std::ranges::upper_bound(thresholds, value);
  if (above == thresholds.end()) return kHighestRank;
  return std::max(static_cast<int>(above - thresholds.begin()) - 1, 0);
}

void OpenHeroInfoScreen(const HeroRecord& hero) {
  InterfaceSystem& interface = TheInterface();
  // Set before the screen opens, because Fill and the drawing read it, and every opening starts on
  // the attributes page.
  info = {.hero = hero};
  {
    const ScreenChange change;
    if (!interface.OpenInterfaceScreen(screen::kHeroInfo, {}, kDepth, HandleHeroInfoEvent)) return;
    interface.SetTopScreenModal();
    interface.SetLabelText(Control(kName), hero.name.View());
    interface.SetLabelFontOverride(Control(kName), kTitleFont);
    interface.SetLabelAlignment(Control(kName), TextAlignment::kCentre);
    for (int i = 0; i < kHeaderCount; ++i) {
      interface.SetLabelText(Control(kCaptions, i), String(kCaptionStrings, kFirstCaption + i));
    }
    interface.SetButtonState(Control(kExperienceLock), ControlState::kNormal);
    interface.SetControlValue(Control(kExperienceLock), hero.experienceLocked);
    Fill();
  }
  EnableButtons();
  // Over the campaign map, the map's own words would stand under the pages.
  if (IsCampaignMapOpen()) SetCampaignMapStatusText("");
}

void CloseHeroInfoScreen() {
  const ScreenChange change;
  TheInterface().CloseInterfaceScreen(screen::kHeroInfo);
  info = {};
  if (IsCampaignMapOpen()) SetCampaignMapStatusText(std::nullopt);
}

void DrawHeroInfoPage() {
  if (!info.hero) return;
  DisplaySystem& display = TheDisplay();
  for (int tab = 0; tab < kPageCount; ++tab) {
    display.DrawTextCentred(kTabFont, {149 + kTabWidth * tab, kTabY}, String(kTabStrings, tab));
  }
  // The line starts 2 pixels inside its tab and stops short of the next one: for the skills page
  // it runs from 301 to 398.
  const int underline = 101 + kTabWidth * static_cast<int>(info.page);
  display.DrawLineRgb(kScreen, {underline, kUnderlineY},
                      {underline + kUnderlineLength, kUnderlineY}, kUnderline);
  const PageWriter page(kPageCorner);
  switch (info.page) {
    case Page::kAttributes: return DrawAttributes(page, *info.hero);
    case Page::kDerived: return DrawDerived(page, *info.hero);
    case Page::kSkills: return DrawSkills(page, *info.hero);
    case Page::kDeeds: return DrawDeeds(page, *info.hero);
    case Page::kRetinue: return DrawRetinue(page, *info.hero);
    case Page::kItems: return DrawItems(page, *info.hero);
  }
}

}  // namespace kv
