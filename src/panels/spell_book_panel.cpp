// The spell book: one school a page, ten spells to a school, and the spell under the pointer
// described on the right.

#include <algorithm>
#include <optional>
#include <vector>

#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/input/keyboard.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "campaign/spell_texts.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/rule_tables.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "heroes/hero_rows.h"
#include "panels/panel_parts.h"
#include "panels/spell_book.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "world/objects/object_manager.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Shows one school of spells at a time, follows the pointer over its ten lines, and starts a cast
// from a click or a digit key. What is known comes from the list copied at opening, while what the
// hero can pay for is worked out again on a timer. A click casts on the press but closes the book
// on the release, so two flags carry the state between the two events. The school last shown lives
// outside the panel and outlasts it. The text wrapping at the end stands apart from the panel and
// keeps no state.
constexpr Size kPanelSize{613, 445};
constexpr PanelPlaces kPlaces{{494, 285}, {334, 185}, {206, 90}, {94, 2}};
constexpr FourCc kBackgroundSprite = "EMDS"_cc;
constexpr FourCc kMarkerSprite = "EMDI"_cc;
constexpr Point kCloseButton{288, 382};
constexpr Rect kPreviousSchool{51, 20, 70, 62};
constexpr Rect kNextSchool{479, 19, 70, 62};
constexpr Rect kSpellList{45, 100, 224, 230};
constexpr Rect kListAndDetails{45, 100, 448, 230};
// The list is 230 high, so ten lines of 23 fill it exactly. Drawing and hit testing both use this
// step, and must go on agreeing.
constexpr int kLineHeight = 23;
constexpr Point kFirstMarker{47, 104};
constexpr Point kFirstName{73, 105};  // Level with the middle of its marker.
constexpr Point kSchoolName{296, 32};
constexpr Point kManaCaption{158, 365};
constexpr Point kManaValue{158, 387};
constexpr Point kSkillCaption{432, 365};
constexpr Point kSkillValue{432, 387};
constexpr int kDetailsCentre = 443;
constexpr int kManaLine = 109;
constexpr std::array kDescriptionLines{134, 152, 170, 188};
constexpr std::array kChanceLines{220, 238, 256, 274};
constexpr int kHotkeyLine = 300;
// One past the frames of schools 0 to 13, which share the sprite action it is drawn with.
constexpr int kUnknownMarkerFrame = 14;

constexpr TextId kManaCaptionText{865};
constexpr TextId kSkillCaptionText{866};
constexpr FontId kNumbersFont{5};
constexpr FontId kHoveredFont{10};
constexpr FontId kCastableFont{9};
constexpr FontId kDetailsFont{11};

constexpr std::uint32_t kTimerStep = 100;
constexpr int kStepsToRefresh = 10;
constexpr std::uint32_t kDigitDelay = 150;
constexpr int kFirstSchoolEntry = 2;  // Of the key map: entries 2 to 15 open schools 0 to 13.
constexpr int kLastSchoolEntry = 61;

// Shared by successive books. Each change of school inside a panel is written here as well, so the
// next one opens where the last was left.
SpellSchool rememberedSchool = SpellSchool::kHealing;

bool PlayerKnowsSpell(PlayerId player, SpellId spell) {
  return GetHeroSpellLevel(player, spell) != 0;
}

class SpellBookPanel final : public GamePanel {
 public:
  explicit SpellBookPanel(const SpellBookList& list)
      : GamePanel(GamePanelKind::kSpellBook, kPanelSize), close_(kCloseButton), list_(list) {
    MoveTo(kPlaces.For(HasMapView() ? TheMapView().GetMapViewScreenWidth() : PanelScreenWidth()));
    background_ = FindPanelSprite(kBackgroundSprite);
    closeSprite_ = FindPanelSprite(kCloseButtonSprite);
    marker_ = FindPanelSprite(kMarkerSprite);
    school_ = rememberedSchool;
    const UnitLogicObject* hero = LivingLocalHero();
    // The remembered school is kept only if a hero is there with some skill in it. Otherwise the
    // best school is looked for, which changes nothing when there is no hero.
    if (hero == nullptr || GetHeroTableValue(*hero, school_) <= 0) OpenOnBestSchool(hero);
    RefreshSpellBookCastable();
    openTime_ = ThePlatform().Milliseconds();
  }

