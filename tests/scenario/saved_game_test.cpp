#include "scenario/saved_games/saved_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "audio/sound_sets.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/settings_group.h"
#include "core/stored_record.h"
#include "core/system/process_state.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "platform/files.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "support/full_disk.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kFootman = "AHKX"_cc;
constexpr FourCc kBarracks = "BPKB"_cc;
constexpr FourCc kTemperedBlades = "PWE0"_cc;  // Every soldier on foot strikes 5 harder.
constexpr int kTemperedBladesDamage = 5;

struct ObjectSnapshot {
  FourCc code;
  PlayerId owner = 0;
  Cell cell;
  int hitPoints = 0;
  int orders = 0;
  bool selected = false;

  bool operator==(const ObjectSnapshot&) const = default;
};

// What can be compared of a battle between two worlds.
struct BattleSnapshot {
  std::map<int, ObjectSnapshot> objects;  // By id; scenery by its order.
  std::vector<ResourceAmounts> stocks;
  std::vector<bool> explored;
  Bytes triggers;
  std::uint16_t triggerFlags = 0;
  int clock = 0;

  bool operator==(const BattleSnapshot&) const = default;
};

BattleSnapshot TakeSnapshot() {
  BattleSnapshot snapshot;
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (const LogicObjectBase& object : ObjectsOf(owner)) {
      ObjectSnapshot one{object.GetObjectCode(), owner, object.GetObjectCell(),
                         object.GetHitPoints(),  0,     object.IsObjectSelected()};
      if (const UnitLogicObject* unit = AsUnit(&object)) one.orders = unit->orders.Count();
      if (const BuildingLogicObject* building = AsBuilding(&object)) {
        one.orders = building->productionQueue.Count();
      }
      const int key = object.GetObjectId() != kNoObject
                          ? static_cast<int>(object.GetObjectId())
                          : -1 - static_cast<int>(snapshot.objects.size());
      snapshot.objects[key] = one;
    }
    snapshot.stocks.push_back(GetSideSlot(owner).stock);
  }
  const int size = TheBattle().mapSize;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x)
      snapshot.explored.push_back(TheFogOfWar().IsFogTileExplored({x, y}));
  }
  const auto triggers = WriteRecord(TheTriggerTable().records);
  snapshot.triggers.assign(triggers.begin(), triggers.end());
  snapshot.triggerFlags = TheTriggerManager().GetTriggerFlagsWord();
  snapshot.clock = GetGameClock();
  return snapshot;
}

// A walking unit takes up its walk again from the cell where it stood, so it may be a cell ahead.
void ExpectSameObjects(const BattleSnapshot& actual, const BattleSnapshot& expected) {
  ASSERT_EQ(actual.objects.size(), expected.objects.size());
  for (const auto& [key, object] : expected.objects) {
    SCOPED_TRACE(key);
    ASSERT_TRUE(actual.objects.contains(key));
    ObjectSnapshot found = actual.objects.at(key);
    const Cell apart = found.cell - object.cell;
    EXPECT_LE(std::max(std::abs(apart.x), std::abs(apart.y)), 1);
    found.cell = object.cell;
    EXPECT_EQ(found, object);
  }
}

class SavedGameTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero({.name = "Orlaith"});
    StartBattle();
  }

  void StartBattle() {
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].race = Race::kOrc;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    lineUp.options.fogMode = FogMode::kOn;
    lineUp.options.hiddenMap = true;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    const ArmyType* footman = GetArmyType(kFootman);
    ASSERT_NE(footman, nullptr);
    for (const int y : {30, 32, 34}) {
      RequestCreateUnit(kFootman, TileToWorldPixelCentre({12, y}), {.owner = 0},
                        {.statsFromType = true});
    }
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({16, 40}), {.owner = 0});
    game_.Pass(500);
    ProcessCreationQueues();
    for (BuildingLogicObject& keep : BuildingsOf(0)) {
      keep.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = kFootman});
    }
    // One marches off, so that there is an order, a path and new ground in sight.
    for (UnitLogicObject& unit : UnitsOf(0)) {
      ASSERT_TRUE(IssueUnitOrder(unit, {30, 20}));
      break;
    }
    TheTriggerManager().SetTriggerConditionFlag(5, true);
    EditSideSlot(0).stock.gold = 777;
    game_.Pass(1500);
  }

  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  std::string SavePath() const { return *GetSavedGamePath("Orlaith"); }

  GameDriver game_;
};

