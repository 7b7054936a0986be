// One action's sheet in memory. Both kinds of file become rows of runs that are checked once, as
// they are read, so that drawing needs neither to decode nor to distrust them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "platform/platform.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv {

// All pixels of a run are drawn by the same rule.
enum class RunKind : std::uint8_t { kColours, kShadowModeLevels, kBlendModeLevels, kShadowRun };
inline constexpr int kRunKindCount = 4;

class SpriteImage {
 public:
  // From an ".RLE" or a ".BMP" file, with palettes in the given format. Nothing if it is damaged.
  static std::optional<SpriteImage> Decode(ByteSpan file, PixelFormat format);

  Rect Bounds() const { return Rect::At({}, size_); }
  int ChargedBytes() const { return chargedBytes_; }  // What it costs of the bank's budget.
  Palette& GetPalette(LightingPalette lighting) { return palettes_[lighting]; }

  // In a run-length sheet, shadow runs and the blend mode's levels count only with `specials`.
  bool IsOpaqueAt(Point point, bool specials) const;

  // Calls `visit(kind, x, codes)` for what row y has from `left` up to `right`, all within bounds.
  void ForEachRun(int y, int left, int right, auto visit) const {
    ForEachRunInRows(y, 1, left, right,
                     [&](int, RunKind kind, int x, ByteSpan codes) { visit(kind, x, codes); });
  }

  // The same for `height` rows from `top` on, with `visit(row, kind, x, codes)`; the row counts
  // from 0 at the top.
  void ForEachRunInRows(int top, int height, int left, int right, auto visit) const {
    const std::size_t strips = StripCount(size_.width);
    const std::size_t firstStrip = left / kStripWidth;
    const std::size_t endStrip = StripCount(right);
    const std::uint32_t* starts = firstRuns_.data() + static_cast<std::size_t>(top) * strips;
    const std::uint8_t* const codes = codes_.data();
    const Run* const runs = runs_.data();
    // Most sprites are drawn whole, and then no run needs cutting.
    if (left <= 0 && right >= size_.width) {
      for (int y = 0; y < height; ++y, starts += strips) {
        const std::uint32_t end = starts[strips];
        for (std::uint32_t i = starts[0]; i < end; ++i) {
          const Run& run = runs[i];
          visit(y, run.kind, run.x, ByteSpan(codes + run.firstCode, run.length));
        }
      }
      return;
    }
    for (int y = 0; y < height; ++y, starts += strips) {
      const std::uint32_t end = starts[endStrip];
      for (std::uint32_t i = starts[firstStrip]; i < end; ++i) {
        const Run& run = runs[i];
        if (run.x >= right) break;
        const int from = std::max<int>(run.x, left);
        const int to = std::min(run.x + run.length, right);
        if (from >= to) continue;
        visit(
            y, run.kind, from,
            ByteSpan(codes + run.firstCode + (from - run.x), static_cast<std::size_t>(to - from)));
      }
    }
  }

 private:
  // Never crosses into the next strip.
  struct Run {
    std::uint32_t firstCode = 0;
    std::uint16_t x = 0;
    std::uint8_t length = 0;
    RunKind kind = RunKind::kColours;
  };

  SpriteImage() = default;

  bool ReadBitmap(ByteSpan file, PixelFormat format);
  bool ReadRunLengths(ByteSpan file, PixelFormat format);
  std::optional<ByteSpan> ReadStrip(ByteSpan stream, int strip, RleKind kind);
  void MarkStripStart();
  void AddPixel(int x, std::uint8_t code, RunKind kind);
  void AddPixels(int x, ByteSpan pixels);
  void AddShadowRun(int x, int length);
  void AddRun(int x, std::uint32_t firstCode, int length, RunKind kind);

  Size size_;
  bool isBitmap_ = false;
  int chargedBytes_ = 0;
  LightingPalettes palettes_{};
  Bytes codes_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> firstRuns_;  // Of every strip, row by row, and the end of the last.
};

}  // namespace kv
