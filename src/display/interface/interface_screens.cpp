/*
 * Keeps the open screens in a stack and gives each of their controls an object on the display.
 * Opening pushes a screen, resets its items, creates their objects and then links lists and edit
 * fields to their sliders; closing undoes this through TakeOffStack, which also clears the input
 * focus. Moves and depth changes are written to the screen or item record first, and the objects
 * are then brought into line with it. Hit testing walks the same stack from the top down and stops
 * at a modal screen. The pointer layer is held apart from the stack, as two full-screen objects
 * and a callback.
 */
#include "display/interface/interface_screens.h"

#include <algorithm>
#include <utility>

#include "display/display_system.h"
#include "display/interface/control_drawing.h"
#include "display/interface/popup_menu.h"

namespace kv {
namespace {

// A control at offset 5 on a screen of depth 100 lies at 105. Drawing and hit testing both use
// this sum, so they agree on what is on top.
int DepthOf(const XciControlItem& item) { return item.screen->depth + item.place.depthOffset; }

// Ties a scrolling list, or a numeric edit field with a slider, to the slider that has the named
// control id and the item's own index. The link runs both ways, and the slider starts out
// disabled. If the screen has no such slider, the item stays unlinked.
void LinkToSlider(XciControlItem& item) {
  const XciControlDefinition& definition = *item.definition;
  const EditFieldDefinition& field = definition.editField;
  const bool scrolls = item.Is(ControlKind::kList) && definition.list.hasScrollBar;
  const bool mirrors = item.Is(ControlKind::kEditField) && field.numeric && field.hasSlider;
  if (!scrolls && !mirrors) return;

  item.linked =
      item.screen->Find(scrolls ? definition.list.scrollBar : field.slider, item.place.index);
  if (item.linked == nullptr) return;
  item.linked->linked = &item;
  item.linked->state = ControlState::kDisabled;
}

// The popup covers the whole screen, and the position it is opened at is that of its list.
void PlacePopupLists(XciScreen& screen) {
  // Item offsets count from the screen's position, so that is reset as it is read; otherwise the
  // opening point would be added twice.
  const Point wanted = std::exchange(screen.position, {});
  for (XciControlItem& item : screen.items) {
    if (item.Is(ControlKind::kList)) item.place.offset = FitPopup(wanted, item.definition->size);
  }
}

ScreenObjectContent BuildLayerBackdrop(const XciPointerDefinition& pointer) {
  const int width = TheDisplay().GetDisplayWidth();
  // Chooses the entry of pictures that fits the display width: 1024 gives column 2, for example.
  // Only the picture and animation kinds use it.
  const int column = width == 800 ? 1 : width == 1024 ? 2 : width == 1280 || width == 1600 ? 3 : 0;
  switch (pointer.kind) {
    case PointerLayerKind::kPicture: return {PictureContent{SurfaceId{pointer.pictures[column]}}};
    case PointerLayerKind::kAnimation:
      return {AnimationContent{AnimationId{pointer.pictures[column]}}};
    case PointerLayerKind::kFill: return {FillContent{pointer.first}};
    case PointerLayerKind::kBlack: return {FillContent{kBlack}};
    case PointerLayerKind::kGradient:
      return {GradientContent{pointer.first, pointer.second, pointer.third}};
    default: return {};
  }
}

}  // namespace

bool InterfaceScreens::OpenInterfaceScreen(ScreenId number, Point position, int depth,
                                           InterfaceCallback callback) {
  XciScreen* const screen = GetInterfaceScreen(number);
  // A screen can be on the stack only once, and a refused call changes nothing.
  if (screen == nullptr || screen->isOpen || stack_.size() == kMaxOpenScreens) return false;

  stack_.push_back(screen);
  screen->isOpen = screen->shown = true;
  screen->modal = false;
  screen->position = position;
  screen->depth = depth;
  screen->callback = std::move(callback);
  // Must come before SetUpItem, which creates the objects at the places worked out here.
  if (number == screen::kPopupMenu) PlacePopupLists(*screen);

  for (XciControlItem& item : screen->items) SetUpItem(item);
  // A second pass, because SetUpItem resets the whole item: a link made to a slider further down
  // the list would be wiped when its turn came.
  for (XciControlItem& item : screen->items) LinkToSlider(item);
  return true;
}

void InterfaceScreens::SetUpItem(XciControlItem& item) {
  // Everything but place, definition and screen returns to its default, so nothing is left from
  // the last opening. Since place is kept, the offsets set by PlacePopupLists, and those changed
  // by MoveInterfaceControl, outlive the reset.
  item = {item.place, item.definition, item.screen};
  const XciControlDefinition& definition = *item.definition;
  switch (definition.kind) {
    case ControlKind::kButton:
      // FindInterfaceControlAt passes over inactive controls, so a button takes no clicks until
      // its state is changed.
      item.state = ControlState::kInactive;
      item.text = GetInterfaceString(definition.button.caption);
      break;
    case ControlKind::kEditField:
      item.state =
          definition.editField.readOnly ? ControlState::kDisabled : ControlState::kInactive;
      break;
    case ControlKind::kSlider: item.value = definition.slider.minimum; break;
    case ControlKind::kList:
      item.active = true;
      item.value = kNoRow;
      break;
    case ControlKind::kLabel: item.text = GetInterfaceString(definition.label.text); break;
    case ControlKind::kPicture: item.state = ControlState::kInactive; break;
    default: break;
  }
  item.shown = true;
  // Created last, because the content is built from the state, text and value set above.
  item.object = TheDisplay().CreateScreenObject({.area = item.Area(),
                                                 .transparent = !IsOpaqueControl(definition),
                                                 .depth = DepthOf(item),
                                                 .content = BuildControlContent(item)});
}

bool InterfaceScreens::CloseInterfaceScreen(ScreenId number) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  for (XciControlItem& item : screen->items) {
    // The objects go first, since TakeOffStack wipes the ids needed to destroy them.
    TheDisplay().DestroyScreenObject(item.object);
    item.text.clear();
    item.rows = {};
  }
  TakeOffStack(*screen);
  return true;
}