TEST_F(SavedGameTest, ABattleComesBackAsItWasAndPlaysOnAlike) {
  ASSERT_TRUE(SaveGameToFile());
  const BattleSnapshot saved = TakeSnapshot();
  ASSERT_GE(saved.objects.size(), 7u);
  ASSERT_TRUE(std::ranges::any_of(saved.objects, [](const auto& entry) {
    return entry.second.code == "BKK0"_cc && entry.second.orders == 1;
  }));
  game_.Pass(3000);
  const BattleSnapshot playedOn = TakeSnapshot();
  ASSERT_NE(playedOn, saved);

  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  EXPECT_FALSE(IsGameLoading());
  EXPECT_TRUE(IsBattleStartComplete());
  const BattleSnapshot loaded = TakeSnapshot();
  ExpectSameObjects(loaded, saved);
  EXPECT_EQ(loaded.stocks, saved.stocks);
  EXPECT_EQ(loaded.explored, saved.explored);
  EXPECT_EQ(loaded.triggers, saved.triggers);
  EXPECT_EQ(loaded.triggerFlags, saved.triggerFlags);
  EXPECT_EQ(loaded.clock, saved.clock);

  game_.Pass(3000);
  const BattleSnapshot replayed = TakeSnapshot();
  ExpectSameObjects(replayed, playedOn);
  EXPECT_EQ(replayed.stocks, playedOn.stocks);
  // What the walker saw on its way is the same, give or take the rim of its sight.
  const auto seen = [](const BattleSnapshot& snapshot) {
    return std::ranges::count(snapshot.explored, true);
  };
  EXPECT_GT(seen(replayed), seen(saved));
  EXPECT_NEAR(static_cast<double>(seen(replayed)), static_cast<double>(seen(playedOn)),
              0.05 * static_cast<double>(seen(playedOn)));
}

// Timed triggers wait on the trigger clock, so a loaded game's clock goes on from where the saved
// one stood rather than from nought.
TEST_F(SavedGameTest, TheTriggerClockGoesOnFromWhereItWasSaved) {
  // The enemy has nothing on the field, so no rule may be looked at while the clock runs.
  TheTriggerTable().count = 0;
  TheTriggerManager().SetTriggerManagerActive();
  for (int second = 0; second < 30 && TheTriggerManager().GetElapsedTriggerSeconds() < 6;
       ++second) {
    game_.Pass(1000);
  }
  const int saved = TheTriggerManager().GetElapsedTriggerSeconds();
  ASSERT_GE(saved, 6);
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  EXPECT_EQ(TheTriggerManager().GetElapsedTriggerSeconds(), saved);
  game_.Pass(3000);
  EXPECT_GT(TheTriggerManager().GetElapsedTriggerSeconds(), saved);
}

TEST_F(SavedGameTest, TheHeaderTellsWhoSavedWhereAndShowsTheView) {
  ASSERT_TRUE(SaveGameToFile());
  const std::unique_ptr<SavedGameHeader> header = ReadSavedGameHeader();
  ASSERT_TRUE(header);
  EXPECT_EQ(header->description.View(), "Orlaith  -  Twin Fords");
  EXPECT_EQ(header->localPlayer, 0);
  EXPECT_EQ(header->playerCount, 2);
  EXPECT_EQ(header->gameClock, GetGameClock());
  EXPECT_GT(header->date.View().size(), 10u);
  EXPECT_TRUE(
      std::ranges::any_of(header->thumbnail, [](std::uint16_t pixel) { return pixel != 0; }));
  EXPECT_FALSE(FileExists(JoinPath(GetTempFolder(), "System.tmp")));
}

