#include "content/art/rig.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace kv::content::art {
namespace {

constexpr std::array<std::string_view, kBoneCount> kBoneNames{
    "pelvis",      "chest",        "head",        "upper_arm_l",  "forearm_l",   "hand_l",
    "upper_arm_r", "forearm_r",    "hand_r",      "thigh_l",      "shin_l",      "foot_l",
    "thigh_r",     "shin_r",       "foot_r",      "body",         "beast_neck",  "beast_head",
    "tail",        "fore_thigh_l", "fore_shin_l", "fore_thigh_r", "fore_shin_r", "hind_thigh_l",
    "hind_shin_l", "hind_thigh_r", "hind_shin_r", "wing_l",       "wing_tip_l",  "wing_r",
    "wing_tip_r"};

// Along the bone, towards the side it bends to, and across.
mat3 FrameOf(vec3 along, vec3 bend) {
  const vec3 x = glm::normalize(along);
  vec3 y = bend - glm::dot(bend, x) * x;
  if (glm::dot(y, y) < 1e-8f) y = std::abs(x.z) < 0.9f ? vec3(0, 0, 1) : vec3(0, 1, 0);
  y = glm::normalize(y - glm::dot(y, x) * x);
  return mat3(x, y, glm::cross(x, y));
}

BoneMove Segment(vec3 restFrom, vec3 restTo, vec3 restBend, vec3 from, vec3 to, vec3 bend) {
  return {FrameOf(to - from, bend) * glm::transpose(FrameOf(restTo - restFrom, restBend)), restFrom,
          from};
}

// The middle joint of a limb that reaches from `root` towards `target`, bending towards `bend`.
vec3 MiddleJoint(vec3 root, vec3& target, float first, float second, vec3 bend) {
  vec3 reach = target - root;
  const float length =
      std::clamp(glm::length(reach), std::abs(first - second) + 0.01f, (first + second) * 0.999f);
  reach = glm::length(reach) > 1e-4f ? glm::normalize(reach) : vec3(0, 0, -1);
  target = root + reach * length;
  const float along = (first * first + length * length - second * second) / (2 * length);
  const float out = std::sqrt(std::max(first * first - along * along, 0.0f));
  vec3 side = bend - glm::dot(bend, reach) * reach;
  side = glm::dot(side, side) > 1e-8f ? glm::normalize(side) : vec3(0, 0, 1);
  return root + reach * along + side * out;
}

// The longest reach of a limb, a little short of where it straightens and the foot is pulled up.
constexpr float kFullReach = 0.998f;

// How far `root` must come down for a limb of these bones to reach `target`.
float DropToReach(vec3 root, vec3 target, float first, float second) {
  const vec3 reach = root - target;
  const float longest = (first + second) * kFullReach;
  const float across = reach.x * reach.x + reach.y * reach.y;
  if (glm::length(reach) <= longest) return 0;
  if (across >= longest * longest) return std::max(reach.z, 0.0f);
  return std::max(reach.z - std::sqrt(longest * longest - across), 0.0f);
}

struct Limb {
  Bone upper, lower, end;
};

// `outer` after `inner`.
BoneMove Then(const BoneMove& outer, const BoneMove& inner) {
  return {outer.turn * inner.turn, inner.from, outer(inner.to)};
}

BoneMove TurnAbout(const mat3& turn, vec3 pivot) { return {turn, pivot, pivot}; }

void PoseLegs(const BeastSkeleton& rest, const Pose& pose, const BoneMove& world,
              const BoneMove& body, BoneMoves& moves) {
  // Fore knees fold forwards under the leg, hind hocks backwards.
  constexpr std::array<Bone, 2 * kLegCount> kBones{
      Bone::kForeThighLeft, Bone::kForeShinLeft, Bone::kForeThighRight, Bone::kForeShinRight,
      Bone::kHindThighLeft, Bone::kHindShinLeft, Bone::kHindThighRight, Bone::kHindShinRight};
  for (int leg = 0; leg < kLegCount; ++leg) {
    const bool fore = leg < 2;
    const int side = leg % 2;
    const vec3 restHip = fore ? rest.foreHips[side] : rest.hindHips[side];
    const vec3 restKnee = fore ? rest.foreKnees[side] : rest.hindKnees[side];
    const vec3 restHoof = fore ? rest.foreHooves[side] : rest.hindHooves[side];
    const vec3 restBend(0, fore ? -1 : 1, 0);
    const vec3 hip = body(restHip);
    vec3 hoof = world(restHoof + pose.hooves[leg]);
    const vec3 bend = body.turn * restBend;
    const vec3 knee = MiddleJoint(hip, hoof, glm::length(restKnee - restHip),
                                  glm::length(restHoof - restKnee), bend);
    moves[static_cast<int>(kBones[2 * leg])] =
        Segment(restHip, restKnee, restBend, hip, knee, bend);
    moves[static_cast<int>(kBones[2 * leg + 1])] =
        Segment(restKnee, restHoof, restBend, knee, hoof, bend);
  }
}

}  // namespace

