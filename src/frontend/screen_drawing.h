// What the front end's screens draw by themselves, each in its owner-drawn control.
#pragma once

namespace kv {

void DrawScreenHelpPage();
void DrawModalBackdrop();
void DrawFloatingLabels();
void DrawStatisticsPlayerFrame();

}  // namespace kv
