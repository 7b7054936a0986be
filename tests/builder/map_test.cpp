#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "battleview/terrain/terrain_records.h"
#include "content/art/art_stage.h"
#include "content/art/terrain.h"
#include "content/maps/laid_shores.h"
#include "content/maps/map_shapes.h"
#include "content/maps/map_stage.h"
#include "content/maps/worn_ground.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "scenario/chunk.h"
#include "scenario/random_maps/map_template.h"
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
std::vector<std::pair<FourCc, Bytes>> Chunks(const Bytes& file,
                                             std::size_t opening = ScenarioHeader::kStoredSize) {
  std::vector<std::pair<FourCc, Bytes>> chunks;
  ByteReader reader(ByteSpan(file).subspan(opening));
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
  ASSERT_EQ(chunks[3].first, TerrainCell::kTag);
  EXPECT_EQ(chunks[3].second.size(), 7u * 7 * TerrainCell::kStoredSize);

  // The set-up's preview: blue, green and red for each of its pixels, two to a tile here. The
  // river is bluer than the grass, and the mine on the ford is gold.
  ASSERT_EQ(chunks[2].first, "SM24"_cc);
  ASSERT_EQ(chunks[2].second.size(), 3u * 128 * 128);
  const auto pixel = [&](Cell tile) {
    const std::size_t at = 3 * (static_cast<std::size_t>(tile.y) * 2 * 128 + tile.x * 2);
    return std::array{chunks[2].second[at], chunks[2].second[at + 1], chunks[2].second[at + 2]};
  };
  const auto river = pixel({35, 5});
  const auto grass = pixel({5, 25});
  const auto gold = pixel({32, 32});
  EXPECT_GT(river[0], river[1]);
  EXPECT_GT(grass[1], grass[0]);
  EXPECT_GT(gold[2], 200);
  EXPECT_GT(gold[1], 150);
  ASSERT_TRUE(ReadScenarioPreview(file).has_value());
  EXPECT_EQ(chunks.back().first, "ENDX"_cc);

  // Every cell is a piece of the family; the river's cells are water, their banks shore.
  std::vector<TerrainCell> cells(49);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    ASSERT_TRUE(ReadRecord(ByteSpan(chunks[3].second).subspan(i * 16), cells[i]));
    // Worn land of an odd row takes the family's next first letter.
    const std::string tag = cells[i].tag.Text();
    EXPECT_TRUE(tag.starts_with("TG") || tag.starts_with("UG")) << i << " " << tag;
  }
  EXPECT_EQ(cells[3].tag, "TGW0"_cc);
  EXPECT_NE(cells[2].tag.Text().substr(2, 1), "X");  // Beside the river.
  // Away from it, plain land, or land worn or shaded by its corners.
  const char away = cells[0].tag.Text()[2];
  EXPECT_TRUE(away == 'X' || art::kCornerLetters.find(away) != std::string_view::npos) << away;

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

struct Mine {
  Cell tile;
  FourCc code;
  int rate = 0;
};

// As the crow flies, which turning a map about its middle keeps.
int Steps(Cell from, Cell to) {
  return static_cast<int>(std::lround(std::hypot(from.x - to.x, from.y - to.y)));
}

