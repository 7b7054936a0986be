// The screen objects, sorted by depth. Every change to one marks its area dirty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "display/objects/dirty_list.h"
#include "display/objects/screen_object.h"

namespace kv {

// Operations on kNone or on an object that is gone do nothing.
class ScreenObjectLayer {
 public:
  static constexpr int kMaxScreenObjects = 399;

  ScreenObjectLayer(DisplayStatus& status, SurfaceTable& surfaces);

  // kNone when there are too many.
  ScreenObjectId CreateScreenObject(ScreenObjectSetup setup);
  void DestroyScreenObject(ScreenObjectId id);

  void MoveScreenObject(ScreenObjectId id, Point corner);
  // One step each frame. An object that is there already calls `onEnd` only if it is removed.
  void SlideScreenObject(ScreenObjectId id, Point target, int durationMs, bool removeAtEnd,
                         std::function<void()> onEnd = {});
  // Asking while a fade runs ends that fade and takes effect at once.
  void HideScreenObject(ScreenObjectId id, ScreenObjectFade fade = ScreenObjectFade::kNone,
                        int durationMs = 0, bool remove = false);
  void ShowScreenObject(ScreenObjectId id, ScreenObjectFade fade = ScreenObjectFade::kNone,
                        int durationMs = 0);

  // The object goes in front of the others of that depth.
  void SetScreenObjectDepth(ScreenObjectId id, int depth);
  int GetTopScreenObjectDepth() const;

  // The content is a copy: a new caption shows only once it is set again.
  ScreenObjectContent GetScreenObjectContent(ScreenObjectId id) const;
  void SetScreenObjectContent(ScreenObjectId id, ScreenObjectContent content);

  void RedrawScreenObject(ScreenObjectId id);
  // `part` is relative to the object.
  void InvalidateScreenObjectRect(ScreenObjectId id, const Rect& part);
  void InvalidateDisplayRect(const Rect& area) { dirty_.AddDisplayDirtyRect(area); }
  void InvalidateWholeDisplay() { dirty_.MarkWholeScreen(); }

  // Once a frame, before the objects are composed.
  void StepScreenObjectMoves();
  void StepScreenObjectAnimations(std::uint32_t now);

  // Null for an object that does not exist.
  ScreenObject* FindScreenObject(ScreenObjectId id);
  const ScreenObject* FindScreenObject(ScreenObjectId id) const;
  std::span<const ScreenObjectId> ScreenObjectsBackToFront() const { return byDepth_; }
  DisplayDirtyList& DirtyList() { return dirty_; }

 protected:
  void SetSlideStepTime(int milliseconds) { slideStepMs_ = milliseconds; }

 private:
  void LinkScreenObjectByDepth(ScreenObjectId id);
  void UnlinkScreenObject(ScreenObjectId id);
  void RedrawIfVisible(const ScreenObject& object);
  void StepSlide(ScreenObjectId id);
  void StepAnimation(ScreenObject& object, std::uint32_t now);
  void StepFade(ScreenObjectId id, std::uint32_t now);
  const AnimationDefinition* AnimationOf(const ScreenObject& object) const;

  DisplayStatus& status_;
  SurfaceTable& surfaces_;
  std::vector<std::optional<ScreenObject>> slots_;
  std::vector<ScreenObjectId> byDepth_;
  DisplayDirtyList dirty_;
  int slideStepMs_ = 1;
};

}  // namespace kv