// The items keep their texts, since their objects may still be on their way out.
void InterfaceScreens::TakeOffStack(XciScreen& screen) {
  focus_.Forget(screen);
  std::erase(stack_, &screen);
  screen.isOpen = false;
  for (XciControlItem& item : screen.items) item.object = ScreenObjectId::kNone;
}

// Closes from the top down; each close takes its screen off the stack, which is what ends the
// loop.
void InterfaceScreens::CloseAllScreens() {
  while (!stack_.empty()) CloseInterfaceScreen(stack_.back()->number);
  ClearInterfacePointer();
}

XciScreen* InterfaceScreens::FindOpenScreen(ScreenId number) {
  XciScreen* const screen = GetInterfaceScreen(number);
  return screen != nullptr && screen->isOpen ? screen : nullptr;
}

void InterfaceScreens::SetTopScreenModal() {
  // Marks whichever screen is on top now, so it has to be called before another one opens. It
  // keeps the pointer from controls further down, but Broadcast still reaches those screens.
  // Opening a screen clears the mark.
  if (!stack_.empty()) stack_.back()->modal = true;
}

bool InterfaceScreens::MoveInterfaceScreen(ScreenId number, Point position) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  screen->position = position;
  for (const XciControlItem& item : screen->items) {
    TheDisplay().MoveScreenObject(item.object, item.Area().TopLeft());
  }
  return true;
}

bool InterfaceScreens::SetInterfaceScreenDepth(ScreenId number, int depth) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  // The place in the stack does not change, only the depth at which the controls are drawn and
  // hit.
  screen->depth = depth;
  for (const XciControlItem& item : screen->items) {
    TheDisplay().SetScreenObjectDepth(item.object, DepthOf(item));
  }
  return true;
}

bool InterfaceScreens::RedrawInterfaceScreen(ScreenId number) {
  const XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  for (const XciControlItem& item : screen->items) item.Redraw();
  return true;
}

bool InterfaceScreens::SlideInterfaceScreen(ScreenId number, Point target, int durationMs,
                                            bool close, std::function<void()> onEnd) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  screen->position = target;

  // The routine may run at once and reopen the screen, so the stack is settled first.
  std::vector<std::pair<ScreenObjectId, Point>> slides;
  // Ids and targets are noted before TakeOffStack, which resets the ids in the items.
  for (const XciControlItem& item : screen->items) {
    slides.emplace_back(item.object, item.Area().TopLeft());
  }
  if (close) TakeOffStack(*screen);
  for (const auto& slide : slides) {
    // Only the last object carries the routine, so it runs once and not once for each control.
    TheDisplay().SlideScreenObject(slide.first, slide.second, durationMs, close,
                                   &slide == &slides.back() ? onEnd : nullptr);
  }
  return true;
}

