/*
 * Draws tiny made-up sprites on a screen filled with one grey and compares the pixels read back
 * with what the blending functions, or the sheet's own codes, say. Use installs a set of one
 * graphic and has to come first; Draw then wipes the screen, draws, and returns an area row by
 * row. The options and the bank's light are shared state that the draws read.
 */
#include "sprites/sprite_renderer.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>

#include "core/settings/options.h"
#include "sprites/graphics/pixel_blends.h"
#include "support/test_display.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

using enum EffectMode;
using Pixels = std::vector<Pixel>;

constexpr PixelCodec<PixelFormat::k565> kCodec;
// In 565 this is red 16, green 32 and blue 16, so each channel halves without a remainder and a
// shadow run on bare ground gives exactly 0x4208.
constexpr Pixel kGround = 0x8410;

// A plain colour, level 2 of the shadow mode, level 3 of the blend mode and a shadow run.
const IndexedPicture kOneOfEach{{4, 1}, {9, 240, 249, 250}};

class SpriteRenderer : public testing::Test {
 protected:
  // The options are global, so they are put back here, where a failed expectation cannot skip it.
  ~SpriteRenderer() override { TheOptions() = {}; }

  void Use(const IndexedPicture& picture, const AniActionEntry& header,
           SpriteAction action = SpriteAction::kStand) {
    sprites_.reset();
    sprites_.emplace(std::vector<TestGraphic>{
        {"AAAA"_cc, {{action, header, MakeSheet(picture, RleKind::kWithShadowRuns)}}}});
  }

  // What an area of the screen holds after this draw on bare ground.
  static Pixels Draw(SpriteDraw draw, const Rect& area = {0, 0, 4, 1}) {
    // The temporary lock ends with this statement, so the screen is unlocked again when DrawSprite
    // runs.
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kGround);
    DrawSprite(draw);
    Pixels pixels;
    const SurfaceLock lock(TheDisplay(), kScreen);
    ForEachPixel(lock.Pixels().Part(area), [&](Pixel pixel) { pixels.push_back(pixel); });
    return pixels;
  }

  DisplayBench bench_;
  std::optional<TestSprites> sprites_;
};

// Code 240 follows the shadow mode and 249 the blend mode, but a mode for the whole sprite, such
// as kSpriteHalf, reaches plain colours too and there goes before kGlow. DissolveMode(14) leaves
// the sprite a weight of 16 - 14 = 2. The run of 250 darkens the ground under the blend mode
// kShadow, and is a plain colour when both modes are kNone.
TEST_F(SpriteRenderer, EachRangeOfCodesFollowsItsMode) {
  Use(kOneOfEach, {.frameSize = {4, 1}});
  const auto mix = [](int code, int weight) { return BlendPixel(kCodec, code, kGround, weight); };
  const auto glow = [](int code) { return GlowPixel(kCodec, code, kGround, {.bias = 1}); };
  const Pixel shade = DarkenPixel(kCodec, kGround, 3);
  const struct {
    EffectMode blend;
    EffectMode shadow;
    Pixels wanted;
  } cases[] = {
      {kNone, kNone, {9, 240, 249, 250}},
      {kShadow, kNone, {9, 240, shade, 0x4208}},
      {kNone, kGreenTint, {9, TintPixelGreen(kCodec, kGround, 2), 249, kGround}},
      {kHidden, kSpriteStrong, {mix(9, 11), mix(240, 11), kGround, kGround}},
      {kRangeFaint, kRangeHalf, {9, mix(240, 8), mix(249, 5), kGround}},
      {kShadow, DissolveMode(14), {mix(9, 2), mix(240, 2), shade, 0x4208}},
      {DissolveMode(1), kSpriteFaint, {mix(9, 5), mix(240, 5), mix(249, 5), kGround}},
      {kFade, kFade, {9, mix(240, 9), kGround, kGround}},
      {kGlow, kNone, {glow(9), glow(240), glow(249), kGround}},
      {kGlow, kSpriteHalf, {mix(9, 8), glow(240), glow(249), kGround}},
      {EffectMode{200}, kGlow, {9, 240, 249, kGround}},
  };
  for (const auto& [blend, shadow, wanted] : cases) {
    // The fade offset and the glow go into each draw, so modes that have no use for them must
    // ignore them. The bias has to equal the one in the glow lambda above.
    EXPECT_EQ(Draw({.sprite = 0,
                    .blendMode = blend,
                    .shadowMode = shadow,
                    .fadeOffset = 6,
                    .glow = {.bias = 1}}),
              wanted)
        << ToIndex(blend) << ", " << ToIndex(shadow);
  }
}

// Levels come in stretches and change within one run; each pixel takes its own.
TEST_F(SpriteRenderer, EveryPixelOfARunOfLevelsTakesItsOwnLevel) {
  const Bytes codes{239, 239, 240, 246, 246, 246, 243, 239, 244, 244};
  const int width = static_cast<int>(codes.size());
  Use(IndexedPicture{{width, 1}, codes}, {.frameSize = {width, 1}});
  for (const EffectMode mode : {kShadow, kRedTint}) {
    Pixels wanted;
    for (const int code : codes) {
      // Codes 239 to 246 stand for levels 1 to 8: 243 gives 243 - 239 + 1 = 5.
      const int level = code - 239 + 1;
      wanted.push_back(mode == kShadow ? DarkenPixel(kCodec, kGround, level)
                                       : TintPixelRed(kCodec, kGround, level));
    }
    EXPECT_EQ(Draw({.sprite = 0, .shadowMode = mode}, {0, 0, width, 1}), wanted) << ToIndex(mode);
  }
}

