#include "battleview/game_view_overlays.h"

namespace kv {

GameViewOverlays::GameViewOverlays() : ChatLine(static_cast<Banners&>(*this)) {}

GameViewOverlays::~GameViewOverlays() = default;

}  // namespace kv
