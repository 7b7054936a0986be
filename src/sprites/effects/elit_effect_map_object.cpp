/*
 * Plays a light as a short list of sprite frames, with its tint passed to the renderer as the
 * shadow mode. InitLightObject picks the list by duration and intensity, and Update walks it by
 * the game clock until it answers false. The lists are constants that outlive every light, so an
 * object keeps only a view of one.
 */
#include "sprites/effects/elit_effect_map_object.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "core/game_clock.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {
namespace {

constexpr FourCc kLightGraphic = "ELIT"_cc;
constexpr int kStepTime = 50;
constexpr int kLongestStepTime = 150;  // A light that is seldom updated still ends in time.
constexpr int kLevels = 3;
constexpr int kTints = 7;

using Frames = std::span<const std::uint8_t>;

// Frames of the light's graphic, one for each step; the light starts on frame 0, whatever the
// first entry says.
constexpr std::array<std::uint8_t, 7> kFlashFaint{1, 1, 1, 1, 0, 0, 0};
constexpr std::array<std::uint8_t, 7> kFlash{3, 3, 3, 2, 1, 0, 0};
constexpr std::array<std::uint8_t, 7> kFlashBright{6, 6, 6, 5, 3, 1, 0};
constexpr std::array<std::uint8_t, 17> kFlickerFaint{0, 1, 2, 2, 1, 2, 1, 2, 1,
                                                     2, 1, 2, 1, 2, 1, 0, 0};
constexpr std::array<std::uint8_t, 17> kFlicker{0, 2, 4, 4, 3, 4, 3, 4, 3, 4, 3, 4, 3, 2, 1, 0, 0};
constexpr std::array<std::uint8_t, 17> kFlickerBright{3, 5, 7, 6, 7, 6, 7, 6, 7,
                                                      6, 5, 4, 3, 2, 1, 0, 0};

// Fills what rise and fall leave of the N entries with the hold frame: kGlow has 2 rising and 5
// falling, so 20 of its 27 hold frame 4. Rise and fall must fit in N together; as the tables are
// constants, a longer pair does not compile.
template <std::size_t N>
constexpr std::array<std::uint8_t, N> Glow(std::initializer_list<int> rise, int hold,
                                           std::initializer_list<int> fall) {
  std::array<std::uint8_t, N> frames{};
  std::size_t at = 0;
  for (const int each : rise) frames[at++] = static_cast<std::uint8_t>(each);
  while (at < N - fall.size()) frames[at++] = static_cast<std::uint8_t>(hold);
  for (const int each : fall) frames[at++] = static_cast<std::uint8_t>(each);
  return frames;
}
constexpr auto kGlowFaint = Glow<27>({0, 1}, 2, {1, 0, 0});
constexpr auto kGlow = Glow<27>({2, 3}, 4, {3, 2, 1, 0, 0});
constexpr auto kGlowBright = Glow<27>({4, 5, 6}, 7, {6, 5, 4, 3, 2, 1, 0, 0});

// By duration, then by intensity.
constexpr std::array<std::array<Frames, kLevels>, kLevels> kElitStepTables{{
    {Frames(kFlashFaint), Frames(kFlash), Frames(kFlashBright)},
    {Frames(kFlickerFaint), Frames(kFlicker), Frames(kFlickerBright)},
    {Frames(kGlowFaint), Frames(kGlow), Frames(kGlowBright)},
}};

bool IsLevel(int value) { return value >= 0 && value < kLevels; }

}  // namespace

void ElitEffectMapObject::InitLightObject(int tint, int intensity, int duration, int displayId) {
  Init({.code = kLightGraphic, .id = displayId});
  step_ = 0;
  shownRegardlessOfFog = true;
  visible = true;
  spriteIndex = HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(kLightGraphic) : kNoSprite;

  // One bad level discards both, and the light becomes the faint flash.
  const bool known = IsLevel(intensity) && IsLevel(duration);
  frames_ = known ? kElitStepTables[duration][intensity] : kElitStepTables[0][0];
  // The first entry stands for the start and takes no step, so a list of 7 has 6 steps.
  stepCount_ = static_cast<int>(frames_.size()) - 1;
  // Tints 0 to 6 become modes 1 to 7, so the order of EffectMode matters here.
  tint_ = tint >= 0 && tint < kTints ? static_cast<EffectMode>(tint + 1) : EffectMode::kLight;

  const int now = GetGameClock();
  nextStepTime_ = now + kStepTime;
  // A flash of 6 steps may last 900 at most, though it needs little over 300 when updated often.
  endTime_ = now + stepCount_ * kLongestStepTime;
}

bool ElitEffectMapObject::Update(int now) {
  if (now <= nextStepTime_) return true;
  nextStepTime_ = now + kStepTime;
  ++step_;
  // The cap keeps the index inside the list should Update be called again after the last step.
  frame = frames_[std::min(step_, stepCount_)];
  InvalidateRect();
  // The last entry is set in the same call that answers false, so the closing 0 of each list marks
  // the end.
  return step_ < stepCount_ && now <= endTime_;
}

void ElitEffectMapObject::Draw(const Rect& clip) {
  if (hidden || !MeetsClip(clip)) return;
  DrawSprite({.sprite = spriteIndex,
              .frame = frame,
              .position = ViewPosition(),
              .clip = clip,
              .shadowMode = tint_});
}

int ElitEffectMapObject::DepthKey() { return DepthKeyOfRow(1); }

}  // namespace kv
