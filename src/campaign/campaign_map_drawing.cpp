// The picture of the world map: the painted land, the ways between the places the hero has seen,
// their markers and their names.

#include <algorithm>
#include <array>
#include <string>

#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/screens/screen_drawing.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr SurfaceId kMapSurface{721};
constexpr SurfaceId kMarkerSurface{715};
constexpr Size kView{800, 600};

constexpr FontId kCurrentNameFont{43};
constexpr FontId kReachableNameFont{32};
constexpr FontId kRevealedNameFont{33};
// Names stand below their markers, clear of the hero's pennant, which rises above.
constexpr int kNameDrop = kCampaignMarkerSize + 1;
// What a name moved in from a side keeps between itself and the edge: the soft rim of a letter.
constexpr int kNameMargin = 2;

// A way is drawn as a core of six strokes, a red halo of four lighter ones and two dark edges.
constexpr std::array<Point, 6> kCoreOffsets{
    {{11, 10}, {11, 11}, {11, 12}, {10, 11}, {11, 11}, {12, 11}}};
constexpr std::array<Point, 4> kHaloOffsets{{{11, 9}, {11, 13}, {9, 11}, {13, 11}}};
constexpr std::array<Point, 2> kFlatEdgeOffsets{{{11, 9}, {11, 13}}};
constexpr std::array<Point, 2> kSteepEdgeOffsets{{{9, 11}, {13, 11}}};
constexpr Rgb kHalo{255, 0, 0};

Rgb StatusColour(CampaignLocationStatus status) {
  switch (status) {
    case CampaignLocationStatus::kCurrent: return {181, 0, 0};
    case CampaignLocationStatus::kReachable: return {99, 0, 0};
    default: return {57, 60, 57};
  }
}

int MarkerRow(CampaignLocationStatus status) {
  switch (status) {
    case CampaignLocationStatus::kCurrent: return 0;
    case CampaignLocationStatus::kReachable: return 1;
    default: return 2;
  }
}

Point Corner(const CampaignLocation& place, Point scroll) {
  return Point{place.x, place.y} - scroll;
}

void DrawWay(int k, int m, Point scroll) {
  const std::vector<CampaignLocation>& places = TheCampaign().locations;
  const CampaignLocation& first = places[static_cast<std::size_t>(k)];
  const CampaignLocation& second = places[static_cast<std::size_t>(m)];
  // From the left end to the right; on equal x, from the place being visited.
  const bool firstIsLeft = first.x <= second.x;
  const int left = firstIsLeft ? k : m;
  const int right = firstIsLeft ? m : k;
  const Point from = Corner(places[static_cast<std::size_t>(left)], scroll);
  const Point to = Corner(places[static_cast<std::size_t>(right)], scroll);
  const Rgb fromColour = StatusColour(GetCampaignLocationStatus(left));
  const Rgb toColour = StatusColour(GetCampaignLocationStatus(right));

  DisplaySystem& display = TheDisplay();
  for (const Point offset : kCoreOffsets) {
    display.DrawColourRunLine(kScreen, from + offset, to + offset, fromColour, toColour, false);
  }
  display.SetDrawColourRgb(kHalo);
  for (const Point offset : kHaloOffsets) {
    display.DrawColourRunLine(kScreen, from + offset, to + offset, fromColour, toColour, true);
  }
  display.SetDrawColourRgb(kBlack);
  const bool flat = std::abs(to.y - from.y) < std::abs(to.x - from.x);
  for (const Point offset : flat ? kFlatEdgeOffsets : kSteepEdgeOffsets) {
    display.DrawBlendedLine(kScreen, from + offset, to + offset);
  }
}

void DrawWays(Point scroll) {
  const std::vector<CampaignLocation>& places = TheCampaign().locations;
  const std::size_t count = std::min(places.size(), campaign::kMaxLocations);
  std::array<std::array<bool, campaign::kMaxLocations>, campaign::kMaxLocations> drawn{};
  for (std::size_t k = 0; k < count; ++k) {
    if (!places[k].revealed) continue;
    for (const CampaignLink& link : places[k].links) {
      const auto m = static_cast<std::size_t>(link.target);
      if (link.target < 0 || m >= count || m == k || !places[m].revealed || drawn[k][m]) continue;
      drawn[k][m] = drawn[m][k] = true;
      DrawWay(static_cast<int>(k), static_cast<int>(m), scroll);
    }
  }
}

void DrawMarkers(Point scroll) {
  const std::vector<CampaignLocation>& places = TheCampaign().locations;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const CampaignLocation& place = places[i];
    if (!place.revealed) continue;
    if (place.x + kCampaignMarkerSize < scroll.x || place.x > scroll.x + kView.width ||
        place.y + kCampaignMarkerSize < scroll.y || place.y > scroll.y + kView.height) {
      continue;
    }
    const int row = MarkerRow(GetCampaignLocationStatus(static_cast<int>(i)));
    TheDisplay().BlitSurfaceKeyed(
        kMarkerSurface, {0, row * kCampaignMarkerSize, kCampaignMarkerSize, kCampaignMarkerSize},
        kScreen, Corner(place, scroll));
  }
}

// A name is centred under its marker, but a marker near a side of the view keeps its whole name
// in view, moved inwards as far as it needs. Names of markers outside the view are only clipped.
int NameLeft(FontId font, const std::string& name, int markerLeft) {
  const int width = TheDisplay().MeasureTextWidth(font, name);
  const int left = markerLeft + kCampaignMarkerSize / 2 - width / 2;
  const bool markerInView = markerLeft + kCampaignMarkerSize > 0 && markerLeft < kView.width;
  if (!markerInView || width + 2 * kNameMargin >= kView.width) return left;
  return std::clamp(left, kNameMargin, kView.width - kNameMargin - width);
}

}  // namespace

void DrawCampaignWorldMap() {
  const Point scroll = GetCampaignMapView().scroll;
  TheDisplay().BlitSurface(kMapSurface, {scroll.x, scroll.y, kView.width, kView.height}, kScreen,
                           {0, 0});
  DrawWays(scroll);
  DrawMarkers(scroll);
}

void DrawCampaignMapLabels() {
  const Point scroll = GetCampaignMapView().scroll;
  const std::vector<CampaignLocation>& places = TheCampaign().locations;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const CampaignLocation& place = places[i];
    if (!place.revealed) continue;
    const CampaignLocationStatus status = GetCampaignLocationStatus(static_cast<int>(i));
    const FontId font = status == CampaignLocationStatus::kCurrent     ? kCurrentNameFont
                        : status == CampaignLocationStatus::kReachable ? kReachableNameFont
                                                                       : kRevealedNameFont;
    const Point corner = Corner(place, scroll);
    TheDisplay().DrawTextLeft(font, {NameLeft(font, place.name, corner.x), corner.y + kNameDrop},
                              place.name);
  }
}

}  // namespace kv
