// Words that float over a front-end screen beside what the pointer rests on.
#pragma once

#include <string_view>

#include "core/geometry.h"

namespace kv {

// One label at a time: its text ends at `right`, its middle level with `middle`.
void ShowFloatingLabel(Point rightMiddle, std::string_view text);
void HideFloatingLabels();

}  // namespace kv