// Every installed skirmish map gives each side the same: mines of more than one resource near its
// start, each as far as the matching mine of every other side, and mines that no side has to
// itself.
TEST(Maps, EveryMapIsFairToItsSides) {
  ScratchHome home;
  const Compiled compiled = Compile({RepositoryFolder() / "content"});
  ASSERT_EQ(compiled.mistakes, std::vector<std::string>{});
  std::set<int> sizes;
  std::set<int> sideCounts;
  for (const auto& [path, bytes] : compiled.files) {
    // The tutorial's battles are lessons, laid out for the one side that learns, and the
    // campaign's own battlefields tell a story in which the sides are not meant to be equal.
    if (path.starts_with("Tutorial/") || path.starts_with("CampaignScenario/")) continue;
    SCOPED_TRACE(path);
    ScratchHome::Write("map.SCN", bytes);
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile("map.SCN", FileMode::kRead));
    const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
    const std::optional<SideSlotTable> sides = ReadScenarioSides(file);
    ASSERT_TRUE(header && sides);
    EXPECT_EQ("Scenario/" + std::string(header->name.View()) + ".SCN", path);
    EXPECT_FALSE(header->description.View().empty());
    sizes.insert(header->mapWidth);
    sideCounts.insert(header->playerCount);

    std::vector<Mine> mines;
    for (const auto& [tag, payload] : Chunks(bytes)) {
      ScenarioBuilding building;
      if (tag != ScenarioBuilding::kTag || !ReadRecord(payload, building)) continue;
      const ResourceAmounts& rates = building.record.rates;
      // A shop or another site yields nothing; how fairly it lies is walked out in the battle.
      if (rates.gold + rates.metal + rates.crystal + rates.stone == 0) continue;
      mines.push_back({WorldPixelToTile(building.picture.position), building.picture.code,
                       rates.gold + rates.metal + rates.crystal + rates.stone});
    }
    // A mine belongs to the start nearest to it, unless two starts are about as near.
    const int count = header->playerCount;
    std::vector<std::vector<std::pair<std::string, int>>> own(static_cast<std::size_t>(count));
    int contested = 0;
    for (const Mine& mine : mines) {
      std::vector<std::pair<int, PlayerId>> away;
      for (PlayerId side = 0; side < count; ++side)
        away.emplace_back(Steps(mine.tile, (*sides)[side].start), side);
      std::ranges::sort(away);
      if (away[1].first - away[0].first <= 4) {
        ++contested;
        continue;
      }
      own[static_cast<std::size_t>(away[0].second)].emplace_back(
          mine.code.Text() + "/" + std::to_string(mine.rate), away[0].first);
    }
    EXPECT_GE(contested, 1);
    for (auto& held : own) std::ranges::sort(held);
    for (PlayerId side = 0; side < count; ++side) {
      SCOPED_TRACE(side);
      const auto& first = own[0];
      const auto& these = own[static_cast<std::size_t>(side)];
      ASSERT_EQ(these.size(), first.size());
      std::set<char> resources;
      for (std::size_t i = 0; i < these.size(); ++i) {
        EXPECT_EQ(these[i].first, first[i].first);
        EXPECT_NEAR(these[i].second, first[i].second, 3) << these[i].first;
        if (these[i].second <= header->mapWidth / 4) resources.insert(these[i].first[2]);
      }
      // The first map teaches gold alone.
      if (path != "Scenario/Twin Fords.SCN") {
        EXPECT_GE(resources.size(), 2u);
      }
    }
  }
  EXPECT_GE(compiled.files.size(), 7u);
  EXPECT_EQ(sizes, (std::set<int>{64, 128, 192, 256}));
  for (const int count : {2, 3, 4, 6}) EXPECT_TRUE(sideCounts.contains(count)) << count;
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

// The tiles that the placed features of these codes cover, each counted once for each feature.
std::map<std::pair<int, int>, int> CoveredTiles(const Bytes& file,
                                                const std::map<FourCc, Size>& footprints) {
  std::map<std::pair<int, int>, int> covered;
  for (const auto& [tag, payload] : Chunks(file)) {
    ScenarioScenery scenery;
    if (tag != ScenarioScenery::kTag || !ReadRecord(payload, scenery)) continue;
    const Cell tile = WorldPixelToTile(scenery.position);
    const Size size = footprints.at(scenery.code);
    for (int y = tile.y; y < tile.y + size.height; ++y) {
      for (int x = tile.x - (size.width - 1) / 2; x < tile.x - (size.width - 1) / 2 + size.width;
           ++x) {
        ++covered[{x, y}];
      }
    }
  }
  return covered;
}

