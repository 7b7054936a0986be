// The hero's corner of the panel: portrait, bars and the two buttons beside them.
#include <algorithm>
#include <array>
#include <string>

#include "battle/battle_state.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Draws the local hero's corner of the panel: the two small buttons, then either a page of figures
// or the portrait with its bars and quest timer. DrawHeroArea does the choosing: it refreshes
// shownHero_, reads the page number from values_, and hands over to DrawHeroFiguresPage or
// DrawPortrait. The bars take their filled part from FilledBarWidth, and the numbers over them and
// beside the quest mark go through DrawDigits.
constexpr int kSmallButtonSize = 30;
// SmallButtonState values serve directly as columns of the button sheet; this column replaces them
// when no hero is alive or the button has no use.
constexpr int kDisabledColumn = 3;
constexpr int kInventoryRow = 2;
constexpr int kSpellBookRow = 3;
constexpr Size kFramePiece{24, 42};

// The rows of the bar sheet: each bar's full strip, then its empty one.
constexpr int kHealthRow = 0;
// DrawBar finds the empty strip bar.height below the full one, so with rows 22 apart a health or
// mana bar can be at most 11 high before its empty strip runs into the next bar's rows.
constexpr int kManaRow = 22;
constexpr int kExperienceRow = 44;

// The panel's little digits: the larger ones for the bars, the smaller for the quest's time.
constexpr Point kBarDigits{184, 16};
constexpr Size kBarDigit{6, 9};
constexpr Point kTimeDigits{184, 25};
constexpr Size kTimeDigit{6, 8};
constexpr Point kBarMarker{160, 33};
constexpr Size kBarMarkerSize{5, 7};
constexpr Point kQuestMark{260, 19};
constexpr Size kQuestMarkSize{18, 21};

// The hero's two pages of figures in place of the portrait: its attributes, then its experience.
constexpr int kAttributesPage = 1;
constexpr int kExperiencePage = 2;
// The attribute's enum value is added to this, so the texts from 38 on must stand in the order of
// HeroAttribute.
constexpr int kFirstAttributeLabel = 38;
constexpr int kAttributePitch = 32;
constexpr int kFirstExperienceLabel = 933;
constexpr int kExperiencePitch = 42;
constexpr int kValueBelowLabel = 14;
constexpr int kFiguresBackgroundBelow = 27;  // The background reaches below the portrait.
constexpr Rgb kFiguresBackgroundBottom{60, 40, 20};

// While a level waits to be spent, its picture says so, and how, in three lines.
struct LevelUpLine {
  TextId text;
  int top;
};
constexpr std::array kLevelUpLines{LevelUpLine{TextId{756}, 25}, LevelUpLine{TextId{757}, 41},
                                   LevelUpLine{TextId{758}, 57}};

// At most `places` digits, leading zeros dropped, with the units digit at `units`.
void DrawDigits(int value, int places, Point units, Point sheet, Size digit) {
  // The number is written from the right: 305 puts 5 at units, then 0 and 3, each one digit width
  // further left. Values are held to 9999 for four places and to 999 otherwise, negatives become
  // 0, and the loop tests last so that 0 still gets a digit.
  int left = std::clamp(value, 0, places == 4 ? 9999 : 999);
  Point at = units;
  do {
    TheDisplay().BlitSurfaceKeyed(surface::kPanelMarks,
                                  Rect::At({sheet.x + digit.width * (left % 10), sheet.y}, digit),
                                  kScreen, at);
    left /= 10;
    at.x -= digit.width;
  } while (left > 0);
}

// A negative value counts as one digit and anything from 1000 up as four, in step with the
// four-place limit of DrawDigits. Callers use the count to place the units digit.
int DigitCount(int value) {
  int count = 1;
  for (int left = std::max(value, 0); left >= 10 && count < 4; left /= 10) ++count;
  return count;
}

}  // namespace

// A maximum of nothing leaves the bar empty rather than dividing by it.
int FilledBarWidth(int width, int value, int maximum) {
  if (maximum <= 0) return 0;
  // A width of 100 with 30 of 120 gives 25. The product is taken in long long so that large values
  // do not overflow an int, and the clamp keeps an overfull or negative value inside the bar.
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(width) * value / maximum, 0, width));
}