TEST_F(SpriteRenderer, OptionsHideOnlyTheGraphicsOwnEffects) {
  Use(kOneOfEach, {.blendMode = kShadow, .shadowMode = kLight, .frameSize = {4, 1}});
  const Pixels whole = Draw({.sprite = 0});
  TheOptions().shadows = false;
  EXPECT_EQ(Draw({.sprite = 0}), (Pixels{9, LightenPixel(kCodec, kGround, 2), kGround, kGround}));
  TheOptions().lightingEffects = 0;
  EXPECT_EQ(Draw({.sprite = 0}), (Pixels{9, kGround, kGround, kGround}));
  // Modes named in the draw itself are obeyed even with both options off; the options act on the
  // modes from the graphic's header.
  EXPECT_EQ(Draw({.sprite = 0, .blendMode = kShadow, .shadowMode = kLight}), whole);
}

TEST_F(SpriteRenderer, CellsStandOnTheirHotspotAndAreClipped) {
  IndexedPicture picture{{6, 4}, Bytes(24)};
  std::iota(picture.codes.begin(), picture.codes.end(), 0);
  Use(picture, {.hotspot = {1, 2}, .frameSize = {3, 2}});
  constexpr Pixel o = kGround;

  SpriteDraw draw{.sprite = 0, .row = 1, .frame = 1, .position = {2, 2}};
  EXPECT_EQ(Draw(draw, {0, 0, 5, 2}), (Pixels{o, 15, 16, 17, o, o, 21, 22, 23, o}));
  draw.clip = Rect{2, 1, 1, 9};
  EXPECT_EQ(Draw(draw, {0, 0, 5, 2}), (Pixels{o, o, o, o, o, o, o, 22, o, o}));

  // A clip far larger than the screen must not let the draw leave it: one pixel of the cell
  // remains at the top left corner, then one at {799, 599}.
  draw.clip = Rect{-100, -100, 5000, 5000};
  draw.position = {-1, 1};
  EXPECT_EQ(Draw(draw), (Pixels{23, o, o, o}));
  draw.position = {800, 601};
  EXPECT_EQ(Draw(draw, {798, 599, 2, 1}), (Pixels{o, 15}));
}

TEST_F(SpriteRenderer, NonsenseDrawsNothing) {
  // The values reach for overflow: frame 1 << 30 times a width of 4 does not fit an int, nor does
  // INT_MIN less the hotspot's 1.
  Use(kOneOfEach, {.hotspot = {1, 0}, .frameSize = {4, 1}});
  for (const SpriteDraw& draw : std::vector<SpriteDraw>{
           {.sprite = kNoSprite},
           {.sprite = 5000},
           {.sprite = 0, .action = SpriteAction{-1}},
           {.sprite = 0, .row = 1},
           {.sprite = 0, .frame = -1},
           {.sprite = 0, .frame = 1 << 30},
           {.sprite = 0, .position = {INT_MIN, 0}},
           {.sprite = 0, .position = {INT_MAX, INT_MAX}},
       }) {
    EXPECT_EQ(Draw(draw), Pixels(4, kGround));
  }
}

TEST_F(SpriteRenderer, ColoursComeFromTheLightAndTheSide) {
  using enum LightingPalette;
  Use({{3, 1}, {9, 224, 238}}, {.frameSize = {3, 1}});
  TheSpriteBank().SetLightingPalette(kNight);
  const auto lit = [](LightingPalette light) {
    return Pixels{TestColour(9, light), TestColour(224, light), TestColour(238, light), kGround};
  };
  EXPECT_EQ(Draw({.sprite = 0, .palette = kGrey}), lit(kGrey));
  // Ramp 8 and light 8 do not exist, so the draw falls back to the bank's night light and no side
  // colour.
  EXPECT_EQ(Draw({.sprite = 0, .ramp = 8, .palette = LightingPalette{8}}), lit(kNight));
  EXPECT_EQ(Draw({.sprite = 0, .ramp = 3}),
            (Pixels{TestColour(9, kNight), PackColor565From8(40, 3, 40),
                    PackColor565From8(124, 45, 124), kGround}));
}

TEST_F(SpriteRenderer, InterfacePicturesIgnoreHotspotAndNight) {
  IndexedPicture picture{{140, 240}, Bytes(140 * 240, 1)};
  picture.codes[10 * 140 + 33] = 2;
  picture.codes[60 * 140 + 90 + 21] = 3;
  Use(picture, {.hotspot = {5, 5}, .frameSize = {20, 10}, .variety = 1}, SpriteAction::kInterface);

  SpriteDraw draw{
      .sprite = 0, .action = SpriteAction::kInterface, .palette = LightingPalette::kNight};
  draw.frame = interface_frame::kSecondIcon;
  EXPECT_EQ(Draw(draw), (Pixels{2, 1, 1, 1}));
  draw.frame = interface_frame::kBadge;
  EXPECT_EQ(Draw(draw, {20, 0, 3, 1}), (Pixels{1, 3, kGround}));
  EXPECT_EQ(Draw(draw, {0, 46, 1, 2}), (Pixels{1, kGround}));
}

}  // namespace
}  // namespace kv
