#include <gtest/gtest.h>

#include "content/art/model.h"
#include "content/art/rig.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content::art {
namespace {

constexpr std::string_view kWalk = R"(
  name = "walker"
  [animation.walk]
  frames = 8
  loops = true
  keys = [{ at = 0, foot_l = [0, -5, 0], pelvis = [0, 0, -1] },
          { at = 0.5, foot_l = [0, 5, 0], pelvis = [0, 0, 0] },
          { at = 0.75, foot_l = [0, 0, 3] }])";

Rig ReadWalker(ScratchHome& home, Mistakes& mistakes) {
  home.Write("rig.toml", kWalk);
  return ReadRig(Source::Read(std::filesystem::path(GetInstallFolder()) / "rig.toml", mistakes));
}

TEST(Rig, APlantedFootKeepsItsPaceAndTheLoopCloses) {
  ScratchHome home;
  Mistakes mistakes;
  const Rig rig = ReadWalker(home, mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  const Animation& walk = rig.animations.at("walk");
  ASSERT_EQ(walk.Frames(), 8);
  // Frames 0 to 4 are on the ground, going back by the same step each frame.
  for (int frame = 0; frame < 4; ++frame) {
    EXPECT_FLOAT_EQ(walk.At(frame + 1).feet[0].y - walk.At(frame).feet[0].y, 2.5f) << frame;
    EXPECT_FLOAT_EQ(walk.At(frame).feet[0].z, 0) << frame;
  }
  EXPECT_FLOAT_EQ(walk.At(6).feet[0].z, 3);
  EXPECT_FLOAT_EQ(walk.At(7).feet[0].y, -2.5f);  // Halfway back from the lifted key to the first.
  // The rest of the body eases, so it is slower near its keys than between them.
  EXPECT_LT(walk.At(1).pelvis.z - walk.At(0).pelvis.z, walk.At(2).pelvis.z - walk.At(1).pelvis.z);
}

TEST(Rig, HandsAndFeetReachTheirTargetsOnBonesOfTheirOwnLength) {
  const Skeleton rest;
  for (const vec3 reach : {vec3(0, -4, 6), vec3(2, 3, 12), vec3(-1, -5, 4)}) {
    Pose pose;
    pose.hands[1] = reach;
    pose.feet[0] = vec3(0, -3, 1);
    const BoneMoves moves = PoseSkeleton(rest, pose);
    const auto at = [&](Bone bone, vec3 point) { return moves[static_cast<int>(bone)](point); };
    const vec3 wrist = at(Bone::kForearmRight, rest.wrists[1]);
    EXPECT_LT(glm::length(wrist - (rest.wrists[1] + reach)), 0.01f);
    EXPECT_LT(glm::length(at(Bone::kHandRight, rest.wrists[1]) - wrist), 0.01f);
    // The elbow is where both bones of the arm put it, at their own lengths.
    const vec3 elbow = at(Bone::kUpperArmRight, rest.elbows[1]);
    EXPECT_LT(glm::length(at(Bone::kForearmRight, rest.elbows[1]) - elbow), 0.01f);
    EXPECT_NEAR(glm::length(elbow - at(Bone::kUpperArmRight, rest.shoulders[1])),
                glm::length(rest.elbows[1] - rest.shoulders[1]), 0.01f);
    EXPECT_LT(glm::length(at(Bone::kShinLeft, rest.ankles[0]) - (rest.ankles[0] + pose.feet[0])),
              0.01f);
  }
}

TEST(Rig, AHandBeyondReachStretchesTowardsItsTarget) {
  const Skeleton rest;
  Pose pose;
  pose.hands[1] = vec3(0, -30, 0);
  const BoneMoves moves = PoseSkeleton(rest, pose);
  const vec3 shoulder = moves[static_cast<int>(Bone::kUpperArmRight)](rest.shoulders[1]);
  const vec3 wrist = moves[static_cast<int>(Bone::kForearmRight)](rest.wrists[1]);
  const float arm = glm::length(rest.elbows[1] - rest.shoulders[1]) +
                    glm::length(rest.wrists[1] - rest.elbows[1]);
  EXPECT_NEAR(glm::length(wrist - shoulder), arm, 0.05f);
  const vec3 towards = glm::normalize(rest.wrists[1] + pose.hands[1] - shoulder);
  EXPECT_GT(glm::dot(glm::normalize(wrist - shoulder), towards), 0.999f);
}

// A horse and its rider: hooves go where they are sent on legs of their own length, the rider rides
// the barrel wherever it goes, and the wings lift with their flap.
TEST(Rig, ABeastCarriesItsRiderAndKeepsItsHoovesWhereTheyAreSent) {
  const Skeleton figure;
  BeastSkeleton beast;
  beast.seat = vec3(0, 0, 11);
  Pose pose;
  pose.hooves[static_cast<int>(Leg::kForeLeft)] = vec3(0, -4, 2);
  pose.hooves[static_cast<int>(Leg::kHindRight)] = vec3(0, 3, 0);
  pose.body = vec3(0, -1, -2);
  pose.pitch = 8;
  pose.wings = 30;
  const BoneMoves moves = PoseSkeleton(figure, beast, pose);
  const auto at = [&](Bone bone, vec3 point) { return moves[static_cast<int>(bone)](point); };

  const vec3 foreHoof = beast.foreHooves[0] + pose.hooves[0];
  EXPECT_LT(glm::length(at(Bone::kForeShinLeft, beast.foreHooves[0]) - foreHoof), 0.01f);
  const vec3 hindHoof = beast.hindHooves[1] + pose.hooves[3];
  EXPECT_LT(glm::length(at(Bone::kHindShinRight, beast.hindHooves[1]) - hindHoof), 0.01f);
  const vec3 knee = at(Bone::kForeThighLeft, beast.foreKnees[0]);
  EXPECT_LT(glm::length(at(Bone::kForeShinLeft, beast.foreKnees[0]) - knee), 0.01f);
  EXPECT_NEAR(glm::length(knee - at(Bone::kForeThighLeft, beast.foreHips[0])),
              glm::length(beast.foreKnees[0] - beast.foreHips[0]), 0.01f);

  // The rider's pelvis sits where the barrel takes the seat.
  const vec3 seated = at(Bone::kPelvis, figure.pelvis);
  EXPECT_LT(glm::length(seated - at(Bone::kBody, figure.pelvis + *beast.seat)), 0.01f);
  EXPECT_NEAR(seated.z, figure.pelvis.z + beast.seat->z + pose.body.z, 0.5f);
  // Nose down: the front of the barrel drops, the back rises.
  EXPECT_LT(at(Bone::kBody, beast.neck).z, beast.neck.z + pose.body.z);
  EXPECT_GT(at(Bone::kBody, beast.tail).z, beast.tail.z + pose.body.z);
  // Both wing tips rise by the same height.
  const float left = at(Bone::kWingTipLeft, beast.wingTips[0]).z;
  const float right = at(Bone::kWingTipRight, beast.wingTips[1]).z;
  EXPECT_GT(left, at(Bone::kBody, beast.wingTips[0]).z + 5);
  EXPECT_NEAR(left, right, 0.01f);
}

// A roll turns the whole once: a figure on its own about the ground, a rider with its saddle.
TEST(Rig, ARollTipsAFigureOnItsOwnAndARiderOnlyWithItsBeast) {
  const Skeleton figure;
  Pose pose;
  pose.roll = 90;
  const BoneMoves alone = PoseSkeleton(figure, pose);
  const vec3 head = alone[static_cast<int>(Bone::kHead)](figure.neck);
  EXPECT_NEAR(head.z, 0, 0.01f);  // Lying on its left side, at +x.
  EXPECT_NEAR(head.x, figure.neck.z, 0.01f);
  EXPECT_LT(glm::length(alone[static_cast<int>(Bone::kShinLeft)](figure.ankles[0]) -
                        Roll(90) * figure.ankles[0]),
            0.01f);

  BeastSkeleton beast;
  beast.seat = vec3(0, 0, 11);
  pose.roll = 30;
  const BoneMoves ridden = PoseSkeleton(figure, beast, pose);
  const auto at = [&](Bone bone, vec3 point) { return ridden[static_cast<int>(bone)](point); };
  for (const vec3 point : {figure.pelvis, figure.neck}) {
    EXPECT_LT(glm::length(at(Bone::kChest, point) - at(Bone::kBody, point + *beast.seat)), 0.01f);
  }
}

// What only a beast has cannot move on a figure without one, and the rig says so.
TEST(Rig, AKeyForABeastsBonesIsAMistakeWithoutABeast) {
  ScratchHome home;
  for (const auto& [beast, mistaken] :
       {std::pair{"", true}, std::pair{"[beast]\nbody = [0, 0, 20]\n", false}}) {
    home.Write("rig.toml", std::string(beast) + R"(
      [animation.walk]
      keys = [{ at = 0, roll = 5, pitch = 3 }])");
    Mistakes mistakes;
    ReadRig(Source::Read(std::filesystem::path(GetInstallFolder()) / "rig.toml", mistakes));
    ASSERT_EQ(mistakes.All().size(), mistaken ? 1u : 0u) << beast;
    if (mistaken) {
      EXPECT_NE(mistakes.All().front().find("'pitch'"), std::string::npos);
    }
  }
}

// A figure drawn larger takes shorter steps, so that it covers the same ground.
TEST(Rig, AStrideShortensEveryStepAlongTheWay) {
  ScratchHome home;
  Mistakes mistakes;
  const Rig rig = ReadWalker(home, mistakes);
  const Animation& walk = rig.animations.at("walk");
  for (int frame = 0; frame < walk.Frames(); ++frame) {
    EXPECT_FLOAT_EQ(walk.At(frame, 0.5f).feet[0].y, walk.At(frame).feet[0].y * 0.5f) << frame;
    EXPECT_FLOAT_EQ(walk.At(frame, 0.5f).feet[0].z, walk.At(frame).feet[0].z) << frame;
  }
}

// A spoke that points up from the hub of a wheel of radius 2 on a rig that rolls 8 over its walk:
// each frame turns it by the ground covered over the radius, top forwards (towards -y); what is
// not a wheel stays as it was.
TEST(Rig, AWheelTurnsAsFarAsItRolls) {
  ScratchHome home;
  Mistakes mistakes;
  home.Write("rig.toml", R"(
    name = "cart"
    [animation.walk]
    frames = 8
    loops = true
    rolls = 8
    keys = [{ at = 0, pelvis = [0, 0, 0] }])");
  const Rig rig =
      ReadRig(Source::Read(std::filesystem::path(GetInstallFolder()) / "rig.toml", mistakes));
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  const Animation& walk = rig.animations.at("walk");
  Part spoke{.kind = PartKind::kCapsule, .a = {0, 0, 2}, .b = {0, 0, 4}};
  spoke.wheel = 2;
  spoke.hub = {0, 0, 2};
  const Part axle = [&] {
    Part still = spoke;
    still.wheel = 0;
    return still;
  }();
  // The angle of the spoke, forwards of upright, in the model's own facing (south, 180).
  const auto angle = [&](int frame, float stride, const Part& part) {
    const Pose pose = walk.At(frame, stride);
    const Part placed = PlaceParts({part}, rig.Posed(pose), 180, pose.rolled)[0];
    const vec3 along = placed.b - placed.a;
    return glm::degrees(std::atan2(-along.y, along.z));
  };
  for (const float stride : {1.0f, 0.5f}) {
    const float step = glm::degrees(8 * stride / 8 / 2);
    for (int frame = 0; frame < 8; ++frame) {
      const float turned = std::remainder(angle(frame, stride, spoke) - step * frame, 360.0f);
      EXPECT_NEAR(turned, 0, 1e-3) << frame << " at a stride of " << stride;
      EXPECT_NEAR(angle(frame, stride, axle), 0, 1e-3);
    }
  }
  EXPECT_NEAR(WheelTurn(8, 2), glm::degrees(4.0f), 1e-3);
  EXPECT_EQ(WheelTurn(8, 0), 0);
}

}  // namespace
}  // namespace kv::content::art
