// A battle as the player hears it: the game's own sounds, mixed by its own rules, on a recording of
// the sound card's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/music.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/world_sound_state.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/game_command.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "support/test_sounds.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;

// The energy of each side of a stretch of the mix.
struct Loudness {
  double left = 0;
  double right = 0;
  int peak = 0;

  double Total() const { return left + right; }
};

Loudness Measure(const std::vector<std::int16_t>& mix) {
  Loudness loudness;
  for (std::size_t i = 0; i + 1 < mix.size(); i += 2) {
    loudness.left += static_cast<double>(mix[i]) * mix[i];
    loudness.right += static_cast<double>(mix[i + 1]) * mix[i + 1];
    loudness.peak = std::max({loudness.peak, std::abs(mix[i]), std::abs(mix[i + 1])});
  }
  return loudness;
}

class BattleMix : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start(commandLine_));
    game_.Press(Key::kEscape);
    // The music would cover what is to be heard of the field.
    TheOptions().musicVolume = 0;
    SetMusicVolume(0);
    StopMusic();
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    TheInterface().CloseInterfaceScreen(screen::kMainMenu);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    TheMapView().CloseMapViewPanel();
    // Each side keeps a hall far from the view, so that the battle goes on whoever falls.
    Place("BKK0"_cc, kPerson, {4, 60});
    Place("BKO0"_cc, kEnemy, {60, 60});
    ProcessCreationQueues();
    game_.MoveTo(Point{game_.Shown().width / 2, game_.Shown().height / 3});
  }
  void TearDown() override { DeleteBattleWorld(SpriteBankFate::kDelete); }

  static void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  // A few soldiers of each side, face to face, from a little below the middle row of the view.
  void StartFightAt(int viewColumn, int rows = 3) {
    const Cell origin = TheMapView().GetViewOrigin();
    const int row = origin.y + TheMapView().GetViewHeightTiles() / 2;
    for (int i = 0; i < rows; ++i) {
      Place("AHKX"_cc, kPerson, {origin.x + viewColumn - 1, row + i});
      Place("AOSX"_cc, kEnemy, {origin.x + viewColumn + 1, row + i});
    }
    ProcessCreationQueues();
  }

  void EndFights() {
    for (const PlayerId side : {kPerson, kEnemy}) {
      for (UnitLogicObject& unit : UnitsOf(side)) {
        if (!unit.IsHero()) unit.SetHitPoints(0, nullptr);
      }
    }
    Hear(4000);
  }

  // The mix moves on only while it is heard, so every pass of time in a test is heard.
  Loudness Hear(int milliseconds) {
    const std::vector<std::int16_t> mix =
        listener_.Record(milliseconds, [this](int step) { game_.Pass(step); });
    const Loudness loudness = Measure(mix);
    peak_ = std::max(peak_, loudness.peak);
    return loudness;
  }

  std::string_view commandLine_ = "vorundale";
  GameDriver game_;
  Listener listener_{game_.Home().Machine()};
  int peak_ = 0;
};

TEST_F(BattleMix, FightsAreHeardFromTheirSideOfTheViewAndNothingClips) {
  Hear(9000);  // Past the call to arms that opens the battle.
  const Loudness quiet = Hear(2000);

  const int width = TheMapView().GetViewWidthTiles();
  StartFightAt(3);
  const Loudness left = Hear(4000);
  EXPECT_GT(left.Total(), 4 * quiet.Total()) << "the fight is heard over the field";
  EXPECT_GT(left.left, 2 * left.right);
  EndFights();

  StartFightAt(width - 4);
  const Loudness right = Hear(4000);
  EXPECT_GT(right.right, 2 * right.left);
  EndFights();

  // The same fight well beyond the edge of the view is not heard at all.
  StartFightAt(width + 20);
  const Loudness far = Hear(4000);
  EXPECT_LT(far.Total(), left.Total() / 10);
  EndFights();

  EXPECT_LT(peak_, 32767) << "the mix reached full scale";
}

