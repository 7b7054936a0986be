// Copies from one surface to another.
#include <cstdint>
#include <cstring>

#include "core/enums.h"
#include "display/drawing/painter.h"

namespace kv {

// How one copy treats its pixels. `Blit` tests the cases in a fixed order: an indexed source
// ignores the effect and the key flag, a blend or shadow comes before the surface's own key, and a
// keyed copy from a surface without a key is a plain one.
struct Painter::BlitStyle {
  enum class Effect { kNone, kBlend, kShadow };

  Effect effect = Effect::kNone;
  bool keyed = false;
  int weight = kFullWeight;  // Of the source, in a blend.
  bool ignoresClipRect = false;
};

namespace {

// Blend levels run backwards: 0 is a full copy, and higher ones show less of the source until this
// one draws nothing.
constexpr int kInvisibleLevel = 15;

// A shadow leaves three eighths of the light.
constexpr int kShadowLight = 6;

// Looks each index up in the display palette while copying. The transparent index is skipped even
// when the copy is not keyed.
void BlitIndexedImage(const QzbImage& image, const Rect& from, PixelView target) {
  const Palette& palette = image.DisplayPalette();
  ForEachPixelPair(image.View().Part(from), target, [&](std::uint8_t index, Pixel& pixel) {
    if (index != QzbImage::kTransparentIndex) pixel = palette[index];
  });
}

// Eight pixels at a time: a lane whose colour is the key keeps the target's pixel. The minimap
// lays several keyed layers on every frame, so this loop is a hot one.
void CopyKeyed(auto codec, PixelView source, PixelView target, Pixel key) {
  using Lanes = Pixel __attribute__((vector_size(16)));
  constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(Pixel);
  // In 555 the top bit carries no colour. It is masked from both key and pixel, so that 0xFC1F
  // still matches a key of 0x7C1F.
  constexpr Pixel kColourBits = decltype(codec)::kIs555 ? 0x7FFF : 0xFFFF;
  const Lanes keys = Lanes{} + static_cast<Pixel>(key & kColourBits);
  const Lanes colourBits = Lanes{} + kColourBits;
  for (int y = 0; y < source.Height(); ++y) {
    const std::span<Pixel> from = source.Row(y);
    const std::span<Pixel> to = target.Row(y);
    std::size_t x = 0;
    // Stops before a block would run past the row: 21 pixels make two blocks of eight and leave
    // five for the loop below.
    for (; x + kLanes <= from.size(); x += kLanes) {
      Lanes over;
      Lanes under;
      // A row's pixels need not be aligned for a vector, so they are copied in and out instead of
      // being read through a vector pointer.
      std::memcpy(&over, &from[x], sizeof over);
      std::memcpy(&under, &to[x], sizeof under);
      // The comparison sets all bits of a matching lane and none of the others, which makes `kept`
      // a mask for choosing between target and source without a branch.
      const Lanes kept = __builtin_convertvector((over & colourBits) == keys, Lanes);
      const Lanes mixed = (under & kept) | (over & ~kept);
      std::memcpy(&to[x], &mixed, sizeof mixed);
    }
    for (; x < from.size(); ++x) to[x] = codec.IsSameColour(from[x], key) ? to[x] : from[x];
  }
}

// Blends and shadows skip magenta, whatever key the source has.
void Blend(auto codec, PixelView source, PixelView target, bool keyed, int weight) {
  ForEachPixelPair(source, target, [&](Pixel from, Pixel& to) {
    if (!keyed || !codec.IsSameColour(from, codec.Pack(kMagenta))) to = codec.Mix(from, to, weight);
  });
}

// Three cases: magenta leaves the target alone, black darkens it, and any other colour is copied
// as it is.
void CastShadow(auto codec, PixelView source, PixelView target) {
  ForEachPixelPair(source, target, [&](Pixel from, Pixel& to) {
    if (codec.IsSameColour(from, codec.Pack(kMagenta))) return;
    // The weight belongs to the first argument of `Mix`. Here that is the target, whereas `Blend`
    // passes the source first.
    to = codec.IsSameColour(from, codec.Pack(kBlack)) ? codec.Mix(to, from, kShadowLight) : from;
  });
}

}  // namespace

BlitArea Painter::ClipToDrawArea(const BlitArea& blit) const {
  return ClipBlitToBounds(CutToClipRect(screen_.GetDisplayBounds()), blit);
}

// All the public copies end here. It fetches both surfaces, clips, checks that they can be used
// and only then picks a pixel loop.
bool Painter::Blit(SurfaceId source, const Rect& from, SurfaceId target, Point to,
                   const BlitStyle& style) {
  using Effect = BlitStyle::Effect;
  const bool isPlain = style.effect == Effect::kNone;

  // A plain copy keeps the reason that the loader gave.
  const auto failToLoad = [&](SurfaceId surface) {
    return !isPlain && status_.Fail(DisplayError::kSurfaceNotLoaded, ToIndex(surface));
  };
  const auto input = surfaces_.UseSurface(source, target);
  if (!input) return failToLoad(source);
  const auto output = surfaces_.UseSurface(target, source);
  if (!output) return failToLoad(target);
  // A start outside the source is refused, while an area that merely reaches beyond its edge is
  // cut below.
  if (!input->Bounds().Contains(from.TopLeft())) return false;

  const Rect bounds = style.ignoresClipRect ? output->Bounds() : CutToClipRect(output->Bounds());
  // Cuts by the target first, then by the source. Ten columns from source x 0 to target x -3
  // become seven, from source x 3 to target x 0; if the source is eight wide, five remain.
  const BlitArea area = ClipBlitToSource(
      input->Bounds(), ClipBlitToBounds(bounds, {Rect::At(to, from.Extent()), from.TopLeft()}));
  // Nothing left to draw is a success, and it is decided before the locks are looked at.
  if (area.IsEmpty()) return true;
  if (input->locked || !output->IsWritable()) {
    if (isPlain && !input->indexed) return status_.Fail(DisplayError::kCopyFailed, ToIndex(target));
    return status_.Fail(DisplayError::kLockFailed, ToIndex(input->locked ? source : target));
  }

  const PixelView sourcePixels = input->pixels.Part(area.SourceRect());
  const PixelView targetPixels = output->pixels.Part(area.target);
  WithPixelFormat(screen_.GetPixelFormat(), [&](auto codec) {
    if (input->indexed) {
      BlitIndexedImage(*input->indexed, area.SourceRect(), targetPixels);
    } else if (style.effect == Effect::kBlend) {
      Blend(codec, sourcePixels, targetPixels, style.keyed, style.weight);
    } else if (style.effect == Effect::kShadow) {
      CastShadow(codec, sourcePixels, targetPixels);
    } else if (style.keyed && input->colourKey) {
      CopyKeyed(codec, sourcePixels, targetPixels, *input->colourKey);
    } else {
      CopyPixels(sourcePixels, targetPixels);
    }
  });
  return true;
}

bool Painter::BlitSurface(SurfaceId source, const Rect& from, SurfaceId target, Point to) {
  return Blit(source, from, target, to, {});
}

bool Painter::BlitSurfaceKeyed(SurfaceId source, const Rect& from, SurfaceId target, Point to) {
  return Blit(source, from, target, to, {.keyed = true});
}

// Passes over the clip rectangle only; the target's own bounds still cut the copy.
bool Painter::BlitSurfaceAt(SurfaceId source, const Rect& from, SurfaceId target, Point to) {
  return Blit(source, from, target, to, {.ignoresClipRect = true});
}

bool Painter::BlitSurfaceKeyedAt(SurfaceId source, const Rect& from, SurfaceId target, Point to) {
  return Blit(source, from, target, to, {.keyed = true, .ignoresClipRect = true});
}

bool Painter::BlitSurfaceBlended(SurfaceId source, const Rect& from, SurfaceId target, Point to,
                                 bool keyed, int level) {
  if (level == kInvisibleLevel) return true;
  // Level 0 is an ordinary copy, so a keyed one uses the surface's own key here and magenta at the
  // blended levels.
  if (level == 0) return Blit(source, from, target, to, {.keyed = keyed});
  // Level 6 gives the source `kFullWeight - 6`; a level below 0 or above 15 gives it no weight.
  const int weight = level > 0 && level < kInvisibleLevel ? kFullWeight - level : 0;
  return Blit(source, from, target, to, {BlitStyle::Effect::kBlend, keyed, weight});
}

bool Painter::BlitSurfaceShadowed(SurfaceId source, const Rect& from, SurfaceId target, Point to) {
  return Blit(source, from, target, to, {BlitStyle::Effect::kShadow});
}

bool Painter::DrawAnimationFrame(AnimationId animation, SurfaceId target, Point to, int frame) {
  const auto* const definition = surfaces_.GetGraphicsConfig().FindAnimation(animation);
  // The range test guards the index into `frames`. All frames of an animation share one size and
  // differ only in their source corner.
  if (definition == nullptr || frame < 0 || frame >= kMaxTimedFrames) return false;
  return Blit(definition->surface,
              Rect::At(definition->frames[frame].source, definition->frameSize), target, to,
              {.keyed = definition->keyed});
}

}  // namespace kv
