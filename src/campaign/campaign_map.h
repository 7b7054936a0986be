// The campaign map screen and its location menu, as the pages over the map reach them.
#pragma once

#include <optional>
#include <string_view>

namespace kv {

// Closes the map and the hero marker.
void LeaveCampaignMap();
// The date and the crowns; with `centre` the view also moves to the hero.
void UpdateCampaignMapCaptions(bool centre);
// Without a text the line shows its default.
void SetCampaignMapStatusText(std::optional<std::string_view> text);
// While a page lies over the map without holding all input, the map ignores the pointer.
void SetCampaignMapInputEnabled(bool enabled);
bool AreCampaignSoundsEnabled();
// The map's menu button, which a page that leaves the map visible takes away for a while.
void SetCampaignMapMenuEnabled(bool enabled);

// What a campaign result is about to apply.
void SetPendingCampaignAction(int action);
void SetPendingActionLocation(int location);

}  // namespace kv
