// The campaign's world map: the screen on which the hero's campaign is played between battles.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

struct InterfaceEvent;

namespace screen {
inline constexpr ScreenId kCampaignMap{361};
inline constexpr ScreenId kHeroMarker{375};
}  // namespace screen

inline constexpr int kCampaignMapWidth = 1200;
inline constexpr int kCampaignMapHeight = 1200;
inline constexpr int kCampaignMarkerSize = 22;

struct CampaignMapView {
  Point scroll;  // The map point at the screen's top-left corner.
  bool inputEnabled = true;
  bool mapOpen = false;
  bool skipNextClick = false;
};
const CampaignMapView& GetCampaignMapView();

void LeaveCampaignMap();
bool IsCampaignMapOpen();
// After every change of days, crowns or place.
void UpdateCampaignMapCaptions(bool centre);
// The same for a change made on a page over the map: the status line stays empty, as its advice
// is about the map, until the page closes.
void UpdateCampaignMapCaptionsUnderPage();
// Without a text the status line reads its default.
void SetCampaignMapStatusText(std::optional<std::string_view> text);
void CentreCampaignMap(int location);
void SetCampaignMapInputEnabled(bool enabled);
// Where the marker screen stands over a map point.
Point CampaignMarkerScreenPosition(Point mapPoint);
void MoveHeroMarker();

int GetCampaignCurrentLocation();
std::string GetCampaignLocationName(int location);
bool AreCampaignSoundsEnabled();
// The map's menu button, which a page that leaves the map in view takes away for a while.
void SetCampaignMapMenuEnabled(bool enabled);
// Plays one of the campaign's sounds, while the campaign's sounds are on.
void PlayCampaignSound(std::string_view file);

void HandleCampaignMapEvent(const InterfaceEvent& event);

}  // namespace kv