  // Compares the hero's mana with the cost of each spell and tells whether any answer changed, so
  // the timer redraws only when needed. Without a hero nothing is castable. Whether the spell is
  // known is not part of the answer: the users of the table test that separately.
  bool RefreshSpellBookCastable() {
    bool changed = false;
    const UnitLogicObject* hero = LivingLocalHero();
    const int mana = hero != nullptr ? GetPlayerHeroRow(GetLocalPlayer()).mana : 0;
    for (int i = 0; i < kSpellCount; ++i) {
      const auto spell = static_cast<SpellId>(i);
      const bool castable = hero != nullptr && mana >= GetSpellManaCost(*hero, spell);
      changed = changed || castable_[spell] != castable;
      castable_[spell] = castable;
    }
    return changed;
  }

  int HitTestSpellBookLine(Point pointer) const {
    const Point relative = Relative(pointer);
    if (!kSpellList.Contains(relative)) return -1;
    const int line = (relative.y - kSpellList.y) / kLineHeight;
    if (line < 0 || line >= kSpellsPerSchool) return -1;
    const SpellId spell = GetSchoolSpell(school_, line);
    return list_.known[spell] && castable_[spell] ? line : -1;
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    const Point relative = Relative(event.position);
    if (close_.FollowPointer(relative)) Invalidate();
    if (kSpellList.Contains(relative)) {
      // Held to the last line, so that the index stays valid for the school's spells even at the
      // lower edge of the list.
      const int line = std::min((relative.y - kSpellList.y) / kLineHeight, kSpellsPerSchool - 1);
      // Leaving the list does not clear the hovered line: its details stay on show, and the
      // function keys still act on it.
      if (line != hovered_) {
        hovered_ = line;
        Invalidate();
      }
    }
    return false;
  }

