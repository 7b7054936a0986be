// A named building may answer its selection with a small video over the command panel.
#pragma once

#include <string_view>

namespace kv {

void StartPortraitVideo(std::string_view characterName);
// Stops it if it plays, and gives its corner back to the panel.
void EndPortraitVideo();
bool IsPortraitVideoPlaying();

}  // namespace kv
