#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "battleview/terrain/terrain_records.h"
#include "battleview/tiles.h"
#include "content/maps/map_stage.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_preview.h"
#include "scenario/scenario_records.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

struct Compiled {
  std::vector<std::string> mistakes;
  std::map<std::string, Bytes> files;
};

Compiled Compile(std::vector<std::filesystem::path> sources) {
  Mistakes mistakes;
  Workshop workshop(std::move(sources), mistakes);
  PlanMaps(workshop);
  Compiled compiled{mistakes.All(), {}};
  for (Product& product : workshop.Products()) compiled.files[product.path] = product.content;
  return compiled;
}

// The chunks that follow the header, in their order.
std::vector<std::pair<FourCc, Bytes>> Chunks(const Bytes& file) {
  std::vector<std::pair<FourCc, Bytes>> chunks;
  ByteReader reader(ByteSpan(file).subspan(ScenarioHeader::kStoredSize));
  ChunkHeader header;
  while (reader.Read(header)) {
    const std::optional<ByteSpan> payload = reader.Take(header.length - ChunkHeader::kStoredSize);
    if (!payload) break;
    chunks.emplace_back(header.tag, Bytes(payload->begin(), payload->end()));
  }
  return chunks;
}

TEST(Maps, TheFirstSkirmishMapCompilesAndReadsBack) {
  ScratchHome home;
  const Compiled compiled = Compile({RepositoryFolder() / "content"});
  EXPECT_EQ(compiled.mistakes, std::vector<std::string>{});
  ASSERT_TRUE(compiled.files.contains("Scenario/Twin Fords.SCN"));
  const Bytes& bytes = compiled.files.at("Scenario/Twin Fords.SCN");

  ScratchHome::Write("Twin Fords.SCN", bytes);
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("Twin Fords.SCN", FileMode::kRead));
  const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->name.View(), "Twin Fords");
  EXPECT_EQ(header->mapWidth, 64);
  EXPECT_EQ(header->playerCount, 2);
  EXPECT_TRUE(header->placeHeroes && header->standardVictoryRules);
  Bytes zeroed = bytes;
  std::fill_n(zeroed.begin() + 336, 4, 0);
  EXPECT_EQ(header->checksum, ComputeScenarioChecksum(zeroed));

  const std::optional<SideSlotTable> sides = ReadScenarioSides(file);
  ASSERT_TRUE(sides);
  EXPECT_TRUE((*sides)[0].present && (*sides)[1].present && !(*sides)[2].present);
  EXPECT_NE((*sides)[0].colour, (*sides)[1].colour);

  const auto chunks = Chunks(bytes);
  ASSERT_GE(chunks.size(), 5u);
  EXPECT_EQ(chunks[0].first, "SIDH"_cc);
  EXPECT_EQ(chunks[1].first, "SAIH"_cc);
  ASSERT_EQ(chunks[2].first, TerrainCell::kTag);
  EXPECT_EQ(chunks[2].second.size(), 7u * 7 * TerrainCell::kStoredSize);
  EXPECT_EQ(chunks.back().first, "ENDX"_cc);

  // Every cell is a piece of the family; the river's cells are water, their banks shore.
  std::vector<TerrainCell> cells(49);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ASSERT_TRUE(ReadRecord(ByteSpan(chunks[2].second).subspan(i * 16), cells[i]));
    EXPECT_EQ(cells[i].tag.Text().substr(0, 2), "TG") << i;
  }
  EXPECT_EQ(cells[3].tag, "TGW0"_cc);
  EXPECT_NE(cells[2].tag.Text().substr(2, 1), "X");  // Beside the river.
  EXPECT_EQ(cells[0].tag.Text().substr(2, 1), "X");

  // Mines near each start and one between them, each holding what its grade gives.
  std::vector<Cell> mines;
  for (const auto& [tag, payload] : chunks) {
    if (tag != ScenarioBuilding::kTag) continue;
    ScenarioBuilding building;
    ASSERT_TRUE(ReadRecord(payload, building));
    EXPECT_EQ(building.picture.code, "BRG0"_cc);
    EXPECT_EQ(building.record.owner, kNeutralPlayer);
    EXPECT_EQ(building.record.deposits.gold, 3000);
    EXPECT_GE(building.record.rates.gold, 1);
    mines.push_back(WorldPixelToTile(building.picture.position));
  }
  ASSERT_EQ(mines.size(), 5u);
  for (const PlayerId side : {0, 1}) {
    const Cell start = (*sides)[side].start;
    EXPECT_TRUE(std::ranges::any_of(mines, [&](Cell mine) {
      return std::abs(mine.x - start.x) + std::abs(mine.y - start.y) <= 16;
    })) << side;
  }
}

