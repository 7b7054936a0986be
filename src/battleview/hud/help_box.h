// The box at the top of the view that describes the object under the mouse, at the full help level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/geometry.h"

namespace kv {

class DirtyRegion;
class MapCamera;

// Three rows of text, of which the lower two also have a right-hand side.
struct EventNotice {
  int kind = 0;  // The caller's number for what is described.
  std::string title;
  std::string middleLeft;
  std::string bottomLeft;
  std::string middleRight;
  std::string bottomRight;
  int count = 0;  // Unless it is 0, it and the icon come before the bottom row's text.
  int icon = 0;
};

class HelpBox {
 public:
  HelpBox(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  void ShowEventNotice(EventNotice notice);
  void RefreshEventNotice();  // The mouse is over nothing: the text goes after a moment.
  bool IsEventNoticeShown() const { return shown_; }
  int GetEventNoticeKind() const { return notice_.kind; }
  int GetEventNoticeCount() const { return notice_.count; }

  void InvalidateEventNotice();
  void DrawEventNotice(const Rect& clip);

 private:
  const MapCamera& camera_;
  DirtyRegion& dirty_;
  EventNotice notice_;
  bool shown_ = true;
  std::optional<std::uint32_t> hideTime_;  // Real time.
};

}  // namespace kv
