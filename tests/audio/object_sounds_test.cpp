/*
 * Drives the sounds of units and buildings through their pictures and checks the channels they
 * hold and what the listener hears. The fixture mounts small generated samples, registers a unit
 * and a building type that use them, and opens the world's sounds in battle mode. A test requests
 * an event on a picture, and UpdateUnitSound or UpdateBuildingSound acts on it. UpdateWorldSounds
 * follows once all the walkers have been updated. The channels, the voice counter and the
 * heartbeat are shared state, so the order of updates decides who gets a sound.
 */
#include "audio/object_sounds.h"

#include "audio/sample_bank.h"
#include "audio/sound_bench.h"
#include "audio/sound_sets.h"
#include "audio/world_sound_state.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/text/language.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "support/test_map_view.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Distances are counted from this tile: a walker at kCentre + {2, 0} is heard louder than one at
// kCentre + {10, 0}.
constexpr Cell kCentre{12, 9};

// Lets a test give a logic object its picture, as the pools do.
class Pairing : public LogicObjectBase {
 public:
  static void Pair(LogicObjectBase& object, MapObjectBase& picture) {
    // Naming Init through the derived class satisfies the access rule for protected members. The
    // pointer still belongs to LogicObjectBase, so it can be called on an object that is no
    // Pairing. The owner and id passed in are the object's own, which leaves the picture as the
    // new part.
    void (LogicObjectBase::*init)(PlayerId, MapObjectBase&, ObjectId) = &Pairing::Init;
    (object.*init)(object.GetObjectOwner(), picture, object.GetObjectId());
  }
};
// The sample names in the fixture begin with these codes, as in BTMXAmbient.wav and
// ATLKSelect1.wav, so a changed code needs changed names.
constexpr FourCc kMill = "BTMX"_cc;
constexpr FourCc kTalker = "ATLK"_cc;

class ObjectSoundsTest : public SoundBench {
 protected:
  ObjectSoundsTest()
      : SoundBench({{"BTMXAmbient.wav", MakeTone(kEffectMs)},
                    {"Death0.wav", MakeTone(kEffectMs)},
                    {"Death1.wav", MakeTone(kEffectMs)},
                    {"HeartBeatFast.wav", MakeTone(100)},
                    {"HeartBeatSlow.wav", MakeTone(100)}}) {
    ArmyType talker = MakeArmyType(kTalker);
    // Must match the two Select samples mounted below.
    talker.voiceVariants = 2;
    types_.AddArmy(talker);
    TestArchives::Mount(
        "Assets\\Sides\\DefaultVoices" + std::string(LanguageCode()) + ".xcr",
        {{"ATLKSelect1.wav", MakeTone(kEffectMs)}, {"ATLKSelect2.wav", MakeTone(kEffectMs)}});
    BuildingType mill = MakeBuildingType(kMill);
    mill.ambientSound = true;
    types_.AddBuilding(mill);
    Start();
    SetBattleMode(true);
    LoadUnitSoundSet(false);
    ResetWorldSounds();
  }
  ~ObjectSoundsTest() override {
    StopWorldSounds();
    UnloadUnitSoundSet();
    SetBattleMode(false);
  }

  // The picture points at the logic beside it, so a Walker must stay where it was made. The list
  // therefore holds pointers, and references from AddWalker stay valid while more are added.
  struct Walker {
    UnitLogicObject logic;
    UnitMapObject picture;
  };

  Walker& AddWalker(Cell tile) {
    Walker& walker = *walkers_.emplace_back(std::make_unique<Walker>());
    walker.picture.logic = &walker.logic;
    walker.picture.tile = tile;
    walker.picture.visible = true;
    return walker;
  }

  // Each walker asks for its movement sound anew in every frame, and the shared update runs after
  // all of them have asked.
  void Frame() {
    for (const auto& walker : walkers_) {
      RequestUnitVoiceEvent(walker->picture, UnitSoundEventKind::kMovement);
      UpdateUnitSound(walker->picture);
    }
    UpdateWorldSounds();
  }

  TestTypes types_;
  TestMapView view_;
  std::vector<std::unique_ptr<Walker>> walkers_;
};

