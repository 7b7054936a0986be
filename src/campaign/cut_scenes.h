// The campaign's cut scenes: videos with captions, which hold the screen until they end.
#pragma once

#include <string_view>

namespace kv {

// The file's name with its extension.
void PlayCampaignCutScene(std::string_view video);

}  // namespace kv
