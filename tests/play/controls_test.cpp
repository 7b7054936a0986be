/*
 * Drives the control gallery with simulated pointer, key and timed input and checks how its
 * controls answer. The fixture starts a game, closes the tip screen and opens the gallery, whose
 * listener appends each event it gets to one shared vector. Tests then look a control up again for
 * its present state or filter that vector by kind. It is not emptied between steps, so expected
 * counts and lists cover the whole test so far.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/tip_of_the_day.h"
#include "play/gallery/gallery.h"
#include "support/game_driver.h"

namespace kv::gallery {
namespace {

using enum InterfaceEventKind;
using testing::ElementsAre;

class Controls : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    TheInterface().CloseInterfaceScreen(screen::kTipOfTheDay);
    Open(events);
  }

  // Looks the control up on each call, so a check after new input sees the present state. The
  // result is dereferenced unchecked, so the control must exist.
  static const XciControlItem& Item(ControlRef ref) {
    return *TheInterface().FindScreenControl(ref);
  }
  static Point Within(ControlRef ref, Point offset) { return Item(ref).Area().TopLeft() + offset; }

  std::vector<int> ValuesOf(InterfaceEventKind kind) const {
    std::vector<int> values;
    for (const InterfaceEvent& event : events) {
      if (event.kind == kind) values.push_back(event.value);
    }
    return values;
  }

  // Declared before the driver and so destroyed after it, because the gallery's listener holds a
  // reference to this vector.
  std::vector<InterfaceEvent> events;
  GameDriver game{BuildFolder() / "gallery"};
};

TEST_F(Controls, AButtonIsClickedOnlyWhenReleasedOverItself) {
  game.MoveTo(kButton);
  EXPECT_EQ(Item(kButton).state, ControlState::kHighlighted);
  game.Hold();
  EXPECT_EQ(Item(kButton).state, ControlState::kPressed);
  game.MoveTo(Point{5, 5});
  game.Release();
  EXPECT_EQ(Item(kButton).state, ControlState::kNormal);
  game.Click(kDisabledButton);
  EXPECT_EQ(ValuesOf(kEventHoverDisabled).size(), 2u);
  EXPECT_THAT(ValuesOf(kEventClick), testing::IsEmpty());

  // Left click, right click and the hotkey m count as one click event each, hence three.
  game.Click(kButton);
  game.Click(kButton, MouseButton::kRight);
  game.Type("m");
  EXPECT_EQ(ValuesOf(kEventClick).size(), 3u);
  EXPECT_THAT(ValuesOf(kEventKey), testing::IsEmpty()) << "the hotkey took the key";
}

TEST_F(Controls, ADisabledButtonForgetsItsPressAndAStripShowsEachState) {
  InterfaceSystem& interface = TheInterface();
  game.MoveTo(kButton);
  game.Hold();
  ASSERT_EQ(Item(kButton).state, ControlState::kPressed);
  EXPECT_TRUE(interface.SetButtonState(kButton, ControlState::kDisabled));
  game.Release();
  EXPECT_THAT(ValuesOf(kEventClick), testing::IsEmpty());

  EXPECT_TRUE(interface.SetButtonState(kPlainButton, ControlState::kPressed));
  const ScreenObjectContent content =
      TheDisplay().GetScreenObjectContent(Item(kPlainButton).object);
  // The strip stacks one picture per state, each as high as the control. Pressed is the third, so
  // a control 24 high would read from row 48.
  EXPECT_EQ(std::get<PictureContent>(content.body).source.y,
            2 * Item(kPlainButton).definition->size.height);

  interface.SetControlValue(kMeter, 95);
  interface.AdvanceControlValue(kMeter, 10, 100);
  EXPECT_EQ(interface.GetControlValue(kMeter), 100);
  interface.AdvanceControlValue(kMeter, -200, 100);
  EXPECT_EQ(interface.GetControlValue(kMeter), 0);
}

TEST_F(Controls, AHotAreaRepeatsWhileHeldAndClicksAnywhere) {
  game.MoveTo(kHotArea);
  game.Hold();
  game.MoveTo(Point{5, 5});
  // The pointer has already moved away, yet 220 ms of holding still bring four repeats, and the
  // release there counts as a click.
  game.Pass(220);
  game.Release();
  EXPECT_EQ(ValuesOf(kEventRepeat).size(), 4u);
  EXPECT_EQ(ValuesOf(kEventClick).size(), 1u);
}

TEST_F(Controls, CheckBoxesToggleAndRadioButtonsExcludeEachOther) {
  game.Click(kCheckBox);
  game.Click(kCheckBox);
  game.Click(RadioButton(0));
  game.Click(RadioButton(2));
  EXPECT_THAT(ValuesOf(kEventToggled), ElementsAre(1, 0));
  EXPECT_THAT(ValuesOf(kEventRadioSelected), ElementsAre(0, 2));
  EXPECT_EQ(TheInterface().GetRadioSelection(kScreen, kRadioGroup), 2);
  TheInterface().SelectRadioButton(kScreen, kRadioGroup, 9);
  EXPECT_EQ(TheInterface().GetRadioSelection(kScreen, kRadioGroup), std::nullopt);
}

TEST_F(Controls, EmptySpaceReportsToThePointerLayer) {
  std::vector<InterfaceEventKind> kinds;
  TheInterface().SetInterfacePointer(PointerId::kBattle, [&](const InterfaceEvent& event) {
    if (event.kind != kEventTimer) kinds.push_back(event.kind);
  });
  game.MoveTo(Point{600, 500 + 40});  // A button of the main menu lies below the modal gallery.
  game.Hold();
  // The press began on empty space, so the button now under the pointer must not highlight.
  game.MoveTo(kButton);
  EXPECT_EQ(Item(kButton).state, ControlState::kNormal);
  game.MoveTo(Point{5, 5});
  game.Release();
  game.Wheel(1);
  EXPECT_THAT(kinds,
              ElementsAre(kEventPointerMove, kEventLeftDown, kEventPress, kEventDrag,
                          kEventPointerMove, kEventDrag, kEventLeftUp, kEventClick, kEventWheelUp));
}

TEST_F(Controls, ASliderFollowsThumbTrackArrowsAndKeys) {
  game.MoveTo(Within(kFreeSlider, {30, 10}));
  game.Hold();
  game.MoveTo(Within(kFreeSlider, {30 + 135, 90}));
  game.Release();
  // The thumb moved 135 pixels, and 135 * 101 / 160 is 85 in whole numbers.
  EXPECT_EQ(Item(kFreeSlider).value, 135 * 101 / 160);

  game.MoveTo(Within(kFreeSlider, {199, 10}));
  game.Hold();
  game.Pass(300);
  game.Release();
  // The drag gives 85. Holding near the right end then adds 10, and 105 is cut to the maximum of
  // 100.
  EXPECT_THAT(ValuesOf(kEventSliderChanged), ElementsAre(85, 95, 100));
  EXPECT_EQ(Item(kFreeSlider).state, ControlState::kAtMaximum);

  game.Click(Within(kFreeSlider, {10, 10}));
  EXPECT_EQ(Item(kFreeSlider).value, 100) << "a click shorter than a tick moves nothing";
  game.Press(Key::kPageDown);
  game.Press(Key::kLeft);
  game.Press(Key::kUp);
  EXPECT_EQ(Item(kFreeSlider).value, 89);
}

TEST_F(Controls, AListScrollsSelectsAndKnowsItsLimits) {
  InterfaceSystem& interface = TheInterface();
  game.MoveTo(Within(kList, {20, 5}));
  // The turn up finds the list at its top and does nothing; the two turns down move 15 pixels
  // each.
  for (const int turns : {1, -1, -1}) game.Wheel(turns);
  EXPECT_EQ(interface.GetListScrollOffset(kList), 30);
  // With 30 pixels scrolled away, this lands about 45 pixels into the rows, which is row 2 at 20
  // pixels a row.
  game.Click(Within(kList, {20, 15}));
  game.Send({WindowEvent::Kind::kDoubleClick});
  EXPECT_EQ(interface.GetListSelectionText(kList), "Company 2");
  EXPECT_EQ(ValuesOf(kEventRowSelected).size(), 1u);
  EXPECT_EQ(ValuesOf(kEventRowActivated).size(), 1u);

  interface.ClearInterfaceList(kList);
  EXPECT_EQ(Item(kScrollBar).state, ControlState::kDisabled);
  interface.SetListSelection(kList, 5);
  EXPECT_EQ(interface.GetListSelectionText(kList), std::nullopt);
  int rows = 0;
  while (rows < 2000 && interface.AddInterfaceListItem(kList, std::string(50, 'x'))) ++rows;
  EXPECT_EQ(rows, 1024);
  EXPECT_EQ(Item(kScrollBar).state, ControlState::kAtMinimum);
}

// The list is 200 pixels high with rows of 20, inside a one-pixel outline at each edge.
TEST_F(Controls, AScrollBarWakesOnlyOnceTheRowsOverflowTheList) {
  InterfaceSystem& interface = TheInterface();
  // A reference into the live definition: changes to the rows show up here without a new lookup.
  const SliderDefinition& range = Item(kScrollBar).definition->slider;
  interface.ClearInterfaceList(kList);
  for (int row = 0; row < 9; ++row) interface.AddInterfaceListItem(kList, "Row");
  EXPECT_EQ(Item(kScrollBar).state, ControlState::kDisabled) << "180 rows fit in 198";

  interface.AddInterfaceListItem(kList, "Row");
  EXPECT_EQ(Item(kScrollBar).state, ControlState::kAtMinimum);
  // Ten rows take 200 pixels and 198 show, so 2 remain to scroll; an eleventh makes that 22. The
  // page step equals nine whole rows.
  EXPECT_EQ(std::tuple(range.minimum, range.maximum, range.pageStep), std::tuple(0, 2, 180));
  interface.AddInterfaceListItem(kList, "Row");
  EXPECT_EQ(range.maximum, 22);

  interface.SetListScrollOffset(kList, 20);
  EXPECT_EQ(Item(kScrollBar).value, 20);
  interface.ClearInterfaceList(kList);
  EXPECT_EQ(Item(kScrollBar).state, ControlState::kDisabled);
  EXPECT_EQ(interface.GetListScrollOffset(kList), 0);
}

TEST_F(Controls, ASliderRangeIsPutInOrderAndPullsTheValueIn) {
  InterfaceSystem& interface = TheInterface();
  const SliderDefinition& range = Item(kFreeSlider).definition->slider;
  interface.SetSliderValue(kFreeSlider, 60);
  // The limits arrive reversed and are swapped, then the value 60 is pulled down to 10. With no
  // page step given, this range gets 1.
  ASSERT_TRUE(interface.SetSliderRange(kFreeSlider, 10, 0, std::nullopt));
  EXPECT_EQ(std::tuple(range.minimum, range.maximum, range.pageStep), std::tuple(0, 10, 1));
  EXPECT_EQ(interface.GetSliderValue(kFreeSlider), 10);
  interface.SetSliderRange(kFreeSlider, 0, 100, 7);
  EXPECT_EQ(range.pageStep, 7);
  EXPECT_FALSE(interface.SetSliderRange(Control(99999), 0, 1, std::nullopt));
}

TEST_F(Controls, AnEditFieldTakesAllKeysAndEscapeRestoresItsText) {
  game.Click(kNameField);
  game.Press(Key::kBackspace);
  // The key m is also a button's hotkey, but the field being edited takes it first. Backspace
  // leaves Aldri, so all 16 letters would make 21 characters if the width did not stop them.
  game.Type("mmmmmmmmmmmmmmmm");
  const std::string typed = *TheInterface().GetEditFieldText(kNameField);
  EXPECT_THAT(typed, testing::StartsWith("Aldrimm"));
  EXPECT_LT(typed.size(), 16u) << "it stops at its width";
  EXPECT_THAT(ValuesOf(kEventClick), testing::IsEmpty());
  game.Press(Key::kEscape);
  EXPECT_EQ(TheInterface().GetEditFieldText(kNameField), "Aldric");
}

TEST_F(Controls, ANumberStaysInRangeAndInStepWithItsSlider) {
  game.Click(kNumberField);
  game.Press(Key::kHome);
  // Only 1 and 2 survive: x is no digit, and 123 lies above the range, which refuses even 51.
  game.Type("1x23");
  game.Press(Key::kEnter);
  EXPECT_TRUE(events.back().IsCommittedEdit());
  EXPECT_EQ(Item(kNumberField).text, "12");
  EXPECT_EQ(Item(kNumberSlider).value, 12);

  game.Click(kNumberField);
  // A lone minus sign is no number, so Enter brings back 12.
  game.Type("-");
  game.Press(Key::kEnter);
  EXPECT_EQ(Item(kNumberField).text, "12");
  TheInterface().SetSliderValue(kNumberSlider, 40);
  EXPECT_EQ(Item(kNumberField).text, "40");
  EXPECT_FALSE(TheInterface().SetEditFieldText(kNumberField, "51"));
}

TEST_F(Controls, AScreenThatLeavesByFadeOrSlideLetsGoOfTheKeysAndItsObjects) {
  const std::size_t withGallery = TheDisplay().ScreenObjectsBackToFront().size();
  for (const bool slides : {false, true}) {
    game.Click(kNameField);
    slides ? TheInterface().SlideInterfaceScreen(kScreen, {0, 700}, 400, true)
           : TheInterface().FadeInterfaceScreen(kScreen, ScreenObjectFade::kOut, 400, true);
    EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kScreen));
    game.Pass(100);
    // Reopens while the old screen is still 100 ms into its 400 ms exit. The z must arrive as a
    // plain key event, not go to the old name field. After 600 ms more the old objects must be
    // gone.
    Open(events);
    game.Type("z");
    EXPECT_EQ(events.back().kind, kEventKey);
    game.Pass(600);
    EXPECT_EQ(TheDisplay().ScreenObjectsBackToFront().size(), withGallery);
  }
}

TEST_F(Controls, APopupStaysOnTheScreenAndAnswersOnlyForARow) {
  std::vector<int> picks;
  const auto show = [&] {
    // A row needs its newline, so the unended piece makes none. Asked for 10 pixels from the
    // corner of the 800 by 600 screen, the menu has to shift to fit, which puts its last row,
    // index 1, under the later click.
    ShowPopupMenu("One\nTwo\nUnended", {790, 590}, [&](int row) { picks.push_back(row); });
  };
  show();
  game.Click(Point{100, 100});
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
  show();
  game.Click(Point{794, 594});
  EXPECT_THAT(picks, ElementsAre(1));
}

// A control's size is its definition's, so it holds for every item of that id and for later
// openings; a closed screen's item keeps it.
TEST_F(Controls, ANewSizeHoldsForEveryItemOfTheControl) {
  InterfaceSystem& interface = TheInterface();
  const Rect before = Item(kButton).Area();
  const Size half{before.width / 2, before.height};
  ASSERT_TRUE(interface.SetControlSize(kButton, half));
  EXPECT_EQ(Item(kDisabledButton).Area().Extent(), half);
  game.MoveTo(before.TopLeft() + Point{before.width - 4, before.height / 2});
  EXPECT_NE(Item(kButton).state, ControlState::kHighlighted) << "outside the new size";
  game.MoveTo(before.TopLeft() + Point{4, before.height / 2});
  EXPECT_EQ(Item(kButton).state, ControlState::kHighlighted);

  interface.CloseInterfaceScreen(kScreen);
  // Both calls succeed on the closed screen, yet the reopened button has the halved size, not 1 by
  // 1.
  EXPECT_TRUE(interface.SetControlSize(kButton, {1, 1}));
  EXPECT_TRUE(interface.SetControlImageOffset(kPlainButton, {40, 0}));
  Open(events);
  EXPECT_EQ(Item(kButton).Area().Extent(), half);
  EXPECT_FALSE(interface.SetControlSize(Control(99999), {1, 1}));
}

// A drop list hangs under its control, or stands on it where the menu ends, and never hides it.
TEST_F(Controls, ADropListOpensBesideItsControl) {
  constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};
  struct Case {
    Rect control;
    int listTop;
  };
  // Three rows of 20 make the list 60 high. Below a control at 535 it would end at 619, past the
  // 600-pixel screen, so it goes above. At 515 it ends at 599 and just fits.
  for (const auto& [control, listTop] :
       {Case{{300, 100, 120, 24}, 124}, Case{{300, 535, 120, 24}, 535 - 60},
        Case{{300, 515, 120, 24}, 539}}) {
    int picked = -1;
    ShowDropList("One\nTwo\nThree\n", control, [&](int row) { picked = row; });
    const Rect list = Item(kDropList).Area();
    EXPECT_EQ(list.TopLeft(), (Point{control.x, listTop})) << control.y;
    EXPECT_FALSE(list.Overlaps(control)) << control.y;
    game.Click(list.TopLeft() + Point{10, 2 * 20 + 10});
    EXPECT_EQ(picked, 2) << control.y;
  }
}

// Its rows start where every text list starts them: two pixels in from the left edge.
TEST_F(Controls, ADropListInsetsItsTextByTwoPixels) {
  constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};
  constexpr int kInset = 2;
  game.MoveTo(Point{5, 5});
  ShowDropList("Longbows\nIronhelms\n", Rect{300, 100, 120, 24}, [](int) {});
  game.Pass(60);
  TheDisplay().PresentDisplayFrame();
  const PixelBuffer picture(TheDisplay().GetDisplayBackSurface());
  const ConstPixelView view = picture.View();
  const Rect list = Item(kDropList).Area();
  const Pixel background = view.Row(list.y + 10)[list.Right() - 4];
  // Starts at the right edge, so a list without any ink fails the upper bound below.
  int firstInk = list.Right();
  for (int y = list.y + 1; y < list.Bottom() - 1; ++y) {
    // The bound shrinks with each find, so later lines look only left of the best column so far.
    for (int x = list.x + 1; x < firstInk; ++x) {
      if (view.Row(y)[x] != background) firstInk = x;
    }
  }
  EXPECT_GE(firstInk - list.x, kInset);
  EXPECT_LE(firstInk - list.x, kInset + 1) << "a glyph may stand a pixel off its pen";
}

TEST_F(Controls, AfterRandomInputThePictureEqualsAWholeRedraw) {
  // A fixed seed replays the same input on each run, so a failure can be repeated.
  std::mt19937 random(1);
  for (int i = 0; i < 3000; ++i) {
    const auto button = static_cast<MouseButton>(random() % 2);
    switch (random() % 8) {
      case 0: game.Hold(button); break;
      case 1: game.Release(button); break;
      case 2: game.Wheel(random() % 2 == 0 ? 1 : -1); break;
      case 3: game.Type(std::string(1, static_cast<char>(random()))); break;
      case 4: game.Press(static_cast<Key>(random() % ToIndex(Key::kCount))); break;
      case 5: game.Pass(20); break;
      default:
        game.MoveTo(Point{static_cast<int>(random() % 800), static_cast<int>(random() % 600)});
    }
  }
  TheDisplay().PresentDisplayFrame();
  // Holds the picture built up by partial redraws. No input or time comes between it and the full
  // redraw, so a difference points to a change that was never marked for drawing.
  const PixelBuffer patched(TheDisplay().GetDisplayBackSurface());
  TheDisplay().InvalidateWholeDisplay();
  TheDisplay().PresentDisplayFrame();
  EXPECT_TRUE(patched == PixelBuffer(TheDisplay().GetDisplayBackSurface()));
}

}  // namespace
}  // namespace kv::gallery
