/*
 * Keeps one slot per surface number and fills it on demand. A request goes from the number to its
 * definition, to a decoded or blank image, and into the slot, after which other surfaces may be
 * evicted to return to the budget. Drawing code receives an InUse that points into the slot, so it
 * must not be kept across a load or a release. The slots, the configuration and the count of used
 * bytes describe the same surfaces and are reset together.
 */
#include "display/surfaces/surface_table.h"

#include <utility>

#include "core/archives/xcr_manager.h"
#include "core/enums.h"
#include "display/drawing/clipping.h"
#include "display/surfaces/bmp_image.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr Channels kMagentaKey{31, 0, 31};

// Keeps a damaged definition from asking for gigabytes.
constexpr Rect kLargestBlankSurface{0, 0, 8192, 8192};

// Added to a surface's age; the highest sum is evicted first.
int EvictionWeight(SurfacePriority priority) {
  constexpr std::array kWeights{5, 2, 0, -2, -5};
  // The priority comes from the file as a plain number, so one outside the five names weighs the
  // same as kNormal. A lowest surface of age 3 scores 8 and goes before a highest one of age 12,
  // which scores 7.
  const int index = ToIndex(priority);
  return index >= 0 && index < std::ssize(kWeights) ? kWeights[index] : 0;
}

}  // namespace

SurfaceTable::SurfaceTable(DisplayStatus& status, ScreenBuffers& screen)
    : status_(status), screen_(screen) {
  ResetSurfaces({});
}

void SurfaceTable::ResetSurfaces(XcgGraphicsConfig config) {
  config_ = std::move(config);
  // One slot more for the screen and one for the spare surface. With three configured surfaces
  // there are five slots: 0 is the screen, 1 to 3 are configured, and 4 is the spare.
  slots_ = std::vector<SurfaceSlot>(config_.surfaces.size() + 2);
  cacheUsed_ = 0;
}

bool SurfaceTable::ReadGraphicsConfig(std::string_view fileName) {
  // Emptied first, so that a failed read leaves no surfaces of the previous configuration behind.
  ResetSurfaces({});
  if (fileName.empty()) return true;

  const auto file = ReadWholeFile(fileName);
  if (!file) return status_.Fail(DisplayError::kConfigMissing, -1);
  auto decoded = DecodeGraphicsConfig(*file);
  if (const auto* const damaged = std::get_if<ConfigSection>(&decoded)) {
    return status_.Fail(DisplayError::kConfigDamaged, ToIndex(*damaged));
  }
  ResetSurfaces(std::get<XcgGraphicsConfig>(std::move(decoded)));
  return true;
}

SurfaceId SurfaceTable::SpareSurface() const {
  return SurfaceId{static_cast<int>(slots_.size()) - 1};
}

SurfaceTable::SurfaceSlot* SurfaceTable::FindSlot(SurfaceId surface) {
  return surface >= kScreen && surface <= SpareSurface() ? &slots_[ToIndex(surface)] : nullptr;
}

SurfaceDefinition* SurfaceTable::FindDefinition(SurfaceId surface) {
  if (surface <= kScreen || surface >= SpareSurface()) return nullptr;
  // Slots are indexed by the number itself, definitions by one less, because the screen has a slot
  // but no definition.
  return &config_.surfaces[ToIndex(surface) - 1];
}

bool SurfaceTable::IsSurfaceLoaded(SurfaceId surface) const {
  // The screen's slot never holds an image, so the display bounds decide instead.
  if (surface == kScreen) return !screen_.GetDisplayBounds().IsEmpty();
  return surface > kScreen && surface <= SpareSurface() &&
         !std::holds_alternative<std::monostate>(slots_[ToIndex(surface)].image);
}

bool SurfaceTable::EnsureSurfaceLoaded(SurfaceId surface) {
  return IsSurfaceLoaded(surface) || LoadSurfaceImage(surface, kScreen);
}

Size SurfaceTable::GetSurfaceSize(SurfaceId surface) {
  return EnsureSurfaceLoaded(surface) ? Describe(surface).Bounds().Extent() : Size{};
}

std::optional<SurfaceTable::InUse> SurfaceTable::UseSurface(SurfaceId surface, SurfaceId keep) {
  if (!IsSurfaceLoaded(surface) && !LoadSurfaceImage(surface, keep)) return std::nullopt;
  // Only this path makes a surface that is already loaded young again. Asking for its size or
  // locking it leaves the age alone.
  FindSlot(surface)->age = 0;
  return Describe(surface);
}

