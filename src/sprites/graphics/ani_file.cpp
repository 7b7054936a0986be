/*
 * Works out where a frame lies in its sheet and what the archive entries are called. Ordinary
 * frames are cells of a grid, while the interface sheet also keeps icons, pictures and a badge at
 * fixed places below its first row.
 */
#include "sprites/graphics/ani_file.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

namespace kv {
namespace {

// In the order of SpriteAction; the first action has no suffix, so its stem is the bare tag.
constexpr EnumArray<SpriteAction, std::string_view, kSpriteActionCount> kActionSuffixes{
    {"", "W", "F", "D", "A", "Z", "C", "S", "I"}};

constexpr Size kIconSize{32, 50};
constexpr Size kPictureSize{90, 90};
constexpr std::array<Size, 3> kBadgeSizes{{{22, 19}, {22, 47}, {50, 47}}};

}  // namespace

bool AniFile::IsValid() const {
  return std::ranges::all_of(actions, [](const AniActionEntry& action) {
    return action.frameSize.width >= 0 && action.frameSize.height >= 0;
  });
}

Rect GridCellRect(const AniActionEntry& header, int row, int frame) {
  constexpr int kLastCell = std::numeric_limits<std::int16_t>::max();
  // With both indexes and the stored sizes within 16 bits, the products below fit in an int.
  if (row < 0 || row > kLastCell || frame < 0 || frame > kLastCell) return {};
  const Size size = header.frameSize;
  return Rect::At({frame * size.width, row * size.height}, size);
}

// With a header height of 60, the icons start at 60, the picture and badge at 110, and the hidden
// picture at 200.
std::optional<Rect> InterfacePictureRect(const AniActionEntry& header, int frame) {
  const int iconsTop = header.frameSize.height;
  const int picturesTop = iconsTop + kIconSize.height;
  switch (frame) {
    case interface_frame::kFirstIcon: return Rect::At({0, iconsTop}, kIconSize);
    case interface_frame::kSecondIcon: return Rect::At({kIconSize.width + 1, iconsTop}, kIconSize);
    case interface_frame::kPicture: return Rect::At({0, picturesTop}, kPictureSize);
    case interface_frame::kHiddenPicture:
      return Rect::At({0, picturesTop + kPictureSize.height}, kPictureSize);
    case interface_frame::kBadge:
      // A variety outside the table takes the nearest badge size.
      return Rect::At({kPictureSize.width, picturesTop},
                      kBadgeSizes[std::clamp<int>(header.variety, 0, kBadgeSizes.size() - 1)]);
    default: return std::nullopt;
  }
}

std::string AniEntryName(FourCc tag) { return tag.Text() + ".ANI"; }

std::string SheetEntryStem(FourCc tag, SpriteAction action) {
  return tag.Text().append(kActionSuffixes[action]);
}

}  // namespace kv
