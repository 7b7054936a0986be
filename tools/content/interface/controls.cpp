/*
 * Turns one control entry of a source into the record that the interface file stores. A table maps
 * the type's name to a kind and a style, and the kind decides which part of the record is filled.
 * Lookups pass through Key, which notes their names, and the noted names then serve as the list of
 * permitted keys. Surface names are resolved on the way, so the Graphics object must be complete
 * before the first control is read.
 */
#include "content/interface/controls.h"

#include <array>

#include "core/enums.h"
#include "display/interface/key_code.h"

namespace kv::content {
namespace {

using enum ControlStyle;
using Kind = ControlKind;

// One name in a source settles both the kind, which picks the reading branch, and the style within
// that kind. Several names share a kind, as "check box" and "radio button" do.
struct ControlType {
  std::string_view name;
  ControlKind kind;
  ControlStyle style;
};

// Sliders and meters are upright when they are higher than wide.
constexpr auto kControlTypes = std::to_array<ControlType>({
    {"button", Kind::kButton, kPictureButton},
    {"plain button", Kind::kButton, kPlainButton},
    {"text button", Kind::kButton, kTextButton},
    {"check box", Kind::kButton, kCheckBox},
    {"radio button", Kind::kButton, kRadioButton},
    {"hot area", Kind::kButton, kHotArea},
    {"edit field", Kind::kEditField, kOneLineField},
    {"edit box", Kind::kEditField, kWrappedField},
    {"slider", Kind::kSlider, kHorizontalSlider},
    {"list", Kind::kList, kTextList},
    {"drawn list", Kind::kList, kOwnerDrawnList},
    {"label", Kind::kLabel, kLabel},
    {"meter", Kind::kProgressBar, kHorizontalMeter},
    {"pixel", Kind::kShape, kPixel},
    {"outline", Kind::kShape, kOutline},
    {"fill", Kind::kShape, kFilledRect},
    {"bevel", Kind::kShape, kBevel},
    {"gradient", Kind::kShape, kGradient},
    {"picture", Kind::kPicture, kStillPicture},
    {"animation", Kind::kPicture, kAnimation},
    {"drawn picture", Kind::kPicture, kOwnerDrawnPicture},
});

// Keys that one character cannot express; Hotkey looks here for any text that is not exactly one
// character long.
constexpr auto kNamedKeys = std::to_array<Named<InterfaceKeyCode>>(
    {{"Enter", InterfaceKeyCode::kEnter}, {"Escape", InterfaceKeyCode::kEscape}});

class ControlReader {
 public:
  ControlReader(const Source& source, const Graphics& graphics, StringTables& strings)
      : source_(source), graphics_(graphics), strings_(strings) {}

  XciControlDefinition Read() {
    const ControlType& type = Key("type").OneOf(kControlTypes);
    XciControlDefinition control{ControlId{Key("id").Int()}, "", type.kind, type.style};
    // The surface is looked up past Key here, so this test alone does not make it a permitted key;
    // that happens when the control's kind goes on to read it. A stated size wins over the
    // picture's.
    const bool sizedByPicture = !Key("size") && source_["surface"];
    // The size is that of one frame, not of the whole strip: a button whose surface has four
    // frames of 80 by 20 is 80 by 20.
    control.size = sizedByPicture ? graphics_.FrameSize(source_["surface"]) : Key("size").ToSize();
    // A square control counts as horizontal. PaintSlider and PaintMeter decide by the same strict
    // comparison, so a change here has to be made there too.
    const bool upright = control.size.height > control.size.width;

    switch (type.kind) {
      case Kind::kButton: control.button = ReadButton(); break;
      case Kind::kEditField: control.editField = ReadEditField(); break;
      case Kind::kSlider:
        if (upright) control.style = kVerticalSlider;
        control.slider = {Surface(), Key("minimum").Int(0), Key("maximum").Int(0),
                          Key("page").Int(1), Key("keys").Flag()};
        break;
      case Kind::kList: control.list = ReadList(); break;
      case Kind::kLabel: control.label = {strings_.Refer(Key("text")), Font("font")}; break;
      case Kind::kProgressBar:
        // The direction of a meter goes into its own part of the record, while a slider's replaces
        // the style of the control.
        control.meter = {Surface(), Font("font"), upright ? kVerticalMeter : kHorizontalMeter,
                         Offset("text_at"), Offset("bar_at")};
        break;
      case Kind::kShape: control.shape = ReadShape(); break;
      case Kind::kPicture:
        // The number is that of an animation for the animation style and otherwise that of a
        // surface, so it must be read together with the style.
        control.picture = {type.style == kAnimation ? Key("animation").Int() : ToIndex(Surface()),
                           Rect::At(Offset("from"), control.size)};
        break;
    }
    // This has to follow the switch, since the list grows as the keys are read. A new key needs no
    // entry elsewhere if it is read through Key before this point.
    source_.AllowOnly(keysRead_);
    return control;
  }