// A mine's deposit and rate follow from its grade, unless the map gives it a rate of its own.
TEST(Maps, MinesHoldWhatTheirGradeGives) {
  ScratchHome home;
  ScratchHome::Write("content/maps/mines.toml", R"(
    name = "Mines"
    description = "Four kinds of building."
    size = 64
    terrain = "Temperate"
    ground = [".......", ".......", ".......", ".......", ".......", ".......", "......."]
    sides = [{ race = "knight", colour = 0, resources = 1, start = [5, 5] },
             { race = "knight", colour = 1, resources = 1, start = [50, 50] }]
    objects = [{ kind = "building", code = "BRM1", at = [10, 10] },
               { kind = "building", code = "BRS2", at = [10, 20] },
               { kind = "building", code = "BRG0", rate = 5, at = [10, 30] },
               { kind = "building", code = "BWTC", owner = 1, at = [10, 40] }])");
  const Compiled compiled = Compile(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  ASSERT_EQ(compiled.mistakes, std::vector<std::string>{});
  std::vector<BuildingRecord> records;
  for (const auto& [tag, payload] : Chunks(compiled.files.at("Scenario/Mines.SCN"))) {
    ScenarioBuilding building;
    if (tag == ScenarioBuilding::kTag && ReadRecord(payload, building))
      records.push_back(building.record);
  }
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].deposits, (ResourceAmounts{.metal = 8000}));
  EXPECT_EQ(records[0].rates, (ResourceAmounts{.metal = 2}));
  EXPECT_EQ(records[1].deposits, (ResourceAmounts{.stone = 15000}));
  EXPECT_EQ(records[1].rates, (ResourceAmounts{.stone = 4}));
  EXPECT_EQ(records[2].deposits, (ResourceAmounts{.gold = 3000}));
  EXPECT_EQ(records[2].rates, (ResourceAmounts{.gold = 5}));
  EXPECT_EQ(records[3].deposits, ResourceAmounts{});
  EXPECT_EQ(records[3].rates, ResourceAmounts{});
  EXPECT_EQ(records[3].owner, 1);
}

TEST(Maps, MistakesAreReportedWithTheirPlace) {
  ScratchHome home;
  ScratchHome::Write("content/maps/bad.toml", R"(
    name = "Bad/Map"
    size = 64
    terrain = "Temperate")");
  ScratchHome::Write("content/maps/worse.toml", R"(
    name = "Worse"
    size = 100
    terrain = "Temperate")");
  ScratchHome::Write("content/maps/wet.toml", R"(
    name = "Wet"
    size = 64
    terrain = "Temperate"
    ground = ["~~~~~~~", ".......", ".......", ".......", ".......", ".......", "......."]
    sides = [{ race = "knight", colour = 0, resources = 9, start = [5, 5] },
             { race = "gnome", colour = 1, resources = 1, start = [50, 50] }]
    objects = [{ kind = "building", code = "BRG1", at = [70, 3] },
               { kind = "building", code = "BWTC", rate = 2, at = [20, 20] },
               { kind = "building", code = "BRG1", rate = 0, at = [20, 30] }])");
  const Compiled compiled = Compile(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  const auto reported = [&](std::string_view file, std::string_view words) {
    return std::ranges::any_of(compiled.mistakes, [&](const std::string& mistake) {
      return mistake.find(file) != std::string::npos && mistake.find(words) != std::string::npos;
    });
  };
  EXPECT_TRUE(reported("bad.toml", "name")) << testing::PrintToString(compiled.mistakes);
  EXPECT_TRUE(reported("worse.toml", "64, 128, 192 or 256"));
  EXPECT_TRUE(reported("wet.toml", "in the water"));
  EXPECT_TRUE(reported("wet.toml", "levels run"));
  EXPECT_TRUE(reported("wet.toml", "gnome"));
  EXPECT_TRUE(reported("wet.toml", "off a map"));
  EXPECT_TRUE(reported("wet.toml", "only a mine has a rate"));
  EXPECT_TRUE(reported("wet.toml", "a mine yields 1 to"));
  EXPECT_FALSE(compiled.files.contains("Scenario/Bad/Map.SCN"));
}

}  // namespace
}  // namespace kv::content
