// The words of the language folder.
#pragma once

#include <string>

#include "content/frame/workshop.h"

namespace kv::content {

// From content/texts/, where each line is a number and its text.
void PlanGameTexts(Workshop& workshop);

// From the lists in content/tips/.
void PlanTips(Workshop& workshop);

// A text as it may stand in an XML attribute or element.
std::string EscapeXml(std::string text);

}  // namespace kv::content
