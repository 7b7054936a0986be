// The stack of open screens, and the full-screen pointer layer beneath them.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "display/interface/control_behaviour.h"
#include "display/interface/interface_tables.h"

namespace kv {

// Its backdrop, and the receiver of whatever the pointer does outside the controls.
struct PointerLayer {
  ScreenObjectId backdrop = ScreenObjectId::kNone;
  ScreenObjectId catcher = ScreenObjectId::kNone;
  EventInterests interests;
  InterfaceCallback callback;
};

// Operations on a screen are false unless it is open, those on a control unless it exists.
class InterfaceScreens : public InterfaceTables {
 public:
  static constexpr std::size_t kMaxOpenScreens = 32;

  InterfaceScreens() = default;
  InterfaceScreens(const InterfaceScreens&) = delete;

  // False when it is open already, or too many are.
  bool OpenInterfaceScreen(ScreenId number, Point position, int depth, InterfaceCallback callback);
  bool CloseInterfaceScreen(ScreenId number);
  bool IsInterfaceScreenOpen(ScreenId number) { return FindOpenScreen(number) != nullptr; }
  void SetTopScreenModal();

  bool MoveInterfaceScreen(ScreenId number, Point position);
  bool SetInterfaceScreenDepth(ScreenId number, int depth);
  bool RedrawInterfaceScreen(ScreenId number);

  // A screen that is to be closed counts as closed at once, while its picture slides or fades away.
  bool SlideInterfaceScreen(ScreenId number, Point target, int durationMs, bool close,
                            std::function<void()> onEnd = {});
  bool FadeInterfaceScreen(ScreenId number, ScreenObjectFade fade, int durationMs, bool close);
  bool ShowInterfaceScreenFaded(ScreenId number, ScreenObjectFade fade, int durationMs);

  // Offsets from the screen; what is not given stays.
  struct ControlMove {
    std::optional<int> x;
    std::optional<int> y;
    std::optional<int> depth;
  };
  bool MoveInterfaceControl(ControlRef ref, ControlMove move);
  bool RedrawInterfaceControl(ControlRef ref);

  // The topmost control under a point. Pictures are never hit.
  XciControlItem* FindInterfaceControlAt(Point point);

  bool SetInterfacePointer(PointerId pointer, InterfaceCallback callback);
  // The callback goes on receiving events until another one replaces it.
  void ClearInterfacePointer();

 protected:
  XciScreen* FindOpenScreen(ScreenId number);
  void CloseAllScreens();

  std::vector<XciScreen*> stack_;  // From the bottom up.
  PointerLayer layer_;
  InputFocus focus_;

 private:
  void SetUpItem(XciControlItem& item);
  void TakeOffStack(XciScreen& screen);
};

}  // namespace kv
