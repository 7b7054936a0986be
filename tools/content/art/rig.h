// The skeletons that models move on: a figure on two legs, and a beast on four that may carry that
// figure in its saddle and may have wings. A pose gives where hands, feet and hooves should be and
// how the bodies bend; elbows and knees follow from the lengths of their bones.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "content/art/parts.h"

namespace kv::content::art {

enum class Bone {
  kPelvis,
  kChest,
  kHead,
  kUpperArmLeft,
  kForearmLeft,
  kHandLeft,
  kUpperArmRight,
  kForearmRight,
  kHandRight,
  kThighLeft,
  kShinLeft,
  kFootLeft,
  kThighRight,
  kShinRight,
  kFootRight,
  // A beast's: its barrel, neck, head and tail, its legs, and wings that fold at the tips.
  kBody,
  kBeastNeck,
  kBeastHead,
  kTail,
  kForeThighLeft,
  kForeShinLeft,
  kForeThighRight,
  kForeShinRight,
  kHindThighLeft,
  kHindShinLeft,
  kHindThighRight,
  kHindShinRight,
  kWingLeft,
  kWingTipLeft,
  kWingRight,
  kWingTipRight,
};
inline constexpr int kBoneCount = 31;

// The legs of a beast, in the order of their hooves in a pose.
enum class Leg { kForeLeft, kForeRight, kHindLeft, kHindRight };
inline constexpr int kLegCount = 4;

// What a rig's animations change, from the rest pose.
struct Pose {
  vec3 pelvis{0};                // Moves the body above the feet.
  float lean = 0;                // Degrees forwards, at the hips.
  float twist = 0;               // Degrees to the left, at the hips.
  float nod = 0;                 // Degrees forwards, at the neck.
  float fall = 0;                // Degrees backwards of the whole figure, about its feet.
  vec3 shift{0};                 // Of the whole figure, after its fall.
  std::array<vec3, 2> hands{};   // Left and right, from where they rest, turning with the chest.
  std::array<vec3, 2> feet{};    // From where they rest, on the ground.
  std::array<float, 2> grips{};  // Degrees up from straight ahead of what each hand holds.
  std::array<float, 2> toes{};   // Degrees that each foot points down.

  // A beast's, with its rider; roll and shift move the whole of both. Roll turns a figure on two
  // legs without a beast too.
  vec3 body{0};     // Of the barrel above the hooves.
  float pitch = 0;  // Degrees nose down of the barrel, about its middle.
  float bow = 0;    // Degrees down of the neck, about its root.
  float roll = 0;   // Degrees of the whole onto its left side, about the ground.
  std::array<vec3, kLegCount> hooves{};  // From where they rest, on the ground.
  float wings = 0;                       // Degrees up of the wings from level.
  float wingTips = 0;                    // Degrees further up of their outer halves.
  float tail = 0;                        // Degrees up.
  float rolled = 0;  // How far the wheels have rolled along the ground, forwards.
};

// Where the joints are in the rest pose: arms hanging, feet apart, looking towards -y.
struct Skeleton {
  vec3 pelvis{0, 0, 15};
  vec3 neck{0, 0, 25};
  // Left, which looking towards -y is at +x, then right.
  std::array<vec3, 2> shoulders{{{5, 0, 24}, {-5, 0, 24}}};
  std::array<vec3, 2> elbows{{{6, 1, 18.5f}, {-6, 1, 18.5f}}};
  std::array<vec3, 2> wrists{{{6.5f, -1, 13}, {-6.5f, -1, 13}}};
  std::array<vec3, 2> hips{{{2.5f, 0, 14}, {-2.5f, 0, 14}}};
  std::array<vec3, 2> knees{{{2.6f, -0.5f, 7.5f}, {-2.6f, -0.5f, 7.5f}}};
  std::array<vec3, 2> ankles{{{2.7f, 0, 1.5f}, {-2.7f, 0, 1.5f}}};
};

// A beast's joints at rest, standing square; those that come in pairs are on the left first.
struct BeastSkeleton {
  vec3 body{0, 0, 20};    // The middle of the barrel, which it pitches about.
  vec3 neck{0, -9, 24};   // Where the neck leaves the barrel.
  vec3 head{0, -14, 32};  // Where the head meets the neck.
  vec3 tail{0, 11, 24};
  std::array<vec3, 2> foreHips{{{3, -8, 17}, {-3, -8, 17}}};
  std::array<vec3, 2> foreKnees{{{3, -8.5f, 9}, {-3, -8.5f, 9}}};
  std::array<vec3, 2> foreHooves{{{3, -8, 1}, {-3, -8, 1}}};
  std::array<vec3, 2> hindHips{{{3, 8, 18}, {-3, 8, 18}}};
  std::array<vec3, 2> hindKnees{{{3, 9.5f, 9}, {-3, 9.5f, 9}}};
  std::array<vec3, 2> hindHooves{{{3, 8, 1}, {-3, 8, 1}}};
  std::array<vec3, 2> wings{{{4, -3, 26}, {-4, -3, 26}}};
  std::array<vec3, 2> wingTips{{{20, -1, 26}, {-20, -1, 26}}};
  // How far a rider's figure is lifted into the saddle from where it stands on the ground.
  std::optional<vec3> seat;
};

// How each bone has moved: a point of the rest pose goes to `turn * (point - from) + to`.
struct BoneMove {
  mat3 turn{1};
  vec3 from{0};
  vec3 to{0};

  vec3 operator()(vec3 point) const { return turn * (point - from) + to; }
};
using BoneMoves = std::array<BoneMove, kBoneCount>;

BoneMoves PoseSkeleton(const Skeleton& skeleton, const Pose& pose);
// With a beast, whose barrel carries the figure when it has a seat.
BoneMoves PoseSkeleton(const Skeleton& skeleton, const BeastSkeleton& beast, const Pose& pose);

// How far the pelvis, or a beast's barrel, must come down for the legs to reach the ground where
// the pose sets the feet or hooves, which a longer stride than the walk was made for may ask.
float ReachDrop(const Skeleton& skeleton, const Pose& pose);
float ReachDrop(const BeastSkeleton& beast, const Pose& pose);

// The parts as they lie in the pose, turned to face `facing` degrees clockwise from north. The
// wheels turn as far as they have `rolled`.
std::vector<Part> PlaceParts(const std::vector<Part>& parts, const BoneMoves& moves, float facing,
                             float rolled = 0);

// The turn, in degrees, of a wheel of this radius that has rolled so far forwards.
float WheelTurn(float rolled, float radius);

// For a name in a model's description; nothing when there is no such bone.
std::optional<Bone> FindBone(std::string_view name);
// The same bone on the other side, for parts that are mirrored.
Bone MirroredBone(Bone bone);

}  // namespace kv::content::art