TEST_F(BattleMix, ASoldierAnswersWhenChosenAndWhenSent) {
  StartFightAt(TheMapView().GetViewWidthTiles() + 20);  // Out of earshot, only to have a soldier.
  UnitLogicObject* soldier = nullptr;
  for (UnitLogicObject& unit : UnitsOf(kPerson)) {
    if (!unit.IsHero()) soldier = &unit;
  }
  ASSERT_NE(soldier, nullptr);
  Hear(9000);
  const Loudness before = Hear(1500);
  ASSERT_TRUE(soldier->Select(Voice::kSpeak));
  const Loudness answer = Hear(1500);
  EXPECT_GT(answer.Total(), 4 * before.Total() + 1);
  Hear(3000);

  const Loudness waiting = Hear(1500);
  GameCommand move{.kind = CommandKind::kMove, .cell = soldier->GetObjectCell() + Cell{0, 3}};
  ExecuteGameCommand(move);
  const Loudness sent = Hear(1500);
  EXPECT_GT(sent.Total(), 4 * waiting.Total() + 1);
  EXPECT_LT(peak_, 32767);
}

// The battle's music: a track, the few quiet seconds after it, and the next.
TEST_F(BattleMix, OneTrackOfMusicFollowsAnother) {
  TheOptions().musicVolume = 2;
  SetMusicVolume(2);
  Hear(9000);                       // Past the call to arms that opens the battle.
  constexpr double kSilence = 1e6;  // Over a second: a few steps of the smallest sample.
  enum class Stage { kFirstTrack, kBetween, kSecondTrack } stage = Stage::kFirstTrack;
  int heardSeconds = 0;
  for (int second = 0; second < 180 && stage != Stage::kSecondTrack; ++second) {
    const bool playing = Hear(1000).Total() > kSilence;
    if (stage == Stage::kFirstTrack && playing) ++heardSeconds;
    if (stage == Stage::kFirstTrack && !playing && heardSeconds > 60) stage = Stage::kBetween;
    if (stage == Stage::kBetween && playing) stage = Stage::kSecondTrack;
  }
  EXPECT_EQ(stage, Stage::kSecondTrack) << heardSeconds << " seconds of the first track";
  EXPECT_LT(peak_, 32767) << "the mix reached full scale";
}

// With the eight channels of the simple sound, a crowded fight takes them all, and what weighs more
// takes one from it.
class BattleMixOnFewChannels : public BattleMix {
 protected:
  BattleMixOnFewChannels() { commandLine_ = "vorundale SIMPLESOUND"; }
};

// The voice counter's count since the last voice, above which a soldier answers.
constexpr int kVoiceQuiet = 90;

TEST_F(BattleMixOnFewChannels, ASoldiersAnswerTakesAChannelFromTheFight) {
  std::vector<ChannelId> stolen;
  TheSoundSystem().SetChannelStealCallback([&stolen](ChannelId channel) {
    stolen.push_back(channel);
    OnGridSoundChannelTaken(channel);
  });
  Hear(9000);
  const int width = TheMapView().GetViewWidthTiles();
  for (const int column : {2, width / 4, width / 2, 3 * width / 4, width - 3}) {
    StartFightAt(column, 6);
  }
  const Loudness fight = Hear(2000);
  ASSERT_TRUE(stolen.empty()) << "a blow took a channel from another";

  // Blows come and go, and a soldier answers only when no voice has been heard for a while: ask
  // for an answer when both hold, and every channel is busy with the fight.
  const auto allBusy = [] {
    SoundSystem& sound = TheSoundSystem();
    const ChannelId probe = sound.BindSoundChannel(kFireSound, {.group = SoundGroup::kMovement});
    sound.ReleaseSoundChannel(probe);
    return probe == kNoChannel;
  };
  Loudness answered;
  for (int step = 0; step < 500 && stolen.empty(); ++step) {
    if (TheWorldSounds().voiceCounter <= kVoiceQuiet || !allBusy()) {
      Hear(20);
      continue;
    }
    UnitLogicObject* soldier = nullptr;
    for (UnitLogicObject& unit : UnitsOf(kPerson)) {
      if (!unit.IsHero() && !unit.IsDying() && !unit.IsObjectSelected()) soldier = &unit;
    }
    ASSERT_NE(soldier, nullptr);
    ASSERT_TRUE(soldier->Select(Voice::kSpeak));
    answered = Hear(600);
  }
  ASSERT_EQ(stolen.size(), 1u) << "an answer took a channel from the fight";
  EXPECT_GT(answered.Total() / 600, 1.25 * fight.Total() / 2000) << "the answer is heard over it";
  EXPECT_LT(peak_, 32767);
}

}  // namespace
}  // namespace kv
