/*
 * Supplies the default behaviour of a panel over the map, and the tutorial's callout. The default
 * handlers use up no event except the cursor update inside the area, and the default Draw paints
 * nothing. A callout description is parsed, measured and kept in hint_ in panel coordinates; it
 * appears only when a derived panel calls DrawPanelHintCallout from its own Draw. The free
 * functions at the end reach the open panel through the map view.
 */
#include "panels/game_panel.h"

#include <algorithm>
#include <charconv>

#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "panels/panel_parts.h"

namespace kv {
namespace {

constexpr PanelPlaces kUsualPlaces{{1084, 420}, {924, 332}, {684, 120}, {460, 40}};

// The callout is laid out for the game's one language.
constexpr FontId kCalloutFont{5};
constexpr int kCalloutWidth = 160;
constexpr int kCalloutWrapWidth = 150;
constexpr int kCalloutLineStep = 20;
constexpr int kCalloutMargin = 5;
constexpr int kCalloutMaxLines = 13;
constexpr std::size_t kCalloutMaxText = 255;

constexpr Rgb kCalloutGreen{0, 255, 0};
constexpr Rgb kCalloutBlack{0, 0, 0};

// Reads what the description has, and leaves the rest as it was.
class CalloutReader {
 public:
  explicit CalloutReader(std::string_view text) : rest_(text) {}

  // Consumes the word only on a match, though leading blanks are skipped either way. It compares a
  // prefix and does not ask for a word's end, so "At(" matches "At" and leaves the bracket.
  bool Word(std::string_view word) {
    SkipBlanks();
    if (!rest_.starts_with(word)) return false;
    rest_.remove_prefix(word.size());
    return true;
  }

  bool Number(int& value) {
    SkipBlanks();
    int read = 0;
    // Accepts a minus sign but no plus. When there are no digits, or the number does not fit an
    // int, value keeps what it had and the digits stay unread.
    const auto [end, error] = std::from_chars(rest_.data(), rest_.data() + rest_.size(), read);
    if (error != std::errc{}) return false;
    value = read;
    rest_.remove_prefix(static_cast<std::size_t>(end - rest_.data()));
    return true;
  }

  // Stops at the first piece that does not match; x may already be set when y fails.
  bool Pair(std::string_view name, int& x, int& y) {
    return Word(name) && Word("(") && Number(x) && Word(",") && Number(y) && Word(")");
  }

  // Up to the closing quote, which may be missing.
  std::string Quoted() {
    if (!Word("\"")) return {};
    // With no closing quote, find gives npos and substr takes all the rest.
    const std::string_view text = rest_.substr(0, rest_.find('"'));
    return std::string(text.substr(0, kCalloutMaxText));
  }

 private:
  void SkipBlanks() {
    while (!rest_.empty() && (rest_.front() == ' ' || rest_.front() == '\t'))
      rest_.remove_prefix(1);
  }

