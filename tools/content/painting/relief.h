// A height map of materials, which becomes a picture when it is lit from the upper left.
#pragma once

#include "content/painting/finishes.h"
#include "content/painting/shapes.h"

namespace kv::content {

// How a shape rises from its edge, in pixels. It may sink as well.
struct Moulding {
  float edge = 0;
  float top = 0;
  float bevel = 1;      // The distance from the edge over which it gets there.
  bool rounded = true;  // Or else cut straight.
};

class Relief {
 public:
  explicit Relief(Size size);

  Area Bounds() const { return Rect::At({}, size_); }

  // Replaces whatever was there.
  void Lay(const Shape& shape, Moulding moulding, const Finish& finish);
  // Tints what is there, most at the shape's edge and fading inwards.
  void Scorch(const Shape& shape, float reach, vec3 tint);
  // Turns what is there towards `tint`, keeping its light and dark, by up to `strength` inside the
  // shape. The change fades over `softness` on either side of the edge, and the edge is pushed in
  // and out by up to `ragged`, so that it looks as if it had crept there. Only what stands higher
  // than `above` is touched: land, say, and not the sea around it.
  void Tint(const Shape& shape, vec3 tint, float strength, float softness, float ragged,
            float above = -1e6f);
  float HeightAt(vec2 at) const;
  // A streak of light across the metal, from the upper left at 0 to the lower right at 1.
  void Glint(float position);

  Image Light() const;

 private:
  struct Texel {
    Grain grain;
    float height = 0;
    float cover = 0;
  };

  void ForEachTexelIn(const Area& area, auto visit);
  vec3 Shade(Point at) const;
  float Shadow(Point at) const;
  float Openness(Point at) const;

  Size size_;
  Grid<Texel> texels_;
};

}  // namespace kv::content
