#include "display/objects/compositor.h"

#include <algorithm>
#include <utility>

#include "display/drawing/painter.h"

namespace kv {
namespace {

// One more on any object, and every object is drawn whole.
constexpr std::size_t kMaxDamagedParts = 32;

// The parts of a visible object that must be drawn again, relative to the object.
struct Damage {
  ScreenObjectId id;
  std::vector<Rect> parts;
};

// False when the object has too many parts already.
bool AddScreenObjectDamageRect(std::vector<Rect>& parts, const Rect& part) {
  if (std::ranges::any_of(parts, [&](const Rect& old) { return Encloses(old, part); })) return true;
  std::erase_if(parts, [&](const Rect& old) { return Encloses(part, old); });
  parts.push_back(part);
  return parts.size() <= kMaxDamagedParts;
}

// Shares a dirty area out from the front, until an object hides all of it. False on overflow.
bool CollectScreenObjectDamage(const Rect& dirty, const ScreenObjectLayer& objects,
                               std::vector<Damage>& backToFront) {
  for (auto damage = backToFront.rbegin(); damage != backToFront.rend(); ++damage) {
    const ScreenObject& object = *objects.FindScreenObject(damage->id);
    const Rect shared = dirty.Intersection(object.area);
    if (shared.IsEmpty()) continue;
    if (!AddScreenObjectDamageRect(damage->parts, shared.Moved(-object.area.TopLeft())))
      return false;
    if (!object.slide && Encloses(object.CoveredArea(), dirty)) break;
  }
  return true;
}

std::vector<Damage> FindDamage(const std::vector<Rect>& areas, const ScreenObjectLayer& objects) {
  std::vector<Damage> damages;
  for (const ScreenObjectId id : objects.ScreenObjectsBackToFront()) {
    if (objects.FindScreenObject(id)->visible) damages.push_back({id});
  }
  const auto collect = [&](const Rect& area) {
    return CollectScreenObjectDamage(area, objects, damages);
  };
  if (!std::ranges::all_of(areas, collect)) {
    for (Damage& damage : damages) {
      damage.parts = {Rect::At({}, objects.FindScreenObject(damage.id)->area.Extent())};
    }
  }
  return damages;
}

// Appends what is left of `area` without `hole`.
void AppendDifference(std::vector<Rect>& pieces, const Rect& area, const Rect& hole) {
  const Rect cut = area.Intersection(hole);
  if (cut.IsEmpty()) return pieces.push_back(area);
  for (const Rect& piece : {Rect::FromEdges(area.x, area.y, area.Right(), cut.y),
                            Rect::FromEdges(area.x, cut.y, cut.x, cut.Bottom()),
                            Rect::FromEdges(cut.Right(), cut.y, area.Right(), cut.Bottom()),
                            Rect::FromEdges(area.x, cut.Bottom(), area.Right(), area.Bottom())}) {
    if (!piece.IsEmpty()) pieces.push_back(piece);
  }
}

// Where two parts overlapped, anything translucent, text above all, would be drawn twice.
std::vector<Rect> WithoutOverlaps(const std::vector<Rect>& parts) {
  std::vector<Rect> pieces;
  for (const Rect& part : parts) {
    for (const Rect& piece : std::exchange(pieces, {})) AppendDifference(pieces, piece, part);
    if (!part.IsEmpty()) pieces.push_back(part);
  }
  return pieces;
}

}  // namespace

std::vector<Rect> SplitRectAroundExcludedRect(const Rect& area, const Rect& excluded) {
  if (area.x > excluded.Right() || area.Right() < excluded.x || area.y > excluded.Bottom() ||
      area.Bottom() < excluded.y) {
    return {area};
  }
  const bool left = area.x < excluded.x;
  const bool right = area.Right() > excluded.Right();
  const bool above = area.y < excluded.y;
  const bool below = area.Bottom() > excluded.Bottom() ||
                     (above && !left && !right && area.Bottom() == excluded.Bottom());
  if (left + right + above + below > 2) return {};

  const int top = above ? excluded.y : area.y;
  const int bottom = below ? excluded.Bottom() : area.Bottom();
  std::vector<Rect> parts;
  if (above) parts.push_back(Rect::FromEdges(area.x, area.y, area.Right(), top));
  if (left) parts.push_back(Rect::FromEdges(area.x, top, excluded.x, bottom));
  if (right) parts.push_back(Rect::FromEdges(excluded.Right(), top, area.Right(), bottom));
  if (below) parts.push_back(Rect::FromEdges(area.x, bottom, area.Right(), area.Bottom()));
  return parts;
}

void Compositor::ComposeScreenObjects() {
  painter_.SetDrawClipRect({});
  for (const Damage& damage : FindDamage(AreasToCompose(), objects_)) {
    const ScreenObject* const found = objects_.FindScreenObject(damage.id);
    if (found == nullptr || damage.parts.empty()) continue;

    const ScreenObject object = *found;  // A callback may change or destroy its own object.
    for (const Rect& part : WithoutOverlaps(damage.parts)) {
      if (object.fade) {
        DrawFadingObject(object, part);
      } else {
        DrawObject(object, {kScreen, object.area.TopLeft(), part});
      }
    }
  }
}

std::vector<Rect> Compositor::AreasToCompose() {
  DisplayDirtyList& dirty = objects_.DirtyList();
  const Rect screen = screen_.GetDisplayBounds();
  if (!dirty.Areas().empty() && Encloses(dirty.Areas().front(), screen)) dirty.MarkWholeScreen();
  if (!dirty.IsWholeScreen()) return {dirty.Areas().begin(), dirty.Areas().end()};
  if (!excluded_) return {screen};

  // The far edges of the parts count as inside them.
  std::vector<Rect> parts = SplitRectAroundExcludedRect(screen, *excluded_);
  for (Rect& part : parts) part = {part.x, part.y, part.width + 1, part.height + 1};
  return parts;
}

// The object is drawn over a copy of what lies behind it, so that soft edges take their colour from
// there, and the pixels that it changed are blended onto the screen.
void Compositor::DrawFadingObject(const ScreenObject& object, const Rect& part) {
  const Rect area = part.Moved(object.area.TopLeft()).Intersection(screen_.GetDisplayBounds());
  if (area.IsEmpty()) return;
  const PixelView behind = screen_.GetDrawSurface().Part(area);
  PixelBuffer work(behind);
  const SurfaceId spare = surfaces_.AttachSpareSurface(work.View(), true);

  DrawObject(object,
             {spare, object.area.TopLeft() - area.TopLeft(), area.Moved(-object.area.TopLeft())});
  const Pixel key = PackColour(screen_.GetPixelFormat(), kMagenta);
  ForEachPixelPair(behind, work.View(), [key](Pixel before, Pixel& after) {
    if (after == before) after = key;
  });
  painter_.BlitSurfaceBlended(spare, work.View().Bounds(), kScreen, area.TopLeft(), true,
                              object.fade->Level());
  surfaces_.DetachSpareSurface();
}

void Compositor::DrawObject(const ScreenObject& object, const DrawRequest& request) {
  // A callback keeps to its part by itself, and may use the clip rectangle as it likes.
  const auto* const callback = std::get_if<CallbackContent>(&object.content.body);
  if (callback != nullptr && callback->draw) callback->draw(request);

  painter_.SetDrawClipRect(request.PartOnSurface());
  DrawContent(object, request);
  if (const ScreenObjectCaption& caption = object.content.caption; !caption.text.empty()) {
    text_.DrawTextAligned(caption.font, request.surface, request.origin + caption.offset,
                          caption.text, caption.alignment, caption.curve);
  }
  painter_.SetDrawClipRect({});
}

// Draws the whole content, which the clip rectangle cuts to the requested part.
void Compositor::DrawContent(const ScreenObject& object, const DrawRequest& request) {
  const auto& body = object.content.body;
  const SurfaceId target = request.surface;
  const Rect area = Rect::At(request.origin, object.area.Extent());

  if (const auto* const fill = std::get_if<FillContent>(&body)) {
    painter_.FillRectRgb(target, area, fill->colour);
  } else if (const auto* const picture = std::get_if<PictureContent>(&body)) {
    const Rect from = Rect::At(picture->source, area.Extent());
    if (object.transparent) {
      painter_.BlitSurfaceKeyed(picture->surface, from, target, request.origin);
    } else {
      painter_.BlitSurface(picture->surface, from, target, request.origin);
    }
  } else if (const auto* const animation = std::get_if<AnimationContent>(&body)) {
    painter_.DrawAnimationFrame(animation->animation, target, request.origin, object.frame);
  } else if (const auto* const bands = std::get_if<GradientContent>(&body)) {
    if (bands->third) {
      painter_.FillTwoBandGradient(target, area, bands->first, bands->second, *bands->third);
    } else {
      painter_.FillVerticalGradient(target, area, bands->first, bands->second);
    }
  }
}

}  // namespace kv
