/*
 * Tests loading, saving, previewing and refusing scenario files by building them in memory,
 * writing them to the user's scenario folder and reading them back. Parts() describes one small
 * map with two sides, AssembleScenarioFile() turns it into bytes, Install() stores them, and
 * LoadScenarioFile() fills the running header, side slots, map view and object requests.
 * NeutralObjects() carries out the queued requests before it lists anything, so tests call it
 * ahead of FindMine(). Battle mode is shared state: the fixture switches it on, and tests of the
 * editor's behaviour switch it off before they load. A last test covers colour packing.
 */
#include "scenario/scenario_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/colour_packing.h"
#include "core/component.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/object_removal.h"
#include "display/display_system.h"
#include "display/pixel_format.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "scenario/scenario_preview.h"
#include "scenario/scenario_records.h"
#include "sprites/object_grid.h"
#include "support/bare_world.h"
#include "support/full_disk.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/object_range.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/unit_world.h"

namespace kv {
namespace {

constexpr FourCc kMeadow = "TGX1"_cc;
constexpr FourCc kGoldMine = "BRG1"_cc;
constexpr FourCc kOak = "FOAK"_cc;  // The map's features do not list it, so it is passed over.
constexpr Cell kMineCell{20, 21};
constexpr Cell kOakCell{30, 12};

// The form that the game reads and never writes.
Bytes Wrap(ByteSpan plain) {
  ByteWriter wrapped;
  wrapped.Write("KV2A"_cc);
  // The check starts as the plain length and takes in, by XOR, each whole little-endian word of
  // the first 256 bytes. A tail of one to three bytes is left out: for 10 bytes the loop takes the
  // words at 0 and 4, then stops because 8 + 4 is past 10.
  std::uint32_t check = static_cast<std::uint32_t>(plain.size());
  for (std::size_t at = 0; at + 4 <= std::min<std::size_t>(plain.size(), 256); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t byte = 0; byte < 4; ++byte)
      word |= std::uint32_t{plain[at + byte]} << 8 * byte;
    check ^= word;
  }
  wrapped.Write(check);
  Bytes bytes = wrapped.Written();
  // The tag and the check stay readable; only the contents behind them are inverted, so 0x01 is
  // stored as 0xFE.
  for (const std::uint8_t byte : plain) bytes.push_back(static_cast<std::uint8_t>(~byte));
  return bytes;
}

std::string UserScenarioPath(std::string_view name) {
  return JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(name) + ".SCN");
}

std::size_t FindTag(const Bytes& bytes, FourCc tag) {
  const auto stored = WriteRecord(tag);
  const auto found = std::ranges::search(bytes, stored);
  // A failed search gives an empty range at the end, so a missing tag yields bytes.size(). Tests
  // use this both to insist that a chunk is there and to show that it is not. The search ignores
  // chunk bounds and gives the first place where the tag's bytes occur.
  return static_cast<std::size_t>(found.begin() - bytes.begin());
}

class ScenarioFileTest : public testing::Test {
 protected:
  ScenarioFileTest() {
    types.AddBuilding(MakeBuildingType(kGoldMine));
    Component<ObjectGrid>::Create(kUnitWorldSize);
    SetGameClock(10'000);
    SetBattleMode(true);
    TheNetSession().InitNetSession();
  }
  ~ScenarioFileTest() override {
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      // The objects are collected first and removed afterwards, so that no removal changes the
      // list while it is being walked. This happens before the ObjectGrid is destroyed, because
      // the objects were made while it existed.
      std::vector<LogicObjectBase*> objects;
      for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
      for (LogicObjectBase* object : objects) RemoveObjectPair(object, &object->GetDisplayObject());
    }
    ClearCreationQueues();
    Component<ObjectGrid>::Destroy();
  }

