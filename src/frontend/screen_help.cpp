// The page of advice that a screen shows the first time the player comes to it.
#include <optional>
#include <string>
#include <utility>

#include "audio/sound_sets.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/screen_drawing.h"

namespace kv {
namespace {

constexpr ControlId kTitle{21595};
constexpr ControlId kClose{661};

constexpr int kFirstPageText = 2160;  // A title and a text for each page.
constexpr FontId kPageFont{23};
constexpr int kPageWidth = 420;
constexpr int kPageLines = 7;
constexpr int kLineHeight = 20;
constexpr int kDepth = 45000;

std::string pageText;
// The field below that had the focus: keys would go on into it unseen, Esc among them, so it
// gives the focus up while the page is open and gets it back afterwards.
std::optional<ControlRef> coveredField;

void Close() {
  InterfaceSystem& interface = TheInterface();
  interface.CloseInterfaceScreen(screen::kScreenHelp);
  pageText.clear();
  if (const std::optional<ControlRef> field = std::exchange(coveredField, std::nullopt)) {
    interface.FocusEditField(*field, true);
  }
}

TextId TitleOf(HelpPage page) { return TextId{kFirstPageText + 2 * ToIndex(page)}; }
TextId TextOf(HelpPage page) { return TextId{kFirstPageText + 2 * ToIndex(page) + 1}; }

void OnHelpPageEvent(const InterfaceEvent& event) {
  if (!event.IsClickOn(kClose)) return;
  PlayClickSound();
  Close();
}

}  // namespace

bool HasScreenHelp(HelpPage page) { return !GetGameString(TitleOf(page)).empty(); }

bool ShowScreenHelp(HelpPage page, bool force) {
  std::int16_t& seen = TheHelpScreenFlags()[page];
  if ((seen != 0 && !force) || !HasScreenHelp(page)) return false;
  InterfaceSystem& interface = TheInterface();
  if (IsScreenHelpOpen()) Close();
  coveredField = interface.GetFocusedEditField();
  if (coveredField) interface.FocusEditField(*coveredField, false);
  if (!interface.OpenInterfaceScreen(screen::kScreenHelp, {}, kDepth, OnHelpPageEvent)) {
    Close();
    return false;
  }
  interface.SetTopScreenModal();
  interface.SetLabelText({screen::kScreenHelp, kTitle}, GetGameString(TitleOf(page)));
  interface.SetLabelAlignment({screen::kScreenHelp, kTitle}, TextAlignment::kCentre);
  interface.SetButtonState({screen::kScreenHelp, kClose}, ControlState::kNormal);
  pageText = GetGameString(TextOf(page));
  seen = 1;
  SaveHelpScreenFlags();
  return true;
}

bool IsScreenHelpOpen() {
  return Component<InterfaceSystem>::Exists() &&
         TheInterface().IsInterfaceScreenOpen(screen::kScreenHelp);
}

void DrawScreenHelpPage() {
  const XciControlItem* const page =
      TheInterface().FindScreenControl({screen::kScreenHelp, ControlId{21019}});
  if (page == nullptr || pageText.empty()) return;
  const WrappedLines lines = FormatWrappedText({pageText}, kPageFont, kPageWidth, kPageLines);
  Point at = page->Area().TopLeft();
  for (const std::string& line : lines) {
    if (!line.empty()) TheDisplay().DrawTextLeft(kPageFont, at, line);
    at.y += kLineHeight;
  }
}

}  // namespace kv