bool InterfaceScreens::FadeInterfaceScreen(ScreenId number, ScreenObjectFade fade, int durationMs,
                                           bool close) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  // Without a duration there is no fade, so closing goes the direct way below and hiding happens
  // at once.
  if (durationMs == 0) fade = ScreenObjectFade::kNone;
  // A hidden screen has nothing to fade, and its objects would never remove themselves.
  if (close && (fade == ScreenObjectFade::kNone || !screen->shown)) {
    return CloseInterfaceScreen(number);
  }

  screen->shown = false;
  for (XciControlItem& item : screen->items) {
    TheDisplay().HideScreenObject(item.object, fade, durationMs, close);
    // The controls stop being hit as soon as the fade begins, even while they can still be seen.
    item.shown = false;
  }
  if (close) TakeOffStack(*screen);
  return true;
}

bool InterfaceScreens::ShowInterfaceScreenFaded(ScreenId number, ScreenObjectFade fade,
                                                int durationMs) {
  XciScreen* const screen = FindOpenScreen(number);
  if (screen == nullptr) return false;
  screen->shown = true;
  for (XciControlItem& item : screen->items) {
    TheDisplay().ShowScreenObject(item.object, fade, durationMs);
    // Each item is marked as shown whatever its flag was before, and can be hit from the start of
    // the fade.
    item.shown = true;
  }
  return true;
}

bool InterfaceScreens::MoveInterfaceControl(ControlRef ref, ControlMove move) {
  XciControlItem* const item = FindScreenControl(ref);
  if (item == nullptr) return false;
  XciItemRecord& place = item->place;
  // Given values replace the old ones and are not added: with an offset of (40, 25) and only x
  // given as 10, the result is (10, 25).
  place.offset = {move.x.value_or(place.offset.x), move.y.value_or(place.offset.y)};
  place.depthOffset = move.depth.value_or(place.depthOffset);
  TheDisplay().MoveScreenObject(item->object, item->Area().TopLeft());
  TheDisplay().SetScreenObjectDepth(item->object, DepthOf(*item));
  return true;
}

bool InterfaceScreens::RedrawInterfaceControl(ControlRef ref) {
  const XciControlItem* const item = FindScreenControl(ref);
  if (item != nullptr) item->Redraw();
  return item != nullptr;
}

XciControlItem* InterfaceScreens::FindInterfaceControlAt(Point point) {
  XciControlItem* topmost = nullptr;
  for (auto screen = stack_.rbegin(); screen != stack_.rend(); ++screen) {
    for (XciControlItem& item : (*screen)->items) {
      const bool isHit = item.shown && item.state != ControlState::kInactive &&
                         !item.Is(ControlKind::kPicture) && item.Area().Contains(point);
      // Depth decides first, so a control at 12 on a lower screen beats one at 10 on the top
      // screen. With equal depths the one found first stays: that of the upper screen, or the
      // earlier item within a screen. Disabled controls are hit too.
      if (isHit && (topmost == nullptr || DepthOf(item) > DepthOf(*topmost))) topmost = &item;
    }
    // Tested after the screen's own items, so a modal screen can be hit itself while all below it
    // is out of reach.
    if ((*screen)->modal) break;
  }
  return topmost;
}

bool InterfaceScreens::SetInterfacePointer(PointerId pointer, InterfaceCallback callback) {
  // The old layer's objects go before the new definition is looked up, so an unknown pointer
  // leaves no backdrop.
  ClearInterfacePointer();
  const XciPointerDefinition* const definition = GetPointerDefinition(pointer);
  if (definition == nullptr) return Fail(InterfaceError::kNoSuchPointer, ToIndex(pointer));

  DisplaySystem& display = TheDisplay();
  const Rect area = display.GetDisplayBounds();
  layer_ = {display.CreateScreenObject({.area = area, .content = BuildLayerBackdrop(*definition)}),
            display.CreateScreenObject({.area = area, .transparent = true, .depth = 1}),
            definition->interests, std::move(callback)};
  return true;
}

void InterfaceScreens::ClearInterfacePointer() {
  // Swapping in kNone means that a second call, as when CloseAllScreens is followed by
  // SetInterfacePointer, does not destroy the same object twice.
  TheDisplay().DestroyScreenObject(std::exchange(layer_.backdrop, ScreenObjectId::kNone));
  TheDisplay().DestroyScreenObject(std::exchange(layer_.catcher, ScreenObjectId::kNone));
}

}  // namespace kv