  static ScenarioParts Parts() {
    ScenarioParts parts;
    parts.header.name = "Border Hills";
    parts.header.description = "Two lords, one valley.";
    parts.header.playerCount = 2;
    parts.header.mapWidth = parts.header.mapHeight = kUnitWorldSize;
    parts.header.placeHeroes = parts.header.standardVictoryRules = true;
    parts.header.options.gameType = GameType::kKillArmies;
    for (const PlayerId side : {0, 1}) {
      ScenarioSideSlot& slot = parts.sides[side];
      slot.present = true;
      slot.race = side == 0 ? Race::kDwarf : Race::kFey;
      // Side 0 gets colour 3 and start (8, 9), side 1 gets colour 2 and start (48, 49). Race,
      // colour and start all differ between the two, so a mix-up of slots cannot go unnoticed.
      slot.colour = 3 - side;
      slot.start = {8 + 40 * side, 9 + 40 * side};
      slot.stock = {.gold = 900, .metal = 400};
    }
    parts.sides[1].computerLevel = 9;  // No longer a level: it plays at the second.
    parts.aiSettings[1].personalityFile = "Cautious.ai";
    parts.terrain.assign(49, {.tag = kDefaultTerrainPiece});
    parts.terrain[1].tag = kMeadow;  // Tiles 10 to 19 across, 0 to 9 down.
    BuildingRecord mine{.maxHitPoints = 500, .hitPoints = 500, .owner = kNeutralPlayer};
    mine.deposits.gold = 12;  // Whatever the file says, the mine's size decides.
    AddScenarioObject(
        parts.objects,
        ScenarioBuilding{{.code = kGoldMine, .position = TileToWorldPixelCentre(kMineCell)}, mine});
    AddScenarioObject(parts.objects,
                      ScenarioScenery{.code = kOak, .position = TileToWorldPixelCentre(kOakCell)});
    return parts;
  }

  static void Install(ByteSpan bytes, std::string_view name = "Border Hills") {
    // Installing again under the same name replaces the earlier file, which lets one test go
    // through many variants.
    ScratchHome::Write(UserScenarioPath(name), bytes);
  }

  // Those of the neutral side, once the requests have been carried out.
  static std::vector<std::pair<FourCc, Cell>> NeutralObjects() {
    // A building that the load has asked for may still be waiting in a queue, so listing the
    // objects before this call could miss it.
    ProcessCreationQueues();
    std::vector<std::pair<FourCc, Cell>> objects;
    for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
      objects.emplace_back(object.GetObjectCode(), object.GetObjectCell());
    }
    // Sorting by code makes the result independent of the order in the owner's list. Two objects
    // with the same code would still come in no fixed order, since the cell is not compared.
    std::ranges::sort(objects, {}, [](const auto& object) { return object.first.Value(); });
    return objects;
  }
  static std::vector<std::pair<FourCc, Cell>> Placed() { return {{kGoldMine, kMineCell}}; }
  static const BuildingLogicObject* FindMine() {
    // Returns the first neutral building, or null if there is none. It does not run the creation
    // queues, so NeutralObjects() has to be called first.
    for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
      if (const auto* mine = ObjectAs<BuildingLogicObject>(&object)) return mine;
    }
    return nullptr;
  }

  // The order of declaration matters: display is built from world.Home(), so world has to come
  // before it, and as the first member it is also destroyed last.
  BareWorld world{kUnitWorldSize};
  TestArchives archives;
  TestDisplay display{world.Home()};
  TestTypes types;
  TestMapView view{kUnitWorldSize, {MakeTerrainPiece(kMeadow)}};
  TestSprites sprites{{
      {kGoldMine, PlainGraphic(kGoldMine).actions, SpriteCategory::kBuilding},
  }};
};

// The parameter is true for the wrapped form and false for the plain one. The expectations are the
// same for both, so a difference in how the two are read fails one of the runs.
class BothFormsTest : public ScenarioFileTest, public testing::WithParamInterface<bool> {};

