// A figure that stands on two legs. Its pose is given by where the hands and feet should be and by
// how the body bends; elbows and knees follow from the lengths of their bones.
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
};
inline constexpr int kBoneCount = 15;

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

// How each bone has moved: a point of the rest pose goes to `turn * (point - from) + to`.
struct BoneMove {
  mat3 turn{1};
  vec3 from{0};
  vec3 to{0};

  vec3 operator()(vec3 point) const { return turn * (point - from) + to; }
};
using BoneMoves = std::array<BoneMove, kBoneCount>;

BoneMoves PoseSkeleton(const Skeleton& skeleton, const Pose& pose);

// The parts as they lie in the pose, turned to face `facing` degrees clockwise from north.
std::vector<Part> PlaceParts(const std::vector<Part>& parts, const BoneMoves& moves, float facing);

// For a name in a model's description; nothing when there is no such bone.
std::optional<Bone> FindBone(std::string_view name);
// The same bone on the other side, for parts that are mirrored.
Bone MirroredBone(Bone bone);

}  // namespace kv::content::art
