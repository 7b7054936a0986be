/*
 * Works out the colour of any point of a lakeside sunset directly from its coordinates, without
 * drawing anything in turn. Landscape::At chooses between the land and sky above the shore and the
 * lake below it, then lets the near bank cover both. AboveShore asks the nearest things first and
 * returns the first that is hit; Lake asks AboveShore again at a mirrored point. All of it depends
 * only on the plan and on repeatable noise, so a point has the same colour each time.
 */
#include "content/painting/vista.h"

#include <array>
#include <optional>

#include "content/painting/noise.h"

namespace kv::content {
namespace {

using glm::mix;
using glm::smoothstep;

const vec3 kSunlight = Tint(0xFFC070);
const vec3 kHaze = Tint(0xB5717A);
const vec3 kNightShade = Tint(0x15142A);

struct Range {
  float lift;  // Of its foot above the shore.
  float height;
  float width;  // Of one mountain.
  // The share of air colour mixed into the rock.
  float haze;
};

// From the farthest to the nearest. The last one's foot lies below the shore, so it never shows.
constexpr auto kRanges =
    std::to_array<Range>({{45, 150, 190, 0.72f}, {15, 125, 170, 0.48f}, {-12, 80, 150, 0.24f}});

// How far a row of firs stands above its ground at this place.
float Firs(float x, float spacing, float height) {
  float tallest = 0;
  // Five trees are enough as long as `height` / 4.2 stays below two spacings: a fir of 150 is at
  // most 36 pixels wide on each side, and two spacings of 21 make 42.
  const int nearest = static_cast<int>(std::floor(x / spacing));
  for (int tree = nearest - 2; tree <= nearest + 2; ++tree) {
    const float fromTrunk = std::abs(x - (tree + Hash(tree, 3)) * spacing);
    const float boughs = height * 0.16f * Noise({x * 60 / height, tree});
    // Each tree has 0.55 to 1 of the height and falls by 4.2 for every pixel from its trunk.
    tallest =
        std::max(tallest, height * (0.55f + 0.45f * Hash(tree, 7)) - fromTrunk * 4.2f - boughs);
  }
  return tallest;
}

class Landscape {
 public:
  explicit Landscape(VistaPlan plan) : plan_(std::move(plan)) {}

  vec3 At(vec2 at) const {
    vec3 colour = at.y < plan_.shore ? AboveShore(at) : Lake(at);
    if (at.y > NearBank(at.x)) colour = Tint(0x07080E) * (0.6f + Clouds(at / 9.0f, 3));
    const vec2 fromMiddle = at / plan_.size - 0.5f;
    // Darkens towards the corners, from 1.06 in the middle to 0.685.
    return colour * (1.06f - 0.75f * glm::dot(fromMiddle, fromMiddle));
  }

 private:
  float Glow(vec2 at, float reach) const {
    // Shrinking the x distance stretches the glow sideways: it falls to 37% at `reach` above the
    // sun, but only at `reach` / 0.6 beside it.
    return std::exp(-glm::length((at - plan_.sun) * vec2(0.6f, 1)) / reach);
  }

  vec3 Sky(vec2 at) const {
    const float down = at.y / plan_.sun.y;
    vec3 sky = mix(Tint(0x0E1230), Tint(0x3D3363), smoothstep(0.0f, 0.55f, down));
    sky = mix(sky, Tint(0xC2655A), smoothstep(0.42f, 0.92f, down));
    sky = mix(sky, Tint(0xF2A05C), smoothstep(0.8f, 1.15f, down));
    // Whole coordinates make a star one pixel in size. About one pixel in 400 passes the threshold
    // below, and stars fade out halfway down to the sun.
    const float star = Hash(static_cast<int>(at.x), static_cast<int>(at.y));
    sky += smoothstep(0.9975f, 1.0f, star) * smoothstep(0.5f, 0.0f, down) * 0.6f;
    sky += kSunlight * (0.62f * Glow(at, 85));
    // With the edges reversed the ramp falls: full within 21 pixels and gone at 25. It comes after
    // the glow so that the disc covers it.
    sky = mix(sky, Tint(0xFFF6D8), smoothstep(25.0f, 21.0f, glm::distance(at, plan_.sun)));

    // Clouds flatten towards the horizon, and are lit on the side that faces the sun.
    const auto density = [&](vec2 spot) {
      // Treats the clouds as a flat ceiling seen from below, whose distance grows towards the
      // horizon. The added 60 keeps the divisor above zero down to the shore.
      const float distance = 260 / (plan_.shore + 60 - spot.y);
      return Clouds({(spot.x - plan_.sun.x) * distance / 135 + 40, distance * 7.5f}, 6);
    };
    const float here = density(at);
    // Where the cloud is thinner a little way towards the sun, this side faces it and is lit.
    const float lit =
        smoothstep(-0.03f, 0.12f, here - density(mix(at, plan_.sun, 0.035f) + vec2(0, 2)));
    const vec3 cloud = mix(mix(Tint(0x1D1A38), Tint(0x6A3F58), down),
                           mix(Tint(0x8A4A66), kSunlight, down), lit * (0.3f + 0.7f * down)) +
                       kSunlight * (0.35f * Glow(at, 70));
    return mix(sky, cloud, 0.9f * smoothstep(0.5f, 0.66f, here));
  }

