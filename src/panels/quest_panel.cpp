// A quest as the local side sees it: offered by a site, under way, fulfilled, or a riddle to
// answer.

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "panels/framed_panel.h"
#include "panels/hero_panels.h"
#include "panels/panel_parts.h"
#include "scenario/side_slot.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr Size kPanelSize{430, 417};
constexpr PanelPlaces kPlaces{{970, 350}, {770, 195}, {570, 90}, {185, 24}};
constexpr FourCc kBackgroundSprite = "EMDQ"_cc;
constexpr FourCc kAcceptSprite = "EMDE"_cc;
constexpr Point kCloseButton{79, 345};
// Also the frame of the answer box, which takes the button's place while a riddle is open.
constexpr Rect kAcceptButton{156, 341, 180, 36};
constexpr Point kAcceptLabel{246, 353};
constexpr SurfaceId kPictureSurface{388};
constexpr Rect kPicture{78, 75, 128, 160};
constexpr Point kTitle{213, 28};
constexpr FontId kTitleFont{24};
constexpr Point kProgressLine{216, 317};
constexpr Point kAnswerText{160, 353};
constexpr Point kAnswerCaption{108, 378};
constexpr Rgb kAnswerOutline{220, 180, 80};
constexpr int kCaptionBandLevel = 8;
constexpr int kCaptionBandHeight = 13;

// The lines beside the picture, then the wider ones under it.
constexpr int kLinesBesidePicture = 9;
// Nine lines beside the picture and four under it. Text beyond that is not drawn.
constexpr int kLineCount = 13;
constexpr int kLineStep = 20;
constexpr Point kFirstLineBeside{217, 72};
// Keeps the line spacing unbroken: the ninth line stands at 72 + 8 * 20 = 232, and this one at
// 252. If the step or the number of lines beside the picture changes, this has to follow.
constexpr Point kFirstLineUnder{70, 252};
constexpr int kNarrowWidth = 142;
constexpr int kWideWidth = 290;

// The caret flips at each step, so a full blink takes half a second.
constexpr std::uint32_t kStepMilliseconds = 250;
constexpr std::size_t kMaxAnswerLength = 15;

constexpr TextId kProgressText{325};
constexpr TextId kAcceptText{326};
constexpr TextId kWrongAnswerText{327};
constexpr TextId kAnswerCaptionText{358};
constexpr int kWrongAnswerBanner = 3;

// The accented letters that an answer may hold besides plain ones.
constexpr std::array<int, 20> kAccentedLetters{196, 214, 220, 223, 224, 226, 228, 231, 232, 233,
                                               234, 235, 238, 239, 241, 244, 246, 249, 251, 252};

bool IsAnswerLetter(int code) {
  return (code >= 32 && code <= 127) ||
         std::ranges::find(kAccentedLetters, code) != kAccentedLetters.end();
}