TEST_F(ObjectSoundsTest, WalkersShareOneLoopThatGoesToAClearlyNearerOne) {
  Walker& far = AddWalker(kCentre + Cell{10, 0});
  Walker& nearish = AddWalker(kCentre + Cell{8, 0});
  Frame();
  Frame();
  // The first walker took the loop and keeps it, though the second is nearer: 8 tiles against 10
  // is not enough of a lead. The one added below at 2 tiles is.
  EXPECT_TRUE(far.picture.sounds.movementActive);
  EXPECT_FALSE(nearish.picture.sounds.movementActive);
  const float quiet = listener_.Listen().right;
  EXPECT_GT(quiet, 0.05);

  Walker& nearest = AddWalker(kCentre + Cell{2, 0});
  Frame();
  Frame();
  EXPECT_TRUE(nearest.picture.sounds.movementActive);
  EXPECT_FALSE(far.picture.sounds.movementActive);
  EXPECT_GT(listener_.Listen().right, quiet * 1.2);

  for (const auto& walker : walkers_) StopUnitSounds(walker->picture);
  Frame();
  // The frame in between requested movement again, so the walkers have to be stopped a second time
  // before the silence is checked.
  for (const auto& walker : walkers_) StopUnitSounds(walker->picture);
  UpdateWorldSounds();
  listener_.Record(50);
  EXPECT_TRUE(listener_.Listen().IsSilent());
}

TEST_F(ObjectSoundsTest, ABuildingWhoseAmbienceTheBankDroppedBindsAgainAndLeavesOthersAlone) {
  ShutdownSampleBank();
  // A bank made for 2 cannot hold the mill's ambience and both death samples, so loading the
  // second death sample pushes the ambience out.
  InitSampleBank(2);
  BuildingLogicObject logic;
  BuildingMapObject picture;
  picture.logic = &logic;
  picture.typeIndex = *FindBuildingTypeIndex(kMill);
  picture.tile = kCentre;
  picture.visible = true;
  UpdateBuildingSound(picture);
  const ChannelId first = picture.sounds.ambientChannel;
  ASSERT_NE(first, kNoChannel);

  TickBankSlots();
  GetBankSample({.category = BankCategory::kDeath, .index = 0});
  const SoundId other = *GetBankSample({.category = BankCategory::kDeath, .index = 1});
  SoundSystem& sound = TheSoundSystem();
  const ChannelId taken = sound.BindSoundChannel(other, {});
  // The rest of the test depends on this: the building still remembers a channel number that now
  // belongs to another sound.
  ASSERT_EQ(taken, first);  // The dropped ambience gave its channel up.
  // An endless loop cannot finish by itself, so if this channel falls free later, the building has
  // released it wrongly.
  sound.PlaySoundChannel(taken, kLoopForEver);

  UpdateBuildingSound(picture);
  EXPECT_NE(picture.sounds.ambientChannel, kNoChannel);
  EXPECT_NE(picture.sounds.ambientChannel, taken);
  // At 30 tiles the building gives up its channel. It must release the new one and not the number
  // it held at first.
  picture.tile = kCentre + Cell{30, 0};
  UpdateBuildingSound(picture);
  EXPECT_EQ(picture.sounds.ambientChannel, kNoChannel);
  EXPECT_TRUE(sound.GetChannelVolume(taken).has_value());

  // A building that leaves the world takes its loop along.
  picture.tile = kCentre;
  UpdateBuildingSound(picture);
  const ChannelId loop = picture.sounds.ambientChannel;
  ASSERT_NE(loop, kNoChannel);
  DetachObjectSounds(picture);
  EXPECT_FALSE(sound.GetChannelVolume(loop).has_value());
  EXPECT_TRUE(sound.GetChannelVolume(taken).has_value());
}

