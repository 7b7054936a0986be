/*
 * Draws the ghost of a pending placement at the tile under the mouse, with a glowing outline of
 * its footprint and, during a wall drag, the line's segments. BeginBuildingPlacement looks up the
 * sprite, its frame and the footprint once, and DrawPlacementCursor reuses them until
 * EndBuildingPlacement. Each completed draw records its area in lastDrawn_ and marks it dirty,
 * which is how a moved or ended ghost gets painted over. The outline comes from OutlineGrid, which
 * gives every grid corner a code for each of its four edges.
 */
#include "battleview/hud/placement_cursor.h"

#include <array>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/pointer_mode.h"
#include "battleview/dirty_region.h"
#include "battleview/hud/hud_drawing.h"
#include "battleview/map_camera.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/scenery_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

// These are shown from one side only.
constexpr std::array kWithoutFacings{"AAEA"_cc, "AAEF"_cc, "AAEW"_cc, "ACSO"_cc};

// Around the sprite's frame, so that the outline and the old ghost are both redrawn.
constexpr Point kCursorMargin{64, 48};
constexpr int kEditorRamp = 6;  // Grey.
constexpr Rgb kOutlineColour{100, 125, 150};

constexpr EffectMode kGhostBlend = EffectMode::kHidden;
constexpr EffectMode kPlaceableShadow = EffectMode::kSpriteStrong;
constexpr EffectMode kBlockedShadow = EffectMode::kSpriteFaint;
constexpr EffectMode kWallShadow = EffectMode::kSpriteHalf;

// The first letter of the code picks the table to search. A code with another letter, or one its
// table doesn't hold, gives no footprint, and the ghost is then drawn without an outline.
std::optional<TypeFootprint> FindFootprint(FourCc code) {
  switch (code[0]) {
    case 'B':
      if (const BuildingType* type = GetBuildingType(code)) return type->footprint;
      break;
    case 'A':
      if (const ArmyType* type = GetArmyType(code)) return type->footprint;
      break;
    case 'F':
      if (const SceneryType* type = FindFeatureType(code)) return type->footprint;
      break;
    default: break;
  }
  return std::nullopt;
}

// Armies and buildings take the local player's colour in battle and grey outside it; other codes,
// and a local player that is no valid side, get no ramp.
int RampFor(FourCc code) {
  const char letter = code[0];
  if (letter != 'A' && letter != 'B') return kNoColourRamp;
  if (!IsBattleMode()) return kEditorRamp;
  const PlayerId player = GetLocalPlayer();
  return IsPlayer(player) ? GetSideSlot(player).colour : kNoColourRamp;
}

// The edges of an outline at one corner of the grid. 0 and 5 draw nothing, 1 to 3 glow ever
// longer, and 4 is a plain line.
struct CornerEdges {
  int up = 0;
  int down = 0;
  int left = 0;
  int right = 0;
};

// Holds (width + 1) * (height + 1) corners, one more than the tiles in both directions. It keeps a
// reference to the footprint, which must outlive it.
class OutlineGrid {
 public:
  explicit OutlineGrid(const TypeFootprint& footprint)
      : footprint_(footprint), corners_((footprint.width + 1) * (footprint.height + 1)) {
    for (int i = 0; i <= footprint.height; ++i) {
      for (int j = 0; j <= footprint.width; ++j) At(j, i) = EdgesAt(j, i);
    }
    // The order matters: the second pass grows edges that the first has brought to 2. Along the
    // top of a solid footprint five tiles wide, the six upward glows go from 1 1 1 1 1 1 to 1 2 2
    // 2 2 1 and then to 1 2 3 3 2 1, so they are longest in the middle.
    Lengthen(1, 2);
    Lengthen(2, 3);
  }

  CornerEdges& At(int j, int i) { return corners_[i * (footprint_.width + 1) + j]; }

 private:
  // Tiles outside the footprint count as free, so corners on the border need no special case.
  // Masked tiles are free too, which lets the outline follow holes and notches.
  bool IsFree(int column, int row) const {
    if (column < 0 || row < 0 || column >= footprint_.width || row >= footprint_.height) {
      return true;
    }
    return row >= TypeFootprint::kMaxHeight || footprint_.IsMasked(column, row);
  }

