// A timer that a trigger or the game type has started. It counts game time.
#pragma once

#include "core/geometry.h"

namespace kv {

class DirtyRegion;
class MapCamera;

class CountdownBox {
 public:
  static constexpr int kNoCountdownEvent = -1;

  CountdownBox(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  // At most 99 minutes. At zero it raises the triggers' event.
  void StartCountdownTimer(int seconds, int event = kNoCountdownEvent);
  void ResetCountdownTimer();
  void StepCountdown();
  bool IsCountdownRunning() const { return running_; }

  // In milliseconds.
  int GetCountdownElapsed() const { return elapsed_; }
  void SetCountdownElapsed(int elapsed);
  int GetCountdownLimit() const { return limit_; }
  void SetCountdownLimit(int limit);
  int GetCountdownEventId() const { return event_; }
  void SetCountdownEventId(int event) { event_ = event; }

  void InvalidateCountdownBox();
  void DrawCountdownBox(const Rect& clip) const;
  Rect GetCountdownBoxRect() const;  // In view pixels.

 private:
  const MapCamera& camera_;
  DirtyRegion& dirty_;
  bool running_ = false;
  int event_ = kNoCountdownEvent;
  int lastStepTime_ = 0;  // Game time.
  int elapsed_ = -1;
  int limit_ = 0;
};

}  // namespace kv