BoneMoves PoseSkeleton(const Skeleton& rest, const Pose& pose) {
  // The figure falls backwards about its feet, and the whole of it rolls onto its left side about
  // the ground: a cart rocks on its wheels that way, and tips over when it is wrecked.
  const mat3 fall = Roll(pose.roll) * Pitch(-pose.fall);
  const auto world = [&](vec3 point) { return fall * point + pose.shift; };
  BoneMoves moves;
  const vec3 pelvis = rest.pelvis + pose.pelvis;
  moves[static_cast<int>(Bone::kPelvis)] = {fall * Yaw(pose.twist * 0.3f), rest.pelvis,
                                            world(pelvis)};
  const mat3 chestTurn = fall * Yaw(pose.twist) * Pitch(pose.lean);
  const BoneMove chest{chestTurn, rest.pelvis, world(pelvis)};
  moves[static_cast<int>(Bone::kChest)] = chest;
  moves[static_cast<int>(Bone::kHead)] = {chestTurn * Pitch(pose.nod), rest.neck, chest(rest.neck)};

  // Elbows bend backwards and out, knees forwards.
  for (int side = 0; side < 2; ++side) {
    const float outwards = side == 0 ? 1.0f : -1.0f;
    const Limb arm = side == 0 ? Limb{Bone::kUpperArmLeft, Bone::kForearmLeft, Bone::kHandLeft}
                               : Limb{Bone::kUpperArmRight, Bone::kForearmRight, Bone::kHandRight};
    const vec3 restElbowBend(0.6f * outwards, 1, 0);
    const vec3 shoulder = chest(rest.shoulders[side]);
    vec3 wrist = chest(rest.wrists[side] + pose.hands[side]);
    const vec3 elbowBend = chestTurn * restElbowBend;
    const vec3 elbow =
        MiddleJoint(shoulder, wrist, glm::length(rest.elbows[side] - rest.shoulders[side]),
                    glm::length(rest.wrists[side] - rest.elbows[side]), elbowBend);
    moves[static_cast<int>(arm.upper)] =
        Segment(rest.shoulders[side], rest.elbows[side], restElbowBend, shoulder, elbow, elbowBend);
    const BoneMove forearm =
        Segment(rest.elbows[side], rest.wrists[side], restElbowBend, elbow, wrist, elbowBend);
    moves[static_cast<int>(arm.lower)] = forearm;
    // What a hand holds is turned by the chest and the grip alone, however the arm bends.
    moves[static_cast<int>(arm.end)] = {chestTurn * Pitch(-pose.grips[side]), rest.wrists[side],
                                        wrist};

    const Limb leg = side == 0 ? Limb{Bone::kThighLeft, Bone::kShinLeft, Bone::kFootLeft}
                               : Limb{Bone::kThighRight, Bone::kShinRight, Bone::kFootRight};
    const vec3 restKneeBend(0, -1, 0);
    const vec3 hip = moves[static_cast<int>(Bone::kPelvis)](rest.hips[side]);
    vec3 ankle = world(rest.ankles[side] + pose.feet[side]);
    const vec3 kneeBend = fall * Yaw(pose.twist * 0.3f) * restKneeBend;
    const vec3 knee = MiddleJoint(hip, ankle, glm::length(rest.knees[side] - rest.hips[side]),
                                  glm::length(rest.ankles[side] - rest.knees[side]), kneeBend);
    moves[static_cast<int>(leg.upper)] =
        Segment(rest.hips[side], rest.knees[side], restKneeBend, hip, knee, kneeBend);
    moves[static_cast<int>(leg.lower)] =
        Segment(rest.knees[side], rest.ankles[side], restKneeBend, knee, ankle, kneeBend);
    moves[static_cast<int>(leg.end)] = {fall * Yaw(pose.twist * 0.3f) * Pitch(pose.toes[side]),
                                        rest.ankles[side], ankle};
  }
  return moves;
}