TEST_P(BothFormsTest, LoadsTheHeaderSidesTerrainAndObjects) {
  const Bytes plain = AssembleScenarioFile(Parts());
  Install(GetParam() ? Wrap(plain) : plain);
  SetBattleMode(false);  // The editor takes every side's settings from the file.

  ASSERT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kLoaded);
  const ScenarioHeader& header = CopyRunningScenarioHeader();
  EXPECT_EQ(header.name.View(), "Border Hills");
  EXPECT_EQ(header.description.View(), "Two lords, one valley.");
  EXPECT_EQ(header.options.gameType, GameType::kKillArmies);
  EXPECT_EQ(header.version.View(), kScenarioVersion);
  EXPECT_EQ(TheBattle().scenarioPath.View(), UserScenarioPath("Border Hills"));
  EXPECT_EQ(GetSideSlot(0).race, Race::kDwarf);
  EXPECT_EQ(GetSideSlot(1).start, (Cell{48, 49}));
  EXPECT_EQ(GetSideSlot(1).stock.gold, 900);
  EXPECT_EQ(GetSideSlot(1).computerLevel, 2);
  EXPECT_EQ(GetSideSlot(kNeutralPlayer).colour, kNeutralColour);
  EXPECT_EQ(GetScenarioAiSettings(1).personalityFile.View(), "Cautious.ai");
  // Piece 1 lies to the right of piece 0 and each is ten tiles wide, so column 15 falls in the
  // meadow and column 5 in the default piece. Swapped axes would fail here.
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({15, 5}), kMeadow);
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({5, 5}), kDefaultTerrainPiece);
  EXPECT_TRUE(TheMapView().IsScenarioLoaded());
  EXPECT_EQ(NeutralObjects(), Placed());
  ASSERT_TRUE(FindMine());
  EXPECT_EQ(FindMine()->record.deposits.gold, 8000);

  // The set-up's own readers see the same.
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile(UserScenarioPath("Border Hills"), FileMode::kRead));
  // One open file serves all four readers in turn. The preview reader does not depend on the calls
  // before it: the preview test uses it on a freshly opened file.
  const std::optional<ScenarioHeader> read = ReadScenarioHeader(file);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->name.View(), "Border Hills");
  const std::optional<SideSlotTable> sides = ReadScenarioSides(file);
  ASSERT_TRUE(sides);
  EXPECT_EQ((*sides)[0].start, (Cell{8, 9}));
  // This reader corrects the level as the load does: the 9 stored by Parts() comes back as 2.
  EXPECT_EQ((*sides)[1].computerLevel, 2);
  EXPECT_EQ(ReadScenarioAiSettings(file)[1].personalityFile.View(), "Cautious.ai");
  EXPECT_FALSE(ReadScenarioPreview(file));  // The terrain follows the settings directly.
}

INSTANTIATE_TEST_SUITE_P(PlainAndWrapped, BothFormsTest, testing::Bool());

TEST_F(ScenarioFileTest, InABattleTheSetUpKeepsEverythingButTheStarts) {
  // The race has to differ from the file's kDwarf, or the test could not tell a kept setting from
  // a loaded one.
  EditSideSlot(0).race = Race::kOrc;
  Install(AssembleScenarioFile(Parts()));
  ASSERT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kLoaded);
  EXPECT_EQ(GetSideSlot(0).race, Race::kOrc);
  EXPECT_EQ(GetSideSlot(0).start, (Cell{8, 9}));
}

TEST_F(ScenarioFileTest, TheEditorPlacesAChestWithItsItems) {
  ScenarioParts parts = Parts();
  // The mine and the oak are dropped, which leaves the chest as the file's only object.
  parts.objects.clear();
  constexpr Cell kChestCell{12, 40};
  ScenarioChest chest{{.code = "ICHS"_cc, .position = TileToWorldPixelCentre(kChestCell)},
                      {.count = 1, .cell = kChestCell}};
  chest.contents.slots[0] = {.item = 7, .present = true};
  AddScenarioObject(parts.objects, chest);
  Install(AssembleScenarioFile(parts));
  SetBattleMode(false);
  ASSERT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kLoaded);
  // The chest is looked up in the path grid by its cell, not among the owner's objects, and is
  // there as soon as the load returns, without a run of the creation queues.
  const auto* placed = ThePathGrid().GetPathCell(kChestCell).droppedItems;
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->data.count, 1);
  EXPECT_EQ(placed->data.slots[0].item, 7);

  // More slots than a chest has is no chest.
  chest.contents.count = 5;
  parts.objects.clear();
  AddScenarioObject(parts.objects, chest);
  Install(AssembleScenarioFile(parts));
  EXPECT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kMalformed);
}

