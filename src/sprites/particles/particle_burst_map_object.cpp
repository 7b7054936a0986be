/*
 * Shows a burst of particles that fly along the precomputed paths of burst_shapes.
 * InitParticleBurst limits the settings, deals out paths and colours and enters the object in the
 * active list; Update just raises the particles' ages, and Draw looks up where a particle is by
 * its path and age. Drawing also changes state: it marks particles finished and, for sprites,
 * starts them again while repeats are left. The path tables must have been filled before the first
 * draw.
 */
#include "sprites/particles/particle_burst_map_object.h"

#include <algorithm>
#include <array>
#include <vector>

#include "battleview/map_view.h"
#include "core/component.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "display/display_system.h"
#include "display/pixel_format.h"
#include "display/surfaces/surface_table.h"
#include "sprites/object_grid.h"
#include "sprites/particles/burst_shapes.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {
namespace {

constexpr FourCc kBurstCode = "PART"_cc;
// The burst stands for 50 before it first ages, then ages every 25 at the earliest.
constexpr int kFirstStepDelay = 50;
constexpr int kStepTime = 25;
constexpr int kFrameVariants = 4;
constexpr int kInvalidateMargin = 10;
constexpr int kTrailPoints = 5;
constexpr std::array kTrailWeights{16, 13, 11, 9, 7};  // In sixteenths, from the head backwards.
constexpr int kTrailInset = 2;  // Points this near the edge of the clip are left out.

constexpr std::array kRectangleSizes{96, 144, 176, 256};

struct ColourEntry {
  BurstColour bit;
  Rgb colour;
};
constexpr std::array kColours{
    ColourEntry{BurstColour::kPale, {220, 210, 200}},
    ColourEntry{BurstColour::kRed, {180, 0, 0}},
    ColourEntry{BurstColour::kGreen, {0, 180, 0}},
    ColourEntry{BurstColour::kBlue, {0, 0, 150}},
    ColourEntry{BurstColour::kCyan, {0, 200, 200}},
    ColourEntry{BurstColour::kYellow, {200, 200, 0}},
    ColourEntry{BurstColour::kBrown, {180, 120, 80}},
};
// The sprite of each colour, in the same order.
constexpr std::array kColourSprites{"EPA0"_cc, "EPA1"_cc, "EPA2"_cc, "EPA3"_cc,
                                    "EPA4"_cc, "EPA5"_cc, "EPA6"_cc};

// Bursts take their paths in turn from the fifty of their group, one counter for them all.
int NextPathVariant() {
  // Shared by all bursts, so two started one after the other take different paths.
  int& turn = ThePictureTurns().burstPath;
  const int variant = turn;
  turn = (turn + 1) % kBurstPathsPerGroup;
  return variant;
}

// The numbers are positions in kPathGroups. Swirl and bounce have one group each, whatever the
// motion.
int PathGroupOf(BurstMotion motion, BurstSpread spread) {
  if (spread == BurstSpread::kSwirl) return 6;
  if (spread == BurstSpread::kBounce) return 7;
  const bool upward = spread == BurstSpread::kUpward;
  switch (motion) {
    case BurstMotion::kStraight: return upward ? 3 : 1;
    case BurstMotion::kRising: return upward ? 5 : 4;
    default: return upward ? 2 : 0;
  }
}

// Later code indexes tables with the size and speed classes and loops up to the count without
// checking, so it relies on these limits.
BurstSettings BroughtInRange(BurstSettings settings) {
  settings.count = std::clamp(settings.count, 0, ParticleBurstMapObject::kMaxParticles);
  settings.speedClass = std::clamp(settings.speedClass, 0, kBurstSpeedClasses - 1);
  settings.sizeClass =
      std::clamp(settings.sizeClass, 0, static_cast<int>(kRectangleSizes.size()) - 1);
  settings.repeats = std::max(settings.repeats, 0);
  const int frames = static_cast<int>(settings.frames);
  if (frames < 0 || frames > static_cast<int>(BurstFrames::kOnePerParticle)) {
    settings.frames = BurstFrames::kFixed;
  }
  const int tint = static_cast<int>(settings.tint);
  if (tint < 0 || tint > static_cast<int>(BurstTint::kFadeInAndOut))
    settings.tint = BurstTint::kNone;
  if (settings.row < 0) settings.row = BurstSettings::kPixels;
  return settings;
}

PixelFormat ScreenFormat() {
  // Without a display a format is still needed to pack the colours.
  return Component<DisplaySystem>::Exists() ? TheDisplay().GetPixelFormat() : PixelFormat::k565;
}

// Steps past the end of a path count as gone, whatever the table holds there.
const BurstStep* StepAt(int speedClass, int path, int step) {
  if (step < 0 || step >= kBurstSteps) return nullptr;
  const BurstStep& record = GetBurstShape(speedClass, path)[step];
  return record.IsGone() ? nullptr : &record;
}

}  // namespace