BoneMoves PoseSkeleton(const Skeleton& skeleton, const BeastSkeleton& rest, const Pose& pose) {
  // A rider's own fall still throws it from the saddle, but it goes wherever the beast goes.
  // The saddle rolls and shifts a seated rider with the barrel, so its figure must not do so again.
  Pose figure = pose;
  if (rest.seat) {
    figure.shift = vec3(0);
    figure.roll = 0;
  }
  BoneMoves moves = PoseSkeleton(skeleton, figure);

  const BoneMove world{Roll(pose.roll), vec3(0), pose.shift};
  const BoneMove body = Then(
      world, Then(BoneMove{mat3(1), vec3(0), pose.body}, TurnAbout(Pitch(pose.pitch), rest.body)));
  moves[static_cast<int>(Bone::kBody)] = body;
  const BoneMove neck = Then(body, TurnAbout(Pitch(pose.bow), rest.neck));
  moves[static_cast<int>(Bone::kBeastNeck)] = neck;
  moves[static_cast<int>(Bone::kBeastHead)] =
      Then(neck, TurnAbout(Pitch(pose.bow * 0.5f), rest.head));
  moves[static_cast<int>(Bone::kTail)] = Then(body, TurnAbout(Pitch(pose.tail), rest.tail));
  PoseLegs(rest, pose, world, body, moves);
  // Roll tips the top towards +x, so the left wing rises against it.
  for (int side = 0; side < 2; ++side) {
    const float up = side == 0 ? -1.0f : 1.0f;
    const BoneMove wing = Then(body, TurnAbout(Roll(up * pose.wings), rest.wings[side]));
    const BoneMove tip = Then(wing, TurnAbout(Roll(up * pose.wingTips), rest.wingTips[side]));
    moves[static_cast<int>(side == 0 ? Bone::kWingLeft : Bone::kWingRight)] = wing;
    moves[static_cast<int>(side == 0 ? Bone::kWingTipLeft : Bone::kWingTipRight)] = tip;
  }
  if (rest.seat) {
    const BoneMove saddle = Then(body, BoneMove{mat3(1), vec3(0), *rest.seat});
    for (int bone = 0; bone < static_cast<int>(Bone::kBody); ++bone) {
      moves[bone] = Then(saddle, moves[bone]);
    }
  }
  return moves;
}

// Falls and rolls turn the whole figure rigidly, so the reach is measured before them.
float ReachDrop(const Skeleton& rest, const Pose& pose) {
  float drop = 0;
  for (int side = 0; side < 2; ++side) {
    const vec3 hip =
        Yaw(pose.twist * 0.3f) * (rest.hips[side] - rest.pelvis) + rest.pelvis + pose.pelvis;
    drop = std::max(drop, DropToReach(hip, rest.ankles[side] + pose.feet[side],
                                      glm::length(rest.knees[side] - rest.hips[side]),
                                      glm::length(rest.ankles[side] - rest.knees[side])));
  }
  return drop;
}

float ReachDrop(const BeastSkeleton& rest, const Pose& pose) {
  float drop = 0;
  for (int leg = 0; leg < kLegCount; ++leg) {
    const bool fore = leg < 2;
    const int side = leg % 2;
    const vec3 restHip = fore ? rest.foreHips[side] : rest.hindHips[side];
    const vec3 restKnee = fore ? rest.foreKnees[side] : rest.hindKnees[side];
    const vec3 restHoof = fore ? rest.foreHooves[side] : rest.hindHooves[side];
    const vec3 hip = Pitch(pose.pitch) * (restHip - rest.body) + rest.body + pose.body;
    drop = std::max(drop,
                    DropToReach(hip, restHoof + pose.hooves[leg], glm::length(restKnee - restHip),
                                glm::length(restHoof - restKnee)));
  }
  return drop;
}

float WheelTurn(float rolled, float radius) {
  return radius > 0 ? glm::degrees(rolled / radius) : 0.0f;
}

std::vector<Part> PlaceParts(const std::vector<Part>& parts, const BoneMoves& moves, float facing,
                             float rolled) {
  // The model looks towards -y, which is south; north is a half turn away.
  const mat3 turn = Yaw(180 - facing);
  std::vector<Part> placed;
  placed.reserve(parts.size());
  for (Part part : parts) {
    if (part.wheel > 0) {
      // Rolling forwards, the top of a wheel goes ahead of its hub, as pitch tips it.
      const BoneMove spin{Pitch(WheelTurn(rolled, part.wheel)), part.hub, part.hub};
      part.a = spin(part.a);
      part.b = spin(part.b);
      part.c = spin(part.c);
      part.axes = spin.turn * part.axes;
    }
    const BoneMove& move = moves[part.bone];
    part.a = turn * move(part.a);
    part.b = turn * move(part.b);
    part.c = turn * move(part.c);
    part.axes = turn * move.turn * part.axes;
    placed.push_back(part);
  }
  return placed;
}

std::optional<Bone> FindBone(std::string_view name) {
  const auto found = std::ranges::find(kBoneNames, name);
  if (found == kBoneNames.end()) return std::nullopt;
  return static_cast<Bone>(found - kBoneNames.begin());
}

Bone MirroredBone(Bone bone) {
  std::string name(kBoneNames[static_cast<int>(bone)]);
  if (name.ends_with("_l"))
    name.back() = 'r';
  else if (name.ends_with("_r"))
    name.back() = 'l';
  return FindBone(name).value_or(bone);
}

}  // namespace kv::content::art