TEST_F(ScenarioFileTest, SavingWritesTheWorldBackWithItsChecksum) {
  Install(AssembleScenarioFile(Parts()));
  SetBattleMode(false);
  ASSERT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kLoaded);
  ASSERT_EQ(NeutralObjects(), Placed());

  ScenarioHeader header = CopyRunningScenarioHeader();
  // The colon cannot stand in the file's name and becomes an underscore there, while the header
  // keeps the name as given. The path and the stored name are therefore checked separately.
  header.name = "Border: Hills";
  ASSERT_EQ(SaveScenarioFile(header), SaveScenarioResult::kSaved);
  const std::optional<Bytes> saved = ReadWholeFile(UserScenarioPath("Border_ Hills"));
  ASSERT_TRUE(saved);

  Bytes zeroed = *saved;
  // The checksum is stored in the file that it covers, in the four bytes at 336. It is computed
  // with those bytes at zero, so they must be cleared before the sum can be repeated.
  std::fill_n(zeroed.begin() + 336, 4, 0);
  ScenarioHeader stored;
  ASSERT_TRUE(ReadRecord(ByteSpan(*saved).first(ScenarioHeader::kStoredSize), stored));
  EXPECT_EQ(stored.checksum, ComputeScenarioChecksum(zeroed));
  EXPECT_EQ(stored.name.View(), "Border: Hills");
  // The first chunk starts at 352, directly behind the header, and the SAIH chunk follows 316
  // bytes later. Code that finds chunks by offset depends on these places staying fixed.
  EXPECT_EQ(FindTag(*saved, "SIDH"_cc), 352u);
  EXPECT_EQ(FindTag(*saved, "SAIH"_cc), 668u);

  // The objects' chunks are those that the file came with.
  const std::size_t mine = FindTag(*saved, ScenarioBuilding::kTag);
  ASSERT_LT(mine, saved->size());
  ScenarioBuilding building;
  // The record begins behind the chunk's own header of eight bytes, a tag and a length.
  ASSERT_TRUE(ReadRecord(ByteSpan(*saved).subspan(mine + 8), building));
  EXPECT_EQ(building.picture.code, kGoldMine);
  EXPECT_EQ(building.record.owner, kNeutralPlayer);
  EXPECT_EQ(WorldPixelToTile(building.picture.position), kMineCell);
  // The oak was passed over on loading and never entered the world, so saving has nothing to write
  // for it. FindTag() reports the missing tag as the file's size.
  EXPECT_EQ(FindTag(*saved, ScenarioScenery::kTag), saved->size());

  // Opened again, the saved file gives the same world.
  std::vector<LogicObjectBase*> first;
  // The mine of the first load must leave the neutral list, or the second load would bring the
  // count to two and the comparison with Placed() would fail. The pointers are gathered first
  // because unlinking changes the list.
  for (LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) first.push_back(&object);
  for (LogicObjectBase* object : first) object->RemoveFromOwnerList();
  ASSERT_EQ(LoadScenarioFile("Border_ Hills"), LoadScenarioResult::kLoaded);
  EXPECT_EQ(NeutralObjects(), Placed());
  EXPECT_EQ(CopyRunningScenarioHeader().name.View(), "Border: Hills");
  EXPECT_EQ(CopyRunningScenarioHeader().mapWidth, header.mapWidth);

  // A write that fails leaves the earlier file as it was.
  {
    // The full disk lasts for the inner block only, so the comparison after it runs under normal
    // conditions.
    const FullDisk full(1000);
    EXPECT_EQ(SaveScenarioFile(header), SaveScenarioResult::kNotWritten);
  }
  EXPECT_EQ(ReadWholeFile(UserScenarioPath("Border_ Hills")), saved);
}

