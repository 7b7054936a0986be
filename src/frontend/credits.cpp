/*
 * Reads the credits from XML into one file-wide list, giving each line its height below the first,
 * and draws that list as a centred block. The list is filled once the screen has opened and
 * emptied by the click that closes it. Between the two, drawing only reads it, and an empty list
 * draws nothing.
 */
#include "frontend/credits.h"

#include <string>
#include <vector>

#include "audio/sound_sets.h"
#include "core/text/language.h"
#include "core/xml/xml_document.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr ControlId kClose{374};
constexpr FontId kHeadingFont{28};
constexpr FontId kLineFont{23};

constexpr int kDepth = 20000;
constexpr int kLineHeight = 20;
constexpr int kGapAboveHeading = 14;

struct CreditLine {
  std::string text;
  bool isHeading = false;
  int top = 0;
};

std::vector<CreditLine> creditLines;

std::vector<CreditLine> ReadCredits() {
  XmlDocument document;
  document.SetXmlDocumentFile(LanguageFile("Credits.xml"));
  if (!document.LoadXmlDocument()) return {};

  std::vector<CreditLine> lines;
  for (const XmlElement* line = document.FirstXmlChild(document.FindXmlElement("Credits"));
       line != nullptr; line = document.NextXmlChild()) {
    const bool isHeading = line->name == "Heading";
    // A line sits 20 below the one before it, a heading 34, and the first at 0 whatever it is.
    // Heading, line, heading gives 0, 20 and 54.
    const int top =
        lines.empty() ? 0 : lines.back().top + kLineHeight + (isHeading ? kGapAboveHeading : 0);
    lines.push_back({std::string(GetXmlElementText(line).value_or("")), isHeading, top});
  }
  return lines;
}

void OnCreditsEvent(const InterfaceEvent& event) {
  if (!event.IsClickOn(kClose)) return;
  PlayClickSound();
  TheInterface().CloseInterfaceScreen(screen::kCredits);
  creditLines.clear();
}

}  // namespace

void ShowCredits() {
  if (!TheInterface().OpenInterfaceScreen(screen::kCredits, {}, kDepth, OnCreditsEvent)) return;
  creditLines = ReadCredits();
  TheInterface().SetTopScreenModal();
  TheInterface().SetButtonState({screen::kCredits, kClose}, ControlState::kNormal);
}

void DrawCreditsPage(const Rect& area) {
  if (creditLines.empty()) return;
  // The block's height is the last top plus one line. With tops 0, 20 and 54 it is 74, so the
  // first line starts 37 above the centre.
  const Point first = area.Centre() - Point{0, (creditLines.back().top + kLineHeight) / 2};
  for (int line = 0; line < std::ssize(creditLines); ++line) {
    DrawCreditsText(first + Point{0, creditLines[line].top}, line);
  }
}

void DrawCreditsText(Point at, int line) {
  // An index outside the list draws nothing.
  if (line < 0 || line >= std::ssize(creditLines)) return;
  const CreditLine& credit = creditLines[line];
  TheDisplay().DrawTextCentred(credit.isHeading ? kHeadingFont : kLineFont, at, credit.text);
}

}  // namespace kv
