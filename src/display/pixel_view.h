// Rectangles of 16-bit pixels in memory, for code that draws straight into it.
#pragma once

#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

#include "core/colour_packing.h"
#include "core/geometry.h"

namespace kv {

// Refers to pixels that something else owns; pass it by value. Clip to Bounds() before indexing.
template <class T>
class BasicPixelView {
 public:
  constexpr BasicPixelView() = default;
  constexpr BasicPixelView(T* first, Size size, int pitch)
      : first_(first), size_(size), pitch_(pitch) {}
  constexpr operator BasicPixelView<const T>() const { return {first_, size_, pitch_}; }

  constexpr int Width() const { return size_.width; }
  constexpr int Height() const { return size_.height; }
  constexpr Size Extent() const { return size_; }
  constexpr Rect Bounds() const { return Rect::At({}, size_); }
  constexpr int Pitch() const { return pitch_; }  // From one row to the next, in pixels.

  constexpr std::span<T> Row(int y) const {
    assert(y >= 0 && y < size_.height);
    return {first_ + std::ptrdiff_t{y} * pitch_, static_cast<std::size_t>(size_.width)};
  }
  constexpr T& operator[](Point point) const {
    assert(Bounds().Contains(point));
    return first_[std::ptrdiff_t{point.y} * pitch_ + point.x];
  }

  // As much of the area as lies inside this view.
  constexpr BasicPixelView Part(const Rect& area) const {
    const Rect inside = area.Intersection(Bounds());
    if (inside.IsEmpty()) return {};
    return {&(*this)[inside.TopLeft()], inside.Extent(), pitch_};
  }

 private:
  T* first_ = nullptr;
  Size size_;
  int pitch_ = 0;
};

using PixelView = BasicPixelView<Pixel>;
using ConstPixelView = BasicPixelView<const Pixel>;

// Owns its pixels, row after row without gaps. They start black.
class PixelBuffer {
 public:
  PixelBuffer() = default;
  explicit PixelBuffer(Size size);
  explicit PixelBuffer(ConstPixelView original);

  Size Extent() const { return size_; }
  std::span<const Pixel> Pixels() const { return pixels_; }
  PixelView View() { return {pixels_.data(), size_, size_.width}; }
  ConstPixelView View() const { return {pixels_.data(), size_, size_.width}; }

  bool operator==(const PixelBuffer&) const = default;

 private:
  Size size_;
  std::vector<Pixel> pixels_;
};

void FillPixels(PixelView target, Pixel colour);

// Corner to corner, as much as both views hold. They may overlap.
void CopyPixels(ConstPixelView source, PixelView target);

// Calls `visit(pixel)` for every pixel, row by row.
template <class T>
void ForEachPixel(BasicPixelView<T> view, auto visit) {
  for (int y = 0; y < view.Height(); ++y) {
    for (T& pixel : view.Row(y)) visit(pixel);
  }
}

// Calls `visit(sourcePixel, targetPixel)` for every place of two views of one size.
template <class Source>
void ForEachPixelPair(BasicPixelView<Source> source, PixelView target, auto visit) {
  assert(source.Extent() == target.Extent());
  for (int y = 0; y < source.Height(); ++y) {
    const auto from = source.Row(y);
    const auto to = target.Row(y);
    for (std::size_t x = 0; x < from.size(); ++x) visit(from[x], to[x]);
  }
}

}  // namespace kv