  // The close button and the school arrows are tried before the list. The close button is only
  // pressed here, and acts on the release. Any other press inside the panel is taken, even if it
  // hits no castable spell, so that it does not pass on as unhandled.
  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    const Point relative = Relative(event.position);
    if (close_.Contains(relative)) {
      close_.PressOnButton();
      Invalidate();
      return true;
    }
    if (kPreviousSchool.Contains(relative)) {
      StepSchool(-1);
      return true;
    }
    if (kNextSchool.Contains(relative)) {
      StepSchool(+1);
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    close_.PressElsewhere();
    const int line = HitTestSpellBookLine(event.position);
    if (line < 0) return true;
    // The cast may close the book at once, for a choice; then it has seen its last event.
    auto* caster = AsUnit(TheObjectManager().FindObjectById(list_.caster));
    // The caster was fixed when the book opened, and may since have gone or changed owner.
    if (caster == nullptr || caster->GetObjectOwner() != GetLocalPlayer()) return true;
    // Set before the cast, because the cast may already close the book. The result of the cast is
    // not looked at: the release closes the book either way.
    castStarted_ = true;
    CastSpellFromBook(*caster, GetSchoolSpell(school_, line), this);
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    // Handled ahead of the test for held input, so that a cast begun by the press is always
    // finished by its release.
    if (castStarted_) {
      castStarted_ = false;
      close_.Release(Relative(event.position));
      // A cast that opened a choice has replaced the book as the open dialog. Closing now would
      // close that choice instead.
      if (!IsOpen()) return true;
      if (placementPending_) {
        // The command panel stays in the cancel-only mode that the cast has given it.
        TheMapView().CloseMapViewPanel();
      } else {
        CloseGamePanel();
      }
      return true;
    }
    if (IsPanelInputHeld()) return false;
    if (close_.Release(Relative(event.position))) {
      CloseGamePanel();
      return true;
    }
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  // Counts ten steps of 100 in event time between two looks at the mana. The next step is reckoned
  // from the event that came, so a late event delays the count and no missed steps are made up.
  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    if (!nextStep_) nextStep_ = event.time + kTimerStep;
    if (!HasReached(event.time, *nextStep_)) return false;
    nextStep_ = event.time + kTimerStep;
    if (++steps_ < kStepsToRefresh) return false;
    steps_ = 0;
    if (RefreshSpellBookCastable()) Invalidate();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    const InterfaceKeyCode key = event.Key();
    const int code = static_cast<int>(key);
    const int firstFunctionKey = static_cast<int>(InterfaceKeyCode::kF1);
    // F1 to F8 give the hovered spell to hotkey groups 0 to 7. They are tested before the key map,
    // so none of these eight can open a school from here.
    if (code >= firstFunctionKey && code < firstFunctionKey + 8) {
      if (hovered_ < 0 || !list_.known[GetSchoolSpell(school_, hovered_)]) return false;
      AssignHotkeyGroup(code - firstFunctionKey, GetSchoolSpell(school_, hovered_));
      Invalidate();
      return true;
    }
    if (key == InterfaceKeyCode::kEscape) {
      CloseGamePanel();
      return true;
    }
    for (int entry = kFirstSchoolEntry; entry < kFirstSchoolEntry + kSpellSchoolCount; ++entry) {
      if (GetKeyMapKey(entry) != key) continue;
      const auto school = static_cast<SpellSchool>(entry - kFirstSchoolEntry);
      // The key of a school that the list lacks does nothing, but still counts as handled.
      if (list_.schools[school]) SelectSchool(school);
      return true;
    }
    const bool digit = code >= '0' && code <= '9';
    if (GetKeyMapKey(kLastSchoolEntry) == key) {
      // Searched from the end, so the first hit is the last school that the list holds.
      for (int s = kSpellSchoolCount - 1; s >= 0; --s) {
        if (!list_.schools[static_cast<SpellSchool>(s)]) continue;
        SelectSchool(static_cast<SpellSchool>(s));
        break;
      }
      // If the key is also a digit it goes on below, and the line is then taken from the school
      // just opened.
      if (!digit) return false;
    }
    if (!digit) return false;
    // Digits are ignored for the first 150 milliseconds after opening.
    if (!HasReached(ThePlatform().Milliseconds(), openTime_ + kDigitDelay)) return false;
    const int line = code == '0' ? 9 : code - '1';
    UnitLogicObject* hero = LivingLocalHero();
    const SpellId spell = GetSchoolSpell(school_, line);
    if (hero != nullptr && list_.known[spell]) {
      hovered_ = line;
      // The book is closed before the cast, since the cast may open a choice that a later close
      // would take away. No book is handed over, as there is none left to mark or close. The mana
      // is not tested here because the cast does that itself.
      TheMapView().CloseMapViewPanel();
      CastSpellFromBook(*hero, spell);
    }
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    const Point relative = Relative(event.position);
    CursorId cursor = cursor::kMenu;
    if (close_.Contains(relative)) {
      cursor = cursor::kOverControl;
    } else if (kListAndDetails.Contains(relative)) {
      cursor = cursor::kNormal;
    }
    SetPanelCursor(cursor);
    return true;
  }

  // The book cannot stay open without a hero. Otherwise it is redrawn only if the mana differs
  // from what the last drawing showed.
  void OnObjectsChanged() override {
    const UnitLogicObject* hero = LivingLocalHero();
    if (hero == nullptr) {
      TheMapView().CloseMapViewPanel();
      return;
    }
    if (GetPlayerHeroRow(GetLocalPlayer()).mana != shownMana_) Invalidate();
  }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const auto* caster = AsUnit(TheObjectManager().FindObjectById(list_.caster));
    if (caster == nullptr) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    close_.Draw(closeSprite_, corner, area);

    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
    const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
    const int skill = GetHeroTableValue(*caster, school_);
    display.DrawTextCentred(panel_font::kSmall, corner + kManaCaption,
                            GetGameString(kManaCaptionText));
    display.DrawTextCentred(kNumbersFont, corner + kManaValue,
                            Format("%d/%d", row.mana, row.maxMana));
    display.DrawTextCentred(panel_font::kSmall, corner + kSkillCaption,
                            GetGameString(kSkillCaptionText));
    display.DrawTextCentred(kNumbersFont, corner + kSkillValue, Format("%+d", skill));
    // Noted at the moment of drawing, so that a later change of objects is compared with what is
    // really on the screen.
    shownMana_ = row.mana;