  CornerEdges EdgesAt(int j, int i) const {
    const bool upLeft = IsFree(j - 1, i - 1);
    const bool upRight = IsFree(j, i - 1);
    const bool downRight = IsFree(j, i);
    const bool downLeft = IsFree(j - 1, i);
    // A corner that touches no taken tile draws nothing at all.
    if (upLeft && upRight && downRight && downLeft) return {};
    // An edge with free tiles on both sides starts as a short glow. One beside a taken tile is a
    // grid line, and each such line is shared by two corners: the upper or left one draws it with
    // code 4, while the other gets 5 and leaves it out, so no line is drawn twice.
    return {upLeft && upRight ? 1 : 5, downLeft && downRight ? 1 : 4, upLeft && downLeft ? 1 : 5,
            upRight && downRight ? 1 : 4};
  }

  // An edge between two that are at least as long grows by one step.
  void Lengthen(int from, int to) {
    // The pass changes the grid while scanning it, so the neighbour before this one may already
    // have grown; accepting from + 1 keeps that from stopping the row.
    const auto fits = [from](int code) { return code == from || code == from + 1; };
    for (int i = 0; i <= footprint_.height; ++i) {
      for (int j = 0; j <= footprint_.width; ++j) {
        CornerEdges& corner = At(j, i);
        if (j > 0 && j < footprint_.width) {
          if (corner.up == from && fits(At(j - 1, i).up) && fits(At(j + 1, i).up)) corner.up = to;
          if (corner.down == from && fits(At(j - 1, i).down) && fits(At(j + 1, i).down)) {
            corner.down = to;
          }
        }
        if (i > 0 && i < footprint_.height) {
          if (corner.left == from && fits(At(j, i - 1).left) && fits(At(j, i + 1).left)) {
            corner.left = to;
          }
          if (corner.right == from && fits(At(j, i - 1).right) && fits(At(j, i + 1).right)) {
            corner.right = to;
          }
        }
      }
    }
  }

  const TypeFootprint& footprint_;
  std::vector<CornerEdges> corners_;
};

constexpr int GlowLength(int code) { return 4 + 4 * code; }  // 8, 12 and 16 pixels.

}  // namespace

void PlacementCursor::BeginBuildingPlacement(const PlacementGhost& ghost) {
  // Clearing the range here means that a caller who wants a limit has to set it after this call.
  range_.reset();
  ghost_ = ghost;
  if (std::ranges::count(kWithoutFacings, ghost.code) > 0) ghost_->row = 0;
  sprite_ = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(ghost.code) : kNoSprite;
  spriteFrame_ =
      HasSpriteBank() ? TheSpriteBank().GetSpriteActionRect(sprite_, SpriteAction::kStand) : Rect{};
  footprint_ = FindFootprint(ghost.code);
}

// The last ghost goes with it.
void PlacementCursor::EndBuildingPlacement() {
  range_.reset();
  // This has to come before lastDrawn_ is cleared, or the ghost's last area would not be marked.
  if (ghost_) InvalidatePlacementCursor();
  ghost_.reset();
  lastDrawn_ = {};
}

bool PlacementCursor::IsInPlacementRange(Point viewPixel) const {
  if (!range_) return true;
  const Cell offset = camera_.ViewPixelToTile(viewPixel) - range_->centre;
  // Compares squares of tile distances, so no root is needed and the edge belongs to the range:
  // with radius 5, an offset of (3, 4) gives 25 and is inside, while (4, 4) gives 32 and is
  // outside.
  return offset.x * offset.x + offset.y * offset.y <= range_->radius * range_->radius;
}

void PlacementCursor::InvalidatePlacementCursor() { dirty_.InvalidateMapRect(lastDrawn_); }