TEST_F(ObjectSoundsTest, ClosingTheWorldSilencesTheLoopsOfItsBuildings) {
  ObjectGrid& grid = Component<ObjectGrid>::Create(64);
  BuildingLogicObject logic;
  BuildingMapObject picture;
  picture.logic = &logic;
  picture.typeIndex = *FindBuildingTypeIndex(kMill);
  picture.tile = kCentre;
  picture.visible = true;
  grid.InsertObjectInGridRow(picture);
  UpdateBuildingSound(picture);
  const ChannelId loop = picture.sounds.ambientChannel;
  ASSERT_NE(loop, kNoChannel);
  // Nothing detaches the picture beforehand, so the shutdown itself has to free the loop of a
  // building still in the grid.
  grid.ShutdownObjectGrid();
  EXPECT_FALSE(TheSoundSystem().GetChannelVolume(loop).has_value());
  Component<ObjectGrid>::Destroy();
}

TEST_F(ObjectSoundsTest, ATwoVoicedUnitAlternatesAndSelectionsCloseTogetherSpeakOnce) {
  TheOptions().unitSpeech = 2;
  Walker& unit = AddWalker(kCentre);
  unit.logic.tableIndex = *FindArmyTypeIndex(kTalker);
  std::vector<int> variants;
  for (int selection = 0; selection < 5; ++selection) {
    RequestUnitVoiceEvent(unit.picture, UnitSoundEventKind::kSelected);
    // A voice is let through only when the counter is above 90, and speaking sets it back to 0.
    // Without this line only the first selection could speak.
    TheWorldSounds().voiceCounter = 91;
    UpdateUnitSound(unit.picture);
    variants.push_back(unit.picture.sounds.lastSelectVariant);
  }
  // With two variants, no equal neighbours means strict alternation.
  for (std::size_t i = 1; i < variants.size(); ++i) EXPECT_NE(variants[i], variants[i - 1]);
  EXPECT_TRUE(!listener_.Listen().IsSilent());

  listener_.Record(kEffectMs);
  // The last answer has been played out and its channel serviced, so the silence below comes from
  // the counter and not from a voice still playing.
  TheSoundSystem().ServiceSoundChannels();
  RequestUnitVoiceEvent(unit.picture, UnitSoundEventKind::kSelected);
  UpdateUnitSound(unit.picture);  // The counter is still at 0.
  EXPECT_EQ(unit.picture.sounds.lastSelectVariant, variants.back());
  EXPECT_TRUE(listener_.Listen().IsSilent());

  TheOptions().unitSpeech = 0;
  // The counter would allow a voice here, which leaves the speech setting as the reason for the
  // silence.
  TheWorldSounds().voiceCounter = 91;
  RequestUnitVoiceEvent(unit.picture, UnitSoundEventKind::kSelected);
  UpdateUnitSound(unit.picture);
  EXPECT_TRUE(listener_.Listen().IsSilent());
}

TEST_F(ObjectSoundsTest, TwoFiresSoundAtOnceAndANearerOneTakesOverAPlayingLoop) {
  struct Burning {
    BuildingLogicObject logic;
    BuildingMapObject picture;
  };
  std::array<Burning, 3> buildings;
  const std::array<Cell, 3> tiles{kCentre + Cell{6, 0}, kCentre + Cell{8, 0}, kCentre + Cell{5, 0}};
  ChannelId firstLoop = kNoChannel;
  for (std::size_t i = 0; i < buildings.size(); ++i) {
    buildings[i].picture.logic = &buildings[i].logic;
    buildings[i].picture.tile = tiles[i];
    buildings[i].picture.visible = true;
    RequestUnitVoiceEvent(buildings[i].picture, UnitSoundEventKind::kFireStart);
    UpdateBuildingSound(buildings[i].picture);
    // Noted at once, because the third building takes this channel and clears it from the first.
    if (i == 0) firstLoop = buildings[0].picture.sounds.fireChannel;
  }
  ASSERT_NE(firstLoop, kNoChannel);
  EXPECT_NE(buildings[1].picture.sounds.fireChannel, kNoChannel);
  // A lead of one tile is enough here, 5 against 6. The loop taken is that of the first building,
  // although the second is farther away at 8.
  EXPECT_EQ(buildings[2].picture.sounds.fireChannel, firstLoop);
  EXPECT_EQ(buildings[0].picture.sounds.fireChannel, kNoChannel);
  const ChannelId secondLoop = buildings[1].picture.sounds.fireChannel;

  // The first building has no loop left by now, and its stop must do no harm to the others.
  for (Burning& building : buildings) {
    RequestUnitVoiceEvent(building.picture, UnitSoundEventKind::kFireStop, false);
    UpdateBuildingSound(building.picture);
  }
  EXPECT_FALSE(TheSoundSystem().GetChannelVolume(firstLoop).has_value());
  EXPECT_FALSE(TheSoundSystem().GetChannelVolume(secondLoop).has_value());
  // The buildings are locals and are gone before the fixture's destructor stops the world's
  // sounds, so they are detached while they still exist.
  for (Burning& building : buildings) DetachObjectSounds(building.picture);
}

