// The dotted lines and markers that show where the selection has been ordered to go.
#pragma once

#include <array>
#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "sprites/graphics/sprite_index.h"

namespace kv {

struct UnitOrder;

// How the end of a line is shown; the numbers follow the kinds of order that make them.
enum class PathLineKind : std::int16_t {
  kWalk = 4,
  kBuild = 5,
  kAttack = 6,
  kConvert = 7,
  kUnload = 17,
};

struct PathLine {
  PathLineKind kind = PathLineKind::kWalk;
  bool noLine = false;  // Only the marker at the end.
  Point start;          // World pixels, like the rest.
  Point end;
  Rect dirty;
  FourCc buildingCode;  // Of a ghost, or none.
  SpriteIndex sprite = kNoSprite;
  Point ghostAt;
};

class PathLines {
 public:
  static constexpr int kMaxPathLines = 49;

  void SetPathLinesMode(bool on);  // While a key that queues orders is held.
  void FlashPathLines();           // For half a second after an order.

  bool PathLinesNeedDrawing() const { return flashOn_ || mode_ || changed_; }
  void ErasePathLines();
  void DrawPathLines();

  int GetPathLineCount() const { return lineCount_; }
  const PathLine& GetPathLine(int index) const { return lines_[index]; }

 private:
  void BuildPathLines();
  bool BuildPathLine(const UnitOrder& order, Point start, PathLine& line) const;
  void AddWalkLine(Point from, Point to);
  void DrawPathLine(int index);
  void InvalidatePathLineRects() const;
  int Pulse() const { return phase_ <= 8 ? phase_ : 16 - phase_; }

  bool mode_ = false;
  bool changed_ = false;
  bool flashOn_ = false;
  std::uint32_t flashEnd_ = 0;  // Real time, like the next.
  std::uint32_t nextPhaseTime_ = 0;
  int phase_ = 0;  // 0..15.
  int lineCount_ = 0;
  std::array<PathLine, kMaxPathLines + 1> lines_{};
};

}  // namespace kv
