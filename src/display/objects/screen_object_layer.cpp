/*
 * Keeps the screen objects in a fixed row of slots, whose numbers are the ids, next to a list of
 * ids sorted from back to front. Creating, destroying or changing the depth of an object updates
 * that list, and what alters the picture reports an area to the dirty list. Slides and fades are
 * only noted in the object when asked for; the two step methods, called once a frame, carry them
 * out. Slides count frames, while fades and animations follow the clock.
 */
#include "display/objects/screen_object_layer.h"

#include <algorithm>
#include <utility>

#include "core/enums.h"
#include "display/surfaces/surface_table.h"

namespace kv {
namespace {

// Strictly after the moment, on the wrapping clock.
bool HasPassed(std::uint32_t now, std::uint32_t moment) { return HasReached(now, moment + 1); }

ScreenObject::Fade StartFade(ScreenObjectFade kind, int durationMs, bool removeAtEnd) {
  // A duration shorter than kSteps milliseconds gives 0 here. StepFade then runs through all steps
  // in one call, as soon as the clock is past the first step time.
  const int stepMs = durationMs / ScreenObject::Fade::kSteps;
  return {.kind = kind,
          .stepMs = stepMs,
          .nextStepTime = ThePlatform().Milliseconds() + stepMs,
          .removeAtEnd = removeAtEnd};
}

}  // namespace

// All slots are made here and their number does not change, so a pointer to one object stays valid
// while others are created or destroyed.
ScreenObjectLayer::ScreenObjectLayer(DisplayStatus& status, SurfaceTable& surfaces)
    : status_(status), surfaces_(surfaces), slots_(kMaxScreenObjects) {}

const ScreenObject* ScreenObjectLayer::FindScreenObject(ScreenObjectId id) const {
  const int slot = ToIndex(id);
  return slot >= 0 && slot < kMaxScreenObjects && slots_[slot] ? &*slots_[slot] : nullptr;
}

// Shares the lookup with the const overload. Casting const away is allowed because the slots of a
// non-const layer are not const themselves.
ScreenObject* ScreenObjectLayer::FindScreenObject(ScreenObjectId id) {
  return const_cast<ScreenObject*>(std::as_const(*this).FindScreenObject(id));
}

const AnimationDefinition* ScreenObjectLayer::AnimationOf(const ScreenObject& object) const {
  const auto* const content = std::get_if<AnimationContent>(&object.content.body);
  return content ? surfaces_.GetGraphicsConfig().FindAnimation(content->animation) : nullptr;
}

// The object must already be in its slot, since its depth is read from there. upper_bound finds
// the place after all equal depths: 3 put into 1, 3, 3, 5 lands just before the 5, and so is drawn
// in front of the other two.
void ScreenObjectLayer::LinkScreenObjectByDepth(ScreenObjectId id) {
  const auto depthOf = [this](ScreenObjectId other) { return FindScreenObject(other)->depth; };
  byDepth_.insert(std::ranges::upper_bound(byDepth_, depthOf(id), {}, depthOf), id);
}

void ScreenObjectLayer::UnlinkScreenObject(ScreenObjectId id) { std::erase(byDepth_, id); }

void ScreenObjectLayer::RedrawIfVisible(const ScreenObject& object) {
  if (object.visible) dirty_.AddDisplayDirtyRect(object.area);
}

ScreenObjectId ScreenObjectLayer::CreateScreenObject(ScreenObjectSetup setup) {
  // Takes the lowest free slot. An id is the slot's number, so the id of a destroyed object can
  // later stand for a new one.
  const auto slot = std::ranges::find(slots_, false, &std::optional<ScreenObject>::has_value);
  if (slot == slots_.end()) {
    status_.Fail(DisplayError::kNoFreeScreenObject);
    return ScreenObjectId::kNone;
  }

  ScreenObject& object = slot->emplace(ScreenObject{std::move(setup)});
  object.nextFrameTime = ThePlatform().Milliseconds();
  if (const auto* const animation = AnimationOf(object)) {
    object.nextFrameTime += animation->frames.front().durationMs;
  }
  const auto id = static_cast<ScreenObjectId>(slot - slots_.begin());
  LinkScreenObjectByDepth(id);
  RedrawIfVisible(object);
  return id;
}

// A slide that is still under way goes with the object, and its onEnd is not called.
void ScreenObjectLayer::DestroyScreenObject(ScreenObjectId id) {
  const ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  RedrawIfVisible(*object);
  // The id has to leave the list together with the object, because LinkScreenObjectByDepth and
  // GetTopScreenObjectDepth look up listed ids without testing for null.
  UnlinkScreenObject(id);
  slots_[ToIndex(id)].reset();
}

void ScreenObjectLayer::MoveScreenObject(ScreenObjectId id, Point corner) {
  ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  // Marks both the old place, where the background must reappear, and the new one below.
  RedrawIfVisible(*object);
  // Must come before the area changes, as the shift is measured from the old corner. With the area
  // at (10, 10) and the opaque part at (12, 14), a move to (30, 10) puts the opaque part at (32,
  // 14).
  object->opaqueArea = object->opaqueArea.Moved(corner - object->area.TopLeft());
  object->area = Rect::At(corner, object->area.Extent());
  RedrawIfVisible(*object);
}

void ScreenObjectLayer::SlideScreenObject(ScreenObjectId id, Point target, int durationMs,
                                          bool removeAtEnd, std::function<void()> onEnd) {
  ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  if (target != object->area.TopLeft()) {
    // Replaces a slide under way, whose onEnd is then dropped without a call. The duration becomes
    // a number of frames: 500 ms at 20 ms a step makes 25 steps.
    object->slide = {target, durationMs / slideStepMs_, removeAtEnd, std::move(onEnd)};
    dirty_.AddDisplayDirtyRect(object->area);
  } else if (removeAtEnd) {
    DestroyScreenObject(id);
    if (onEnd) onEnd();
  }
}

void ScreenObjectLayer::HideScreenObject(ScreenObjectId id, ScreenObjectFade fade, int durationMs,
                                         bool remove) {
  ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  RedrawIfVisible(*object);
  // The object stays visible while it fades out; StepFade hides or destroys it at the end. One
  // that is hidden already, or that is fading, skips to the immediate case below.
  if (object->visible && fade != ScreenObjectFade::kNone && !object->fade) {
    object->fade = StartFade(ScreenObjectFade::kOut, durationMs, remove);
    return;
  }
  object->visible = false;
  object->fade.reset();
  // The area was marked above while the object was still visible; DestroyScreenObject no longer
  // marks it, since visible is now false.
  if (remove) DestroyScreenObject(id);
}

void ScreenObjectLayer::ShowScreenObject(ScreenObjectId id, ScreenObjectFade fade, int durationMs) {
  ScreenObject* const object = FindScreenObject(id);
  // An object that is fully shown needs nothing. One in the middle of a fade goes on, so that the
  // fade can be cut short.
  if (object == nullptr || (object->visible && !object->fade)) return;
  object->visible = true;
  if (fade != ScreenObjectFade::kNone && !object->fade) {
    object->fade = StartFade(ScreenObjectFade::kIn, durationMs, false);
    return;
  }
  object->fade.reset();
  dirty_.AddDisplayDirtyRect(object->area);
}

void ScreenObjectLayer::SetScreenObjectDepth(ScreenObjectId id, int depth) {
  ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  // Taken out before the depth changes and put back after it, since the search in
  // LinkScreenObjectByDepth relies on a sorted list.
  UnlinkScreenObject(id);
  object->depth = depth;
  LinkScreenObjectByDepth(id);
  RedrawIfVisible(*object);
}

int ScreenObjectLayer::GetTopScreenObjectDepth() const {
  return byDepth_.empty() ? 0 : FindScreenObject(byDepth_.back())->depth;
}

ScreenObjectContent ScreenObjectLayer::GetScreenObjectContent(ScreenObjectId id) const {
  const ScreenObject* const object = FindScreenObject(id);
  return object ? object->content : ScreenObjectContent{};
}

void ScreenObjectLayer::SetScreenObjectContent(ScreenObjectId id, ScreenObjectContent content) {
  ScreenObject* const object = FindScreenObject(id);
  if (object == nullptr) return;
  object->content = std::move(content);
  RedrawIfVisible(*object);
}

void ScreenObjectLayer::RedrawScreenObject(ScreenObjectId id) {
  if (const auto* const object = FindScreenObject(id)) dirty_.AddDisplayDirtyRect(object->area);
}

void ScreenObjectLayer::InvalidateScreenObjectRect(ScreenObjectId id, const Rect& part) {
  if (const auto* const object = FindScreenObject(id))
    dirty_.AddDisplayDirtyRect(part.Moved(object->area.TopLeft()));
}

// Both steps walk a copy of the list, since objects can go, and come, on the way.
void ScreenObjectLayer::StepScreenObjectMoves() {
  for (const ScreenObjectId id : std::vector(byDepth_)) {
    const ScreenObject* const object = FindScreenObject(id);
    // An onEnd called by an earlier slide may have destroyed this object, hence the test for null.
    if (object != nullptr && object->slide) StepSlide(id);
  }
}

void ScreenObjectLayer::StepScreenObjectAnimations(std::uint32_t now) {
  for (const ScreenObjectId id : std::vector(byDepth_)) {
    // Needs no test for null: a fade that ends destroys only its own object, and each id is in the
    // list once.
    ScreenObject& object = *FindScreenObject(id);
    StepAnimation(object, now);
    if (object.fade) StepFade(id, now);
  }
}

void ScreenObjectLayer::StepSlide(ScreenObjectId id) {
  ScreenObject& object = *FindScreenObject(id);
  ScreenObject::Slide& slide = *object.slide;

  // The shares are truncated, so a short way is covered in the last steps.
  const int steps = std::max(slide.stepsLeft--, 1);
  // Each step covers an equal share of what is left, so rounding losses are made up later. A way
  // of 10 in 4 steps goes 2, 2, 3, 3. With no steps left, the object jumps straight to the target.
  const Point way = slide.target - object.area.TopLeft();
  const Point step{way.x / steps, way.y / steps};
  if (step != Point{}) MoveScreenObject(id, object.area.TopLeft() + step);
  if (step != way) return;

  // The slide is moved out of the object first, because destroying the object would take the
  // callback with it. onEnd runs last, when it may start another slide or destroy the object.
  const ScreenObject::Slide ended = *std::exchange(object.slide, std::nullopt);
  if (ended.removeAtEnd) DestroyScreenObject(id);
  if (ended.onEnd) ended.onEnd();
}

void ScreenObjectLayer::StepAnimation(ScreenObject& object, std::uint32_t now) {
  const AnimationDefinition* const animation = AnimationOf(object);
  if (animation == nullptr || animation->frameCount == 0) return;
  if (!HasPassed(now, object.nextFrameTime)) return;
  // The remainder also brings the index back into range after the content was changed to a shorter
  // animation.
  object.frame = (object.frame + 1) % animation->frameCount;
  // Counted from now and not from the time it was due, so a late frame delays the next ones
  // instead of skipping any.
  object.nextFrameTime = now + animation->frames[object.frame].durationMs;
  dirty_.AddDisplayDirtyRect(object.area);
}

void ScreenObjectLayer::StepFade(ScreenObjectId id, std::uint32_t now) {
  ScreenObject& object = *FindScreenObject(id);
  ScreenObject::Fade& fade = *object.fade;
  if (!HasReached(now, fade.nextStepTime)) return;

  dirty_.AddDisplayDirtyRect(object.area);
  // Catches up on steps missed since the last call. With steps of 10 ms, the next due at 100 and
  // the clock at 125, it takes three steps and leaves 130 as the next time.
  while (fade.step < fade.kSteps && HasPassed(now, fade.nextStepTime)) {
    fade.nextStepTime += fade.stepMs;
    ++fade.step;
  }
  if (fade.step < fade.kSteps) return;

  // Returns at once, as `object` and `fade` refer to a slot that is now empty.
  if (fade.removeAtEnd) return DestroyScreenObject(id);
  object.visible = fade.kind == ScreenObjectFade::kIn;
  object.fade.reset();
}

}  // namespace kv
