// The numbered surfaces. Each is loaded when it is first used, and the evictable ones are given up
// again, oldest and least important first, when a load would exceed the memory budget.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/content_ids.h"
#include "display/display_status.h"
#include "display/screen_buffers.h"
#include "display/surfaces/graphics_config.h"
#include "display/surfaces/qzb_image.h"

namespace kv {

class XcrManager;

// The back buffer, or the primary surface while SelectDrawSurface has chosen that.
inline constexpr SurfaceId kScreen{};

// Every operation checks its surface number.
class SurfaceTable {
 public:
  SurfaceTable(DisplayStatus& status, ScreenBuffers& screen);

  // An empty name gives a table of only the screen and the spare surface.
  [[nodiscard]] bool ReadGraphicsConfig(std::string_view fileName);
  const XcgGraphicsConfig& GetGraphicsConfig() const { return config_; }

  bool EnsureSurfaceLoaded(SurfaceId surface);
  bool IsSurfaceLoaded(SurfaceId surface) const;
  // Loads the surface, since only its image knows. Empty when that fails.
  Size GetSurfaceSize(SurfaceId surface);
  // False while the surface is locked. The screen is never released.
  bool ReleaseDisplaySurface(SurfaceId surface);

  // Both release the surface, so that its next use loads the new picture.
  bool SetSurfaceImageFile(SurfaceId surface, std::string_view fileName);
  bool SetSurfaceArchiveName(SurfaceId surface, std::string_view archiveName);
  // Lasts until the surface is released.
  bool SetSurfaceColourKey(SurfaceId surface, Channels key);

  // The pixels of a loaded 16-bit surface, or of an area of it; SurfaceLock pairs these two. While
  // it is locked, a surface cannot be locked again and the drawing operations refuse it.
  std::optional<PixelView> LockDisplaySurface(SurfaceId surface, std::optional<Rect> area = {});
  void UnlockDisplaySurface(SurfaceId surface);

  // Lends the number after the last configured one to pixels that the caller owns.
  SurfaceId AttachSpareSurface(PixelView pixels, bool keyed);
  void DetachSpareSurface();

  // The budget is a target: when nothing is left to evict, a load goes ahead over it.
  std::int64_t GetSurfaceMemoryBudget() const { return cacheBudget_; }
  void SetSurfaceMemoryBudget(std::int64_t bytes) { cacheBudget_ = bytes; }
  std::int64_t GetSurfaceMemoryUsed() const { return cacheUsed_; }
  void AgeSurfaceCache();

  // A surface as one drawing operation sees it; good until the next load.
  struct InUse {
    PixelView pixels;                   // Empty for an 8-bit image.
    const QzbImage* indexed = nullptr;  // Set only for an 8-bit image.
    std::optional<Pixel> colourKey;
    bool locked = false;

    Rect Bounds() const { return indexed ? indexed->View().Bounds() : pixels.Bounds(); }
    bool IsWritable() const { return !locked && !indexed; }
  };
  // Loads the surface, never at the cost of `keep`, and makes it young again.
  std::optional<InUse> UseSurface(SurfaceId surface, SurfaceId keep = kScreen);

 protected:
  void SetImageArchives(XcrManager* archives) { archives_ = archives; }
  void ResetSurfaces(XcgGraphicsConfig config);

 private:
  // Nothing, 16-bit pixels of its own, an 8-bit image, or the pixels lent to the spare surface.
  using Image = std::variant<std::monostate, PixelBuffer, std::unique_ptr<QzbImage>, PixelView>;

  struct SurfaceSlot {
    Image image;
    std::optional<Pixel> colourKey;
    std::int64_t memorySize = 0;
    int age = 0;  // Ageing periods since it was last used.
    bool locked = false;
  };

  SurfaceId SpareSurface() const;
  SurfaceSlot* FindSlot(SurfaceId surface);
  SurfaceDefinition* FindDefinition(SurfaceId surface);
  InUse Describe(SurfaceId surface);
  bool LoadSurfaceImage(SurfaceId surface, SurfaceId keep);
  std::optional<Image> MakeImage(SurfaceId surface, const SurfaceDefinition& definition);
  std::optional<Bytes> ReadImageFile(const SurfaceDefinition& definition);
  void ReserveSurfaceCache(SurfaceId justLoaded, SurfaceId keep);

  DisplayStatus& status_;
  ScreenBuffers& screen_;
  XcrManager* archives_ = nullptr;
  XcgGraphicsConfig config_;
  std::vector<SurfaceSlot> slots_;  // By number: the screen, the configured ones, the spare.
  std::int64_t cacheUsed_ = 0;
  std::int64_t cacheBudget_ = 0;
};

// Holds a surface locked for a scope:
//
//   if (const SurfaceLock screen{TheDisplay(), kScreen}) Draw(screen.Pixels());
class SurfaceLock {
 public:
  SurfaceLock(SurfaceTable& surfaces, SurfaceId surface)
      : surfaces_(surfaces), surface_(surface), pixels_(surfaces.LockDisplaySurface(surface)) {}
  SurfaceLock(const SurfaceLock&) = delete;
  ~SurfaceLock() {
    if (pixels_) surfaces_.UnlockDisplaySurface(surface_);
  }

  explicit operator bool() const { return pixels_.has_value(); }
  PixelView Pixels() const { return *pixels_; }

 private:
  SurfaceTable& surfaces_;
  SurfaceId surface_;
  std::optional<PixelView> pixels_;
};

}  // namespace kv