 private:
  Source Key(std::string_view key) {
    // Only a view of the name is kept until the final check, so callers must pass text that lives
    // that long, as string literals do. Reading a key twice lists it twice.
    keysRead_.push_back(key);
    return source_[key];
  }
  FontId Font(std::string_view key) { return FontId{Key(key).Int()}; }
  Point Offset(std::string_view key) { return Key(key) ? Key(key).ToPoint() : Point{}; }
  // A missing colour comes back as magenta, so it cannot be told from a magenta that the source
  // states.
  Rgb OptionalColour(std::string_view key) { return Key(key).Colour(kMagenta); }
  SurfaceId Surface() {
    // Without the key the default id is returned and no search is made, so leaving out the surface
    // is not reported as an unknown name.
    return Key("surface") ? graphics_.FindSurface(Key("surface")) : SurfaceId{};
  }

  std::int8_t Hotkey() {
    const Source key = Key("hotkey");
    if (!key) return 0;
    // "s" goes through CharacterKey, while "Enter" is looked up by name. The result is narrowed to
    // the signed 8 bits of the record, where 0 stands for no hotkey.
    return static_cast<std::int8_t>(key.Text().size() == 1 ? CharacterKey(key.Text().front())
                                                           : key.OneOf(kNamedKeys).value);
  }

  // The fonts are those of the normal, the lit and the disabled button.
  ButtonDefinition ReadButton() {
    const Source fonts = Key("fonts");
    // Without a list of fonts the three looks get font 0.
    const auto font = [&](int i) { return FontId{fonts ? fonts[i].Int() : 0}; };
    return {Surface(),
            font(0),
            font(1),
            font(2),
            strings_.Refer(Key("caption")),
            strings_.Refer(Key("tooltip")),
            Hotkey(),
            Key("group").Int(Key("column").Int(0))};
  }

  // A stated maximum is what makes a field numeric. With a minimum of 5 and no maximum, the 5 is
  // stored but the field does not count as numeric.
  EditFieldDefinition ReadEditField() {
    return {.background = OptionalColour("background"),
            .outline = OptionalColour("outline"),
            .caret = OptionalColour("caret"),
            .font = Font("font"),
            .slider = ControlId{Key("slider").Int(0)},
            .maxLength = Key("length").Int(),
            .numeric = static_cast<bool>(Key("maximum")),
            .hasSlider = static_cast<bool>(Key("slider")),
            .readOnly = Key("read_only").Flag(),
            .minimum = Key("minimum").Int(0),
            .maximum = Key("maximum").Int(0)};
  }

  ListDefinition ReadList() {
    return {.rowFont = FontId{Key("fonts")[0].Int()},
            .selectedFont = FontId{Key("fonts")[1].Int()},
            .backgroundSurface = Surface(),
            .fill = OptionalColour("background"),
            .outline = OptionalColour("outline"),
            .selection = OptionalColour("selection"),
            .hasScrollBar = static_cast<bool>(Key("slider")),
            .scrollBar = ControlId{Key("slider").Int(0)},
            .background = Key("surface") ? kPictureBackground : kFilledBackground,
            .rowHeight = Key("row_height").Int()};
  }

  // The first colour has no fallback; the second and third become black when they are left out.
  ShapeDefinition ReadShape() {
    const Source colours = Key("colours");
    return {colours[0].Colour(), colours[1].Colour(kBlack), colours[2].Colour(kBlack)};
  }

  const Source& source_;
  const Graphics& graphics_;
  StringTables& strings_;
  std::vector<std::string_view> keysRead_;
};

}  // namespace

// Each control gets a new reader, so that the keys noted for one do not become permitted for the
// next.
XciControlDefinition ReadControl(const Source& control, const Graphics& graphics,
                                 StringTables& strings) {
  return ControlReader(control, graphics, strings).Read();
}

}  // namespace kv::content