TEST_F(ScenarioFileTest, ARandomTemplateNameMustStayInItsFolder) {
  ScenarioHeader header = Parts().header;
  // Unlike the colon above, a step out of the folder is not replaced by another character: saving
  // reports that nothing was written, and loading that there is no such file.
  header.name = "..\\Escape";
  EXPECT_EQ(SaveScenarioFile(header, ScenarioFolder::kRandomTemplates),
            SaveScenarioResult::kNotWritten);
  EXPECT_EQ(LoadScenarioFile("..\\Escape", {.folder = ScenarioFolder::kRandomTemplates}),
            LoadScenarioResult::kNotFound);
}

TEST_F(ScenarioFileTest, DamagedFilesAreRefusedAndMakeNothing) {
  const Bytes good = AssembleScenarioFile(Parts());
  const std::size_t unit = FindTag(good, ScenarioBuilding::kTag);
  const std::size_t end = FindTag(good, "ENDX"_cc);
  // Each case builds its file only when called, and its name is printed if the load does not
  // refuse it. Some damage the finished bytes of good, others put one bad value into Parts()
  // before assembly, so that everything else in the file stays valid.
  const std::vector<std::pair<std::string, std::function<Bytes()>>> cases{
      {"cut inside the mine",
       [&] { return Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(unit + 60)); }},
      {"cut inside the header", [&] { return Bytes(good.begin(), good.begin() + 100); }},
      {"map of 100 tiles",
       [] {
         ScenarioParts parts = Parts();
         parts.header.mapWidth = parts.header.mapHeight = 100;
         return AssembleScenarioFile(parts);
       }},
      {"side of colour 12",
       [] {
         ScenarioParts parts = Parts();
         parts.sides[1].colour = 12;
         return AssembleScenarioFile(parts);
       }},
      {"side of race 40",
       [] {
         ScenarioParts parts = Parts();
         // Side 4 is a slot that Parts() leaves unfilled, so the race is checked even for sides
         // that the scenario does not use.
         parts.sides[4].race = Race{40};
         return AssembleScenarioFile(parts);
       }},
      {"start off the map",
       [] {
         ScenarioParts parts = Parts();
         // Columns count from 0, so 64 is the first one past the edge of a map 64 tiles wide.
         parts.sides[0].start = {64, 3};
         return AssembleScenarioFile(parts);
       }},
      {"unit of owner 9",
       [] {
         ScenarioParts parts = Parts();
         parts.objects.clear();
         UnitRecord record = FreshRecord();
         record.owner = 9;
         AddScenarioObject(parts.objects, ScenarioUnit{.code = kFootman, .record = record});
         return AssembleScenarioFile(parts);
       }},
      {"mine off the map",
       [] {
         ScenarioParts parts = Parts();
         parts.objects.clear();
         // At 32 pixels a tile, x = 64 * 32 + 5 = 2053 lies in column 64, just past the right
         // edge, while y = 40 is well inside.
         AddScenarioObject(parts.objects,
                           ScenarioBuilding{{.code = kGoldMine, .position = {64 * 32 + 5, 40}},
                                            {.owner = kNeutralPlayer}});
         return AssembleScenarioFile(parts);
       }},
      {"personality outside its folder",
       [] {
         ScenarioParts parts = Parts();
         parts.aiSettings[0].personalityFile = "..\\Clever.ai";
         return AssembleScenarioFile(parts);
       }},
      {"unknown chunk shorter than its header",
       [&] {
         Bytes bytes = good;
         // The stored length counts the chunk's own header, so no valid chunk is shorter than 8.
         // Advancing by the 4 given here would land on the length field instead of the next chunk.
         const Bytes chunk{'Q', 'Q', 'Q', 'Q', 4, 0, 0, 0};
         bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(unit), chunk.begin(),
                      chunk.end());
         return bytes;
       }},
      {"header of another kind",
       [&] {
         Bytes bytes = good;
         bytes[0] = 'X';
         return bytes;
       }},
  };
  for (const auto& [name, make] : cases) {
    Install(make());
    EXPECT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kMalformed) << name;
  }
  // The queues are run once after all the cases, so a request left behind by any refused file
  // would show up here as an object.
  EXPECT_EQ(NeutralObjects(), (std::vector<std::pair<FourCc, Cell>>{}));
  EXPECT_EQ(LoadScenarioFile("Nowhere"), LoadScenarioResult::kNotFound);
  EXPECT_FALSE(ReadScenarioFileHeader("Nowhere"));

  // A file that stops between two chunks is used as far as it goes, but never shown.
  Install(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(end)));
  // The cut falls exactly on the ENDX tag, so the mine's chunk is whole and is used. The first
  // case above, cut 60 bytes into that same chunk, is malformed instead.
  EXPECT_EQ(LoadScenarioFile("Border Hills"), LoadScenarioResult::kLoaded);
  EXPECT_FALSE(TheMapView().IsScenarioLoaded());
  EXPECT_EQ(NeutralObjects(), Placed());
}