void ParticleBurstMapObject::InitParticleBurst(Point worldPixel, const BurstSettings& settings,
                                               int displayId) {
  Init({.code = kBurstCode, .id = displayId});
  settings_ = BroughtInRange(settings);
  nextStepTime_ = GetGameClock() + kFirstStepDelay;
  liveCount_ = settings_.count;
  logic = nullptr;

  std::vector<ColourEntry> palette;
  for (const ColourEntry& entry : kColours) {
    if (settings_.colours.Has(entry.bit)) palette.push_back(entry);
  }
  // With no known colour chosen the burst is pale; the palette must not be empty, as it is indexed
  // by a modulus below.
  if (palette.empty()) palette.push_back(kColours[0]);

  if (settings_.row != BurstSettings::kPixels) {
    row = settings_.row;
    frame = 0;
    // Sprites use one colour, the first chosen in the order of kColours: for green and blue that
    // is index 2, the green one. The search succeeds because the palette was filled from the same
    // table.
    const auto first = std::ranges::find(kColours, palette.front().bit, &ColourEntry::bit);
    const FourCc tag = kColourSprites[first - kColours.begin()];
    spriteIndex = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(tag) : kNoSprite;
  }
  const int frames = static_cast<int>(settings_.frames);
  // From kFirst on, the setting names a fixed picture. It is turned into frame, and the setting
  // becomes kFixed so that ParticleFrame leaves it alone.
  if (settings_.frames >= BurstFrames::kFirst) {
    frame = settings_.frames == BurstFrames::kOnePerParticle
                ? kEachOwnFrame
                : frames - static_cast<int>(BurstFrames::kFirst);
    settings_.frames = BurstFrames::kFixed;
  }

  firstPath_ = PathGroupOf(settings_.motion, settings_.spread) * kBurstPathsPerGroup;
  const PixelFormat format = ScreenFormat();
  // Goes through all slots, so those beyond the count are cleared as well.
  for (int i = 0; i < kMaxParticles; ++i) {
    particles_[i] = {};
    if (i >= liveCount_) continue;
    particles_[i].path = firstPath_ + NextPathVariant();
    // Colours are dealt in turn: with three of them, particle 4 gets the second.
    particles_[i].colour = PackColour(format, palette[i % palette.size()].colour);
  }

  position = worldPixel;
  const int size = kRectangleSizes[settings_.sizeClass];
  // Centred on the point: the smallest size, 96, reaches 48 pixels each way.
  screenRect = {worldPixel.x - size / 2, worldPixel.y - size / 2, size, size};
  SetDisplayTile(WorldPixelToTile(worldPixel));
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*this);
}

bool ParticleBurstMapObject::Update(int now) {
  if (now < nextStepTime_) return true;
  // Counted from now, so a late update does not make up for missed steps.
  nextStepTime_ = now + kStepTime;
  // Pixel bursts run through the 42 steps in 21 updates, sprite bursts in 42.
  const int stride = settings_.row == BurstSettings::kPixels ? 2 : 1;
  for (int i = 0; i < liveCount_; ++i) particles_[i].age += stride;
  InvalidateRect();
  // False ends the burst. That is also the answer for a burst without particles, at its first due
  // update.
  return std::any_of(particles_.begin(), particles_.begin() + liveCount_,
                     [](const Particle& each) { return each.age < kBurstSteps; });
}

void ParticleBurstMapObject::Draw(const Rect& clip) {
  if (settings_.row == BurstSettings::kPixels) {
    DrawParticleBurstPixels(clip);
  } else {
    DrawParticleBurstSprites(clip);
  }
}

