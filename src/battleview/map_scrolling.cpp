// A short scroll moves the picture that is already in the back buffer, so that only the strips that
// come into view are drawn anew.
#include <cstdlib>

#include "battleview/map_view.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr int kLongestCopiedScroll = 5;  // In tiles; a longer one redraws everything.

}  // namespace

bool MapView::ScrollViewBySelfCopy() {
  if (NeedsFullRedraw()) return false;
  const Cell origin = GetViewOrigin();
  if (!previousOrigin_) {
    InvalidateMapView();
    return false;
  }
  const Cell tiles = origin - *previousOrigin_;
  if (tiles == Cell{}) return false;
  if (std::abs(tiles.x) > kLongestCopiedScroll || std::abs(tiles.y) > kLongestCopiedScroll ||
      panel_ || previousDrag_) {
    InvalidateMapView();
    return false;
  }

  // The boxes that stay in place move with the picture: where they were must be drawn again.
  InvalidateFixedBoxes();
  const Point by = TileToWorldPixel(tiles);
  CopyPictureWithin(by);
  ShiftDirtyRects(-by);

  const Size view = GetViewRect().Extent();
  if (by.x != 0) {
    InvalidateMapRect({by.x > 0 ? view.width - by.x : 0, 0, std::abs(by.x), view.height});
  }
  if (by.y != 0) {
    InvalidateMapRect({0, by.y > 0 ? view.height - by.y : 0, view.width, std::abs(by.y)});
  }
  InvalidateFixedBoxes();
  if (by.y < 0) DrawMapViewBottomPanel();
  return true;
}

// The map moves by `by` under the view, so the picture moves the other way.
void MapView::CopyPictureWithin(Point by) {
  const Rect view = GetViewRect();
  const Rect kept = Rect::At(by, view.Extent()).Intersection(Rect::At({}, view.Extent()));
  if (kept.IsEmpty()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) {
    InvalidateMapView();
    return;
  }
  const PixelView pixels = screen.Pixels().Part(view);
  CopyPixels(pixels.Part(kept), pixels.Part(kept.Moved(-by)));
}

void MapView::InvalidateFixedBoxes() {
  if (bottomPanel_) InvalidateMapRect(BottomBand());
  InvalidateResourceCounters();
  InvalidateCountBox();
  InvalidateCountdownBox();
  InvalidateScoreBoxes();
  InvalidateEventNotice();
}

Rect MapView::BottomBand() const {
  const Size view = GetViewRect().Extent();
  const int height = bottomPanel_ ? bottomPanel_->size.height : 0;
  return {0, view.height - height, view.width, height};
}

void MapView::SetMapViewBottomPanel(SurfaceId picture, Size size) {
  if (picture == SurfaceId{}) {
    bottomPanel_.reset();
  } else {
    bottomPanel_ = BottomPanel{picture, size};
  }
  InvalidateMapView();
}

void MapView::DrawMapViewBottomPanel() const {
  if (!bottomPanel_) return;
  const Rect band = BottomBand();
  TheDisplay().BlitSurfaceKeyedAt(bottomPanel_->picture, Rect::At({}, band.Extent()), kScreen,
                                  band.TopLeft() + GetViewRect().TopLeft());
}

void MapView::DrawMapViewBottomPanel(const Rect& clip) const {
  if (!bottomPanel_) return;
  const Rect band = BottomBand();
  const Rect part = clip.Intersection(band);
  if (part.IsEmpty()) return;
  TheDisplay().BlitSurfaceKeyedAt(bottomPanel_->picture, part.Moved(-band.TopLeft()), kScreen,
                                  part.TopLeft() + GetViewRect().TopLeft());
}

}  // namespace kv
