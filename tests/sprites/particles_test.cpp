/*
 * Takes particle effects from definition file to screen and save file. Definitions are read from
 * XML or built in place, systems and bursts are made from them, and the tests pass Update times of
 * their own choosing. The outcome is read from return values, drawn pixels or saved records;
 * Update returning false means that the effect is over. The fixture builds the clock, grid and
 * pools that the effects share, and takes grid and pools down after each test.
 */
#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "scenario/chunk.h"
#include "scenario/scenario_records.h"
#include "sprites/object_grid.h"
#include "sprites/objects/saved_map_objects.h"
#include "sprites/particles/burst_shapes.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "sprites/particles/particle_definitions.h"
#include "sprites/particles/particle_system_map_object.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

class Particles : public testing::Test {
 protected:
  // The members are built before this body runs, so display, view and sprites exist when the grid
  // is created. Times passed to Update count on from the 1000 set here.
  Particles() {
    Component<ObjectGrid>::Create(64);
    SetGameClock(1000);
  }
  ~Particles() override {
    // Systems left by a test are found through the grid, so they are released before it is
    // destroyed. The pools go last, since releasing still needs them.
    TheObjectGrid().ForEachObject([](MapObjectBase& object) { ReleaseDisplayObject(object); });
    Component<ObjectGrid>::Destroy();
    DestroyDisplayPools();
  }

  static Rect WholeView() { return Rect::At({}, TheMapView().GetViewRect().Extent()); }

  DisplayBench bench_;
  TestMapView view_;
  // The sheet is 8 by 2 pixels, all in colour 7, cut into four frames of 2 by 2. With hotspot {1,
  // 1} a frame at x covers x - 1 and x, so the pixel at a particle's own position reads 7.
  TestSprites sprites_{{{"EPA1"_cc,
                         {{.header = {.frameCount = 4, .hotspot = {1, 1}, .frameSize = {2, 2}},
                           .sheet = MakeSheet({{8, 2}, Bytes(16, 7)})}},
                         SpriteCategory::kEffect}}};
};

TEST_F(Particles, DefinitionFilesWithBadValuesLoadSafely) {
  ScratchHome::Write(
      "Assets\\Particles\\Sparks.xml",
      R"(<Particle name="Sparks" id="sparks" graphic="EP" temporary="YeS" lifetime="500"
                          size="2"><Number max="4" release="10" life="1000"/>
                          <Graphics frame="1" red="100" alpha="50"/><Graphics alpha="100"/></Particle>)");
  ScratchHome::Write(
      "Assets\\Particles\\Wild.xml",
      R"(<particles id="an identifier far too long to keep" graphic="EPA1EPA2" size="9">
                          <Number max="-5" release="3"/><number max="7"/></particles>)");
  ScratchHome::Write("Assets\\Particles\\Broken.xml", "no markup at all");
  LoadParticleDefinitions();

  // The wild one and the unreadable one are offered; the temporary one is not.
  ASSERT_EQ(CountPermanentParticleDefs(), 2);
  EXPECT_EQ(GetNthPermanentParticleDef(2), nullptr);
  const ParticleDefinition* wild = GetNthPermanentParticleDef(0);
  const ParticleDefinition* broken = GetNthPermanentParticleDef(1);
  // The order in which files are found is not relied on; the unreadable one is known by its empty
  // id.
  if (wild->id.IsEmpty()) std::swap(wild, broken);
  // The id is cut to 19 characters, the graphic to its first tag, size 9 to 4, and a maximum of -5
  // is raised to 0. The second number element, with max 7, does not replace the first.
  EXPECT_EQ(wild->id.View(), "an identifier far t");
  EXPECT_EQ(wild->graphic, "EPA1"_cc);
  EXPECT_EQ(wild->sizeClass, 4);
  EXPECT_EQ(wild->maxAlive, 0);
  EXPECT_EQ(wild->perRelease, 3);
  EXPECT_TRUE(broken->name.IsEmpty());

  // A system without room for particles runs and draws nothing.
  ParticleSystemMapObject* system = SpawnParticleSystemByName({300, 200}, wild->id.View());
  ASSERT_NE(system, nullptr);
  for (int step = 1; step <= 20; ++step) {
    EXPECT_TRUE(system->Update(1000 + 25 * step));
    system->Draw(WholeView());
  }

  // The temporary one ends with its lifetime, however many it releases.
  ParticleSystemMapObject* sparks = SpawnParticleSystemByName({300, 200}, "sparks");
  ASSERT_NE(sparks, nullptr);
  // Made at clock 1000 with a lifetime of 500, the system is still alive at 1500 and over at 1501.
  EXPECT_TRUE(sparks->Update(1500));
  sparks->Draw(WholeView());
  EXPECT_FALSE(sparks->Update(1501));
  // Lookup goes by id and minds case: "Sparks" is only the name, the id is "sparks".
  EXPECT_EQ(SpawnParticleSystemByName({0, 0}, "Sparks"), nullptr);
}