void ParticleBurstMapObject::DrawParticleBurstPixels(const Rect& clip) {
  shownRegardlessOfFog = true;
  const SurfaceLock lock(TheDisplay(), SurfaceId{});
  if (!lock) return;
  const PixelView pixels = lock.Pixels();
  // Intersecting with the surface bounds keeps the direct pixel writes below inside the surface.
  const Rect inside =
      Rect::FromEdges(clip.x + kTrailInset + 1, clip.y + kTrailInset + 1,
                      clip.Right() - kTrailInset - 1, clip.Bottom() - kTrailInset - 1)
          .Intersection(pixels.Bounds());
  const Point origin = ViewPosition();
  WithPixelFormat(TheDisplay().GetPixelFormat(), [&](auto codec) {
    for (Particle& particle : std::span(particles_).first(liveCount_)) {
      if (particle.finished) continue;
      // Point j lies where the particle was j steps ago. A young trail is shorter: at age 2 it has
      // the points of steps 2 and 1.
      for (int j = 0; j < kTrailPoints && particle.age - j > 0; ++j) {
        const BurstStep* step = StepAt(settings_.speedClass, particle.path, particle.age - j);
        if (step == nullptr) {
          // The particle is finished when the end of its trail has gone too, so the tail can still
          // run out after the head has vanished.
          if (j == kTrailPoints - 1) particle.finished = true;
          continue;
        }
        const Point point = origin + Point{step->dx, step->dy};
        if (!inside.Contains(point)) continue;
        Pixel& target = pixels.Row(point.y)[point.x];
        target = codec.Mix(particle.colour, target, kTrailWeights[j]);
      }
    }
  });
}

void ParticleBurstMapObject::DrawParticleBurstSprites(const Rect& clip) {
  const Point origin = ViewPosition();
  for (int i = 0; i < liveCount_; ++i) {
    Particle& particle = particles_[i];
    if (particle.finished) continue;
    const BurstStep* step = StepAt(settings_.speedClass, particle.path, particle.age);
    if (step == nullptr) {
      particle.finished = true;
      if (settings_.repeats > 0) {
        // Repeats are counted for the whole burst: with 5 of them and 16 particles, the first five
        // to end start again.
        --settings_.repeats;
        // Replacing the whole particle also resets its age and finished mark; the colour is kept.
        // It is drawn again from the next call.
        particle = {.path = firstPath_ + NextPathVariant(), .colour = particle.colour};
      }
      continue;
    }
    DrawSprite({.sprite = spriteIndex,
                .row = row,
                .frame = ParticleFrame(*step, i),
                .position = origin + Point{step->dx, step->dy},
                .clip = clip,
                .fadeOffset = TintLevel(*step)});
  }
}

int ParticleBurstMapObject::TintLevel(const BurstStep& step) const {
  switch (settings_.tint) {
    case BurstTint::kFadeOut: return step.fadeOutLevel;
    case BurstTint::kProgress: return step.progressLevel;
    case BurstTint::kFadeIn: return step.fadeInLevel;
    case BurstTint::kFadeInAndOut: return step.fadeOutLevel + step.fadeInLevel;
    default: return 0;
  }
}

// The moving kinds also write the picture to frame, which the next particle overwrites. A negative
// frame gives each particle its own fixed one: particle 6 takes picture 2.
int ParticleBurstMapObject::ParticleFrame(const BurstStep& step, int particle) {
  switch (settings_.frames) {
    case BurstFrames::kCycle: return frame = step.cycleFrame;
    case BurstFrames::kGrow: return frame = step.growthFrame;
    case BurstFrames::kReverseCycle: return frame = step.reverseCycleFrame;
    case BurstFrames::kShrink: return frame = step.shrinkFrame;
    case BurstFrames::kToAndFro: return frame = step.toAndFroFrame;
    default: return frame < 0 ? particle % kFrameVariants : frame;
  }
}

void ParticleBurstMapObject::InvalidateRect() {
  if (!HasMapView()) return;
  // Widened by the margin on all sides, for what is drawn slightly past the rectangle.
  const Rect area{screenRect.x - kInvalidateMargin, screenRect.y - kInvalidateMargin,
                  screenRect.width + 2 * kInvalidateMargin,
                  screenRect.height + 2 * kInvalidateMargin};
  TheMapView().InvalidateWorldRect(area);
}

// The key grows as the first particle ages and drops back when that particle is repeated.
int ParticleBurstMapObject::DepthKey() { return DepthKeyOfRow(0) + particles_[0].age; }

}  // namespace kv
