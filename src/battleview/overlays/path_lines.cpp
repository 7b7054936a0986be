/*
 * Shows where the local player's selection is heading, as rows of marching dots with a pulsing box
 * at each end. The held mode and the timed flash both switch drawing on, but never together:
 * entering the mode cancels a flash, and a flash is refused during it. DrawPathLines then rebuilds
 * lines_ from the selection, draws it and invalidates its rectangles. lines_ stays filled when
 * drawing stops, so ErasePathLines can still invalidate what was last shown. Positions are kept in
 * world pixels and become view pixels in DrawPathLine.
 */
#include "battleview/overlays/path_lines.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battleview/map_view.h"
#include "core/colour_packing.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/drawing/clipping.h"
#include "platform/platform.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/selection_bracket.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/objects/selection.h"
#include "world/orders/unit_order.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr std::uint32_t kFlashMilliseconds = 500;
constexpr std::uint32_t kPhaseMilliseconds = 100;
// Pulse() folds phases 0 to 15 into 0 up to 8 and back to 1, so it depends on this being 16.
constexpr int kPhases = 16;
constexpr int kDotSpacing = 8;
constexpr int kNearMargin = 5;  // Around the end of a walk or a building site.
// Half of kIconSize, so an icon centred on a line's end falls inside the dirty rectangle.
constexpr int kIconMargin = 16;
constexpr int kIconSize = 32;
constexpr Point kIconRow{392, 491};  // The attack icon; the others follow it to the right.
constexpr Rgb kDotColour{0, 255, 0};

Point DisplayCentre(const LogicObjectBase& object) {
  return object.GetDisplayObject().GetDisplayCentre();
}

Rect Around(Point a, Point b, int margin) {
  return Rect::FromEdges(std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin,
                         std::max(a.x, b.x) + margin + 1, std::max(a.y, b.y) + margin + 1);
}

// Half of each, channel by channel.
Pixel Average(Pixel a, Pixel b, bool is555) {
  // The masks cut off bits that the shift moves into the neighbouring channel. Two odd values each
  // lose a half, which the last term gives back: 31 and 31 make 15 + 15 + 1 = 31.
  const unsigned high = is555 ? 0x3DEF : 0x7BEF;  // What is left of each channel after a shift.
  const unsigned low = is555 ? 0x0421 : 0x0821;   // The lowest bit of each channel.
  return static_cast<Pixel>((a >> 1 & high) + (b >> 1 & high) + (a & b & low));
}

// Needs a pulse from 0 to 8: bright then runs from 127 to 255, and a larger pulse would wrap round
// to dark.
Rgb MarkerColour(PathLineKind kind, int pulse) {
  const auto bright = static_cast<std::uint8_t>(16 * pulse + 127);
  switch (kind) {
    case PathLineKind::kWalk:
      return {static_cast<std::uint8_t>(8 * pulse), static_cast<std::uint8_t>(8 * pulse + 191),
              static_cast<std::uint8_t>(8 * pulse)};
    case PathLineKind::kBuild: return {0, 128, bright};
    case PathLineKind::kAttack: return {bright, 0, 0};
    case PathLineKind::kConvert:
    case PathLineKind::kUnload: return {0, bright, bright};
  }
  return {};
}

int IconColumn(PathLineKind kind) {
  switch (kind) {
    case PathLineKind::kAttack: return 0;
    case PathLineKind::kConvert: return 1;
    case PathLineKind::kUnload: return 2;
    default: return -1;
  }
}

// Both results are null when nothing is selected or the first object is another player's. A head
// without a unit is something else, such as a building.
const UnitLogicObject* LocalSelectionHead(const LogicObjectBase*& head) {
  head = GetSelectionHead();
  if (!head || head->GetObjectOwner() != GetLocalPlayer()) {
    head = nullptr;
    return nullptr;
  }
  return AsUnit(head);
}

}  // namespace

