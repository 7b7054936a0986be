// What the front end's screens draw by themselves, each in its owner-drawn control.
#pragma once

#include "core/geometry.h"

namespace kv {

void DrawScreenHelpPage();
void DrawScenarioPreview(const Rect& area);
void DrawModalBackdrop();
void DrawFloatingLabels();
void DrawStatisticsPlayerFrame();

}  // namespace kv
