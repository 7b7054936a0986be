/*
 * Holds the animation headers of all sprites in one array, divided by category, and loads their
 * sheets of images on demand within a budget of bytes. The categories' counts must be added before
 * headers are loaded, since each count moves the bases of later categories.
 * EnsureSpriteActionLoaded is the one way in for images: it reads a missing sheet, has MakeRoom
 * evict the longest unused, and marks the image as fresh. AgeSpriteImages supplies the ages by
 * which that choice is made.
 */
#include "sprites/sprite_bank.h"

#include <algorithm>
#include <ranges>
#include <utility>

#include "core/archives/xcr_manager.h"
#include "display/display_system.h"
#include "platform/platform.h"
#include "sprites/graphics/sprite_image.h"

namespace kv {
namespace {

constexpr std::uint32_t kAgeingPeriodMs = 11'000;
// Preloading stops once less than this is left of the budget.
constexpr int kPreloadReserveBytes = 1 << 20;
// Getters return a reference to this for an absent action, so it has to outlive every call.
constexpr AniActionEntry kAbsentAction;

constexpr bool IsCategory(SpriteCategory category) {
  return ToIndex(category) >= 0 && ToIndex(category) < kSpriteCategoryCount;
}

// Prefers the RLE entry and falls back on the BMP. Gives nothing if the archive has neither.
std::optional<SpriteImage> ReadSheet(std::string_view archive, const std::string& stem) {
  std::optional<Bytes> file = TheArchives().ReadWholeEntry(archive, stem + ".RLE");
  if (!file) file = TheArchives().ReadWholeEntry(archive, stem + ".BMP");
  if (!file) return std::nullopt;
  return SpriteImage::Decode(*file, TheDisplay().GetPixelFormat());
}

}  // namespace

SpriteBank::SpriteBank(int imageBudgetBytes, int capacity)
    : graphics_(capacity), budgetBytes_(imageBudgetBytes) {}

// Defined here, where SpriteImage is a complete type, as the image pointers need that to delete
// what they own.
SpriteBank::~SpriteBank() = default;

void SpriteBank::AddSpriteCategoryCount(SpriteCategory category, int count) {
  if (!IsCategory(category) || count <= 0) return;
  count_ += count;
  // From bases 0, 0, 0, adding 5 to the first category gives 0, 5, 5, and then 3 to the second
  // gives 0, 5, 8. Graphics already loaded do not move along.
  for (SpriteIndex& base : categoryBases_ | std::views::drop(ToIndex(category) + 1)) base += count;
}

void SpriteBank::LoadSpriteAniHeader(SpriteCategory category, int number, FourCc tag,
                                     std::string_view archive) {
  const SpriteIndex sprite = GetSpriteIndex(category, number);
  if (!IsInBank(sprite)) return;
  Graphic& graphic = graphics_[sprite];
  // Must precede the assignment below, which would drop the images without taking their bytes off
  // `usedBytes_`.
  for (ImageSlot& slot : graphic.images) Evict(slot);
  graphic = {.tag = tag};

  const std::optional<Bytes> file = TheArchives().ReadWholeEntry(archive, AniEntryName(tag));
  AniFile headers;
  // On failure the tag remains, so the sprite can still be found, but the empty archive name keeps
  // its images from being loaded.
  if (!file || !ReadRecord(*file, headers) || !headers.IsValid()) return;
  graphic.headers = headers;
  graphic.archive = archive;
}

// A linear search that returns the first match if a tag occurs twice.
SpriteIndex SpriteBank::FindSpriteByTag(FourCc tag) const {
  for (SpriteIndex sprite = 0; sprite < count_ && IsInBank(sprite); ++sprite) {
    if (graphics_[sprite].tag == tag) return sprite;
  }
  return kNoSprite;
}

// `number` is not checked: one beyond its category's count falls into the next category.
SpriteIndex SpriteBank::GetSpriteIndex(SpriteCategory category, int number) const {
  return IsCategory(category) ? categoryBases_[ToIndex(category)] + number : 0;
}

int SpriteBank::GetSpriteCategoryOffset(SpriteIndex sprite) const {
  // Finds the first base above the sprite; the one before it belongs to the sprite's category.
  // With bases 0, 5, 8, sprite 6 stops at 8 and gives 6 - 5 = 1.
  const auto next = std::ranges::upper_bound(categoryBases_, sprite);
  return next == categoryBases_.begin() ? 0 : sprite - *std::prev(next);
}

FourCc SpriteBank::GetSpriteTag(SpriteIndex sprite) const {
  return sprite < count_ && IsInBank(sprite) ? graphics_[sprite].tag : FourCc{};
}

// The name returned is that of the archive the headers came from, and it is empty if they were not
// loaded.
std::string SpriteBank::GetSpriteNameByTag(FourCc tag) const {
  const SpriteIndex sprite = FindSpriteByTag(tag);
  return sprite == kNoSprite ? std::string() : graphics_[sprite].archive;
}

const AniActionEntry& SpriteBank::GetSpriteActionHeader(SpriteIndex sprite,
                                                        SpriteAction action) const {
  if (!IsInBank(sprite) || !IsSpriteAction(action)) return kAbsentAction;
  return graphics_[sprite].headers.actions[action];
}

// Unlike GetSpriteActionHeader, which also hands out entries not marked present, this replaces
// them with the default entry. The getters built on it therefore report default values for an
// absent action.
const AniActionEntry& SpriteBank::PresentHeader(SpriteIndex sprite, SpriteAction action) const {
  const AniActionEntry& header = GetSpriteActionHeader(sprite, action);
  return header.present ? header : kAbsentAction;
}

bool SpriteBank::IsSpriteActionPresent(SpriteIndex sprite, SpriteAction action) const {
  return GetSpriteActionHeader(sprite, action).present;
}

int SpriteBank::GetSpriteActionFrameCount(SpriteIndex sprite, SpriteAction action) const {
  return PresentHeader(sprite, action).frameCount;
}

Rect SpriteBank::GetSpriteActionRect(SpriteIndex sprite, SpriteAction action) const {
  const AniActionEntry& header = PresentHeader(sprite, action);
  // Relative to the point where the sprite stands: a hotspot of (20, 40) puts the frame's corner
  // at (-20, -40).
  return Rect::At(-header.hotspot, header.frameSize);
}

Point SpriteBank::GetSpriteSelectionOffset(SpriteIndex sprite, SpriteAction action) const {
  return PresentHeader(sprite, action).selectionOffset;
}

int SpriteBank::GetSpriteSelectionSize(SpriteIndex sprite, SpriteAction action) const {
  return PresentHeader(sprite, action).selectionSize;
}

Point SpriteBank::GetSpriteCentreOffset(SpriteIndex sprite, SpriteAction action) const {
  return PresentHeader(sprite, action).centreOffset;
}

int SpriteBank::GetSpriteActionHitFrame(SpriteIndex sprite, SpriteAction action) const {
  return PresentHeader(sprite, action).timing;
}

int SpriteBank::GetSpriteBloodKind(SpriteIndex sprite) const {
  return PresentHeader(sprite, SpriteAction::kStand).variety;
}

// The bank keeps ownership, and any later load may evict the image, so callers must not hold the
// pointer across another call. Null means no such action, no readable sheet or no room.
SpriteImage* SpriteBank::EnsureSpriteActionLoaded(SpriteIndex sprite, SpriteAction action) {
  if (!IsInBank(sprite) || !IsSpriteAction(action)) return nullptr;
  Graphic& graphic = graphics_[sprite];
  ImageSlot& slot = graphic.images[action];
  if (!slot.image) {
    if (graphic.archive.empty()) return nullptr;
    auto image = ReadSheet(graphic.archive, SheetEntryStem(graphic.tag, action));
    if (!image || !MakeRoom(image->ChargedBytes())) return nullptr;
    // Charged before the move, while `image` still holds its data. Evict takes the same amount off
    // again.
    usedBytes_ += image->ChargedBytes();
    slot.image = std::make_unique<SpriteImage>(std::move(*image));
  }
  // Each use makes the image young again, whether it was just read or already there.
  slot.age = 0;
  return slot.image.get();
}

// Among images of one age, the first in the bank goes first.
bool SpriteBank::MakeRoom(int bytes) {
  // With a budget of 100, 90 used and 30 wanted, images go until at most 70 is used.
  while (usedBytes_ + bytes > budgetBytes_) {
    ImageSlot* oldest = nullptr;
    for (Graphic& graphic : graphics_) {
      for (ImageSlot& slot : graphic.images) {
        if (slot.image && (oldest == nullptr || slot.age > oldest->age)) oldest = &slot;
      }
    }
    // Nothing is left to evict, so the image alone exceeds the budget. By then the bank has been
    // emptied.
    if (oldest == nullptr) return false;
    Evict(*oldest);
  }
  return true;
}

// Images are dropped only through here, to keep `usedBytes_` true. An empty slot is accepted and
// costs nothing.
void SpriteBank::Evict(ImageSlot& slot) {
  if (slot.image) usedBytes_ -= slot.image->ChargedBytes();
  slot = {};
}

bool SpriteBank::PreloadSpriteActions(FourCc tag, int actionMask) {
  const SpriteIndex sprite = FindSpriteByTag(tag);
  for (const SpriteAction action : AllOf<SpriteAction, kSpriteActionCount>()) {
    // Bit n stands for action n, so a mask of 5 asks for kStand and kAttack.
    if ((actionMask >> ToIndex(action) & 1) == 0 || !IsSpriteActionPresent(sprite, action))
      continue;
    EnsureSpriteActionLoaded(sprite, action);
    // Going on from here could evict what was just preloaded. A sheet that fails to load is not
    // reported.
    if (usedBytes_ + kPreloadReserveBytes > budgetBytes_) return false;
  }
  return true;
}

void SpriteBank::AgeSpriteImages() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  // Unsigned subtraction stays right when the millisecond counter wraps. The first call ages at
  // once, and a long gap still adds just one.
  if (lastAgeing_ && now - *lastAgeing_ < kAgeingPeriodMs) return;
  lastAgeing_ = now;
  for (Graphic& graphic : graphics_) {
    for (ImageSlot& slot : graphic.images) {
      if (slot.image) ++slot.age;
    }
  }
}

// `point` is measured from the cell's top left corner. The test may load the sheet, and it counts
// as a use of it.
bool SpriteBank::HitTestSpritePixel(const SpriteCell& cell, Point point, bool specialColours) {
  const SpriteImage* image = EnsureSpriteActionLoaded(cell.sprite, cell.action);
  const AniActionEntry& header = GetSpriteActionHeader(cell.sprite, cell.action);
  if (image == nullptr || !Rect::At({}, header.frameSize).Contains(point)) return false;

  Rect area = GridCellRect(header, cell.row, cell.frame);
  if (cell.action == SpriteAction::kInterface && cell.frame != interface_frame::kBadge) {
    // Interface pictures other than the badge can have a rectangle of their own; where there is
    // none, the grid cell stands.
    area = InterfacePictureRect(header, cell.frame).value_or(area);
  }
  return !area.IsEmpty() && image->IsOpaqueAt(area.TopLeft() + point, specialColours);
}

void SpriteBank::SetLightingPalette(LightingPalette palette) {
  if (IsLightingPalette(palette)) lighting_ = palette;
}

}  // namespace kv