// Turning the mode off keeps the lines for ErasePathLines. changed_ keeps PathLinesNeedDrawing
// true until the next DrawPathLines, so the switch itself gets a pass too.
void PathLines::SetPathLinesMode(bool on) {
  if (on == mode_) return;
  mode_ = on;
  changed_ = true;
  if (on) {
    lineCount_ = 0;
    flashOn_ = false;
    phase_ = 0;
  }
}

void PathLines::FlashPathLines() {
  if (mode_) return;
  flashEnd_ = ThePlatform().Milliseconds() + kFlashMilliseconds;
  flashOn_ = true;
  phase_ = 0;
}

void PathLines::ErasePathLines() { InvalidatePathLineRects(); }

void PathLines::InvalidatePathLineRects() const {
  if (!HasMapView()) return;
  for (int index = 0; index < lineCount_; ++index) {
    TheMapView().InvalidateWorldRect(lines_[index].dirty);
  }
}

void PathLines::DrawPathLines() {
  if (!mode_ && !flashOn_) {
    changed_ = false;
    return;
  }
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (flashOn_ && now >= flashEnd_) {
    flashOn_ = false;
    flashEnd_ = 0;
    changed_ = false;
    return;
  }
  // The next step is timed from now, so a slow frame moves the pulse on by one phase and does not
  // catch up. Zero means no phase has been timed yet.
  if (nextPhaseTime_ == 0 || now >= nextPhaseTime_) {
    nextPhaseTime_ = now + kPhaseMilliseconds;
    phase_ = (phase_ + 1) % kPhases;
  }
  BuildPathLines();
  for (int index = 0; index < lineCount_; ++index) DrawPathLine(index);
  InvalidatePathLineRects();
  changed_ = false;
}

// Takes the next slot without checking for room; the caller must see that one is free.
void PathLines::AddWalkLine(Point from, Point to) {
  PathLine& line = lines_[lineCount_++];
  line = {.kind = PathLineKind::kWalk,
          .start = from,
          .end = to,
          .dirty = Around(from, to, kNearMargin)};
}

// The first case that fits wins: a building's rally point, waypoints, the orders of a lone unit,
// then those of a group.
void PathLines::BuildPathLines() {
  lineCount_ = 0;
  const LogicObjectBase* head = nullptr;
  const UnitLogicObject* unit = LocalSelectionHead(head);
  if (!head || !head->HasDisplayObject()) return;

  if (const auto* building = AsBuilding(head)) {
    if (const std::optional<Cell> rally = GetBuildingRallyPoint(*building)) {
      AddWalkLine(TileToWorldPixelCentre(GetBuildingDoorCell(*building)),
                  TileToWorldPixelCentre(*rally));
    }
    return;
  }
  if (!unit) return;

  const int waypoints = GetWaypointCount();
  // Waypoints hide orders already given, and the route is drawn once, from the first selected
  // unit, even for a group.
  if (waypoints > 0) {
    Point from = DisplayCentre(*unit);
    for (int index = 0; index < waypoints && lineCount_ < kMaxPathLines; ++index) {
      const Point to = TileToWorldPixelCentre(GetRoutePoint(index));
      AddWalkLine(from, to);
      from = to;
    }
    return;
  }

  if (!unit->GetNextSelected()) {
    bool first = true;
    for (const UnitOrder& order : unit->orders) {
      if (lineCount_ >= kMaxPathLines) break;
      // Each order starts where the last line ended. One that makes no line leaves its slot to the
      // next.
      const Point from = first ? DisplayCentre(*unit) : lines_[lineCount_ - 1].end;
      PathLine& line = lines_[lineCount_];
      const bool made = BuildPathLine(order, from, line);
      if (first) {
        // Without a line for the first order there are none.
        if (!made) return;
        // A flash shows just the first order's marker. This replaces the noLine set for a convert
        // or unload, but those end where they start, so DrawPathLine still draws no dots for them.
        line.noLine = flashOn_;
        ++lineCount_;
        if (flashOn_) return;
        first = false;
        continue;
      }
      if (!made) continue;
      line.noLine = false;
      ++lineCount_;
    }
    return;
  }

  // A group shows where each of its units is going, without the lines.
  for (const LogicObjectBase* member = head; member && lineCount_ < kMaxPathLines;
       member = member->GetNextSelected()) {
    const UnitLogicObject* each = AsUnit(member);
    if (!each || !each->HasDisplayObject()) continue;
    // Empty until this unit has a marker, so its first order starts at its own centre and not
    // where the previous unit's orders ended.
    std::optional<Point> from;
    for (const UnitOrder& order : each->orders) {
      if (lineCount_ >= kMaxPathLines) break;
      PathLine& line = lines_[lineCount_];
      if (!BuildPathLine(order, from.value_or(DisplayCentre(*each)), line)) continue;
      line.noLine = true;
      from = line.end;
      ++lineCount_;
    }
  }
}

