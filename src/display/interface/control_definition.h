// How a control looks and behaves, as the interface definition file stores it. Every item of a
// control id shares the one definition, on whichever screen it stands.
#pragma once

#include <algorithm>
#include <cstdint>

#include "core/content_ids.h"
#include "core/fixed_text.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "display/rgb.h"

namespace kv {

enum class ControlKind : std::int32_t {
  kButton,
  kEditField,
  kSlider,
  kList,
  kLabel,
  kProgressBar,
  kShape,
  kPicture,
};

enum class ControlStyle : std::int32_t {
  kRadioButton = 0,
  kCheckBox = 1,
  kPlainButton = 2,    // One column of a strip, without a caption.
  kPictureButton = 3,  // A strip of four frames under a caption.
  kTextButton = 4,
  kHotArea = 5,  // Invisible; repeats while it is held.
  kOneLineField = 6,
  kWrappedField = 7,
  kVerticalSlider = 8,
  kHorizontalSlider = 9,
  kTextList = 10,
  kOwnerDrawnList = 11,
  kLabel = 12,
  kOtherLabel = 13,  // Drawn like kLabel.
  kPixel = 17,
  kOutline = 18,
  kFilledRect = 19,
  kBevel = 20,
  kGradient = 21,
  kStillPicture = 22,
  kAnimation = 23,
  kOwnerDrawnPicture = 25,
  kPictureBackground = 27,
  kFilledBackground = 28,
  kVerticalMeter = 30,
  kHorizontalMeter = 31,
};

// The file has room for a name beside most numbers. The game reads none of them.
using StoredName = FixedText<32>;
using UnusedName = Padding<32>;

// A string of the interface's tables; a negative table means none.
struct InterfaceStringRef {
  std::int32_t table = -1;
  std::int32_t index = 0;

  constexpr void Fields(auto& io) { io(table, UnusedName(), index); }
};

struct PaddedRgb {
  Rgb& colour;
  constexpr void Fields(auto& io) const { io(colour, Padding<1>()); }
};

// What follows the fields that all kinds share has the same size for each of them.
inline constexpr std::size_t kControlDetailsSize = 232;

struct ButtonDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  SurfaceId surface{};
  FontId normalFont{};
  FontId litFont{};  // Highlighted or pressed.
  FontId disabledFont{};
  InterfaceStringRef caption;
  InterfaceStringRef tooltip;
  std::int8_t hotkey = 0;          // An interface key code; 0 for none.
  std::int32_t groupOrColumn = 0;  // A radio button's group, a plain button's column.

  constexpr void Fields(auto& io) {
    io(surface, UnusedName(), normalFont, litFont, disabledFont, Padding<96>(), caption, tooltip,
       hotkey, Padding<3>(), groupOrColumn);
  }
};
static_assert(HasStoredSize<ButtonDefinition>());

struct EditFieldDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  Rgb background = kMagenta;
  Rgb outline = kMagenta;
  Rgb caret = kMagenta;
  FontId font{};
  ControlId slider{};
  std::int32_t maxLength = 0;
  bool numeric = false;
  bool hasSlider = false;
  bool readOnly = false;
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;

  constexpr int LongestText() const { return std::min(maxLength, 255); }

  constexpr void Fields(auto& io) {
    io(PaddedRgb{background}, PaddedRgb{outline}, PaddedRgb{caret}, Padding<40>(), font,
       Padding<36>(), slider, UnusedName(), maxLength, numeric, hasSlider, readOnly, Padding<1>(),
       minimum, maximum, Padding<88>());
  }
};
static_assert(HasStoredSize<EditFieldDefinition>());

struct SliderDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  SurfaceId surface{};
  std::int32_t minimum = 0;
  std::int32_t maximum = 0;
  std::int32_t pageStep = 0;
  bool takesKeys = false;

  constexpr void Fields(auto& io) {
    io(surface, UnusedName(), minimum, maximum, pageStep, takesKeys, Padding<183>());
  }
};
static_assert(HasStoredSize<SliderDefinition>());

struct ListDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  FontId rowFont{};
  FontId selectedFont{};
  SurfaceId backgroundSurface{};
  Rgb fill = kMagenta;
  Rgb outline = kMagenta;
  Rgb selection = kMagenta;
  bool hasScrollBar = false;
  ControlId scrollBar{};
  ControlStyle background{};
  std::int32_t rowHeight = 0;

  constexpr void Fields(auto& io) {
    io(rowFont, selectedFont, Padding<64>(), backgroundSurface, UnusedName(), PaddedRgb{fill},
       PaddedRgb{outline}, PaddedRgb{selection}, hasScrollBar, Padding<3>(), scrollBar,
       UnusedName(), background, Padding<4>(), rowHeight, Padding<60>());
  }
};
static_assert(HasStoredSize<ListDefinition>());

struct LabelDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  InterfaceStringRef text;
  FontId font{};

  constexpr void Fields(auto& io) { io(text, font, Padding<188>()); }
};
static_assert(HasStoredSize<LabelDefinition>());

struct MeterDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  SurfaceId surface{};
  FontId font{};
  ControlStyle style = ControlStyle::kHorizontalMeter;
  Point textOffset;
  Point barOffset;

  constexpr void Fields(auto& io) {
    io(surface, Padding<48>(), font, UnusedName(), style, textOffset, barOffset, Padding<124>());
  }
};
static_assert(HasStoredSize<MeterDefinition>());

struct ShapeDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  Rgb first;
  Rgb second;
  Rgb third;

  constexpr void Fields(auto& io) {
    io(PaddedRgb{first}, PaddedRgb{second}, PaddedRgb{third}, Padding<220>());
  }
};
static_assert(HasStoredSize<ShapeDefinition>());

struct PictureDefinition {
  static constexpr std::size_t kStoredSize = kControlDetailsSize;

  std::int32_t number = 0;  // A surface, or for ControlStyle::kAnimation an animation.
  Rect source;

  constexpr void Fields(auto& io) { io(number, UnusedName(), source, Padding<180>()); }
};
static_assert(HasStoredSize<PictureDefinition>());

struct XciControlDefinition {
  static constexpr std::size_t kStoredSize = 284;

  ControlId id{};
  StoredName name;
  ControlKind kind = ControlKind::kButton;
  ControlStyle style{};
  Size size;

  // Only the details of the control's own kind are stored and used.
  ButtonDefinition button;
  EditFieldDefinition editField;
  SliderDefinition slider;
  ListDefinition list;
  LabelDefinition label;
  MeterDefinition meter;
  ShapeDefinition shape;
  PictureDefinition picture;

  constexpr void Fields(auto& io) {
    io(id, name, kind, style, size);
    ConvertControlDefinition(io);
  }

 private:
  constexpr void ConvertControlDefinition(auto& io) {
    switch (kind) {
      case ControlKind::kButton: return io(button);
      case ControlKind::kEditField: return io(editField);
      case ControlKind::kSlider: return io(slider);
      case ControlKind::kList: return io(list);
      case ControlKind::kLabel: return io(label);
      case ControlKind::kProgressBar: return io(meter);
      case ControlKind::kShape: return io(shape);
      case ControlKind::kPicture: return io(picture);
    }
    io(Padding<kControlDetailsSize>());
  }
};
static_assert(HasStoredSize<XciControlDefinition>());

}  // namespace kv
