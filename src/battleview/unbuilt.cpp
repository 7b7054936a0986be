// Neutral bodies for what other folders already call here and is still to be written.

#include "battleview/detail_level.h"
#include "battleview/game_view_overlays.h"
#include "battleview/hud/placement_cursor.h"
#include "battleview/hud/side_counters.h"
#include "battleview/map_view.h"
#include "battleview/overlays/banners.h"
#include "battleview/overlays/chat_line.h"
#include "battleview/overlays/path_lines.h"
#include "battleview/overlays/range_circles.h"
#include "battleview/overlays/weather.h"
#include "battleview/terrain/terrain_painter.h"

namespace kv {

void RangeCircles::HideRangeCircles() {}
void ChatLine::TypeChatCharacter(int) {}
void ChatLine::SendChatMessage(ChatAudience) {}

}  // namespace kv