// Wherever the player looked, right up to the map's far corner, the loaded game looks there too.
TEST_F(SavedGameTest, TheViewComesBackWhereItWas) {
  // Loading makes a new map view, so it is asked for afresh each time.
  const Cell farCorner{TheBattle().mapSize, TheBattle().mapSize};
  for (const Cell wanted : {Cell{3, 2}, Cell{9, 11}, farCorner}) {
    TheMapView().SetMapViewScrollTarget(wanted);
    game_.Pass(200);
    const Cell looked = TheMapView().GetViewOrigin();
    ASSERT_TRUE(SaveGameToFile());
    TheMapView().SetMapViewScrollTarget({});
    game_.Pass(200);
    ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
    game_.Pass(200);
    EXPECT_EQ(TheMapView().GetViewOrigin(), looked) << wanted.x << "," << wanted.y;
  }
}

// Each damage is done to the plain form, which is then wrapped again, so that only the loader's own
// checks stand between it and the world.
TEST_F(SavedGameTest, ADamagedSavedGameFailsCleanly) {
  ASSERT_TRUE(SaveGameToFile());
  const std::string path = SavePath();
  const std::string plainPath = JoinPath(GetTempFolder(), "plain.bin");
  ASSERT_TRUE(UnwrapSaveFile(path, plainPath));
  const Bytes plain = *ReadWholeFile(plainPath);
  constexpr std::size_t kHeader = SavedGameHeader::kStoredSize;
  constexpr std::size_t kAfterBlock = kHeader + 360 + 730'516;

  struct Damage {
    const char* what;
    std::size_t cutAt;     // The plain bytes that are kept.
    std::size_t poke = 0;  // And a byte that is changed, if not 0.
    std::uint8_t value = 0;
    bool beforeTeardown = true;  // The battle in hand survives.
    bool loads = false;
  };
  const std::vector<Damage> cases{
      {"empty", 0},
      {"a short header", kHeader - 10},
      {"no battle state", kHeader + 360},
      {"half the battle state", kHeader + 360 + 300'000},
      {"an impossible local player", plain.size(), 12, 9},
      {"a battle state of another length", plain.size(), kHeader + 360 + 4, 0x7F},
      {"a wrong tag for the battle state", plain.size(), kHeader + 360, 'X'},
      {"an impossible map size", plain.size(), kHeader + 368 + 710'540, 77, false},
      {"cut after the battle state", kAfterBlock, 0, 0, false},
      {"cut among the objects", plain.size() - 900'000, 0, 0, false},
      {"cut in the fog", plain.size() - 400'000, 0, 0, false},
      {"ending with the fog", plain.size() - 1128 - 186, 0, 0, false},
      // The advanced options are optional, and take their defaults.
      {"a short block of advanced options", plain.size() - 5, 0, 0, true, true},
  };
  for (const Damage& damage : cases) {
    SCOPED_TRACE(damage.what);
    if (!HasBattleWorld()) {
      StartBattle();
      ASSERT_TRUE(SaveGameToFile());
    }
    Bytes bytes(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(damage.cutAt));
    if (damage.poke != 0) bytes[damage.poke] = damage.value;
    ASSERT_TRUE(ReplaceFile(plainPath, bytes));
    ASSERT_TRUE(WrapSaveFile(plainPath, path));
    // As the load panel leaves the battle for the load.
    SetBattleRunning(false);
    SetBattleInputEnabled(false);
    TheDisplay().SetDisplayBlank(true);
    TheGameViewOverlays().ClearOverlayMessage();
    EXPECT_EQ(LoadGameFromFile(LoadOrigin::kRunningBattle), damage.loads);
    EXPECT_FALSE(IsGameLoading());
    EXPECT_EQ(HasBattleWorld(), damage.beforeTeardown);
    if (damage.beforeTeardown) {
      // The battle in hand goes on, and the player is told why nothing was loaded.
      EXPECT_TRUE(TheProcess().battleDrawEnabled);
      EXPECT_TRUE(IsBattleInputEnabled());
      // A loaded battle uncovers the screen with its first frame.
      EXPECT_EQ(TheDisplay().IsDisplayBlanked(), damage.loads);
      EXPECT_EQ(TheGameViewOverlays().IsOverlayMessageShown(), !damage.loads);
    } else {
      EXPECT_TRUE(IsMessageBoxOpen());
      CloseMessageBox();
    }
    EXPECT_FALSE(FileExists(JoinPath(GetTempFolder(), "System.tmp")));
    game_.Pass(100);
  }
}

// Heroes rise far beyond the twenty levels of other units: a long-lived player's hero, or the
// computer heroes of a titan battle, who stand at the hundredth.
TEST_F(SavedGameTest, AHeroOfAHighLevelComesBackWithIt) {
  constexpr FourCc kKnightLord = "AHHX"_cc;
  UnitRecord hero = InitUnitFromType(0, kKnightLord);
  hero.isHero = true;
  RequestCreateUnit(kKnightLord, TileToWorldPixelCentre({14, 36}), hero);
  game_.Pass(500);
  ProcessCreationQueues();
  ASSERT_NE(GetHeroUnit(0), nullptr);
  // The hero's row is what its unit takes its level from.
  EditPlayerHeroRow(0).level = 99;
  SyncHeroToPlayerTable(nullptr, 0);
  ASSERT_EQ(GetHeroUnit(0)->record.level, 99);
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  ASSERT_NE(GetHeroUnit(0), nullptr);
  EXPECT_EQ(GetHeroUnit(0)->record.level, 99);
}

TEST_F(SavedGameTest, ADamagedSavedGameChosenFromTheMenusIsRefusedWithAMessage) {
  ASSERT_TRUE(SaveGameToFile());
  const Bytes saved = *ReadWholeFile(SavePath());
  Bytes damaged = saved;
  damaged[damaged.size() / 2] ^= 0x5A;  // Fails its block's check value.
  ASSERT_TRUE(ReplaceFile(SavePath(), damaged));
  DeleteBattleWorld(SpriteBankFate::kDelete);
  EXPECT_FALSE(LoadGameFromFile(LoadOrigin::kFrontEnd));
  EXPECT_FALSE(IsGameLoading());
  EXPECT_TRUE(IsMessageBoxOpen());
  CloseMessageBox();
}

TEST_F(SavedGameTest, AFailedSaveLeavesTheEarlierOne) {
  ASSERT_TRUE(SaveGameToFile());
  const Bytes before = *ReadWholeFile(SavePath());
  {
    const FullDisk full(300'000);
    EXPECT_FALSE(SaveGameToFile());
  }
  EXPECT_EQ(ReadWholeFile(SavePath()), before);
  // A hero whose name could lead out of the folder saves nowhere.
  SetCurrentHero({.name = "..\\Elsewhere"});
  EXPECT_FALSE(SaveGameToFile());
  SetCurrentHero({.name = "Orlaith"});
  EXPECT_EQ(ReadWholeFile(SavePath()), before);
  // A key that differs from the one it was saved under gives bytes that fail the checks.
  SettingsGroup("Saved Games").Write("EnvelopeKey", std::string_view("quite another phrase"));
  EXPECT_FALSE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  EXPECT_TRUE(HasBattleWorld());
}

TEST_F(SavedGameTest, ResearchFinishedInABuildingIsHeldAndComesBackWithTheGame) {
  RequestCreateBuilding(kBarracks, TileToWorldPixelCentre({22, 40}), {.owner = 0});
  game_.Pass(500);
  ProcessCreationQueues();
  BuildingLogicObject* barracks = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(0)) {
    if (building.GetObjectCode() == kBarracks) barracks = &building;
  }
  ASSERT_NE(barracks, nullptr);
  const auto footmanDamage = [] {
    for (UnitLogicObject& unit : UnitsOf(0)) {
      if (unit.GetObjectCode() == kFootman)
        return unit.GetAttackValues(StatKind::kEffective).damage;
    }
    return -1;
  };
  const int plainDamage = footmanDamage();
  ASSERT_GT(plainDamage, 0);
  int buildTime = -1;
  for (const std::optional<BuildListEntry>& entry : GetUnitTypeCommands(*barracks).entries) {
    if (entry && entry->code == kTemperedBlades) buildTime = entry->buildTime;
  }
  ASSERT_GE(buildTime, 0) << "the barracks offers the research";

  EditSideSlot(0).stock = {.gold = 5000, .metal = 5000, .crystal = 5000, .stone = 5000};
  ASSERT_TRUE(StartBuildingProduction(*barracks, kTemperedBlades));
  game_.Pass(buildTime * 1000 / 2);
  EXPECT_FALSE(HasResearch(0, kTemperedBlades));
  EXPECT_TRUE(IsBuildingProducing(*barracks));
  game_.Pass(buildTime * 1000 / 2 + 1000);
  EXPECT_FALSE(IsBuildingProducing(*barracks));
  ASSERT_TRUE(HasResearch(0, kTemperedBlades));
  EXPECT_FALSE(HasResearch(1, kTemperedBlades));
  EXPECT_EQ(footmanDamage(), plainDamage + kTemperedBladesDamage);

  ASSERT_TRUE(SaveGameToFile());
  ResetResearch();
  ASSERT_EQ(footmanDamage(), plainDamage);
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  EXPECT_TRUE(HasResearch(0, kTemperedBlades));
  EXPECT_EQ(footmanDamage(), plainDamage + kTemperedBladesDamage);
}

// The panel below the map shows what was selected when the game was saved, not the side's page.
TEST_F(SavedGameTest, TheSelectionComesBackWithItsPanel) {
  for (const auto& [count, mode] :
       {std::pair{1, PanelMode::kUnit}, std::pair{3, PanelMode::kGroup}}) {
    SCOPED_TRACE(count);
    DeselectAll();
    int picked = 0;
    for (UnitLogicObject& unit : UnitsOf(0)) {
      if (picked == count) break;
      TheObjectManager().AddToSelection(unit);
      ++picked;
    }
    ASSERT_EQ(picked, count);
    RefreshPanelForSelection(true);
    ASSERT_TRUE(SaveGameToFile());
    DeselectAll();
    RefreshPanelForSelection(true);

    ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
    game_.Pass(100);
    EXPECT_EQ(CountSelectedObjects(), count);
    const CommandPanel* panel = FindCommandPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(static_cast<PanelMode>(panel->GetSectionValue(PanelSection::kSlots)), mode);
    EXPECT_EQ(panel->GetSectionValue(PanelSection::kInfo), static_cast<std::int16_t>(mode));
  }
}

// From the menus the loaded battle lets go of the menus' sounds, as a battle started there does.
TEST_F(SavedGameTest, ABattleLoadedFromTheMenusLetsGoOfTheirSounds) {
  ASSERT_TRUE(SaveGameToFile());
  DeleteBattleWorld(SpriteBankFate::kDelete);
  LoadInterfaceSoundSet();
  LoadSliderSound();
  ASSERT_NE(HighlightChannel(), kNoChannel);
  ASSERT_NE(SlideOptChannel(), kNoChannel);
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kFrontEnd));
  EXPECT_EQ(HighlightChannel(), kNoChannel);
  EXPECT_EQ(SlideOptChannel(), kNoChannel);
}

}  // namespace
}  // namespace kv