TEST_F(ObjectSoundsTest, VoicesDrawOnDiceOfTheirOwn) {
  Walker& unit = AddWalker(kCentre);
  SeedRandom(1234, 5678);
  const std::uint32_t before = GetRandomStateLow();
  for (int selection = 0; selection < 20; ++selection) {
    RequestUnitVoiceEvent(unit.picture, UnitSoundEventKind::kSelected);
    TheWorldSounds().voiceCounter = 100;
    UpdateUnitSound(unit.picture);
  }
  // A single draw from the shared dice would move this state and change the rolls that come after
  // it.
  EXPECT_EQ(GetRandomStateLow(), before);
}

TEST_F(ObjectSoundsTest, TheHeroHeartBeatsFasterWhenHurtAndFadesWhenLeftAlone) {
  Component<ObjectManager>::Create();
  Walker& hero = AddWalker(kCentre);
  hero.logic.record.isHero = true;
  hero.logic.record.maxHitPoints = hero.logic.record.hitPoints = 110;
  Pairing::Pair(hero.logic, hero.picture);
  SetHeroUnit(GetLocalPlayer(), &hero.logic);
  const Heartbeat& heart = TheWorldSounds().heartbeat;
  // Advances the clock without recording and counts the steps in which lastBeat changed. Steps of
  // 10 ms are far shorter than the gap between beats, so no two beats fall into one step.
  const auto beatsIn = [&](int milliseconds) {
    int beats = 0;
    for (int passed = 0; passed < milliseconds; passed += 10) {
      const std::uint32_t last = heart.lastBeat;
      home_.Machine().AdvanceClock(10);
      UpdateHeroHeartbeat();
      beats += heart.lastBeat != last ? 1 : 0;
    }
    return beats;
  };

  EXPECT_EQ(beatsIn(2000), 0);
  hero.logic.record.hitPoints = 33;
  // The window is four whole gaps, 4 x 510 = 2040 ms, so it holds four beats wherever the first
  // one falls.
  EXPECT_EQ(beatsIn(2040), 4);  // 510 ms apart.
  EXPECT_TRUE(heart.boundIsFast);
  EXPECT_EQ(TheSoundSystem().GetChannelVolume(heart.channel), 95);
  EXPECT_FALSE(heart.fading);
  beatsIn(4000);
  // Left at 33 hit points, the hero is still heard at this stage, only more faintly; the 12
  // seconds below end it.
  EXPECT_TRUE(heart.fading && heart.beating);
  beatsIn(12000);
  EXPECT_FALSE(heart.beating);
  // Healed whole, the hero hears no more of it.
  hero.logic.record.hitPoints = 30;
  // A further loss, from 33 to 30, brings back the heartbeat that had faded out.
  EXPECT_GT(beatsIn(1000), 0);
  hero.logic.record.hitPoints = 110;
  EXPECT_EQ(beatsIn(2000), 0);

  hero.logic.record.hitPoints = 0;
  UpdateHeroHeartbeat();
  // A dead hero gives up the channel in the same update, without a fade.
  EXPECT_EQ(heart.channel, kNoChannel);
  SetHeroUnit(GetLocalPlayer(), nullptr);
  // The walkers would otherwise live until the fixture goes, after the object manager. The hero is
  // unset first so that no pointer to a deleted unit remains.
  walkers_.clear();
  Component<ObjectManager>::Destroy();
}

}  // namespace
}  // namespace kv
