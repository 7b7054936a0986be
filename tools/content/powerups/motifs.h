// The signs that the pictures of researches are made of: a blade for a weapon, a shield for armour,
// a race's own hall for a keep. Each is drawn on a square of 64 design units, in a race's colours.
#pragma once

#include <string_view>

#include "content/painting/relief.h"

namespace kv::content {

// Which of its own a race takes where a sign has several forms.
enum class HallForm { kCastle, kSpire, kTent, kPyramid, kMound, kTree, kBarrow };
enum class WeaponForm { kSword, kAxe, kClaw, kSpear };

struct RaceLook {
  Finish (*hallMaterial)(vec3) = Stone;
  vec3 hall{};   // The walls of its halls, and the frame of each picture.
  vec3 roof{};   // Roofs, banners and the race's own colour.
  vec3 metal{};  // Blades, mail and rims.
  vec3 field{};  // The ground behind the sign.
  HallForm hallForm = HallForm::kCastle;
  WeaponForm weapon = WeaponForm::kSword;
};

// The design units of a motif's square, across and down.
inline constexpr float kMotifSquare = 64;

// Lays shapes given in design units into one square of a relief.
class Brush {
 public:
  Brush(Relief& relief, Area square, const RaceLook& look);

  vec2 At(float x, float y) const { return origin_ + vec2(x, y) * scale_; }
  float Units(float length) const { return length * scale_; }
  const RaceLook& Look() const { return look_; }

  Shape Poly(std::initializer_list<vec2> corners) const;
  Shape Line(std::initializer_list<vec2> points, float width) const;
  Shape Round(vec2 centre, float radius) const;
  Shape Block(vec2 low, vec2 high, float corner = 0) const;

  // With a dark outline, raised by `bevel` design units over what lies beneath.
  void Lay(const Shape& shape, const Finish& finish, float bevel = 2, bool outlined = true);

  // Where what has been laid so far reaches, outline and all, in design units.
  Area Reach() const { return reach_; }

 private:
  Relief& relief_;
  vec2 origin_;
  float scale_;
  RaceLook look_;
  Area reach_{vec2(1e9f), vec2(-1e9f)};
};

using Motif = void (*)(Brush&, int level);

// Empty when there is no sign of that name.
Motif FindMotif(std::string_view name);

}  // namespace kv::content
