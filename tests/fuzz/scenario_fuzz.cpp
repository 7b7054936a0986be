// Feeds any bytes to the scenario reader as a map in the player's folder, in both of its forms:
// its header and preview as the set-up screen reads them, and then the whole map into a world, as
// a battle begins. Whatever it held, the world is emptied again afterwards. With
// KV_FUZZ_SEED_FOLDER set, a small sound map is first written there to start from.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/component.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/object_removal.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_preview.h"
#include "scenario/scenario_records.h"
#include "sprites/object_grid.h"
#include "support/bare_world.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/objects/object_range.h"
#include "world/unit_world.h"

namespace kv {
namespace {

// These codes tie the seed map to the world that loads it: ScenarioWorld registers the meadow as a
// terrain piece, and the mine and the footman as types with graphics. A code changed or added in
// SoundScenario needs its counterpart there.
constexpr FourCc kMeadow = "TGX1"_cc;
constexpr FourCc kGoldMine = "BRG1"_cc;
constexpr FourCc kFootman = "AHSX"_cc;
// Must stay the stem of the file that Load writes, since the readers that go by name are given
// this and not the path.
constexpr std::string_view kName = "Fuzzed";

// Two sides, a mine, a tree and a soldier on a small map.
Bytes SoundScenario() {
  ScenarioParts parts;
  parts.header.name = "Fuzzed";
  parts.header.playerCount = 2;
  parts.header.mapWidth = parts.header.mapHeight = kUnitWorldSize;
  parts.header.placeHeroes = parts.header.standardVictoryRules = true;
  // Side 0 gets colour 3 and starts at tile (8, 9); side 1 gets colour 2 and starts at (48, 49).
  for (const PlayerId side : {0, 1}) {
    ScenarioSideSlot& slot = parts.sides[side];
    slot.present = true;
    slot.race = side == 0 ? Race::kDwarf : Race::kFey;
    slot.colour = 3 - side;
    slot.start = {8 + 40 * side, 9 + 40 * side};
    slot.stock = {.gold = 900, .metal = 400};
  }
  parts.aiSettings[1].personalityFile = "Cautious.ai";
  parts.terrain.assign(49, {.tag = kDefaultTerrainPiece});
  parts.terrain[1].tag = kMeadow;
  const BuildingRecord mine{.maxHitPoints = 500, .hitPoints = 500, .owner = kNeutralPlayer};
  AddScenarioObject(
      parts.objects,
      ScenarioBuilding{{.code = kGoldMine, .position = TileToWorldPixelCentre({20, 21})}, mine});
  AddScenarioObject(parts.objects, ScenarioScenery{.code = "FOAK"_cc,
                                                   .position = TileToWorldPixelCentre({30, 12})});
  UnitRecord soldier{.maxHitPoints = 40, .hitPoints = 40};
  soldier.owner = 0;
  AddScenarioObject(parts.objects, ScenarioUnit{.code = kFootman,
                                                .position = TileToWorldPixelCentre({10, 10}),
                                                .record = soldier});
  return AssembleScenarioFile(parts);
}

class ScenarioWorld {
 public:
  ScenarioWorld() {
    types_.AddBuilding(MakeBuildingType(kGoldMine));
    types_.AddArmy(MakeArmyType(kFootman));
    Component<ObjectGrid>::Create(kUnitWorldSize);
    SetGameClock(10'000);
    SetBattleMode(true);
    TheNetSession().InitNetSession();
  }
  // The grid is one global component that the destructor destroys, so a copy would destroy it a
  // second time.
  ScenarioWorld(const ScenarioWorld&) = delete;
  // This body runs before the members are destroyed, so the grid goes while the world and the
  // types still stand.
  ~ScenarioWorld() { Component<ObjectGrid>::Destroy(); }

  void Load(ByteSpan bytes) {
    const std::string path = JoinPath(GetScenarioFolder(FolderIndex::kUser), "Fuzzed.SCN");
    ScratchHome::Write(path, bytes);
    ReadScenarioFileHeader(kName);
    BinaryFile file;
    // The readers below share one open file, so their order matters, and they run only once the
    // header has been accepted.
    if (file.OpenBinaryFile(path, FileMode::kRead) && ReadScenarioHeader(file)) {
      ReadScenarioSides(file);
      ReadScenarioAiSettings(file);
      ReadScenarioPreview(file);
    }
    // The length picks the mode, so no byte of the map is spent on it: 1200 bytes load as for a
    // battle, 1201 as for the editor, and an empty input counts as even.
    SetBattleMode(bytes.size() % 2 == 0);  // The editor takes more of the file at its word.
    // A refusal is an ordinary outcome here, so the result is dropped and the steps below run
    // either way.
    std::ignore = LoadScenarioFile(kName);
    // Objects still waiting in the queues are made now, so that Empty finds them among the
    // players' objects.
    ProcessCreationQueues();
    Empty();
  }

 private:
  // Pointers are gathered first because removing an object changes the range being walked. The
  // queues are cleared last, so nothing still waiting there can turn up in the next input's world.
  static void Empty() {
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      std::vector<LogicObjectBase*> objects;
      for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
      for (LogicObjectBase* object : objects) RemoveObjectPair(object, &object->GetDisplayObject());
    }
    ClearCreationQueues();
  }

  // Members are built in this order, and the display needs the world's home, so the world must
  // come first.
  BareWorld world_{kUnitWorldSize};
  TestArchives archives_;
  TestDisplay display_{world_.Home()};
  TestTypes types_;
  TestMapView view_{kUnitWorldSize, {MakeTerrainPiece(kMeadow)}};
  TestSprites sprites_{{
      {kGoldMine, PlainGraphic(kGoldMine).actions, SpriteCategory::kBuilding},
      PlainGraphic(kFootman),
  }};
};

}  // namespace
}  // namespace kv

// Runs before the first input, when no ScenarioWorld exists yet, so SoundScenario must not depend
// on one.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    const kv::Bytes seed = kv::SoundScenario();
    std::ofstream(std::filesystem::path(folder) / "sound_map", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built at the first input and kept for the rest, so anything Load left behind would colour
  // later results.
  static kv::ScenarioWorld world;
  world.Load(kv::ByteSpan(data, size));
  return 0;
}