    const SpellTextTables& texts = GetSpellTextTables();
    display.DrawTextCentred(panel_font::kHeading, corner + kSchoolName, texts.schoolNames[school_]);
    for (int line = 0; line < kSpellsPerSchool; ++line) {
      const SpellId spell = GetSchoolSpell(school_, line);
      const bool known = list_.known[spell];
      const Point marker = corner + kFirstMarker + Point{0, kLineHeight * line};
      // Two layers on one spot: first the school's picture, or the one for unknown spells, then
      // the picture for the number of the line.
      DrawPanelSprite(marker_, marker, area, 1, known ? ToIndex(school_) : kUnknownMarkerFrame);
      DrawPanelSprite(marker_, marker, area, 0, line);
      // The details font also marks a spell that is unknown or cannot be paid for. Hovering
      // changes the font of castable spells only.
      FontId font = kDetailsFont;
      if (known && castable_[spell]) font = line == hovered_ ? kHoveredFont : kCastableFont;
      display.DrawTextLeft(font, corner + kFirstName + Point{0, kLineHeight * line},
                           texts.spells[static_cast<std::size_t>(spell)].name);
    }
    if (hovered_ >= 0) DrawDetails(display, corner, *caster, skill);
    DrawPanelHintCallout(clip);
  }

  SpellSchool School() const { return school_; }
  int Hovered() const { return hovered_; }
  void MarkPlacementPending() { placementPending_ = true; }

 private:
  Point Relative(Point pointer) const { return pointer - Area().TopLeft(); }
  bool IsOpen() const { return HasMapView() && TheMapView().GetOpenGameDialog() == this; }

  void DrawDetails(DisplaySystem& display, Point corner, const UnitLogicObject& caster,
                   int skill) const {
    const SpellId spell = GetSchoolSpell(school_, hovered_);
    const SpellTextTables& texts = GetSpellTextTables();
    const auto detail = [&](int y, std::string_view text) {
      display.DrawTextCentred(kDetailsFont, corner + Point{kDetailsCentre, y}, text);
    };
    const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
    // The cost is that of the player's hero where there is one, else that of the caster.
    const int cost = GetSpellManaCost(hero != nullptr ? *hero : caster, spell);
    detail(kManaLine, Format(texts.manaFormat, cost));
    const SpellTexts& spellTexts = texts.spells[static_cast<std::size_t>(spell)];
    for (std::size_t i = 0; i < kDescriptionLines.size(); ++i) {
      detail(kDescriptionLines[i], spellTexts.lines[i]);
    }
    if (list_.known[spell]) {
      if (const std::optional<SpellCastChance> chance =
              GetSpellCastLevelAndChance(GetLocalPlayer(), skill, spell)) {
        int level = chance->level;
        int percent = chance->chance;
        detail(kChanceLines[0], Format(texts.chanceFormat, level, percent));
        // The later tries of a cast that failed, each a level lower.
        for (std::size_t i = 1; i < kChanceLines.size() && percent < 100; ++i) {
          --level;
          percent = percent >= 50 ? 100 : percent + 50;
          if (level <= 0) break;
          detail(kChanceLines[i], Format(texts.chanceFormat, level, percent));
        }
      }
    }
    if (const std::optional<int> slot = FindHotkeyGroup(spell)) {
      // Groups count from 0 inside, and from 1 for the player.
      detail(kHotkeyLine, Format(texts.hotkeyFormat, *slot + 1));
    }
  }

  // Only a higher skill replaces the best so far, so on a tie the earlier school wins. With no
  // skill above 0 the current school stays.
  void OpenOnBestSchool(const UnitLogicObject* hero) {
    if (hero == nullptr) return;
    int best = 0;
    for (const SpellSchool school : kAllSpellSchools) {
      const int skill = GetHeroTableValue(*hero, school);
      if (skill <= best) continue;
      best = skill;
      school_ = school;
    }
    rememberedSchool = school_;
  }

  // Goes round in a circle to the next school whose first spell the player knows. The count is
  // added before the remainder so that a step back from school 0 gives 13 and not -1. After a full
  // circle without success the school is unchanged.
  void StepSchool(int step) {
    int school = ToIndex(school_);
    for (int tries = 0; tries < kSpellSchoolCount; ++tries) {
      school = (school + step + kSpellSchoolCount) % kSpellSchoolCount;
      if (PlayerKnowsSpell(GetLocalPlayer(), GetSchoolSpell(static_cast<SpellSchool>(school), 0))) {
        school_ = static_cast<SpellSchool>(school);
        break;
      }
    }
    rememberedSchool = school_;
    Invalidate();
  }

  void SelectSchool(SpellSchool school) {
    school_ = rememberedSchool = school;
    // The old line would otherwise describe a spell of the new school that nobody has pointed at.
    hovered_ = -1;
    Invalidate();
  }

  PanelCloseButton close_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex closeSprite_ = kNoSprite;
  SpriteIndex marker_ = kNoSprite;
  bool placementPending_ = false;
  bool castStarted_ = false;
  SpellSchool school_ = SpellSchool::kHealing;
  int hovered_ = -1;
  std::uint32_t openTime_ = 0;
  // Empty until the first timer event, which sets the starting point.
  std::optional<std::uint32_t> nextStep_;
  int steps_ = 0;
  int shownMana_ = 0;
  // A copy made at opening, so spells learned later are not in it.
  SpellBookList list_;
  EnumArray<SpellId, bool, kSpellCount> castable_{};
};

}  // namespace

