// The records of the interface definition file. It holds the header, then the control definitions,
// the screens, the pointer definitions and the string tables, back to back.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "display/interface/control_definition.h"

namespace kv {

inline constexpr std::string_view kXciMagic = "xci File 1.00";

// In the language folder: one line for each string, in table order.
inline constexpr std::string_view kXciStringsFile = "XCIStrings.txt";
inline constexpr std::size_t kXciStringPrefixLength = 9;
inline constexpr std::size_t kMaxXciStringLength = 70;
inline constexpr std::size_t kMaxXciStrings = 4096;

struct XciHeader {
  static constexpr std::size_t kStoredSize = 308;

  FixedText<32> magic = kXciMagic;
  std::int32_t controlCount = 0;
  std::int32_t screenCount = 0;
  std::int32_t pointerCount = 0;
  std::int32_t stringTableCount = 0;

  constexpr void Fields(auto& io) {
    io(magic, Padding<4>(), controlCount, screenCount, pointerCount, stringTableCount,
       Padding<256>());
  }
};
static_assert(HasStoredSize<XciHeader>());

// The broadcast events that a screen or the pointer layer wants.
struct EventInterests {
  bool moves = false;
  bool timer = false;
  bool keys = false;

  constexpr void Fields(auto& io) { io(moves, timer, Padding<1>(), keys); }
};

// Where a control stands on a screen.
struct XciItemRecord {
  static constexpr std::size_t kStoredSize = 92;

  ControlId control{};
  std::int32_t index = 0;  // Tells apart the items of one control id.
  Point offset;
  std::int32_t depthOffset = 0;
  InterfaceStringRef tooltip;  // Here table 0 means none, too.

  constexpr void Fields(auto& io) {
    io(control, UnusedName(), index, offset, depthOffset, tooltip);
  }
};
static_assert(HasStoredSize<XciItemRecord>());

struct XciScreenRecord {
  static constexpr std::size_t kStoredSize = 5940;
  static constexpr int kMaxItems = 64;

  ScreenId number{};  // Equals the screen's position in the file.
  StoredName name;
  Point position;
  EventInterests interests;
  std::int32_t itemCount = 0;
  std::array<XciItemRecord, kMaxItems> items{};

  constexpr void Fields(auto& io) { io(number, name, position, interests, itemCount, items); }
};
static_assert(HasStoredSize<XciScreenRecord>());

enum class PointerLayerKind : std::int32_t {
  kPicture,
  kAnimation,
  kFill,
  kEmpty,
  kBlack,
  kGradient,
};

// The full-screen layer beneath all screens.
struct XciPointerDefinition {
  static constexpr std::size_t kStoredSize = 236;

  std::int32_t id = 0;
  StoredName name;
  PointerLayerKind kind = PointerLayerKind::kEmpty;
  std::array<std::int32_t, 4> pictures{};  // For screens 640, 800, 1024 and more pixels wide.
  Rgb first;
  Rgb second;
  Rgb third;
  EventInterests interests;
  ControlId control{};

  constexpr void Fields(auto& io) {
    io(id, name, kind, pictures, Padding<128>(), PaddedRgb{first}, PaddedRgb{second},
       PaddedRgb{third}, interests, control, UnusedName());
  }
};
static_assert(HasStoredSize<XciPointerDefinition>());

struct XciStringTableRecord {
  static constexpr std::size_t kStoredSize = 44;
  static constexpr int kMaxStrings = 8;

  StoredName name;
  std::int32_t count = 0;

  constexpr void Fields(auto& io) { io(Padding<4>(), name, count, Padding<4>()); }
};
static_assert(HasStoredSize<XciStringTableRecord>());

}  // namespace kv
