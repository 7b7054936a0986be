#include "battleview/game_view_overlays.h"

#include "battleview/map_view.h"

namespace kv {

namespace {

constexpr int kUsualScreenWidth = 800;

}  // namespace

GameViewOverlays::GameViewOverlays()
    : Banners(HasMapView() ? TheMapView().GetMapViewScreenWidth() : kUsualScreenWidth),
      ChatLine(static_cast<Banners&>(*this)) {}

GameViewOverlays::~GameViewOverlays() = default;

}  // namespace kv
