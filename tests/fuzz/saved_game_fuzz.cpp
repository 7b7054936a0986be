// Feeds any bytes to the saved-game loader as the plain form of a saved game, wrapped in its
// envelope as the game wraps it, so that only the loader's own checks stand between the bytes and
// the world. A skirmish runs in the whole program on the headless platform, and each input is
// loaded over it, as the load panel does in a battle: a refused file leaves the battle going or
// says so with a message box, and the next input gets a battle again if it needs one.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, the plain form of a saved battle with
// units, a keep in training, a trigger flag and a walk under way is first written there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "platform/files.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/triggers/trigger_manager.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kFootman = "AHKX"_cc;

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

class SavedBattle {
 public:
  SavedBattle() {
    if (!game_.Start()) std::abort();
    SetCurrentHero({.name = "Orlaith"});
  }

  // A skirmish against the Orcs on a map of the installation, a little under way.
  void StartBattle() {
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].race = Race::kOrc;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    if (!StartScenarioBattle("Twin Fords")) std::abort();
    game_.Pass(500);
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
    for (UnitLogicObject& unit : UnitsOf(0)) {
      IssueUnitOrder(unit, {30, 20});
      break;
    }
    TheTriggerManager().SetTriggerConditionFlag(5, true);
    game_.Pass(1000);
  }

  Bytes SavedPlainForm() {
    StartBattle();
    const std::string plain = JoinPath(GetTempFolder(), "plain.bin");
    if (!SaveGameToFile() || !UnwrapSaveFile(SavePath(), plain)) std::abort();
    return ReadWholeFile(plain).value_or(Bytes{});
  }

  void Load(ByteSpan plainForm) {
    if (!HasBattleWorld()) StartBattle();
    const std::string plain = JoinPath(GetTempFolder(), "plain.bin");
    if (!ReplaceFile(plain, plainForm) || !WrapSaveFile(plain, SavePath())) std::abort();
    std::ignore = LoadGameFromFile(LoadOrigin::kRunningBattle);
    if (IsMessageBoxOpen()) CloseMessageBox();
    game_.Pass(100);
  }

 private:
  static std::string SavePath() { return GetSavedGamePath("Orlaith").value_or(""); }

  GameDriver game_{Installation()};
};

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    kv::SavedBattle battle;
    const kv::Bytes seed = battle.SavedPlainForm();
    std::ofstream(std::filesystem::path(folder) / "battle_under_way", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kv::SavedBattle battle;
  battle.Load(kv::ByteSpan(data, size));
  return 0;
}