void CommandPanel::DrawBar(const Rect& bar, int value, int maximum, int fullRow) {
  DisplaySystem& display = TheDisplay();
  const int filled = FilledBarWidth(bar.width, value, maximum);
  display.BlitSurface(surface::kBarStrips, {0, fullRow, filled, bar.height}, kScreen,
                      bar.TopLeft());
  // The empty strip is read from the same offset at which it is drawn, so the artwork of the two
  // strips lines up where they meet.
  display.BlitSurface(surface::kBarStrips,
                      {filled, fullRow + bar.height, bar.width - filled, bar.height}, kScreen,
                      {bar.x + filled, bar.y});
}

// A fallen hero keeps its id but reports no spells: alive is tested first, so FillSpellBookList is
// asked about a living hero alone.
ShownHero GetLocalHeroShown() {
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const bool alive = hero && hero->GetHitPoints() > 0;
  return {.id = hero ? hero->GetObjectId() : kNoObject,
          .alive = alive,
          .hasSpells = alive && FillSpellBookList(*hero).has_value()};
}

void CommandPanel::DrawHeroArea() {
  DisplaySystem& display = TheDisplay();
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const bool alive = hero && hero->GetHitPoints() > 0;
  shownHero_ = GetLocalHeroShown();
  // Without a hero unit the page number returns to 0, so that no figures page stays chosen for a
  // hero who appears later.
  if (!hero) values_[Index(PanelSection::kHero)] = 0;

  const auto button = [&](int row, Rect at, SmallButtonState state, bool usable) {
    const int column = alive && usable ? static_cast<int>(state) : kDisabledColumn;
    display.BlitSurface(
        surface::kPanelSmallButtons,
        {column * kSmallButtonSize, row * kSmallButtonSize, kSmallButtonSize, kSmallButtonSize},
        kScreen, at.TopLeft());
  };
  button(kInventoryRow, layout_.inventoryButton, inventoryButton_, true);
  // A hero who knows no spell has an empty book: the button is greyed and does nothing.
  button(kSpellBookRow, layout_.spellBookButton, spellBookButton_, shownHero_.hasSpells);

  const int page = values_[Index(PanelSection::kHero)];
  // This comes before the test of alive, so a fallen hero whose unit still exists can show its
  // figures. The bars and the quest mark are not drawn on this path.
  if (hero && (page == kAttributesPage || page == kExperiencePage))
    return DrawHeroFiguresPage(page);

  const Rect& portrait = layout_.portrait;
  const Point framePlace{portrait.x - 2, portrait.y};
  if (!alive) {
    display.BlitSurface(surface::kFallenHeroPortrait, Rect::At({}, portrait.Extent()), kScreen,
                        portrait.TopLeft());
    display.BlitSurfaceKeyed(surface::kPortraitFrame, Rect::At({}, kFramePiece), kScreen,
                             framePlace);
    for (const Rect& bar : {layout_.healthBar, layout_.manaBar}) {
      DrawBar(bar, 0, 0, bar == layout_.healthBar ? kHealthRow : kManaRow);
      display.BlitSurfaceKeyed(surface::kPanelMarks, Rect::At(kBarMarker, kBarMarkerSize), kScreen,
                               bar.TopLeft() + Point{4, 3});
    }
    return;
  }
  DrawPortrait();
  display.BlitSurfaceKeyed(surface::kPortraitFrame, Rect::At({}, kFramePiece), kScreen, framePlace);
  DrawBar(layout_.healthBar, hero->GetHitPoints(), hero->GetMaxHitPoints(), kHealthRow);
  DrawBar(layout_.manaBar, hero->mana.current, std::max(hero->mana.maximum, 1), kManaRow);
  const BarFill experience = GetHeroExperienceBar(GetPlayerHeroRow(GetLocalPlayer()));
  DrawBar(layout_.experienceBar, experience.value, experience.maximum, kExperienceRow);
  for (const auto& [bar, value] : {std::pair{layout_.healthBar, hero->GetHitPoints()},
                                   std::pair{layout_.manaBar, hero->mana.current}}) {
    // The units digit is placed so that the first digit starts 4 pixels into the bar: with three
    // digits it stands at 6 * 3 - 2 = 16, and the first at 16 - 12 = 4.
    DrawDigits(value, 4, {bar.x + kBarDigit.width * DigitCount(value) - 2, bar.y + 1}, kBarDigits,
               kBarDigit);
  }
  const QuestRecord& quest = GetSideQuest(GetLocalPlayer());
  if (quest.active) {
    display.BlitSurfaceKeyed(surface::kPanelMarks, Rect::At(kQuestMark, kQuestMarkSize), kScreen,
                             portrait.TopLeft() + Point{2, 76});
    // With 95400 left on the clock 95 is shown. A deadline already past gives 0, and the next line
    // holds long waits to 999.
    const int seconds = std::max(0, (quest.deadline - GetGameClock()) / 1000);
    const int shown = std::min(seconds, 999);
    DrawDigits(
        shown, 3,
        {portrait.x + kTimeDigit.width * std::min(DigitCount(shown), 3) + 18, portrait.y + 83},
        kTimeDigits, kTimeDigit);
  }
}