// Ignores case but nothing else. Lengths must match, so a trailing space makes an answer wrong.
// The casts are needed because tolower is undefined for negative values, which accented letters
// give where char is signed.
bool SameAnswer(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

// A quest's picture is named by a short code. Anything that could name another place is refused.
bool IsPlainPictureName(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// Returns null for a dead hero as well as for none, so callers need a single test.
UnitLogicObject* LivingLocalHero() {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  return hero != nullptr && hero->IsObjectAlive() ? hero : nullptr;
}

// Shows one page of a quest, chosen by the mode, and carries out what the player decides on it. An
// offer leads through Accept to AcceptQuestAtSite, and a fulfilled quest through HandIn to
// CompleteQuest. A riddle takes typed keys first; the right answer turns the panel into a
// fulfilled page, which is then handed in like any other. The timer and OnObjectsChanged close the
// panel when the giver or the hero no longer allows the quest.
class QuestPanel final : public FramedPanel {
 public:
  QuestPanel(QuestPanelMode mode, const QuestDefinition& quest, BuildingLogicObject* giver)
      : FramedPanel(GamePanelKind::kQuest, kPanelSize, kBackgroundSprite, kCloseButton),
        mode_(mode),
        quest_(quest),
        riddle_(quest.terms.kind == QuestKind::kAnswer) {
    MoveTo(PlaceForScreen(kPlaces));
    acceptSprite_ = FindPanelSprite(kAcceptSprite);
    const std::string picture = quest_.setting.code.Text();
    if (Component<DisplaySystem>::Exists()) {
      TheDisplay().SetSurfaceImageFile(kPictureSurface,
                                       IsPlainPictureName(picture) ? picture + ".bmp" : "");
    }
    const QuestRecord& record = GetSideQuest(GetLocalPlayer());
    // The building passed in takes precedence over the side's active record. With neither, the
    // giver stays kNoObject, and the checks on the giver in OnTimer and OnObjectsChanged are
    // skipped.
    if (giver != nullptr) {
      giverId_ = giver->GetObjectId();
      giverOwner_ = giver->GetObjectOwner();
    } else if (record.active) {
      giverId_ = record.giver;
      giverOwner_ = record.giverOwner;
    }
    // The riddle's rewards are paid from the side's record once it has been answered.
    if (riddle_) RememberSideRiddle(GetLocalPlayer(), giverOwner_, giverId_, quest_);
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // The close button is ruled out first, since on a fulfilled page everything else counts as the
    // accept area.
    if (!OverClose(event.position) && InAcceptArea(event.position)) {
      acceptPressed_ = true;
      acceptLook_ = 2;
      Invalidate();
      return true;
    }
    return FramedPanel::OnButtonDown(event);
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (acceptPressed_) {
      acceptPressed_ = false;
      acceptLook_ = 0;
      // A fulfilled quest, once pressed on, is handed in wherever the button comes up.
      if (mode_ == QuestPanelMode::kFulfilled || InAcceptArea(event.position)) {
        // Taking on an offer whose terms are already met is not announced, because Accept hands it
        // in straight away.
        Accept(mode_ != QuestPanelMode::kOfferAlreadyMet);
        return true;
      }
      Invalidate();
    }
    return FramedPanel::OnButtonUp(event);
  }

  bool OnTimer(const InterfaceEvent& event) override {
    FramedPanel::OnTimer(event);
    // nextStep_ starts at zero, so the first call does a step at once. The base class still gets
    // every call, not just every fourth of a second.
    if (event.time < nextStep_) return false;
    nextStep_ = event.time + kStepMilliseconds;
    if (riddle_) {
      caretShown_ = !caretShown_;
      Invalidate();
    }
    // Asks again at each step whether the giver still has a quest on offer, which can end while
    // the building itself stands.
    if (giverId_ != kNoObject && !GiverRunsQuest()) CloseGamePanel();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    const InterfaceKeyCode key = event.Key();
    if (key == InterfaceKeyCode::kEscape) {
      CloseGamePanel();
      return true;
    }
    if (riddle_) {
      // An open riddle takes every key but Esc, and reports even those it ignores as used.
      TypeAnswer(ToIndex(key));
      return true;
    }
    if (key != InterfaceKeyCode::kEnter) return false;
    // Enter takes an offer on and hands a fulfilled quest in; any other page it just closes.
    if (ShowsAcceptButton()) {
      Accept(/*announce=*/true);
    } else {
      CloseGamePanel();
      if (mode_ == QuestPanelMode::kFulfilled) HandIn();
    }
    return true;
  }

  void OnObjectsChanged() override {
    if (LivingLocalHero() == nullptr ||
        (giverId_ != kNoObject && FindObjectById(giverId_) == nullptr)) {
      CloseGamePanel();
    }
  }

 private:
  bool OverClose(Point pointer) const {
    return Rect::At(Area().TopLeft() + kCloseButton, kCloseButtonSize).Contains(pointer);
  }

  // False while a riddle is open, whatever the mode, because the answer box is drawn in the same
  // place.
  bool ShowsAcceptButton() const {
    return !riddle_ &&
           (mode_ == QuestPanelMode::kOffer || mode_ == QuestPanelMode::kOfferAlreadyMet);
  }

  // A fulfilled quest is handed in by a press anywhere.
  bool InAcceptArea(Point pointer) const {
    if (mode_ == QuestPanelMode::kFulfilled) return !OverClose(pointer);
    return ShowsAcceptButton() && kAcceptButton.Contains(Relative(pointer));
  }

  bool GiverRunsQuest() const {
    const BuildingLogicObject* giver = AsBuilding(FindObjectById(giverId_));
    return giver != nullptr && HasQuestOnOffer(*giver);
  }

  // Leaves out the fulfilled page, although a press anywhere counts there, since it has no button
  // to point at.
  bool IsActiveAt(Point pointer) const override {
    return ShowsAcceptButton() && InAcceptArea(pointer);
  }

  // Holding the button and dragging off drops the look from 2 to 1, where it stays until the
  // pointer returns or the button is released. Without a press it goes back to 0.
  void FollowPointer(Point pointer) override {
    const int before = acceptLook_;
    if (InAcceptArea(pointer)) {
      acceptLook_ = acceptPressed_ ? 2 : 1;
    } else if (acceptLook_ == 1 && !acceptPressed_) {
      acceptLook_ = 0;
    } else if (acceptLook_ == 2) {
      acceptLook_ = 1;
    }
    if (acceptLook_ != before) Invalidate();
  }

  // OnButtonUp settles a press on the accept area before the base class sees the release, so
  // nothing is left to do here.
  bool ReleaseAt(const InterfaceEvent&) override { return false; }

  // The close button. A fulfilled quest is handed in by it too; Esc never hands anything in.
  void Leave() override {
    CloseGamePanel();
    if (mode_ == QuestPanelMode::kFulfilled) HandIn();
  }

  // Closes the panel in any case, even if the hero or the giver is gone and nothing could be
  // accepted.
  void Accept(bool announce) {
    const QuestPanelMode mode = mode_;
    UnitLogicObject* hero = LivingLocalHero();
    BuildingLogicObject* giver = AsBuilding(FindObjectById(giverId_));
    const bool takes = mode == QuestPanelMode::kOffer || mode == QuestPanelMode::kOfferAlreadyMet ||
                       mode == QuestPanelMode::kFulfilled;
    if (takes && hero != nullptr && giver != nullptr) {
      // Has to run before HandIn, which completes a quest only if the side's record is active and
      // names this giver, or if a riddle was answered here.
      AcceptQuestAtSite(*hero, *giver, quest_, announce);
    }
    CloseGamePanel();
    // A plain offer stops here, as its terms are still to be met.
    if (mode == QuestPanelMode::kFulfilled || mode == QuestPanelMode::kOfferAlreadyMet) HandIn();
  }

  // Only a living hero hands in, and only the quest that its side holds from this giver.
  void HandIn() {
    UnitLogicObject* hero = LivingLocalHero();
    if (hero == nullptr) return;
    const QuestRecord& record = GetSideQuest(GetLocalPlayer());
    // Both the giver and the owner it had must match the record, so a quest held from another site
    // is not completed by this panel. A quest without a giver passes the last test.
    const bool fromGiver = record.giver == giverId_ && record.giverOwner == giverOwner_ &&
                           (giverId_ == kNoObject || FindObjectById(giverId_) != nullptr);
    // An answered riddle counts even if the record is not marked active.
    if (fromGiver && (record.active || answered_)) CompleteQuest(*hero);
  }

  void TypeAnswer(int code) {
    if (code == ToIndex(InterfaceKeyCode::kEnter)) {
      // Enter on an empty answer does nothing, so it cannot cost the player the riddle.
      if (!answer_.empty()) CheckQuestAnswer();
      return;
    }
    if (code == ToIndex(InterfaceKeyCode::kBackspace)) {
      if (!answer_.empty()) answer_.pop_back();
    } else if (IsAnswerLetter(code) && answer_.size() < kMaxAnswerLength) {
      // Fits in one byte, as IsAnswerLetter lets no code above 252 through.
      answer_.push_back(static_cast<char>(code));
    } else {
      return;
    }
    Invalidate();
  }

  void CheckQuestAnswer() {
    // A wrong answer closes the panel at once, with no second try on this page. The message goes
    // to the game view because the panel is gone by then.
    if (!SameAnswer(answer_, quest_.terms.target.View())) {
      CloseGamePanel();
      if (HasGameViewOverlays()) {
        TheGameViewOverlays().SetOverlayMessageText(GetGameString(kWrongAnswerText));
        TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentredShort, kWrongAnswerBanner,
                                                 /*colour=*/-1);
      }
      return;
    }
    // Ends typing and the caret, and gives Enter back its usual meaning. Together with the new
    // mode it makes the next press or Enter hand the quest in.
    riddle_ = false;
    answered_ = true;
    mode_ = QuestPanelMode::kFulfilled;
    Invalidate();
  }

  // For a gathering quest this is the present stock, so it falls again when the side spends. Other
  // kinds use the progress kept in the record.
  int CurrentCount() const {
    const QuestRecord& record = GetSideQuest(GetLocalPlayer());
    const QuestTerms& terms = record.definition.terms;
    if (terms.kind != QuestKind::kGather) return record.progress;
    const std::string_view letter = terms.target.View();
    const ResourceAmounts& stock = GetSideSlot(GetLocalPlayer()).stock;
    // Only the first letter of the target counts, in either case: a target of "gold" or "G" reads
    // the gold. An empty or unknown target gives 0.
    switch (letter.empty() ? ' ' : std::toupper(static_cast<unsigned char>(letter[0]))) {
      case 'G': return stock.gold;
      case 'M': return stock.metal;
      case 'C': return stock.crystal;
      case 'S': return stock.stone;
      default: return 0;
    }
  }

  void DrawText(DisplaySystem& display, Point corner) const {
    // The mode is the row number in the quest's texts, so the order of the QuestPanelMode values
    // has to match the order of the rows.
    const auto index = static_cast<std::size_t>(mode_);
    if (index >= quest_.texts.size()) return;
    std::string_view rest = quest_.texts.rows[index].View();
    for (int line = 0; line < kLineCount && !rest.empty(); ++line) {
      const bool beside = line < kLinesBesidePicture;
      Point at = beside ? kFirstLineBeside + Point{0, kLineStep * line}
                        : kFirstLineUnder + Point{0, kLineStep * (line - kLinesBesidePicture)};
      WrappedLine wrapped =
          WrapTextToWidth(panel_font::kBody, rest, beside ? kNarrowWidth : kWideWidth);
      // If the first line under the picture is short enough, it moves to the column beside it, at
      // x 217 instead of 70. A text ending there then looks like one column.
      if (line == kLinesBesidePicture &&
          display.MeasureTextWidth(panel_font::kBody, wrapped.text) <= kNarrowWidth) {
        at.x = kFirstLineBeside.x;
      }
      display.DrawTextLeft(panel_font::kBody, corner + at, wrapped.text);
      // An end of zero means the wrapping took nothing, and going on would draw the same line
      // again. An end at or past the rest means the text is finished.
      if (wrapped.end == 0 || wrapped.end >= rest.size()) break;
      rest.remove_prefix(wrapped.end);
    }
  }

  void DrawAnswer(DisplaySystem& display, Point corner) const {
    display.DrawRectOutlineRgb(kScreen,
                               Rect::At(corner + kAcceptButton.TopLeft(), kAcceptButton.Extent()),
                               kAnswerOutline);
    display.DrawTextLeft(panel_font::kBody, corner + kAnswerText,
                         caretShown_ ? answer_ + "_" : answer_);
    const std::string caption = GetGameString(kAnswerCaptionText);
    const int width = display.MeasureTextWidth(panel_font::kSmall, caption);
    // The band starts 4 left of the caption and is 16 wider, which leaves 12 on the right. A
    // caption 100 wide gets a band of 116.
    display.FillTranslucentRect(
        kScreen, Rect::At(corner + kAnswerCaption - Point{4, 0}, {width + 16, kCaptionBandHeight}),
        {0, 0, 0}, kCaptionBandLevel);
    display.DrawTextLeft(panel_font::kSmall, corner + kAnswerCaption, caption);
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.BlitSurface(kPictureSurface, Rect::At({0, 0}, kPicture.Extent()), kScreen,
                        corner + kPicture.TopLeft());
    display.DrawTextCentred(kTitleFont, corner + kTitle, quest_.name.View());
    DrawText(display, corner);
    if (riddle_) DrawAnswer(display, corner);
    if (!riddle_ && (mode_ == QuestPanelMode::kUnderWay || mode_ == QuestPanelMode::kReminder)) {
      // The count and the goal both come from the side's record rather than from quest_, so the
      // two numbers belong to the same quest.
      const QuestRecord& record = GetSideQuest(GetLocalPlayer());
      display.DrawTextCentred(
          panel_font::kBody, corner + kProgressLine,
          Format(GetGameString(kProgressText), CurrentCount(), record.definition.terms.amount));
    }
    if (ShowsAcceptButton()) {
      DrawPanelSprite(acceptSprite_, corner + kAcceptButton.TopLeft(), display.GetDrawClipRect(),
                      acceptLook_);
      // The label drops one pixel with the button while it is held down.
      const Point label = kAcceptLabel + Point{0, acceptLook_ == 2 ? 1 : 0};
      display.DrawTextCentred(panel_font::kLabel, corner + label, GetGameString(kAcceptText));
    }
  }

  QuestPanelMode mode_;
  // A copy, so the panel does not depend on the caller's definition staying alive.
  QuestDefinition quest_;
  // Kept as an id and looked up at each use, since the building can be destroyed while the panel
  // is open.
  ObjectId giverId_ = kNoObject;
  PlayerId giverOwner_ = 0;
  // True only while the answer is still wanted. A right answer clears it and sets answered_.
  bool riddle_;
  bool answered_ = false;
  bool acceptPressed_ = false;
  int acceptLook_ = 0;  // At rest, under the pointer, held down.
  bool caretShown_ = false;
  std::uint32_t nextStep_ = 0;
  std::string answer_;
  SpriteIndex acceptSprite_ = kNoSprite;
};

}  // namespace

// The giver may be null; the panel then takes it from the side's active quest, if there is one.
GamePanelPtr CreateQuestPanel(QuestPanelMode mode, const QuestDefinition& quest,
                              BuildingLogicObject* giver) {
  return std::make_unique<QuestPanel>(mode, quest, giver);
}

}  // namespace kv