  float Skyline(const Range& range, float x) const {
    float peaks = 0;
    // Five layers, from 1 to about 19.4, each finer and lower by the same factor, so small crags
    // are as steep as whole mountains.
    for (float scale = 1; scale < 40; scale *= 2.1f) {
      peaks += Crest(Noise({x * scale / range.width, range.lift + scale})) / scale;
    }
    // The ranges part where the sun sets.
    const float pass = 0.5f + 0.5f * smoothstep(10.0f, 230.0f, std::abs(x - plan_.sun.x));
    // A y coordinate, so a higher peak gives a smaller value.
    return plan_.shore - range.lift - range.height * pass * peaks / 1.7f;
  }

  // How much a rough face at this place is turned to the sun.
  float Facing(vec2 at, vec2 grain) const {
    const auto rock = [&](vec2 spot) { return Crest(Clouds(spot / grain, 5)); };
    const float towardsSun = plan_.sun.x > at.x ? 1.5f : -1.5f;
    // The noise is read as a height: rock that drops towards the sun, and slightly upwards, is
    // lit.
    return smoothstep(-0.02f, 0.12f, rock(at) - rock(at + vec2(towardsSun, -0.7f)));
  }

  vec3 Mountain(const Range& range, vec2 at, float below) const {
    // Shifting by the lift gives each range its own rock. The light fades out 90 pixels below the
    // skyline.
    const float facing = Facing(at + range.lift * 9, {52, 64}) * smoothstep(90.0f, 0.0f, below);
    const vec3 rock = mix(kNightShade, Tint(0x8F5556), 0.55f * facing);
    const float mist = smoothstep(range.lift + 65, range.lift - 10, plan_.shore - at.y);
    const vec3 air = mix(Tint(0x574670), kHaze, mist) + kSunlight * (0.6f * Glow(at, 110));
    // Mist raises the haze near the foot: 0.24 becomes at most 0.24 + 0.3 * 0.76, about 0.47.
    return mix(rock, air, range.haze + 0.3f * mist * (1 - range.haze));
  }

  // Gives nothing where the tower is missed, gaps between battlements included, so that the caller
  // can try what stands behind.
  std::optional<vec3> Masonry(const Tower& tower, vec2 at) const {
    const float across = (at.x - tower.x) / (tower.width / 2);
    const float down = at.y - tower.top;
    const float sunward = smoothstep(0.2f, 1.0f, plan_.sun.x > tower.x ? across : -across);
    if (down < 0 && tower.roof > 0) {
      const float up = -down / tower.roof;
      const float mast = -down - tower.roof;
      const float fly = at.x - tower.x;
      if (mast < 11 && std::abs(fly) < 0.5f) return kNightShade;
      // The flag flies to the right, waving about 8 pixels above the roof's tip, and tapers to
      // nothing after 13.
      if (fly > 0 && std::abs(mast - 8 + std::sin(fly * 0.6f)) < 2.6f - fly * 0.2f)
        return Tint(0xA82A24);
      // Has to follow the flag, which lies above the tip, where `up` is over 1. The same test
      // keeps the base of pow from going negative.
      if (up > 1 || std::abs(across) > 1.3f * std::pow(1 - up, 1.35f)) return std::nullopt;
      const float rim = smoothstep(0.0f, 1.0f, across / (1.3f * (1.01f - up)));
      return mix(Tint(0x191730), Tint(0x96565A), 0.7f * rim) *
             (0.85f + 0.3f * glm::fract(at.y / 3));
    }
    const bool isCrown = tower.roof == 0 && down < 8;
    const bool isGap = isCrown && down < 3.5f && glm::fract((at.x - tower.x) / 7 + 0.25f) > 0.55f;
    // The crown stands out 1.5 pixels on each side, since `across` counts in half widths.
    if (down < 0 || isGap || std::abs(across) > (isCrown ? 1 + 3 / tower.width : 1))
      return std::nullopt;

    // Windows sit in bays 10 wide and 17 high, with one bay centred on the tower.
    const glm::ivec2 bay(glm::floor(vec2((at.x - tower.x) / 10 + 0.5f, down / 17)));
    const vec2 inBay(at.x - tower.x - bay.x * 10, down - bay.y * 17 - 12.5f);
    // About 45% of the bays are lit. The limit on `across` keeps windows away from the tower's
    // edges.
    if (std::abs(across) < 0.7f && Hash(bay.x + static_cast<int>(tower.x), bay.y) > 0.55f &&
        glm::length(inBay * vec2(1, 0.42f)) < 1.45f) {
      return Tint(0xFFD273);
    }
    const int course = static_cast<int>(at.y / 3);
    // Every other course is shifted by half a block, so that the joints do not line up.
    const float block =
        0.82f + 0.36f * Hash(static_cast<int>(at.x / 5 + course % 2 * 0.5f), course);
    // Shade under the roof or crown: about 0.6 at first, and full light from 18 pixels down.
    const float eaves =
        down > 8 || isCrown ? smoothstep(-14.0f, 10.0f, isCrown ? 10 : down - 8) : 0.6f;
    return mix(Tint(0x2B2640), Tint(0xC27F62), 0.75f * sunward * sunward) * block * eaves;
  }

