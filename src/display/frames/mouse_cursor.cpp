/*
 * Paints the cursor over the picture and puts back the pixels beneath it. For a frame,
 * DrawMouseCursor saves those pixels and paints into the back buffer; after presenting,
 * SaveCursorBackground restores them there and keeps them as the background of the cursor now on
 * the primary surface. RefreshCursorOnScreen uses that background to move the cursor between
 * frames. Both ways go through AdvanceCursor for position and animation, and share one state.
 */
#include "display/frames/mouse_cursor.h"

#include <algorithm>
#include <utility>

#include "display/drawing/painter.h"
#include "display/objects/dirty_list.h"

namespace kv {

MouseCursor::Background MouseCursor::Background::Take(ConstPixelView surface, const Rect& area) {
  return {area, PixelBuffer(surface.Part(area))};
}

void MouseCursor::Background::Restore(PixelView surface) const {
  CopyPixels(pixels.View(), surface.Part(area));
}

void MouseCursor::CreateCursorSurfaces() {
  // The whole state starts anew. The cursor is enabled only if the definitions give a size that is
  // not empty, and it rests at the centre until the pointer is first read.
  state_ = {.enabled = !Rect::At({}, GetLargestCursorSize()).IsEmpty(),
            .position = screen_.GetDisplayBounds().Centre()};
}

void MouseCursor::ForgetCursorBackground() {
  state_.inBackBuffer = state_.onScreen = state_.inVideo = {};
  // With this cleared, the next AdvanceCursor reports a change for a visible cursor, so it is
  // painted again even if the pointer has not moved.
  state_.wasVisible = false;
}

// Width and height are taken separately: cursors of 32 by 16 and 16 by 48 give 32 by 48.
Size MouseCursor::GetLargestCursorSize() const {
  Size largest;
  for (const CursorDefinition& cursor : surfaces_.GetGraphicsConfig().cursors) {
    largest.width = std::max(largest.width, cursor.size.width);
    largest.height = std::max(largest.height, cursor.size.height);
  }
  return largest;
}

void MouseCursor::SetDisplayCursor(CursorId cursor) {
  const CursorDefinition* const definition = surfaces_.GetGraphicsConfig().FindCursor(cursor);
  // AdvanceCursor divides by frameCount, so a cursor without frames must not get in. While the
  // cursor is disabled, `requested` stays kNoCursor, and the drawing methods return at once.
  if (state_.enabled && definition != nullptr && definition->frameCount > 0) {
    state_.requested = cursor;
  }
}

Point MouseCursor::GetCursorClientPos() const {
  const PointerPosition pointer = ThePlatform().Pointer();
  return {pointer.x, pointer.y};
}

void MouseCursor::SetMousePosition(Point position) {
  if (state_.enabled) ThePlatform().MovePointer({position.x, position.y});
}

void MouseCursor::HideMouseCursor() {
  if (state_.enabled) ++state_.hideCount;
}

void MouseCursor::ShowMouseCursor() {
  if (state_.hideCount > 0) --state_.hideCount;
}

const CursorDefinition* MouseCursor::ShownCursor() const {
  return surfaces_.GetGraphicsConfig().FindCursor(state_.shown);
}

// Catches up with the pointer, the selection and the clock. True when the cursor now looks or lies
// differently.
bool MouseCursor::AdvanceCursor(std::uint32_t now) {
  const Point lastPosition = std::exchange(state_.position, GetCursorClientPos());
  // The exchange gives the cursor shown before, so this is true once for each new selection.
  const bool changed = std::exchange(state_.shown, state_.requested) != state_.requested;
  const bool frameDue = changed || (state_.nextFrameTime && HasReached(now, *state_.nextFrameTime));

  if (const CursorDefinition* const cursor = ShownCursor(); cursor != nullptr && frameDue) {
    // A new cursor starts at frame 0; otherwise the frames go round, with 3 of them 0, 1, 2, 0. A
    // call moves on by one frame at most, however late it comes.
    state_.frame = changed ? 0 : (state_.frame + 1) % cursor->frameCount;
    const int durationMs = cursor->frames[state_.frame].durationMs;
    // A frame without a duration stays until another cursor is selected.
    state_.nextFrameTime = durationMs > 0 ? std::optional(now + durationMs) : std::nullopt;
  }
  // This overwrites state_.wasVisible, so a caller that needs the old value must read it before
  // the call.
  const bool wasVisible = std::exchange(state_.wasVisible, IsCursorVisible());
  return frameDue || state_.position != lastPosition || wasVisible != IsCursorVisible();
}

BlitArea MouseCursor::PlaceCursor() const {
  const CursorDefinition* const cursor = ShownCursor();
  if (cursor == nullptr) return {};
  // The hot spot lies on the pointer: with the pointer at 100, 80 and a hot spot of 4, 4, the
  // corner is at 96, 76.
  const Point corner{ToCoordinate(std::int64_t{state_.position.x} - cursor->hotSpot.x),
                     ToCoordinate(std::int64_t{state_.position.y} - cursor->hotSpot.y)};
  return ClipBlitToBounds(screen_.GetDisplayBounds(),
                          {Rect::At(corner, cursor->size), cursor->frames[state_.frame].source});
}

void MouseCursor::PaintCursor(DrawSurface surface) {
  const BlitArea place = PlaceCursor();
  // Without a shown cursor the place is empty, so ShownCursor() is not null below.
  if (place.IsEmpty() || !IsCursorVisible()) return;
  screen_.SelectDrawSurface(surface);
  painter_.BlitSurfaceKeyedAt(ShownCursor()->surface, place.SourceRect(), kScreen,
                              place.target.TopLeft());
  // Other drawing expects the back buffer to be selected, so the selection is put back after each
  // painting.
  screen_.SelectDrawSurface(DrawSurface::kBackBuffer);
}

std::optional<Rect> MouseCursor::DrawMouseCursor(std::uint32_t now) {
  if (state_.requested == kNoCursor) return std::nullopt;
  const bool differs = AdvanceCursor(now);
  const Rect area = PlaceCursor().target;

  auto& rects = state_.rects;
  rects[CursorRect::kPrevious] = std::exchange(rects[CursorRect::kCurrent], area);
  rects[CursorRect::kOnScreen] = area;
  // The old place needs presenting again only if something changed. The new one is marked every
  // time, even for a hidden cursor.
  if (differs) dirty_.AddDisplayDirtyRect(rects[CursorRect::kPrevious]);
  dirty_.AddDisplayDirtyRect(area);

  state_.inBackBuffer = {};
  if (IsCursorVisible()) {
    // Taken before painting, or the saved pixels would contain the cursor itself.
    state_.inBackBuffer = Background::Take(screen_.GetDisplayBackSurface(), area);
    PaintCursor(DrawSurface::kBackBuffer);
  }
  return area;
}

// Call this once for each DrawMouseCursor, after presenting. A second call in a row would empty
// onScreen, and RefreshCursorOnScreen could no longer remove the cursor.
void MouseCursor::SaveCursorBackground() {
  state_.inBackBuffer.Restore(screen_.GetDisplayBackSurface());
  state_.onScreen = std::exchange(state_.inBackBuffer, {});
}

void MouseCursor::RefreshCursorOnScreen(std::uint32_t now) {
  if (state_.requested == kNoCursor) return;
  const bool wasVisible = state_.wasVisible;
  if (!AdvanceCursor(now)) return;
  const Rect area = PlaceCursor().target;

  auto& rects = state_.rects;
  rects[CursorRect::kOldOnScreen] = std::exchange(rects[CursorRect::kOnScreen], area);
  // The next DrawMouseCursor takes this as the previous place and marks it dirty.
  rects[CursorRect::kCurrent] = area;
  if (!wasVisible && !IsCursorVisible()) return;

  const PixelView primary = screen_.GetDisplayPrimarySurface();
  // The old place is restored before the new one is saved, because the two may overlap and the old
  // cursor would be saved along with the picture.
  state_.onScreen.Restore(primary);
  state_.onScreen = IsCursorVisible() ? Background::Take(primary, area) : Background{};
  PaintCursor(DrawSurface::kPrimary);
}

void MouseCursor::PresentCursorRect(CursorRect which) { screen_.PresentRect(state_.rects[which]); }

// The position and frame are those of the last drawing, as AdvanceCursor is not called here. Each
// video frame needs the steps in order: save, draw, present, restore.
void MouseCursor::DrawCursorOverVideo(VideoCursorStep step) {
  switch (step) {
    case VideoCursorStep::kSave:
      state_.inVideo = Background::Take(screen_.GetDisplayBackSurface(), PlaceCursor().target);
      break;
    case VideoCursorStep::kDraw: PaintCursor(DrawSurface::kBackBuffer); break;
    case VideoCursorStep::kRestore: state_.inVideo.Restore(screen_.GetDisplayBackSurface()); break;
  }
}

}  // namespace kv