TEST_F(ScenarioFileTest, TheChecksumCountsALastShortWordAsItsLowBytes) {
  // The first four bytes give 0x04030201 and the last two give 0x2010, which together make
  // 0x04032211.
  EXPECT_EQ(ComputeScenarioChecksum(Bytes{1, 2, 3, 4, 0x10, 0x20}), 0x04032211u);
  // The length is not part of this sum, unlike the check in Wrap(), so a single short word comes
  // out unchanged.
  EXPECT_EQ(ComputeScenarioChecksum(Bytes{0x10, 0x20}), 0x2010u);
}

TEST_F(ScenarioFileTest, APreviewIsReadInTheDisplaysColours) {
  Bytes bytes = AssembleScenarioFile(Parts());
  ByteWriter minimap;
  minimap.Write(ChunkHeader::ForPayload("SM24"_cc, 128 * 128 * 3));
  Bytes pixels(128 * 128 * 3, 0);
  pixels[2] = 255;  // Blue, green, red: the first pixel is pure red.
  pixels[4] = 255;  // And the second one green.
  minimap.Append(pixels);
  // Offset 928 is where the AI settings end and the terrain would begin. The preview has to stand
  // between them to be found.
  bytes.insert(bytes.begin() + 928, minimap.Written().begin(), minimap.Written().end());

  for (const bool wrapped : {false, true}) {
    Install(wrapped ? Wrap(bytes) : bytes);
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile(UserScenarioPath("Border Hills"), FileMode::kRead));
    const std::optional<ScenarioPreview> preview = ReadScenarioPreview(file);
    ASSERT_TRUE(preview) << wrapped;
    const Pixel red = PackColour(TheDisplay().GetPixelFormat(), {255, 0, 0});
    const Pixel green = PackColour(TheDisplay().GetPixelFormat(), {0, 255, 0});
    // The top bit is masked off on both sides, so its value has no effect on the comparison.
    EXPECT_EQ((*preview)[0] & 0x7FFF, red & 0x7FFF) << wrapped;
    EXPECT_EQ((*preview)[1] & 0x7FFF, green & 0x7FFF) << wrapped;
  }
}

}  // namespace
}  // namespace kv

namespace kv {
namespace {

TEST(ColourHelpers, PackAndUnpackFiveBitChannels) {
  // Green is shifted by 6 instead of 5: 31 << 11 is 0xF800, 31 << 6 is 0x07C0, and with blue's
  // 0x1F the sum is 0xFFDF.
  EXPECT_EQ(PackRgb565(31, 31, 31), 0xFFDF);  // The lowest green bit stays clear.
  EXPECT_EQ(PackRgb555(31, 31, 31), 0x7FFF);
  EXPECT_EQ(UnpackRgb555(PackRgb555(3, 17, 29)), (Channels{3, 17, 29}));
  EXPECT_EQ(UnpackRgb565(PackRgb565(3, 17, 29)), (Channels{3, 17, 29}));
  // Bit 5 is the green bit that packing never sets; unpacking drops it, so green stays within 0 to
  // 31.
  EXPECT_EQ(UnpackRgb565(0x0020), (Channels{0, 0, 0}));
}

}  // namespace
}  // namespace kv