// Woods are drawn as shapes and laid at the tile: a stand of full cover fills its shape without a
// gap, while its edge wanders off the outline; a thin one covers a share of its own, and a shape
// of '.' clears what lies under it; all keep off the water and its shore and leave room around a
// start and a mine, and nothing lies far from a shape.
TEST(Maps, StandsFillTheirShapesWithRaggedEdges) {
  ScratchHome home;
  ScratchHome::Write("content/maps/woods.toml", R"(
    name = "Woods"
    description = "Trees."
    size = 64
    terrain = "Temperate"
    ground = [".......", ".......", ".......", ".......", "....~..", ".......", "......."]
    scenery = [
      { stand = "W", outline = [[8, 8], [32, 8], [32, 24], [8, 24]] },
      { stand = "f", outline = [[0, 44], [64, 44], [64, 52], [0, 52]] },
      { stand = ".", round = [4, 48], radius = 4, ragged = 0 },
      { stand = "W", through = [[56, 2], [60, 30]], width = 2, ragged = 0 },
    ]
    sides = [{ race = "knight", colour = 0, resources = 1, start = [50, 16] },
             { race = "knight", colour = 1, resources = 1, start = [50, 60] }]
    objects = [{ kind = "building", code = "BRG0", at = [24, 14] }]

    [stands]
    W = { codes = ["FPB0", "FPP0"] }
    f = { codes = ["FGF0"], cover = 30 })");
  const Compiled compiled = Compile(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  ASSERT_EQ(compiled.mistakes, std::vector<std::string>{});
  const Bytes& file = compiled.files.at("Scenario/Woods.SCN");
  const auto covered =
      CoveredTiles(file, {{"FPB0"_cc, {2, 2}}, {"FPP0"_cc, {1, 1}}, {"FGF0"_cc, {1, 1}}});
  const auto count = [&](int x, int y) {
    const auto found = covered.find({x, y});
    return found == covered.end() ? 0 : found->second;
  };
  // The wood's outline covers tiles 8..31 across and 8..23 down, the flowers' 44..51 down.
  const auto inWood = [](int x, int y, int margin) {
    return x >= 8 - margin && x < 32 + margin && y >= 8 - margin && y < 24 + margin;
  };
  int flowers = 0, beyondSquares = 0, openInSquares = 0;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      // The water's cell, and the shore painted four tiles into the land around it.
      const bool shore = x >= 36 && x < 54 && y >= 36 && y < 54;
      const bool nearMine = std::abs(x - 24) <= 3 && std::abs(y - 14) <= 3;
      const bool flowerBand = y >= 41 && y < 55;
      // The line of trees, drawn two tiles wide from (56, 2) to (60, 30) with an edge that does
      // not wander: how far the tile's middle lies from it, across.
      const float px = static_cast<float>(x) + 0.5f - 56, py = static_cast<float>(y) + 0.5f - 2;
      const float t = std::clamp((px * 4 + py * 28) / (4 * 4 + 28 * 28), 0.0f, 1.0f);
      const float fromLine = std::hypot(px - 4 * t, py - 28 * t);
      const bool line = fromLine < 4;
      if (fromLine < 0.5f) {
        EXPECT_EQ(count(x, y), 1);
      }
      EXPECT_LE(count(x, y), 1);
      if (shore || nearMine || (x < 7 && y >= 45 && y < 51)) {
        EXPECT_EQ(count(x, y), 0);
      } else if (inWood(x, y, -3)) {
        EXPECT_EQ(count(x, y), 1);
      } else if (!inWood(x, y, 6) && !flowerBand && !line) {
        EXPECT_EQ(count(x, y), 0);
      }
      if (flowerBand && !shore) flowers += count(x, y);
      if (!inWood(x, y, 0) && inWood(x, y, 3)) beyondSquares += count(x, y);
      if (inWood(x, y, 0) && !nearMine && count(x, y) == 0) ++openInSquares;
    }
  }
  // The wood's edge is no line along its squares.
  EXPECT_GT(beyondSquares, 10);
  EXPECT_GT(openInSquares, 10);
  // About three tiles in ten of the band's middle, fewer towards its edges.
  EXPECT_GT(flowers, 46 * 8 * 1 / 10);
  EXPECT_LT(flowers, 46 * 8 * 4 / 10);
}

// Where every map's features stand, each with its code.
struct PlacedFeature {
  Point at;
  Cell tile;
  FourCc code;
};
// A random map's template holds its scenery after its opening, at pixels within the template;
// `offset` moves them to where the template lies on the map.
std::vector<PlacedFeature> FeaturesOf(const Bytes& file,
                                      std::size_t opening = ScenarioHeader::kStoredSize,
                                      Point offset = {0, 0}) {
  std::vector<PlacedFeature> placed;
  for (const auto& [tag, payload] : Chunks(file, opening)) {
    ScenarioScenery scenery;
    if (tag != ScenarioScenery::kTag || !ReadRecord(payload, scenery)) continue;
    const Point at = scenery.position + offset;
    placed.push_back({at, WorldPixelToTile(at), scenery.code});
  }
  return placed;
}