  float CragTop(float x) const {
    const float beyond = std::max(std::abs(x - plan_.crag.x) - plan_.cragWidth / 2, 0.0f);
    // Beyond the flat top the crag falls steeply and then ever more gently, towards 14 pixels
    // below the shore, so that its foot is hidden.
    const float fall = (plan_.shore - plan_.crag.y + 14) * (1 - std::exp(-beyond / 42));
    return plan_.crag.y + fall + 22 * (Clouds({x / 23, 2}, 5) - 0.5f);
  }

  vec3 AboveShore(vec2 at) const {
    // From here on the order is the depth: shore firs, crag, towers, ranges, sky. The crag is
    // tested before the towers and so hides their feet.
    if (plan_.shore - at.y < Firs(at.x, 4.5f, 20) * Noise({at.x / 90, 4}) + 2)
      return Tint(0x14142A);
    if (const float below = at.y - CragTop(at.x); below > 0) {
      const float side = smoothstep(-0.9f, 0.8f, (at.x - plan_.crag.x) / plan_.cragWidth);
      return mix(Tint(0x141327), Tint(0x8E5A52), Facing(at, {24, 46}) * (0.12f + 0.6f * side)) +
             kHaze * (0.14f * smoothstep(45.0f, 0.0f, plan_.shore - at.y));
    }
    // Backwards, so a tower later in the plan stands in front of an earlier one.
    for (auto tower = plan_.towers.rbegin(); tower != plan_.towers.rend(); ++tower) {
      if (const auto colour = Masonry(*tower, at)) return *colour;
    }
    for (auto range = kRanges.rbegin(); range != kRanges.rend(); ++range) {
      if (const float below = at.y - Skyline(*range, at.x); below > 0)
        return Mountain(*range, at, below);
    }
    return Sky(at);
  }

  vec3 Lake(vec2 at) const {
    const float near = at.y - plan_.shore;
    // The logarithm packs ripples closely at the shore and spreads them towards the viewer.
    const float ripple = Clouds({at.x / (10 + near * 0.35f), 90 * std::log(near + 22)}, 3) - 0.5f;
    // The ripple lies within half of zero, so the height factor stays between 0.9 and 1.6 and the
    // mirrored point is never below the shore.
    const vec2 mirrored(at.x + ripple * (3 + near * 0.22f),
                        plan_.shore - near * (1.25f + ripple * 0.7f));
    const float path = std::exp(-std::abs(at.x - plan_.sun.x) / (14 + near * 0.3f));
    // The limit keeps the mirrored sun dimmer than the real one. Water takes 30% at the shore and
    // 60% at 126 pixels below it.
    return mix(glm::min(AboveShore(mirrored), Tint(0xFFC490)), Tint(0x141A38), 0.3f + near / 420) +
           kSunlight * (0.6f * path * smoothstep(0.05f, 0.3f, ripple));
  }

  // It rises into a stand of firs at both sides.
  float NearBank(float x) const {
    const float outward = std::abs(x / plan_.size.x * 2 - 1);
    // Measured up from the picture's lower edge: 8 pixels in the middle and 56 at the sides, plus
    // up to 14 of unevenness.
    const float ground = plan_.size.y - 8 - 48 * outward * outward - 14 * Clouds({x / 40, 8}, 4);
    return ground - Firs(x, 21, 150) * smoothstep(0.66f, 1.0f, outward);
  }

  VistaPlan plan_;
};

}  // namespace

Finish Vista(VistaPlan plan) {
  return [landscape = Landscape(std::move(plan))](vec2 at) {
    // A glow of 1 makes the relief ignore slopes here, so the light painted into the scene is not
    // lit a second time.
    return Grain{.colour = landscape.At(at), .glow = 1};
  };
}

}  // namespace kv::content