// The surface must be loaded. An empty slot matches none of the branches, and the last one would
// throw on it.
SurfaceTable::InUse SurfaceTable::Describe(SurfaceId surface) {
  SurfaceSlot& slot = *FindSlot(surface);
  InUse use{.colourKey = slot.colourKey, .locked = slot.locked};
  if (surface == kScreen) {
    use.pixels = screen_.GetDrawSurface();
  } else if (auto* const owned = std::get_if<PixelBuffer>(&slot.image)) {
    use.pixels = owned->View();
  } else if (const auto* const lent = std::get_if<PixelView>(&slot.image)) {
    use.pixels = *lent;
  } else {
    use.indexed = std::get<std::unique_ptr<QzbImage>>(slot.image).get();
  }
  return use;
}

bool SurfaceTable::LoadSurfaceImage(SurfaceId surface, SurfaceId keep) {
  SurfaceDefinition* const definition = FindDefinition(surface);
  // The screen and the spare surface end here too: without a definition there is nothing to load
  // them from.
  if (definition == nullptr) return status_.Fail(DisplayError::kSurfaceNotLoaded, ToIndex(surface));
  std::optional<Image> image = MakeImage(surface, *definition);
  if (!image) return false;

  SurfaceSlot& slot = *FindSlot(surface);
  // Replaces the whole slot, which also clears its age, lock and colour key. The surface must not
  // be loaded already, since the bytes of an old image would stay counted in cacheUsed_.
  slot = {.image = std::move(*image)};
  const InUse loaded = Describe(surface);
  definition->size = loaded.Bounds().Extent();
  const std::int64_t pixelCount = std::int64_t{definition->size.width} * definition->size.height;
  // An 8-bit image counts one byte per pixel, without its palettes. At 640 by 480 that is 307200
  // bytes, against 614400 for 16-bit pixels.
  slot.memorySize = loaded.indexed ? pixelCount : pixelCount * std::int64_t{sizeof(Pixel)};
  // Has to follow the filling of the slot, because a key is refused for a surface that is not
  // loaded.
  if (definition->keyed) SetSurfaceColourKey(surface, kMagentaKey);

  cacheUsed_ += slot.memorySize;
  ReserveSurfaceCache(surface, keep);
  return true;
}

std::optional<SurfaceTable::Image> SurfaceTable::MakeImage(SurfaceId surface,
                                                           const SurfaceDefinition& definition) {
  if (definition.imageFile.IsEmpty()) {
    if (Encloses(kLargestBlankSurface, Rect::At({}, definition.size))) {
      return PixelBuffer(definition.size);
    }
    status_.Fail(DisplayError::kSurfaceNotCreated, ToIndex(surface));
    return std::nullopt;
  }

  const bool isBmp = EndsWithNoCase(definition.imageFile, "BMP");
  if (isBmp || EndsWithNoCase(definition.imageFile, "QZB")) {
    const auto file = ReadImageFile(definition);
    // The failed read has already reported its own error, so kBadImage must not replace it.
    if (!file) return std::nullopt;
    if (isBmp) {
      if (auto picture = DecodeBmp(*file, screen_.GetPixelFormat())) return std::move(*picture);
    } else if (auto indexed = DecodeQzb(*file, screen_.GetPixelFormat())) {
      return std::make_unique<QzbImage>(std::move(*indexed));
    }
  }
  // Reached by a name with neither ending and by a file that could not be decoded.
  status_.Fail(DisplayError::kBadImage, ToIndex(surface));
  return std::nullopt;
}

std::optional<Bytes> SurfaceTable::ReadImageFile(const SurfaceDefinition& definition) {
  if (archives_ == nullptr) {
    status_.Fail(DisplayError::kNoArchives);
    return std::nullopt;
  }
  auto file = archives_->ReadWholeEntry(definition.archiveName, definition.imageFile);
  if (!file) {
    status_.Fail(static_cast<DisplayError>(archives_->GetXcrLastError()),
                 archives_->GetXcrErrorDetail());
  }
  return file;
}

