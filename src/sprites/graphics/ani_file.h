// "TAG.ANI": the headers of a graphic's nine actions. Each action's sheet is a grid of cells, with
// a column for each frame and a row for each facing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/enums.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "sprites/graphics/effect_mode.h"
#include "sprites/sprite_action.h"

namespace kv {

struct AniActionEntry {
  static constexpr std::size_t kStoredSize = 26;

  bool present = false;
  int frameCount = 0;
  EffectMode blendMode = EffectMode::kNone;
  EffectMode shadowMode = EffectMode::kNone;
  Point hotspot;  // From the cell's corner to the point on the ground.
  Size frameSize;
  Point centreOffset;     // From the middle of the body to the hotspot.
  Point selectionOffset;  // From the selection bracket's corner to the hotspot.
  int selectionSize = 0;
  int variety = 0;  // Standing: the kind of blood. Interface pictures: the size of the badge.
  int timing = 0;   // A unit's hit frame, or a building's milliseconds for each frame.

  constexpr bool operator==(const AniActionEntry&) const = default;
  constexpr void Fields(auto& io) {
    const auto shorts = [&io](auto&... fields) { io(As<std::int16_t>(fields)...); };
    io(present, As<std::uint8_t>(frameCount), blendMode, shadowMode);
    shorts(hotspot.x, hotspot.y, frameSize.width, frameSize.height, centreOffset.x, centreOffset.y);
    shorts(selectionOffset.x, selectionOffset.y, selectionSize, variety, timing);
  }
};
static_assert(HasStoredSize<AniActionEntry>());

struct AniFile {
  static constexpr std::size_t kStoredSize = 234;

  EnumArray<SpriteAction, AniActionEntry, kSpriteActionCount> actions{};

  bool IsValid() const;
  constexpr void Fields(auto& io) { io(actions); }
};
static_assert(HasStoredSize<AniFile>());

// The frames of SpriteAction::kInterface. All but the portrait ignore the hotspot.
namespace interface_frame {
inline constexpr int kPortrait = 0;
inline constexpr int kFirstIcon = 1;
inline constexpr int kSecondIcon = 2;
inline constexpr int kPicture = 3;
inline constexpr int kHiddenPicture = 4;
inline constexpr int kBadge = 5;
}  // namespace interface_frame

// Where a cell of the grid lies in its sheet. Empty for a row or a frame that no sheet can have.
Rect GridCellRect(const AniActionEntry& header, int row, int frame);

// Where an interface frame lies in its sheet; nothing for one that is a cell of the grid.
std::optional<Rect> InterfacePictureRect(const AniActionEntry& header, int frame);

// The names of a graphic's entries in its archive. A sheet's is followed by ".RLE" or ".BMP".
std::string AniEntryName(FourCc tag);
std::string SheetEntryStem(FourCc tag, SpriteAction action);

}  // namespace kv