bool PathLines::BuildPathLine(const UnitOrder& order, Point start, PathLine& line) const {
  // Clears what an earlier draw left in this slot; an old buildingCode would bring its ghost back.
  line = {.start = start};
  int margin = kNearMargin;
  switch (order.kind) {
    case OrderKind::kPatrolLeg:
    case OrderKind::kMove:
    case OrderKind::kVisitSite:
    case OrderKind::kVisitShop:
      line.kind = PathLineKind::kWalk;
      line.end = TileToWorldPixelCentre(order.cell);
      break;
    case OrderKind::kConstruct:
      line.kind = PathLineKind::kBuild;
      line.end = TileToWorldPixelCentre(order.cell);
      break;
    case OrderKind::kAttack:
      if (!order.target || !order.target->HasDisplayObject()) return false;
      line.kind = PathLineKind::kAttack;
      line.end = DisplayCentre(*order.target);
      margin = kIconMargin;
      break;
    // These act where the unit will be by then: a marker, and no line.
    case OrderKind::kConvert:
    case OrderKind::kConvertWhenReached:
    case OrderKind::kUnload:
      line.kind = order.kind == OrderKind::kUnload ? PathLineKind::kUnload : PathLineKind::kConvert;
      line.end = start;
      line.noLine = true;
      margin = kIconMargin;
      break;
    default: return false;
  }
  line.dirty = Around(line.start, line.end, margin);
  if (line.kind != PathLineKind::kBuild || order.code == FourCc{}) return true;

  // The building to be put up is shown where it will stand, its footprint centred on the cell.
  const BuildingType* type = GetBuildingType(order.code);
  if (!type || !Component<SpriteBank>::Exists()) return true;
  line.buildingCode = order.code;
  // Whole-number division: a footprint 3 or 4 high moves the ghost up one tile, 5 moves it two,
  // and 1 or 2 not at all.
  line.ghostAt = line.end - Point{0, (type->footprint.height - 1) / 2 * kTileSize.height};
  line.sprite = TheSpriteBank().FindSpriteByTag(order.code);
  if (line.sprite != kNoSprite) {
    const Rect ghost = TheSpriteBank().GetSpriteActionRect(line.sprite, SpriteAction::kStand);
    // The ghost can reach beyond the line, so its area has to be invalidated too.
    line.dirty = line.dirty.Union(ghost.Moved(line.ghostAt));
  }
  return true;
}