void PlacementCursor::DrawPlacementCursor() {
  if (!ghost_) return;
  DisplaySystem& display = TheDisplay();
  const Point mouse = display.GetCursorClientPos() - camera_.GetViewRect().TopLeft();
  // Snaps the mouse to the centre of its tile: were tiles 32 pixels wide, an x of 70 would become
  // 70 - 6 + 16 = 80.
  const Point at{mouse.x - mouse.x % kTileSize.width + kTileSize.width / 2,
                 mouse.y - mouse.y % kTileSize.height + kTileSize.height / 2};
  const int ramp = RampFor(ghost_->code);
  if (at.y >= camera_.GetViewHeightPixels()) return;

  if (footprint_) DrawFootprintOutline(*footprint_, at, ghost_->code[0] == 'A');
  // The result changes just the shadow; the ghost itself is drawn the same way whether or not it
  // may stand here.
  const bool placeable =
      IsInPlacementRange(at) &&
      CanPlaceSpriteAt(sprite_, camera_.ViewPixelToTile(at), {.ignored = ghost_->ignored});
  const Point screen = camera_.GetViewRect().TopLeft();
  DrawSprite({.sprite = sprite_,
              .row = ghost_->row,
              .frame = ghost_->frame,
              .position = at + screen,
              .ramp = ramp,
              .blendMode = kGhostBlend,
              .shadowMode = placeable ? kPlaceableShadow : kBlockedShadow});

  const Rect frame = spriteFrame_.Moved(at);
  lastDrawn_ = Rect::FromEdges(frame.x - kCursorMargin.x, frame.y - kCursorMargin.y,
                               frame.Right() + kCursorMargin.x, frame.Bottom() + kCursorMargin.y);
  dirty_.InvalidateMapRect(lastDrawn_);

  if (!IsWallLineDragging()) return;
  const int segments = GetWallSegmentCount();
  for (int n = 0; n < segments; ++n) {
    const WallSegment segment = GetWallSegment(n);
    DrawSprite(
        {.sprite = TheSpriteBank().FindSpriteByTag(segment.code),
         .position = camera_.TileToViewPixel(segment.cell) + TileToWorldPixelCentre({}) + screen,
         .ramp = ramp,
         .blendMode = kGhostBlend,
         .shadowMode = kWallShadow});
  }
  // lastDrawn_ covers the ghost but not the wall line, which can reach across the view, so the
  // whole view is marked instead.
  if (segments > 0) dirty_.InvalidateMapView();
}

void PlacementCursor::DrawFootprintOutline(const TypeFootprint& footprint, Point at,
                                           bool army) const {
  DisplaySystem& display = TheDisplay();
  const Point screen = camera_.GetViewRect().TopLeft();
  const int width = footprint.width;
  // The mouse's tile is the middle column, or the one left of the middle when the width is even:
  // widths 3 and 4 both start one tile to the left, widths 1 and 2 at the tile itself.
  const Point corner{
      at.x - at.x % kTileSize.width - (width - 1) / 2 * kTileSize.width,
      at.y - at.y % kTileSize.height - (army && (width == 2 || width == 3) ? kTileSize.height : 0)};
  const ScopedDrawClip clip(display, camera_.GetViewRect());
  const Pixel colour = PackColour(display.GetPixelFormat(), kOutlineColour);
  display.SetDrawColourRgb(kOutlineColour);

  OutlineGrid grid(footprint);
  const auto glow = [&](int code, Point start, GlowDirection direction,
                        GlowOrientation orientation) {
    // Codes 1 to 3 become patterns 0 to 2, so callers must filter out 0, 4 and 5 first.
    display.DrawGlowStrip(kScreen, start, direction, orientation,
                          static_cast<GlowPattern>(code - 1), colour);
  };
  for (int i = 0; i <= footprint.height; ++i) {
    for (int j = 0; j <= width; ++j) {
      const CornerEdges& edges = grid.At(j, i);
      const Point c = corner + Point{j * kTileSize.width, i * kTileSize.height} + screen;
      using enum GlowDirection;
      using enum GlowOrientation;
      if (edges.up >= 1 && edges.up <= 3) {
        // Upward and leftward strips start their own length before the corner, so that they end at
        // it; downward and rightward ones start at the corner.
        glow(edges.up, c - Point{0, GlowLength(edges.up)}, kRising, kVertical);
      }
      if (edges.down >= 1 && edges.down <= 3) glow(edges.down, c, kFalling, kVertical);
      if (edges.left >= 1 && edges.left <= 3) {
        glow(edges.left, c - Point{GlowLength(edges.left), 0}, kRising, kHorizontal);
      }
      if (edges.right >= 1 && edges.right <= 3) glow(edges.right, c, kFalling, kHorizontal);
      if (edges.down == 4) display.DrawLine(kScreen, c, c + Point{0, kTileSize.height});
      if (edges.right == 4) display.DrawLine(kScreen, c, c + Point{kTileSize.width, 0});
    }
  }
}

}  // namespace kv
