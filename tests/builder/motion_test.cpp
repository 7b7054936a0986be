// How the units move, as their rigs and models draw them: every walk against how far the game
// moves the unit in the time that the walk takes, so that a foot on the ground stays where it was
// put and a wheel turns as far as it rolls; and every blow, whose pose is drawn on the frame on
// which the game lets it land.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/art/model.h"
#include "content/art/unit_sprites.h"
#include "content/frame/build.h"
#include "content/frame/workshop.h"
#include "content/rules/rules_stage.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/geometry.h"
#include "core/text/format.h"
#include "data/types/army_table.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "world/direction.h"

namespace kv::content {
namespace {

using namespace art;

// A foot that is no higher than this above where it rests is on the ground.
constexpr float kOnTheGround = 0.25f;
// What rests higher than this is no foot: the little fore legs of a beast that runs on its hind
// ones, or the claws of one that is always aloft.
constexpr float kHighestFoot = 2;
// How far, of the ground that the game covers in a cycle, the feet may be out over the whole
// cycle, and in any one frame.
constexpr float kCycleTolerance = 0.1f;
constexpr float kFrameTolerance = 0.25f;
constexpr float kPixelSlack = 0.5f;  // Less than the sprite can show.

// A foot or hoof: the bone that carries it, the bone that its foot is drawn on (the same for a
// hoof), and where it rests.
struct Contact {
  Bone bone;
  Bone foot;
  vec3 rest;
};

std::vector<Contact> ContactsOf(const Rig& rig) {
  const Skeleton& s = rig.skeleton;
  std::vector<Contact> contacts{{Bone::kShinLeft, Bone::kFootLeft, s.ankles[0]},
                                {Bone::kShinRight, Bone::kFootRight, s.ankles[1]}};
  if (rig.beast) {
    const BeastSkeleton& b = *rig.beast;
    contacts.push_back({Bone::kForeShinLeft, Bone::kForeShinLeft, b.foreHooves[0]});
    contacts.push_back({Bone::kForeShinRight, Bone::kForeShinRight, b.foreHooves[1]});
    contacts.push_back({Bone::kHindShinLeft, Bone::kHindShinLeft, b.hindHooves[0]});
    contacts.push_back({Bone::kHindShinRight, Bone::kHindShinRight, b.hindHooves[1]});
  }
  return contacts;
}

// A leg with no part on it is not drawn, and bears nothing.
bool IsDrawn(const Model& model, const Contact& contact) {
  return std::ranges::any_of(model.parts, [&](const Part& part) {
    return part.bone == static_cast<int>(contact.bone) ||
           part.bone == static_cast<int>(contact.foot);
  });
}

// How a walk carries its unit over the ground, in pixels of the screen, up being north.
struct Gait {
  bool touches = false;         // Something of it is on the ground at some time.
  vec2 covered{0};              // Backwards, by what is on the ground, over the cycle.
  float worstFrame = 0;         // The most that a foot on the ground is out in one frame.
  int framesWithoutGround = 0;  // Of a figure that walks, when none of its feet bears it.
};

// Where a point of the model's ground lies on the screen in a row of its sheet.
vec2 OnTheScreen(vec3 point, const Heading& heading) {
  const vec3 turned = Yaw(180 - heading.facing) * point;
  return {turned.x, turned.y * kUnitCamera.groundScale};
}

bool HasWheels(const Model& model) {
  return std::ranges::any_of(model.parts, [](const Part& part) { return part.wheel > 0; });
}

// Of the model's wheels, or of its feet: an engine may have a crew that walks beside it.
// `perFrame` is how far the game moves the unit on the screen in a frame of the walk.
Gait MeasureGait(const Model& model, const Animation& walk, int row, vec2 perFrame, bool wheels) {
  Gait gait;
  const Heading heading = HeadingOf(row);
  const auto posed = [&](int frame) { return PoseInRow(model, walk, frame, row, true); };
  const int frames = walk.Frames();
  if (wheels) {
    // The ground under a wheel goes back as far as it rolls forwards.
    gait.touches = true;
    gait.covered = OnTheScreen(vec3(0, posed(frames).rolled * model.scale, 0), heading);
    return gait;
  }
  std::vector<Contact> contacts = ContactsOf(*model.rig);
  std::erase_if(contacts, [&](const Contact& contact) {
    return contact.rest.z > kHighestFoot || !IsDrawn(model, contact);
  });
  const auto at = [&](int frame, const Contact& contact) {
    return model.rig->Posed(posed(frame % frames))[static_cast<int>(contact.bone)](contact.rest);
  };
  for (int frame = 0; frame < frames; ++frame) {
    vec2 borne{0};
    int bearing = 0;
    for (const Contact& contact : contacts) {
      const vec3 from = at(frame, contact), to = at(frame + 1, contact);
      const bool grounded =
          from.z - contact.rest.z <= kOnTheGround && to.z - contact.rest.z <= kOnTheGround;
      if (!grounded) continue;
      // A foot on the ground goes backwards as fast as the unit goes on.
      const vec2 travel = OnTheScreen(to - from, heading) * model.scale;
      gait.worstFrame = std::max(gait.worstFrame, glm::length(travel + perFrame));
      borne += travel;
      ++bearing;
    }
    if (bearing > 0) {
      gait.touches = true;
      gait.covered += borne / static_cast<float>(bearing);
    } else {
      ++gait.framesWithoutGround;
    }
  }
  return gait;
}

// The rules and the unit models, as the content holds them.
class Motion : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    home = new ScratchHome();
    archives = new TestArchives();
    CreateUserFolders();
    const std::filesystem::path root = GetInstallFolder();
    const std::vector<Stage> rulesOnly{{PlanRules}};
    rulesReport = new BuildReport(Build(
        {RepositoryFolder(), {RepositoryFolder() / "content"}, root, root / "cache"}, rulesOnly));
    for (const std::string& name : ListFolder("Assets\\Sides\\*.xcr")) {
      TheArchives().OpenXcrArchive(JoinPath("Assets\\Sides", name), {.findableByBareName = true});
    }
  }
  static void TearDownTestSuite() {
    FreeArmyTable();
    delete rulesReport;
    delete archives;
    delete home;
  }
  void SetUp() override {
    ASSERT_TRUE(rulesReport->mistakes.empty()) << rulesReport->mistakes.front();
    ASSERT_GT(LoadArmyTable(), 0);
  }