void CommandPanel::DrawPortrait() {
  DisplaySystem& display = TheDisplay();
  const Rect& portrait = layout_.portrait;
  if (!GetCurrentHero().levelUpPending) {
    display.BlitSurface(surface::kHeroPortrait, Rect::At({}, portrait.Extent()), kScreen,
                        portrait.TopLeft());
    return;
  }
  display.BlitSurface(surface::kLevelUpPortrait, Rect::At({}, portrait.Extent()), kScreen,
                      portrait.TopLeft());
  const int x = portrait.x + portrait.width / 2;
  for (const auto& [text, top] : kLevelUpLines) {
    // The first line is the heading.
    display.DrawTextCentred(text == kLevelUpLines[0].text ? kNameFont : kSmallFont,
                            {x, portrait.y + top}, GetGameString(text));
  }
}

// Each figure sits under its label, both centred on the portrait.
void CommandPanel::DrawHeroFiguresPage(int page) {
  DisplaySystem& display = TheDisplay();
  const Rect& portrait = layout_.portrait;
  display.FillVerticalGradient(
      kScreen, {portrait.x, portrait.y, portrait.width, portrait.height + kFiguresBackgroundBelow},
      Rgb{0, 0, 0}, kFiguresBackgroundBottom);
  // The frame is drawn after the gradient, which would otherwise paint over the part of it that
  // lies on the portrait.
  display.BlitSurfaceKeyed(surface::kPortraitFrame, Rect::At({}, kFramePiece), kScreen,
                           {portrait.x - 2, portrait.y});
  const int x = portrait.x + portrait.width / 2;
  const auto line = [&](int label, int top, const std::string& value) {
    display.DrawTextCentred(kSmallFont, {x, portrait.y + top}, GetGameString(TextId{label}));
    display.DrawTextCentred(kNameFont, {x, portrait.y + top + kValueBelowLabel}, value);
  };
  const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
  if (page == kAttributesPage) {
    int top = 0;
    for (HeroAttribute attribute : kAllHeroAttributes) {
      line(kFirstAttributeLabel + static_cast<int>(attribute), top,
           std::to_string(row.attributes[attribute]));
      top += kAttributePitch;
    }
    return;
  }
  const std::array<std::string, 3> figures = FormatHeroExperienceFigures(row);
  for (int i = 0; i < std::ssize(figures); ++i) {
    line(kFirstExperienceLabel + i, i * kExperiencePitch, figures[static_cast<std::size_t>(i)]);
  }
}

// With a level begun at 1000, the next at 1500 and 1200 held, the bar shows 200 of 500. Equal
// thresholds give a maximum of 0, which FilledBarWidth turns into an empty bar.
BarFill GetHeroExperienceBar(const PlayerHeroRow& row) {
  return {.value = row.experience - row.levelStartExperience,
          .maximum = row.nextLevelExperience - row.levelStartExperience};
}

// DrawHeroFiguresPage pairs these by position with the texts 933 to 935, so the order here and the
// order of the labels must change together.
std::array<std::string, 3> FormatHeroExperienceFigures(const PlayerHeroRow& row) {
  return {std::to_string(row.level), std::to_string(row.experience),
          std::to_string(row.nextLevelExperience)};
}

}  // namespace kv