bool SurfaceTable::ReleaseDisplaySurface(SurfaceId surface) {
  SurfaceSlot* const slot = FindSlot(surface);
  if (slot == nullptr) return status_.Fail(DisplayError::kSurfaceNotLoaded, ToIndex(surface));
  if (slot->locked) return status_.Fail(DisplayError::kAlreadyLocked, ToIndex(surface));
  // An empty slot has a memorySize of zero, so releasing a surface twice does not upset the total.
  cacheUsed_ -= slot->memorySize;
  *slot = {};
  return true;
}

bool SurfaceTable::SetSurfaceImageFile(SurfaceId surface, std::string_view fileName) {
  if (auto* const definition = FindDefinition(surface)) definition->imageFile = fileName;
  return ReleaseDisplaySurface(surface);
}

bool SurfaceTable::SetSurfaceArchiveName(SurfaceId surface, std::string_view archiveName) {
  if (auto* const definition = FindDefinition(surface)) definition->archiveName = archiveName;
  return ReleaseDisplaySurface(surface);
}

bool SurfaceTable::SetSurfaceColourKey(SurfaceId surface, Channels key) {
  if (!IsSurfaceLoaded(surface)) {
    return status_.Fail(DisplayError::kSurfaceNotLoaded, ToIndex(surface));
  }
  // The key is packed in the display's current format, so that it can equal the pixels it is
  // compared with.
  FindSlot(surface)->colourKey =
      screen_.IsDisplay555() ? PackColourKey555(key) : PackColourKey565(key);
  return true;
}

std::optional<PixelView> SurfaceTable::LockDisplaySurface(SurfaceId surface,
                                                          std::optional<Rect> area) {
  const auto refuse = [&](DisplayError error) {
    status_.Fail(error, ToIndex(surface));
    return std::nullopt;
  };
  if (!IsSurfaceLoaded(surface)) return refuse(DisplayError::kSurfaceNotLoaded);
  const InUse use = Describe(surface);
  if (use.locked) return refuse(DisplayError::kAlreadyLocked);
  // An 8-bit image has no 16-bit pixels to hand out, so it cannot be locked at all.
  if (use.indexed || (area && !Encloses(use.Bounds(), *area))) {
    return refuse(DisplayError::kLockFailed);
  }
  // The lock covers the whole surface even when only an area is handed out, so a second area is
  // refused until the unlock.
  FindSlot(surface)->locked = true;
  return use.pixels.Part(area.value_or(use.Bounds()));
}

void SurfaceTable::UnlockDisplaySurface(SurfaceId surface) {
  if (SurfaceSlot* const slot = FindSlot(surface)) slot->locked = false;
}

SurfaceId SurfaceTable::AttachSpareSurface(PixelView pixels, bool keyed) {
  // Only the view is stored: the caller must keep the pixels alive until they are detached. Their
  // memorySize stays zero, so they never count against the budget.
  slots_.back() = {.image = pixels};
  if (keyed) SetSurfaceColourKey(SpareSurface(), kMagentaKey);
  return SpareSurface();
}

void SurfaceTable::DetachSpareSurface() { slots_.back() = {}; }

void SurfaceTable::AgeSurfaceCache() {
  for (SurfaceSlot& slot : slots_) ++slot.age;
}

// Evicts one surface per round until the budget is met. The surface just loaded and `keep` are
// passed over, so that a drawing operation with two surfaces does not lose the first by loading
// the second.
void SurfaceTable::ReserveSurfaceCache(SurfaceId justLoaded, SurfaceId keep) {
  while (cacheUsed_ > cacheBudget_) {
    std::optional<SurfaceId> victim;
    int highestScore = 0;
    for (SurfaceId surface = kScreen + 1; surface < SpareSurface(); surface = surface + 1) {
      const SurfaceDefinition& definition = *FindDefinition(surface);
      const SurfaceSlot& slot = *FindSlot(surface);
      const bool inUse = slot.locked || surface == justLoaded || surface == keep;
      if (!definition.evictable || inUse || !IsSurfaceLoaded(surface)) continue;

      const int score = slot.age + EvictionWeight(definition.priority);
      // Scores can be negative: a high-priority surface of age 0 scores -2, so the first candidate
      // is taken without a comparison. Between equal scores the lower number goes.
      if (!victim || score > highestScore) {
        victim = surface;
        highestScore = score;
      }
    }
    if (!victim) return;
    // Cannot be refused, since locked surfaces were skipped. Each round therefore empties a slot
    // and the loop ends.
    ReleaseDisplaySurface(*victim);
  }
}

}  // namespace kv