  static ScratchHome* home;
  static TestArchives* archives;
  static BuildReport* rulesReport;
};

ScratchHome* Motion::home = nullptr;
TestArchives* Motion::archives = nullptr;
BuildReport* Motion::rulesReport = nullptr;

struct UnitModel {
  Model model;
  std::string file;
};

std::vector<UnitModel> ReadUnitModels(Mistakes& mistakes) {
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  const Kit kit = ReadKit(workshop.ReadSources("art/kit"));
  std::map<std::string, std::shared_ptr<const Rig>> rigs;
  for (const Source& file : workshop.ReadSources("art/rigs")) {
    rigs[file["name"].Text()] = std::make_shared<const Rig>(ReadRig(file));
  }
  std::vector<UnitModel> models;
  for (const Workshop::SourceFile& listed : workshop.ListFiles("art/units")) {
    const Source file = workshop.ReadSource(listed);
    for (const Source& unit : file["unit"].Items()) {
      models.push_back({ReadModel(unit, kit, file["scale"].Real(1), rigs), listed.nameInRoom});
    }
  }
  return models;
}

// A walk from one tile to the next is cut into as many steps as the type's ratio for that way
// gives of its walk's frames, and each step shows the next frame; so a cycle takes the unit that
// far over the screen, where north is up.
vec2 ScreenPerCycle(const ArmyType& type, Direction way, int frames) {
  static constexpr std::array<Point, kDirectionCount> kTowards{
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  const Point towards = kTowards[static_cast<int>(way)];
  const StepRatio ratio = towards.x != 0 && towards.y != 0 ? type.diagonalStep : type.straightStep;
  const int steps = frames * ratio.numerator / ratio.denominator;
  const vec2 tile(towards.x * kTileSize.width, -towards.y * kTileSize.height);
  return tile * static_cast<float>(frames) / static_cast<float>(steps);
}

TEST_F(Motion, FeetOnTheGroundKeepPaceWithTheUnitAndWheelsRollAsFarAsItGoes) {
  Mistakes mistakes;
  const std::vector<UnitModel> models = ReadUnitModels(mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  ASSERT_GT(models.size(), 150u);
  int measured = 0;
  for (const auto& [model, file] : models) {
    SCOPED_TRACE(model.tag.Text() + " in " + file);
    const Animation* walk = model.FindAnimation("walk");
    const ArmyType* type = GetArmyType(model.tag);
    if (walk == nullptr || type == nullptr) continue;
    for (int row = 0; row < kDirectionCount; ++row) {
      SCOPED_TRACE(Format("facing row %d", row));
      const vec2 cycle = ScreenPerCycle(*type, static_cast<Direction>(row), walk->Frames());
      const float length = glm::length(cycle);
      const vec2 perFrame = cycle / static_cast<float>(walk->Frames());
      for (const bool wheels : {true, false}) {
        if (wheels && !HasWheels(model)) continue;
        SCOPED_TRACE(wheels ? "its wheels" : "its feet");
        const Gait gait = MeasureGait(model, *walk, row, perFrame, wheels);
        // Aloft, or gliding: nothing of it is on the ground to slide.
        if (!gait.touches) continue;
        if (row == 0) ++measured;
        SCOPED_TRACE(
            Format("it covers (%.1f, %.1f) pixels of the (%.1f, %.1f) that the game "
                   "moves it in a cycle",
                   -gait.covered.x, -gait.covered.y, cycle.x, cycle.y));
        EXPECT_LE(glm::length(gait.covered + cycle), length * kCycleTolerance);
        EXPECT_LE(gait.worstFrame, glm::length(perFrame) * kFrameTolerance + kPixelSlack);
        EXPECT_EQ(gait.framesWithoutGround, 0);
      }
    }
  }
  EXPECT_GT(measured, 100);
}

// A unit whose walk plays more than once over a tile plays it as often for its size over a
// diagonal, which is longer.
TEST_F(Motion, ADiagonalStepPlaysTheWalkInTheSameMeasureAsAStraightOne) {
  for (const FourCc code : {"ACSE"_cc, "AHBX"_cc}) {
    const ArmyType* type = GetArmyType(code);
    ASSERT_NE(type, nullptr) << code.Text();
    EXPECT_EQ(type->diagonalStep.numerator * type->straightStep.denominator * 4,
              type->straightStep.numerator * type->diagonalStep.denominator * 5)
        << code.Text();
  }
}

// The game lets a blow land, a missile fly or a spell go out on the hit frame, so the key that
// strikes lies on that frame's time, and the frame shows the strike rather than what comes before
// or after it.
TEST(Blows, EveryHitFrameShowsAKeyOfItsAnimation) {
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  int hits = 0;
  for (const Source& rig : workshop.ReadSources("art/rigs")) {
    for (const auto& [name, animation] : rig["animation"].Entries()) {
      const int hit = animation["hit"].Int(0);
      if (hit == 0) continue;
      ++hits;
      const int frames = animation["frames"].Int(1);
      SCOPED_TRACE(rig["name"].Text() + " " + name);
      ASSERT_LT(hit, frames);
      const float time = animation["loops"].Flag() ? static_cast<float>(hit) / frames
                                                   : static_cast<float>(hit) / (frames - 1);
      const auto keys = animation["keys"].Items();
      EXPECT_TRUE(std::ranges::any_of(
          keys, [&](const Source& key) { return std::abs(key["at"].Real() - time) < 0.01f; }))
          << "no key at " << time;
    }
  }
  EXPECT_GT(hits, 30);
}

}  // namespace
}  // namespace kv::content