GamePanelPtr CreateSpellBookPanel(const SpellBookList& list) {
  return std::make_unique<SpellBookPanel>(list);
}

void MarkSpellBookPlacementPending(GamePanel& book) {
  // A panel of another kind is left alone.
  if (auto* panel = dynamic_cast<SpellBookPanel*>(&book)) panel->MarkPlacementPending();
}

SpellSchool GetRememberedSpellSchool() { return rememberedSchool; }
void SetRememberedSpellSchool(SpellSchool school) { rememberedSchool = school; }

// Fills one line after another from a list of words cut at spaces, with runs of spaces counting as
// one. With a width of 10 and one unit a letter, "cast fire ball now" gives "cast fire" and "ball
// now". Empty text gives four empty lines.
std::array<std::string, 4> WrapTextToFourLines(std::string_view text, int width,
                                               const TextMeasure& measure) {
  std::array<std::string, 4> lines;
  std::vector<std::string_view> words;
  while (!text.empty()) {
    const std::size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) break;
    text.remove_prefix(start);
    // The last word has no space after it; its end is then the end of the text.
    const std::size_t end = std::min(text.find(' '), text.size());
    words.push_back(text.substr(0, end));
    text.remove_prefix(end);
  }
  std::size_t next = 0;
  for (std::string& line : lines) {
    while (next < words.size()) {
      const std::string candidate =
          line.empty() ? std::string(words[next]) : line + " " + std::string(words[next]);
      // An empty line takes its word whatever the width. Without this a word that is too wide
      // would never be used up, and the rest of the lines would stay empty.
      if (measure(candidate) <= width || line.empty()) {
        line = candidate;
        ++next;
        // A single word that is too wide has its line to itself.
        if (measure(line) > width) break;
        continue;
      }
      break;
    }
  }
  return lines;
}

std::array<std::string, 4> WrapTextToFourLines(std::string_view text, int width, FontId font) {
  return WrapTextToFourLines(text, width, [font](std::string_view line) {
    // Without a display every text measures 0, so for any width from 0 up all words land on the
    // first line.
    return Component<DisplaySystem>::Exists() ? TheDisplay().MeasureTextWidth(font, line) : 0;
  });
}

}  // namespace kv