// Hardly three features ever lie in one line at even steps, and near neighbours of one kind (two
// trees that hide alike, two boulders) show the same picture less often than chance among the
// map's pictures of that kind would have them.
void ExpectNoLatticeNorRepeats(const std::vector<PlacedFeature>& placed) {
  std::set<std::pair<int, int>> points;
  for (const PlacedFeature& one : placed) points.insert({one.at.x, one.at.y});
  int evenRuns = 0;
  for (const PlacedFeature& one : placed) {
    for (const PlacedFeature& other : placed) {
      const Point step{other.at.x - one.at.x, other.at.y - one.at.y};
      const bool along = (step.y == 0 && step.x > 0) || (step.x == 0 && step.y > 0);
      if (!along || std::abs(step.x) > 4 * kTileSize.width ||
          std::abs(step.y) > 4 * kTileSize.height) {
        continue;
      }
      if (points.contains({other.at.x + step.x, other.at.y + step.y})) ++evenRuns;
    }
  }
  EXPECT_LE(evenRuns * 50, std::ssize(placed)) << evenRuns << " of " << placed.size();

  // Kinds by the letters that say how a feature hides what lies behind it.
  const auto kind = [](FourCc code) { return code.Text().substr(1, 2); };
  std::map<std::string, std::map<FourCc, int>> pictures;
  for (const PlacedFeature& one : placed) ++pictures[kind(one.code)][one.code];
  int pairs = 0, same = 0;
  double byChance = 0;
  for (std::size_t i = 0; i < placed.size(); ++i) {
    for (std::size_t j = i + 1; j < placed.size(); ++j) {
      const PlacedFeature& a = placed[i];
      const PlacedFeature& b = placed[j];
      if (std::max(std::abs(a.tile.x - b.tile.x), std::abs(a.tile.y - b.tile.y)) > 2 ||
          kind(a.code) != kind(b.code)) {
        continue;
      }
      const std::map<FourCc, int>& ofKind = pictures[kind(a.code)];
      if (ofKind.size() < 2) continue;
      int total = 0;
      double squares = 0;
      for (const auto& [code, number] : ofKind) total += number;
      for (const auto& [code, number] : ofKind) squares += double(number) * number / total / total;
      ++pairs;
      same += a.code == b.code;
      byChance += squares;
    }
  }
  if (pairs >= 20) {
    EXPECT_LT(same, byChance) << same << " of " << pairs;
  }
}

// No map's scenery stands in rows or columns, and neither does a random map's: each family's
// templates are laid side by side as the random map maker joins them.
TEST(Maps, NoMapsSceneryStandsOnALatticeOrRepeatsItsNeighbours) {
  ScratchHome home;
  const Compiled compiled = Compile({RepositoryFolder() / "content"});
  ASSERT_EQ(compiled.mistakes, std::vector<std::string>{});
  int maps = 0;
  for (const auto& [path, bytes] : compiled.files) {
    if (!path.ends_with(".SCN") && !path.ends_with(".scn")) continue;
    SCOPED_TRACE(path);
    ++maps;
    ExpectNoLatticeNorRepeats(FeaturesOf(bytes));
  }
  EXPECT_GE(maps, 20);

  Mistakes mistakes;
  Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  PlanRandomMapTemplates(workshop);
  ASSERT_EQ(mistakes.All(), std::vector<std::string>{});
  constexpr int kAcross = 9;  // Templates to a row, as on the largest map.
  const Point templatePixels = TileToWorldPixel({kTemplateTiles, kTemplateTiles});
  for (const TemplateFamily& family : kTemplateFamilies) {
    SCOPED_TRACE(family.base);
    std::vector<PlacedFeature> placed;
    for (int number = 1; number < family.count; ++number) {
      const std::string name = Format("%s%d.GOM", family.base, number);
      const auto product = std::ranges::find(workshop.Products(), name, &Product::entry);
      ASSERT_NE(product, workshop.Products().end()) << name;
      const Point offset{(number - 1) % kAcross * templatePixels.x,
                         (number - 1) / kAcross * templatePixels.y};
      for (const PlacedFeature& one :
           FeaturesOf(product->content, MapTemplateOpening::kStoredSize, offset)) {
        placed.push_back(one);
      }
    }
    EXPECT_GT(placed.size(), 2u * family.count);
    ExpectNoLatticeNorRepeats(placed);
  }
}

