// The running scores of the game types that keep one.
#pragma once

namespace kv {

void ShowScoreBoxes(bool show);

// At most every second and a half, unless it is the first, which also decides whether they show.
void UpdateScoreBoxes(bool first);

}  // namespace kv