  std::string_view rest_;
};

// Measuring and drawing both go through here, so the box height matches the lines painted. Text
// beyond the thirteenth line is dropped.
template <class Line>
void ForEachCalloutLine(std::string_view text, Line line) {
  for (int i = 0; i < kCalloutMaxLines && !text.empty(); ++i) {
    const WrappedLine wrapped = WrapTextToWidth(kCalloutFont, text, kCalloutWrapWidth);
    if (wrapped.text.empty()) return;
    line(i, wrapped.text);
    // An end of 0 would repeat the same line, and one past the text would make remove_prefix
    // invalid.
    if (wrapped.end == 0 || wrapped.end >= text.size()) return;
    text.remove_prefix(wrapped.end);
  }
}

}  // namespace

// The width of the map view's screen chooses the place; without a map view, the panel screen's
// width does.
GamePanel::GamePanel(GamePanelKind kind, Size size)
    : kind_(kind),
      area_(Rect::At(kUsualPlaces.For(HasMapView() ? TheMapView().GetMapViewScreenWidth()
                                                   : PanelScreenWidth()),
                     size)) {}

GamePanel::~GamePanel() = default;

bool GamePanel::OnMouseMove(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  return false;
}

bool GamePanel::OnButtonDown(const InterfaceEvent&) { return false; }
bool GamePanel::OnButtonUp(const InterfaceEvent&) { return false; }

bool GamePanel::OnTimer(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  return false;
}

bool GamePanel::OnKey(const InterfaceEvent&) { return false; }

bool GamePanel::UpdateCursor(const InterfaceEvent& event) {
  if (!area_.Contains(event.position)) return false;
  SetPanelCursor(CursorId{1});
  return true;
}

void GamePanel::Draw(Rect) {}
void GamePanel::OnObjectsChanged() {}

void GamePanel::Invalidate() {
  if (HasMapView()) TheMapView().InvalidateMapRect(area_);
}

void GamePanel::OnClosed() {}

void GamePanel::ShowPanelHintCallout(std::string_view description) {
  HidePanelHintCallout();
  // A description that misses its pattern keeps zeros where it says nothing.
  HintCallout hint;
  CalloutReader reader(description);
  int corner = 0;
  // The chain stops at the first mismatch, and the text is read only after a full match. Otherwise
  // it stays empty, which gives a box of 160 by 8.
  if (reader.Pair("At", hint.box.x, hint.box.y) && reader.Word("Corner") && reader.Word("(") &&
      reader.Number(corner) && reader.Word(")") &&
      reader.Pair("To", hint.target.x, hint.target.y)) {
    hint.text = reader.Quoted();
  }
  // Stored before measuring, because the measurement works on hint_; the corners below then need
  // the finished size.
  hint_ = std::move(hint);
  MeasurePanelHintCallout();
  const Rect& box = hint_->box;
  // The box's last pixels, hence the minus one. At(10,20) Corner(3) with one line of text gives a
  // box 160 by 28, so the line starts at (169, 47). Any number other than 1 to 3 means the top
  // left corner.
  const int right = box.x + box.width - 1;
  const int bottom = box.y + box.height - 1;
  switch (corner) {
    case 1: hint_->anchor = {right, box.y}; break;
    case 2: hint_->anchor = {box.x, bottom}; break;
    case 3: hint_->anchor = {right, bottom}; break;
    default: hint_->anchor = box.TopLeft(); break;
  }
  Invalidate();
}

void GamePanel::HidePanelHintCallout() {
  // Redraws only if a callout was showing.
  if (!hint_) return;
  Invalidate();
  hint_.reset();
}

void GamePanel::MeasurePanelHintCallout() {
  int lines = 0;
  ForEachCalloutLine(hint_->text, [&](int, const std::string&) { ++lines; });
  hint_->box.width = kCalloutWidth;
  // Eight pixels beyond the lines: one line makes 28, the full thirteen make 268.
  hint_->box.height = 8 + lines * kCalloutLineStep;
}

void GamePanel::DrawPanelHintCallout(Rect clip) const {
  if (!hint_ || !Component<DisplaySystem>::Exists()) return;
  const Rect area = PanelDrawArea(*this, clip);
  if (area.IsEmpty()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip scope(display, area);
  const Point corner = area_.TopLeft();
  // The panel's corner is added at drawing time, so the callout follows a panel that has been
  // moved.
  const Rect box = hint_->box.Moved(corner);
  display.FillRectRgb(kScreen, box, kCalloutBlack);
  display.DrawRectOutlineRgb(kScreen, box, kCalloutGreen);
  display.DrawLineRgb(kScreen, hint_->anchor + corner, hint_->target + corner, kCalloutGreen);
  ForEachCalloutLine(hint_->text, [&](int i, const std::string& line) {
    display.DrawTextLeft(
        kCalloutFont, box.TopLeft() + Point{kCalloutMargin, kCalloutMargin + kCalloutLineStep * i},
        line);
  });
}

bool IsGamePanelOpen(GamePanelKind kind) {
  if (!HasMapView()) return false;
  const GamePanel* panel = TheMapView().GetOpenGameDialog();
  return panel != nullptr && panel->GetGameDialogKind() == kind;
}

void CloseGamePanel() {
  if (HasMapView()) TheMapView().CloseMapViewPanel();
  if (!HasCommandPanel()) return;
  // Reached even without a map view, so the command panel returns to the selection whether or not
  // a panel was open.
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel(true);
}

}  // namespace kv
