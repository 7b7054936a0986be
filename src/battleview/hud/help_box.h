// The box at the top of the view that describes the object under the mouse. It is shown only at
// the full help level, the one that the battle's help key steps through.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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

// A language's text with one integer field, such as "%d left", filled in. Anything else in it is
// copied as it stands, and the result is cut to 31 characters.
std::string FormatHelpCount(std::string_view format, int count);

class HelpBox {
 public:
  static constexpr std::uint32_t kHideDelayMs = 2200;

  HelpBox(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  void ShowEventNotice(EventNotice notice);
  void RefreshEventNotice();  // The mouse is over nothing: the text goes after a moment.
  // Before a frame is drawn, so that the whole box loses its text at once.
  void ExpireEventNotice();
  bool IsEventNoticeShown() const { return shown_; }
  int GetEventNoticeKind() const { return notice_.kind; }
  int GetEventNoticeCount() const { return notice_.count; }

  void InvalidateEventNotice();
  void DrawEventNotice(const Rect& clip);
  Rect GetEventNoticeRect() const;  // In view pixels.

 private:
  void DrawNoticeText(const Rect& box) const;

  const MapCamera& camera_;
  DirtyRegion& dirty_;
  EventNotice notice_;
  std::string countText_;
  int countTextWidth_ = 0;
  bool shown_ = true;
  std::optional<std::uint32_t> hideTime_;  // Real time.
};

}  // namespace kv
