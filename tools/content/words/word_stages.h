// The words of the language folder.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

// From content/texts/, where each line is a number and its text.
void PlanGameTexts(Workshop& workshop);

// From the lists in content/tips/.
void PlanTips(Workshop& workshop);

}  // namespace kv::content
