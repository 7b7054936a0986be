/*
 * Shows one random tip from the current language's XML file in a modal screen. The tip is read
 * before the screen is opened, so a missing or unreadable one leaves nothing on display.
 * OnTipScreenEvent then handles the close button and the box that switches tips on or off.
 */
#include "frontend/tip_of_the_day.h"

#include <optional>
#include <string>

#include "core/dice.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "core/xml/xml_document.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr ControlId kTitle{12012};
constexpr ControlId kRows{12085};
constexpr ControlId kClose{374};
constexpr ControlId kShowAgain{396};
constexpr FontId kTipFont{23};
constexpr StringTableId kStrings{312};
constexpr int kTitleString = 1;

constexpr int kDepth = 30000;
constexpr int kRowCount = 5;
constexpr int kRowWidth = 280;

constexpr ControlRef Control(ControlId id, int index = 0) {
  return {screen::kTipOfTheDay, id, index};
}

std::optional<std::string> ReadRandomTip() {
  XmlDocument document;
  document.SetXmlDocumentFile(LanguageFile("TipOfTheDay.xml"));
  const XmlElement* const tips =
      document.LoadXmlDocument() ? document.FindXmlElement("Tips") : nullptr;
  if (tips == nullptr) return std::nullopt;

  const std::vector<const XmlElement*> children = tips->Children();
  // The -1 turns a roll of 1 to n into an index of 0 to n - 1.
  const int chosen = RollDice(1, GetXmlAttributeInt(tips, "number"), -1);
  // The count comes from an attribute and may disagree with the elements. With a number of 20 and
  // 18 children, rolls giving 18 or 19 yield no tip.
  if (chosen < 0 || chosen >= std::ssize(children)) return std::nullopt;
  return std::optional<std::string>(GetXmlElementText(children[chosen]));
}

void OnTipScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) {
    TheInterface().CloseInterfaceScreen(screen::kTipOfTheDay);
  } else if (event.kind == InterfaceEventKind::kEventToggled && event.control == kShowAgain) {
    TheOptions().tipOfTheDay = TheInterface().GetControlValue(Control(kShowAgain)) != 0;
    // Saved at the toggle, so the choice does not depend on how the screen is closed.
    SaveOptionsToRegistry();
  }
}

void SetCentredText(ControlRef label, std::string_view text) {
  TheInterface().SetLabelText(label, text);
  TheInterface().SetLabelAlignment(label, TextAlignment::kCentre);
}

}  // namespace

void ShowTipOfTheDay() {
  // With tips switched off the file is not even read.
  const std::optional<std::string> tip = TheOptions().tipOfTheDay ? ReadRandomTip() : std::nullopt;
  InterfaceSystem& interface = TheInterface();
  if (!tip || !interface.OpenInterfaceScreen(screen::kTipOfTheDay, {}, kDepth, OnTipScreenEvent)) {
    return;
  }
  interface.SetTopScreenModal();

  SetCentredText(Control(kTitle), interface.GetInterfaceString(kStrings, kTitleString));
  const WrappedLines rows = FormatWrappedText({*tip}, kTipFont, kRowWidth, kRowCount);
  // Sets all five labels, including those that a short tip leaves without words.
  for (int row = 0; row < kRowCount; ++row) SetCentredText(Control(kRows, row), rows[row]);
  interface.SetButtonState(Control(kClose), ControlState::kNormal);
  interface.SetButtonState(Control(kShowAgain), ControlState::kNormal);
  interface.SetControlValue(Control(kShowAgain), TheOptions().tipOfTheDay);
}

}  // namespace kv