TEST(Maps, StandsAndShapesMustBeNamedAndMadeOfTheFamilysFeatures) {
  ScratchHome home;
  ScratchHome::Write("content/maps/thicket.toml", R"(
    name = "Thicket"
    size = 64
    terrain = "Temperate"
    ground = [".......", ".......", ".......", ".......", ".......", ".......", "......."]
    scenery = [{ stand = "Q", round = [20, 20], radius = 5 },
               { stand = "T", round = [20, 20], radius = 5, outline = [[1, 1], [2, 2], [3, 1]] },
               { stand = "T", through = [[10, 10], [70, 10]], width = 3 },
               { stand = "T", outline = [[10, 10], [20, 10]] },
               { stand = "T", through = [[10, 10], [20, 10]] },
               { stand = "T", round = [10, 10], radius = 3, ragged = 12 }]
    paint = [{ ground = "mud", round = [30, 30], radius = 8 },
             { ground = "earth", round = [25, 25], radius = 2 }]
    sides = [{ race = "knight", colour = 0, resources = 1, start = [5, 5] },
             { race = "knight", colour = 1, resources = 1, start = [50, 50] }]

    [stands]
    T = { codes = ["FPB0", "FZZ9"], cover = 0 })");
  // More features than a battle holds.
  ScratchHome::Write("content/maps/crowded.toml", R"(
    name = "Crowded"
    size = 64
    terrain = "Temperate"
    ground = [".......", ".......", ".......", ".......", ".......", ".......", "......."]
    scenery = [{ stand = "T", outline = [[0, 0], [64, 0], [64, 64], [0, 64]] }]
    sides = [{ race = "knight", colour = 0, resources = 1, start = [5, 5] },
             { race = "knight", colour = 1, resources = 1, start = [50, 50] }]

    [stands]
    T = { codes = ["FPP0"] })");
  const Compiled compiled = Compile(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  const auto reported = [&](std::string_view words, std::string_view file = "thicket.toml") {
    return std::ranges::any_of(compiled.mistakes, [&](const std::string& mistake) {
      return mistake.find(file) != std::string::npos && mistake.find(words) != std::string::npos;
    });
  };
  EXPECT_TRUE(reported("a battle holds only 1000", "crowded.toml"));
  EXPECT_TRUE(reported("no stand is named 'Q'")) << testing::PrintToString(compiled.mistakes);
  EXPECT_TRUE(reported("a shape is one of 'outline'"));
  EXPECT_TRUE(reported("off a map of 64 tiles"));
  EXPECT_TRUE(reported("at least 3 points"));
  EXPECT_TRUE(reported("a line is 1 tile wide"));
  EXPECT_TRUE(reported("an edge wanders 0 to 8 tiles"));
  EXPECT_TRUE(reported("'mud' is not one of road, earth, shade, grass"));
  // The ground is painted by the corners of its cells, and a patch this small covers none.
  EXPECT_TRUE(reported("covers no corner of the ground's cells"));
  EXPECT_TRUE(reported("no feature of that code"));
  EXPECT_TRUE(reported("cover is 1 to 100"));
}

// A random map's family draws its accents from its own terrain's scenery.
TEST(Maps, AGroundLaysTheShoresOfItsWaterAndNoOthers) {
  const std::set<unsigned> kSides{0x01, 0x04, 0x10, 0x40};
  const std::set<unsigned> kCorners{0x02, 0x08, 0x20, 0x80};
  std::set<unsigned> pond = kSides;
  pond.merge(std::set(kCorners));
  EXPECT_EQ(ShoresOf({"...", ".~.", "..."}), pond);
  EXPECT_EQ(ShoresOf({"...", "...", "..."}), std::set<unsigned>{});
  // Beyond the edge the land goes on, but nothing lies there to have a shore.
  EXPECT_EQ(ShoresOf({"~.", ".."}), (std::set<unsigned>{0x40, 0x01, 0x80}));
  // A cell beside two cells of water sees a side and a corner, of which the corner adds nothing.
  EXPECT_EQ(ShoresOf({"....", ".~~.", "...."}), pond);
  EXPECT_EQ(ShoresOf({"~.", ".~"}), (std::set<unsigned>{0x50, 0x05}));
}

// A family holds the pieces that its maps lay, and of the shores and the open water only those:
// the game has no editor to lay any other.
TEST(Maps, EveryPieceThatAMapLaysIsInItsFamilysTerrainAndNoOtherShoreIs) {
  Mistakes mistakes;
  Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  PlanTerrain(workshop);
  PlanMaps(workshop);
  PlanRandomMapTemplates(workshop);
  ASSERT_EQ(mistakes.All(), std::vector<std::string>{});

  std::map<std::string, std::map<std::string, art::TerrainPieceKind>> kinds;  // Family, id.
  for (const Source& file : workshop.ReadSources("art/terrain")) {
    const art::TerrainRecipe recipe = art::ReadTerrainRecipe(file);
    for (const art::TerrainPieceKind& kind : art::ListTerrainPieces(recipe)) {
      kinds[recipe.family][kind.id] = kind;
    }
  }
  EXPECT_EQ(kinds.size(), kTemplateFamilies.size());
  std::map<std::string, const art::TerrainPieceKind*> listed;  // By tag.
  std::set<std::string> laid;
  for (const Product& product : workshop.Products()) {
    const std::filesystem::path path = product.path;
    if (path.parent_path() == "Assets/Terrain" && path.extension() == ".en") {
      const std::string text(product.content.begin(), product.content.end());
      const std::string family = path.stem().string();
      for (std::size_t at = text.find("id=\""); at != std::string::npos;
           at = text.find("id=\"", at + 1)) {
        const std::string id = text.substr(at + 4, 4);
        ASSERT_TRUE(kinds[family].contains(id)) << family << " " << id;
        const art::TerrainPieceKind& kind = kinds[family][id];
        EXPECT_TRUE(listed.emplace(kind.tag, &kind).second) << kind.tag << " is listed twice";
      }
    } else if (path.extension() == ".SCN" || path.extension() == ".scn") {
      for (const auto& [tag, chunk] : Chunks(product.content)) {
        if (tag != TerrainCell::kTag) continue;
        for (std::size_t at = 0; at + TerrainCell::kStoredSize <= chunk.size();
             at += TerrainCell::kStoredSize) {
          TerrainCell cell;
          ASSERT_TRUE(ReadRecord(ByteSpan(chunk).subspan(at), cell));
          laid.insert(cell.tag.Text());
        }
      }
    } else if (product.path == kRandomMapArchive) {
      MapTemplateOpening opening;
      ASSERT_TRUE(ReadRecord(product.content, opening));
      for (const FourCc piece : opening.header.pieces) laid.insert(piece.Text());
    }
  }
  ASSERT_GT(laid.size(), 100u);
  for (const std::string& tag : laid) EXPECT_TRUE(listed.contains(tag)) << tag;
  for (const auto& [tag, kind] : listed) {
    if (kind->neighbours != 0 || kind->water) {
      EXPECT_TRUE(laid.contains(tag)) << tag << " is never laid";
    }
  }
}

TEST(Maps, TemplatesTakeTheirSceneryFromTheirOwnFamily) {
  ScratchHome home;
  ScratchHome::Write("content/random_maps/mixed.toml", R"(
    [[families]]
    base = "snow"
    terrain = "Snow"
    scenery = ["FPP4", "FPB0"]
    templates = [["...", ".~.", "..."]])");
  Mistakes mistakes;
  Workshop workshop(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"},
      mistakes);
  PlanRandomMapTemplates(workshop);
  const auto reported = [&](std::string_view words) {
    return std::ranges::any_of(mistakes.All(), [&](const std::string& mistake) {
      return mistake.find("mixed.toml") != std::string::npos &&
             mistake.find(words) != std::string::npos;
    });
  };
  EXPECT_TRUE(reported("no feature of that code")) << testing::PrintToString(mistakes.All());
  EXPECT_EQ(std::ranges::count_if(mistakes.All(),
                                  [](const std::string& mistake) {
                                    return mistake.find("templates.toml") != std::string::npos;
                                  }),
            0);
}

// A small ground with a mine, and a map on it whose own triggers replace the ground's.
constexpr std::string_view kLentGround = R"(
    name = "Lent Ground"
    description = "Two sides across a field."
    size = 64
    terrain = "Temperate"
    campaign = true
    ground = [".......", ".......", ".......", ".......", ".......", ".......", "......."]
    sides = [{ race = "knight", colour = 0, resources = 1, start = [5, 5] },
             { race = "dwarf", colour = 1, resources = 2, start = [50, 50] }]
    objects = [{ kind = "building", code = "BRG1", at = [30, 30] }]
    [[triggers]]
    name = "Early"
    when = "time"
    seconds = 10
    then = [{ do = "victory", side = 1 }])";