void PathLines::DrawPathLine(int index) {
  const PathLine& line = lines_[index];
  DisplaySystem& display = TheDisplay();
  const MapView& view = TheMapView();
  const Point origin = view.GetViewOriginPixels();
  const Rect viewRect = view.GetViewRect();
  const int w = viewRect.width;
  const int h = viewRect.height;
  const Point start = line.start - origin;
  const Point end = line.end - origin;

  if (!line.noLine && start != end) {
    if (const SurfaceLock screen{display, kScreen}) {
      const PixelView pixels = screen.Pixels().Part(viewRect);
      const bool is555 = display.IsDisplay555();
      const Pixel green =
          is555 ? PackColor555From8(kDotColour.red, kDotColour.green, kDotColour.blue)
                : PackColor565From8(kDotColour.red, kDotColour.green, kDotColour.blue);
      // One dot in eight is drawn large, and each phase picks the next one along, so the large
      // dots seem to travel from start to end.
      const int dotPhase = phase_ % 8;
      const Point delta = end - start;
      const bool alongY = std::abs(delta.x) < std::abs(delta.y);
      const int major = alongY ? delta.y : delta.x;
      const int minor = alongY ? delta.x : delta.y;
      const int step = major < 0 ? -kDotSpacing : kDotSpacing;
      // step has the sign of major, so the count is positive either way: -20 / -8 + 1 gives 3
      // dots, at 0, -8 and -16.
      const int dots = major / step + 1;
      const int minorStep = minor < 0 ? -1 : 1;
      int error = 0;
      int along = 0;
      int across = 0;
      auto set = [&](Point at, bool full) {
        Pixel& pixel = pixels[at];
        pixel = full ? green : Average(pixel, green, is555);
      };
      for (int dot = 0; dot < dots; ++dot) {
        const Point at = start + (alongY ? Point{across, along} : Point{along, across});
        // set does not check bounds and a large dot reaches two pixels out, so a dot closer than
        // that to the view's edge is dropped whole.
        if (at.x >= 2 && at.x <= w - 3 && at.y >= 2 && at.y <= h - 3) {
          const bool marching = dot % 8 == dotPhase;
          set(at, true);
          for (const Point side : {Point{-1, 0}, Point{1, 0}, Point{0, -1}, Point{0, 1}}) {
            set(at + side, marching);
            if (marching) set(at + Point{side.x * 2, side.y * 2}, false);
          }
        }
        along += step;
        // Carries the slope's remainder in whole numbers. For a delta of 40 by 20 each dot adds
        // 160 against a threshold of 48: the first step goes 3 pixels across with 16 left over,
        // the second 3 with 32, the third 4 with none.
        error += std::abs(minor) * kDotSpacing;
        while (error >= std::abs(major) + kDotSpacing) {
          error -= std::abs(major) + kDotSpacing;
          across += minorStep;
        }
      }
    }
  }

  // The marker at the end swells and shrinks with the pulse.
  const int pulse = Pulse();
  // Pulses 0 to 8 give 1, 2, 3, 4, 5, 5, 4, 3, 2, so the box peaks at 10 pixels wide twice in a
  // round of 16 phases. kNearMargin covers that largest half.
  const int half = (pulse <= 4 ? pulse : 9 - pulse) + 1;
  const Rect marker{end.x - half, end.y - half, 2 * half, 2 * half};
  if (marker.Bottom() < h) {
    const ScopedDrawClip clip(display, viewRect);
    display.DrawRectOutlineRgb(kScreen, marker.Moved(viewRect.TopLeft()),
                               MarkerColour(line.kind, pulse));
  }

  if (line.buildingCode != FourCc{}) {
    DrawSprite({.sprite = line.sprite,
                .position = line.ghostAt - origin + viewRect.TopLeft(),
                .ramp = GetSideSlot(GetLocalPlayer()).colour,
                .blendMode = EffectMode::kHidden,
                .shadowMode = EffectMode::kSpriteHalf});
    return;
  }
  const int column = IconColumn(line.kind);
  if (column < 0) return;
  // The frames keep step with the box: frame 2 when half is 5, frame 1 at 4, otherwise 0. An
  // unload at pulse 3 reads from (392 + 64, 491 + 32) = (456, 523).
  const int frame = pulse == 4 || pulse == 5 ? 2 : pulse == 3 || pulse == 6 ? 1 : 0;
  const Point source = kIconRow + Point{column * kIconSize, frame * kIconSize};
  const BlitArea icon = ClipBlitToBounds(
      Rect::At({}, viewRect.Extent()),
      {Rect{end.x - kIconSize / 2, end.y - kIconSize / 2, kIconSize, kIconSize}, source});
  if (icon.IsEmpty()) return;
  display.BlitSurfaceKeyed(surface::kBracketsAndBars, icon.SourceRect(), kScreen,
                           icon.target.TopLeft() + viewRect.TopLeft());
}

}  // namespace kv
