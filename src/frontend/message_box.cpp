// A modal box of a few lines and one or two buttons over a menu screen.
#include "frontend/message_box.h"

#include <array>
#include <utility>

#include "audio/sound_sets.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/screen_drawing.h"

namespace kv {
namespace {

constexpr ControlId kTitle{21575};
constexpr ControlId kLine{21576};  // Three rows.
constexpr ControlId kFirstButton{641};
constexpr ControlId kSecondButton{642};
constexpr ControlId kOnlyButton{643};

constexpr int kLineCount = 3;
constexpr Rgb kBackdropColour{0, 0, 0};
constexpr int kBackdropShowThrough = 10;  // Sixteenths of what lies behind.
constexpr int kDepth = 40000;
constexpr StringTableId kAnswerWords{486};
enum AnswerWord { kAgree, kYes, kNo };

std::string AnswerText(AnswerWord word) {
  return TheInterface().GetInterfaceString(kAnswerWords, word);
}

// What the open box shows and whom it calls. It is empty while no box is open, as CloseMessageBox
// resets it.
MessageBoxContent shown;

void Answer(bool firstChosen) {
  PlayClickSound();
  // Taken out first because CloseMessageBox empties the shown content. The local copy also keeps
  // the function alive while it runs, even if it opens another box and so replaces that content.
  // Closing before the call matters for the same case: the other way round, the new box would be
  // shut at once.
  const std::function<void(bool)> onAnswer = std::exchange(shown.onAnswer, {});
  CloseMessageBox();
  if (onAnswer) onAnswer(firstChosen);
}

void OnMessageBoxEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventTimer) {
    if (shown.onTimer) shown.onTimer();
  } else if (event.IsClickOn(kFirstButton) || event.IsClickOn(kOnlyButton)) {
    // A lone button counts as the first, so a box with one button reports true.
    Answer(true);
  } else if (event.IsClickOn(kSecondButton)) {
    Answer(false);
  }
}

void SetButton(ControlId button, std::string_view caption, bool shownHere) {
  const ControlRef ref{screen::kMessageBox, button};
  TheInterface().SetButtonCaption(ref, caption);
  TheInterface().SetButtonState(ref, shownHere ? ControlState::kNormal : ControlState::kInactive);
}

}  // namespace

void ShowMessageBox(MessageBoxContent content) {
  if (!Component<InterfaceSystem>::Exists()) return;
  InterfaceSystem& interface = TheInterface();
  // Also drops the content of a box that is still open: its onAnswer is not called.
  CloseMessageBox();
  // If the screen does not open, the content is discarded and its onAnswer never runs.
  if (!interface.OpenInterfaceScreen(screen::kMessageBox, {}, kDepth, OnMessageBoxEvent)) return;
  interface.SetTopScreenModal();
  shown = std::move(content);
  interface.SetLabelText({screen::kMessageBox, kTitle}, shown.title);
  for (int line = 0; line < kLineCount; ++line) {
    // Every row is written, so rows without a line are blanked: one line of text leaves rows 1 and
    // 2 empty. Lines past the third are not shown.
    const std::string_view text =
        line < std::ssize(shown.lines) ? std::string_view(shown.lines[line]) : std::string_view();
    interface.SetLabelText({screen::kMessageBox, kLine, line}, text);
  }
  // The second caption alone decides the layout. If it is empty, only the single button is shown;
  // otherwise the pair is. The first caption goes to both the single button and the first of the
  // pair, and the state picks which one appears.
  const bool two = !shown.secondButton.empty();
  const std::string first = shown.firstButton.empty() ? AnswerText(kAgree) : shown.firstButton;
  SetButton(kOnlyButton, first, !two);
  SetButton(kFirstButton, first, two);
  SetButton(kSecondButton, shown.secondButton, two);
}

void DrawModalBackdrop() {
  DisplaySystem& display = TheDisplay();
  display.FillTranslucentRect(kScreen, Rect::At({}, display.GetDisplaySize()), kBackdropColour,
                              kBackdropShowThrough);
}

void ShowTextEntryDialog(std::string_view title, std::string_view text,
                         std::function<void(bool yes)> onAnswer) {
  ShowMessageBox({.title = std::string(title),
                  .lines = {std::string(text)},
                  .firstButton = AnswerText(kYes),
                  .secondButton = AnswerText(kNo),
                  .onAnswer = std::move(onAnswer)});
}

bool IsMessageBoxOpen() {
  return Component<InterfaceSystem>::Exists() &&
         TheInterface().IsInterfaceScreenOpen(screen::kMessageBox);
}

void CloseMessageBox() {
  if (IsMessageBoxOpen()) TheInterface().CloseInterfaceScreen(screen::kMessageBox);
  // Runs even when no box is open, which also releases whatever the callbacks had captured.
  shown = {};
}

}  // namespace kv