constexpr std::string_view kOwnTriggers = R"(
    [[triggers]]
    name = "Late"
    when = "time"
    seconds = 600
    then = [{ do = "victory", side = 0 }])";

TEST(Maps, AMapThatSharesGroundIsBuiltAsIfItHeldItsWholeCopy) {
  ScratchHome home;
  const auto compile = [] {
    return Compile(
        {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  };
  const std::string copy = std::string(kLentGround)
                               .replace(kLentGround.find("Lent Ground"),
                                        std::string_view("Lent Ground").size(), "Borrowed");
  ScratchHome::Write("content/maps/borrowed.toml",
                     copy.substr(0, copy.find("[[triggers]]")) + std::string(kOwnTriggers));
  const Compiled whole = compile();
  ASSERT_EQ(whole.mistakes, std::vector<std::string>{});

  ScratchHome::Write("content/maps/lent.toml", kLentGround);
  ScratchHome::Write("content/maps/borrowed.toml",
                     "shares = \"lent\"\nname = \"Borrowed\"\n" + std::string(kOwnTriggers));
  const Compiled shared = compile();
  ASSERT_EQ(shared.mistakes, std::vector<std::string>{});
  EXPECT_EQ(shared.files.at("CampaignScenario/Borrowed.scn"),
            whole.files.at("CampaignScenario/Borrowed.scn"));
  // The lending map is built as it stands: past the header, where the names are, only the
  // triggers tell the two apart.
  ASSERT_TRUE(shared.files.contains("CampaignScenario/Lent Ground.scn"));
  const auto body = [&](const std::string& path) {
    const Bytes& file = shared.files.at(path);
    return Bytes(file.begin() + ScenarioHeader::kStoredSize, file.end());
  };
  EXPECT_NE(body("CampaignScenario/Lent Ground.scn"), body("CampaignScenario/Borrowed.scn"));
}

TEST(Maps, OnlyAMapThatHoldsItsOwnGroundCanLendIt) {
  ScratchHome home;
  ScratchHome::Write("content/maps/lent.toml", kLentGround);
  ScratchHome::Write("content/maps/borrowed.toml", "shares = \"lent\"\nname = \"Borrowed\"");
  const struct {
    std::string_view file;
    std::string_view text;
    std::string_view complaint;
  } kRefused[] = {
      {"chain.toml", "shares = \"borrowed\"\nname = \"Chain\"", "takes its own ground"},
      {"nowhere.toml", "shares = \"nowhere fields\"\nname = \"Nowhere\"", "no map of content/maps"},
      {"ring_a.toml", "shares = \"ring_b\"\nname = \"Ring A\"", "takes its own ground"},
      {"ring_b.toml", "shares = \"ring_a\"\nname = \"Ring B\"", "takes its own ground"},
      {"itself.toml", "shares = \"itself\"\nname = \"Itself\"", "takes its own ground"},
      {"number.toml", "shares = 3\nname = \"Number\"", "should be a text"},
  };
  for (const auto& refused : kRefused)
    ScratchHome::Write("content/maps/" + std::string(refused.file), refused.text);
  const Compiled compiled = Compile(
      {std::filesystem::path(GetInstallFolder()) / "content", RepositoryFolder() / "content"});
  for (const auto& refused : kRefused) {
    EXPECT_TRUE(std::ranges::any_of(
        compiled.mistakes,
        [&](const std::string& mistake) {
          return mistake.starts_with(
                     (std::filesystem::path(GetInstallFolder()) / "content/maps" / refused.file)
                         .string() +
                     ":1: 'shares'") &&
                 mistake.find(refused.complaint) != std::string::npos;
        }))
        << refused.file << testing::PrintToString(compiled.mistakes);
  }
  EXPECT_EQ(compiled.mistakes.size(), std::size(kRefused));
  EXPECT_TRUE(compiled.files.contains("CampaignScenario/Borrowed.scn"));
  for (const std::string_view name : {"Chain", "Nowhere", "Ring A", "Ring B", "Itself", "Number"})
    EXPECT_FALSE(compiled.files.contains("CampaignScenario/" + std::string(name) + ".scn")) << name;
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
    sides = [{ race = "knight", colour = 0, resources = 9, start = [5, 5], computer = 0 },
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
  EXPECT_TRUE(reported("wet.toml", "a computer's strength is 1 to 6"));
  EXPECT_TRUE(reported("wet.toml", "off a map"));
  EXPECT_TRUE(reported("wet.toml", "only a mine has a rate"));
  EXPECT_TRUE(reported("wet.toml", "a mine yields 1 to"));
  EXPECT_FALSE(compiled.files.contains("Scenario/Bad/Map.SCN"));
}

// A start in the corner of a map wears the ground up to the map's edge and reads no corner beyond.
TEST(WornGround, AStartInTheCornerOfTheMapWearsTheGroundUpToItsEdge) {
  const GroundRows land(4, std::string(4, 'L'));
  const GroundCorners corners(land, 4, {.starts = {{0, 0}}, .mines = {}});
  EXPECT_NE(corners.CodeOf({0, 0}), 0u);
  EXPECT_EQ(corners.CodeOf({3, 3}), 0u);
}

// The corner of the cells at (x, y), read from a cell that it belongs to.
art::Corner CornerAt(const GroundCorners& corners, int cells, Cell corner) {
  const Cell cell{std::min(corner.x, cells - 1), std::min(corner.y, cells - 1)};
  // From the north-west clockwise, as the cell counts its corners.
  const int which =
      corner.x == cell.x ? (corner.y == cell.y ? 0 : 3) : (corner.y == cell.y ? 1 : 2);
  return art::CornerOf(corners.CodeOf(cell), which);
}

// A designer's roads, earth, shade and grass are laid on the corners of the cells after the wear
// of the starts and mines: a road, however narrow, changes a corner at every step so that it never
// breaks off; a patch the corners that it covers; and nothing changes by the water.
TEST(WornGround, PaintedGroundLiesOnTheCornersThatItCovers) {
  ScratchHome home;
  ScratchHome::Write("paint.toml", R"(
    paint = [{ ground = "road", through = [[5, 5], [61, 33]], width = 1 },
             { ground = "earth", round = [50, 50], radius = 6 },
             { ground = "shade", outline = [[15, 45], [35, 45], [35, 64], [15, 64]] },
             { ground = "grass", round = [10, 10], radius = 3 },
             { ground = "earth", round = [10, 60], radius = 4 }])");
  Mistakes mistakes;
  const Source file =
      Source::Read(std::filesystem::path(GetInstallFolder()) / "paint.toml", mistakes);
  const std::vector<GroundStroke> painted = ReadGroundStrokes(file["paint"], 64);
  ASSERT_EQ(painted.size(), 5u) << testing::PrintToString(mistakes.All());
  constexpr int kCells = 7;
  GroundRows land(kCells, std::string(kCells, '.'));
  land[6][0] = '~';
  const GroundCorners corners(land, kCells, {.starts = {{10, 10}}, .mines = {}}, painted);
  // The earth drawn by the water lays nothing, and says so.
  ASSERT_EQ(mistakes.All().size(), 1u);
  EXPECT_NE(mistakes.All()[0].find("paint.toml:6: it covers no corner"), std::string::npos)
      << mistakes.All()[0];
  using enum art::Corner;
  // The road runs from corner (1, 1) to (6, 3), one corner in each column: the grass laid after
  // it over the start's clearing takes back its first corner.
  EXPECT_EQ(CornerAt(corners, kCells, {1, 1}), kGrass);
  for (int x = 2; x <= 6; ++x) {
    SCOPED_TRACE(x);
    const int y = static_cast<int>(std::lround((5 + (x * 10.0 - 5) / 56 * 28) / 10));
    EXPECT_EQ(CornerAt(corners, kCells, {x, y}), kTrack);
    EXPECT_NE(CornerAt(corners, kCells, {x, y + 2}), kTrack);
  }
  EXPECT_EQ(CornerAt(corners, kCells, {5, 5}), kClearing);
  EXPECT_NE(CornerAt(corners, kCells, {4, 4}), kClearing);
  // Of the shade's corners, those by the water at the bottom left stay as they are.
  EXPECT_EQ(CornerAt(corners, kCells, {3, 5}), kShade);
  EXPECT_EQ(CornerAt(corners, kCells, {3, 6}), kShade);
  EXPECT_EQ(CornerAt(corners, kCells, {2, 5}), kGrass);
}

}  // namespace
}  // namespace kv::content