TEST_F(Particles, ASystemIsSavedByItsDefinitionAndPlace) {
  ParticleDefinition definition{.id = "mist", .maxAlive = 2};
  ParticleSystemMapObject* system = AllocParticleSystemObject({-40, 333}, definition);
  ASSERT_NE(system, nullptr);
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Mist.sav", FileMode::kReplace));
  ASSERT_TRUE(system->WriteSaveRecord(file) && system->WriteScenarioRecord(file));
  ASSERT_TRUE(file.CloseBinaryFile() && file.OpenBinaryFile("Mist.sav", FileMode::kRead));
  // Both chunks are read with the same record type, in the order written. Nothing seeks between
  // them, so the second header is found only if the first record was read exactly to its end.
  for (const FourCc tag : {kSavedParticlesTag, ScenarioParticles::kTag}) {
    const auto header = ReadChunkHeader(file);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->tag, tag);
    EXPECT_EQ(header->length, 36u);
    ScenarioParticles saved;
    ASSERT_TRUE(file.ReadRecord(saved));
    EXPECT_EQ(saved.definition.View(), "mist");
    EXPECT_EQ(saved.position, (Point{-40, 333}));
  }
}

TEST_F(Particles, ASystemOutOfViewStandsStill) {
  // A release asks for five particles but only one may live, and interval and life outlast the
  // test. So a single particle is followed, moving 4 pixels right with each step.
  const ParticleDefinition definition{.graphic = "EPA1"_cc,
                                      .maxAlive = 1,
                                      .perRelease = 5,
                                      .releaseInterval = 100000,
                                      .particleLife = 100000,
                                      .velocity = {.initial = {.mean = {4, 0}}}};
  ParticleSystemMapObject* system = AllocParticleSystemObject({300, 200}, definition);
  ASSERT_NE(system, nullptr);
  // The screen is cleared first, or pixels from an earlier draw would still count as shown.
  const auto shownAt = [&](int x) {
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0);
    system->Draw(WholeView());
    return TestDisplay::PixelAt(kScreen, {x, 200}) == 7;
  };
  EXPECT_TRUE(shownAt(300));
  EXPECT_TRUE(system->Update(1025));
  EXPECT_TRUE(shownAt(304) && !shownAt(300));

  TheMapView().SetViewOrigin({40, 40});
  // These 19 updates happen with the view moved away and must not move the particle.
  for (int now = 1050; now <= 1500; now += 25) EXPECT_TRUE(system->Update(now));
  TheMapView().SetViewOrigin({0, 0});
  EXPECT_TRUE(system->Update(1525));
  // Two steps in view give 300 + 2 * 4 = 308. Had the 19 unseen ones counted, it would stand at
  // 384.
  EXPECT_TRUE(shownAt(308) && !shownAt(312));
}

// Each step ages a sprite particle by one and a pixel particle by two; at 42 a path is over.
TEST_F(Particles, BurstsEndWhenEveryPathIsRunOut) {
  PrecomputeEffectShapes();
  // The case with a row runs 42 / 1 = 42 steps, the one without 42 / 2 = 21. An empty burst ends
  // on its first Update. The unusual speed and size classes must not change these counts.
  const struct {
    BurstSettings settings;
    int steps;
  } cases[] = {
      {{.count = 40, .colours = BurstColour::kRed, .row = 0, .speedClass = 9, .sizeClass = 7}, 42},
      {{.count = 40, .colours = BurstColour::kBlue, .speedClass = -1}, 21},
      {{.count = 0}, 1},
  };
  for (const auto& [settings, steps] : cases) {
    ParticleBurstMapObject burst;
    burst.InitParticleBurst({200, 150}, settings);
    int now = 1050;
    // Counting from 1 includes the Update that returns false. The cap of 100 stops the loop if a
    // burst never ends.
    int taken = 1;
    for (; burst.Update(now) && taken < 100; ++taken) {
      burst.Draw(WholeView());
      now += 25;
    }
    EXPECT_EQ(taken, steps);
    burst.Destroy();
  }
}

// Repeated particles start again on fresh paths, and are never read beyond them.
TEST_F(Particles, RepeatsKeepABurstAliveWithinItsPaths) {
  PrecomputeEffectShapes();
  ParticleBurstMapObject burst;
  burst.InitParticleBurst({200, 150}, {.count = 3,
                                       .colours = BurstColour::kRed,
                                       .row = 0,
                                       .frames = BurstFrames::kOnePerParticle,
                                       .tint = BurstTint::kFadeInAndOut,
                                       .repeats = 6});
  int now = 1050;
  int steps = 1;
  for (; burst.Update(now) && steps < 1000; ++steps) {
    burst.Draw(WholeView());
    now += 25;
  }
  // One path lasts at most 42 steps, so a higher count proves that particles were repeated.
  // Reaching 1000 would take 999 successful updates, which means a burst that does not end.
  EXPECT_GT(steps, 42);
  EXPECT_LT(steps, 1000);
  burst.Destroy();
}

}  // namespace
}  // namespace kv
