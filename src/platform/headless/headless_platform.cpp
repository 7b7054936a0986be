/*
 * Keeps the input state and the picture in memory: injected events update the held keys, buttons
 * and pointer before they are queued, and presented frames replace the stored pixels.
 */
#include "platform/headless/headless_platform.h"

namespace kv {

void HeadlessPlatform::Inject(WindowEvent event) {
  using enum WindowEvent::Kind;
  if (event.kind == kPointerMove) pointer_ = event.pointer;
  if (event.kind == kKeyDown || event.kind == kKeyUp) {
    keysDown_[static_cast<std::size_t>(event.key)] = event.kind == kKeyDown;
  }
  if (event.kind == kButtonDown || event.kind == kDoubleClick || event.kind == kButtonUp) {
    // A double click stands for a press, so the button counts as held until its release.
    buttonsDown_[static_cast<std::size_t>(event.button)] = event.kind != kButtonUp;
  }
  // These are filled in after the state has changed, so a Shift press already carries Shift as
  // held.
  event.pointer = pointer_;
  event.modifiers = Modifiers();
  PostEvent(event);
}

RawModifierState HeadlessPlatform::Modifiers() const {
  return {IsKeyDown(Key::kShift), IsKeyDown(Key::kCtrl), IsKeyDown(Key::kAlt)};
}

bool HeadlessPlatform::OpenWindow(std::string_view, int width, int height, bool) {
  window_.open = pretence_.desktop.has_value();
  return window_.open && SetPictureSize(width, height);
}

bool HeadlessPlatform::SetPictureSize(int width, int height) {
  window_.width = width;
  window_.height = height;
  window_.pixels.assign(static_cast<std::size_t>(width) * height, 0);
  return true;
}

void HeadlessPlatform::Present(const Frame& frame) {
  window_.pixels.assign(frame.pixels.begin(), frame.pixels.end());
  ++window_.framesPresented;
}

}  // namespace kv
