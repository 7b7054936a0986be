// A map is written as its ground, one letter for each cell of terrain, its sides and its objects.
// The shores follow from where land meets water, so a map names only land and water.
#include "content/maps/map_stage.h"

#include "content/maps/map_triggers.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/map_structures.h"
#include "battleview/minimap/minimap.h"
#include "battleview/terrain/terrain_records.h"
#include "battleview/tiles.h"
#include "content/art/palette.h"
#include "content/art/terrain.h"
#include "core/text/format.h"
#include "data/race.h"
#include "data/resources.h"
#include "scenario/chunk.h"
#include "scenario/random_maps/map_template.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"
#include "scenario/scenario_preview.h"
#include "scenario/scenario_records.h"
#include "scenario/side_slot.h"
#include "world/objects/object_pools.h"

namespace kv::content {
namespace {

constexpr char kWater = '~';
constexpr char kLand = '.';
constexpr int kMaxMineRate = 20;
// The scenery grid has one letter for each square of this many tiles on a side.
constexpr int kStandSquare = 4;
constexpr char kNoStand = '.';
// Stands keep this many tiles clear around a side's start and a building, so that a hero can
// stand there and a mine can be walked up to.
constexpr int kStartClearing = 2;
constexpr int kBuildingClearing = 3;
// The shore is painted some tiles into the land beside the water: stands keep off it.
constexpr int kShoreTiles = 4;

// A map as the builder reads it. A map that shares its ground with another names that one in
// `shares`; each of its own top-level keys then replaces the other's whole, a list of tables
// included, so that nothing is spliced and a reader sees at once which file says what.
class MapSource {
 public:
  explicit MapSource(Source own, Source shared = {})
      : own_(std::move(own)), shared_(std::move(shared)) {}

  // A key that neither file gives is missing from this map's own file, and is reported there.
  Source operator[](std::string_view key) const {
    Source mine = own_[key];
    return mine || !shared_ ? mine : shared_[key];
  }
  const Source& Own() const { return own_; }

 private:
  Source own_;
  Source shared_;
};

constexpr std::array<Named<Race>, kRaceCount> kRaces{{
    {"knight", Race::kKnight},
    {"dwarf", Race::kDwarf},
    {"undead", Race::kUndead},
    {"barbarian", Race::kBarbarian},
    {"minotaur", Race::kMinotaur},
    {"orc", Race::kOrc},
    {"high elf", Race::kHighElf},
    {"wood elf", Race::kWoodElf},
    {"dark elf", Race::kDarkElf},
    {"fey", Race::kFey},
    {"dark dwarf", Race::kDarkDwarf},
    {"daemon", Race::kDaemon},
    {"empire", Race::kEmpire},
    {"saurian", Race::kSaurian},
    {"swarm", Race::kSwarm},
    {"blightfolk", Race::kBlightfolk},
}};

enum class ObjectKind { kBuilding, kUnit, kScenery };
constexpr std::array<Named<ObjectKind>, 3> kObjectKinds{{
    {"building", ObjectKind::kBuilding},
    {"unit", ObjectKind::kUnit},
    {"scenery", ObjectKind::kScenery},
}};

// The eight neighbours of a cell, from the north clockwise, as the shore pieces count them.
constexpr std::array<Cell, 8> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The family's pieces by what they show: plain land by its variant, the rest by its water.
struct FamilyPieces {
  std::vector<FourCc> land;
  FourCc water;
  std::map<unsigned, FourCc> shores;  // By the neighbours that decide how they look.
  // What the set-up's preview shows of them.
  Rgb grass, shore, deepWater;
};

std::optional<FamilyPieces> FindFamily(const Workshop& workshop, const std::string& family) {
  for (const Source& file : workshop.ReadSources("art/terrain")) {
    const art::TerrainRecipe recipe = art::ReadTerrainRecipe(file);
    if (recipe.family != family) continue;
    FamilyPieces pieces;
    for (const art::TerrainPieceKind& kind : art::ListTerrainPieces(recipe)) {
      const FourCc tag = FourCc::FromText(kind.tag);
      if (kind.water) {
        pieces.water = tag;
      } else if (kind.neighbours == 0) {
        pieces.land.push_back(tag);
      } else {
        pieces.shores[kind.neighbours] = tag;
      }
    }
    pieces.grass = art::ToRgb((recipe.grassDark + recipe.grassLight) * 0.5f);
    pieces.shore = art::ToRgb(recipe.sand);
    pieces.deepWater = art::ToRgb((recipe.deepWater + recipe.shallowWater) * 0.5f);
    return pieces;
  }
  return std::nullopt;
}

class Ground {
 public:
  Ground(const Source& rows, int cells) : cells_(cells) {
    for (const Source& row : rows.Items()) rows_.push_back(row.Text());
    if (std::ssize(rows_) != cells) {
      rows.Complain(Format("a map of this size has %d rows of %d cells", cells, cells));
    }
    for (std::string& row : rows_) {
      if (std::ssize(row) != cells) {
        rows.Complain(Format("each row holds %d cells", cells));
        row.resize(static_cast<std::size_t>(cells), kLand);
      }
      if (row.find_first_not_of("~.0123456789") != std::string::npos) {
        rows.Complain("cells are '.' or a digit for land, and '~' for water");
      }
    }
    rows_.resize(static_cast<std::size_t>(cells),
                 std::string(static_cast<std::size_t>(cells), kLand));
  }

  bool IsWater(Cell cell) const {
    // Beyond the edge the land goes on.
    if (cell.x < 0 || cell.y < 0 || cell.x >= cells_ || cell.y >= cells_) return false;
    return rows_[cell.y][cell.x] == kWater;
  }
  bool IsWaterTile(Cell tile) const {
    return IsWater({tile.x / kTerrainCellTiles, tile.y / kTerrainCellTiles});
  }

  std::vector<TerrainCell> Paint(const FamilyPieces& pieces, const Source& where) const {
    std::vector<TerrainCell> painted;
    for (int y = 0; y < cells_; ++y) {
      for (int x = 0; x < cells_; ++x) painted.push_back(PaintCell({x, y}, pieces, where));
    }
    return painted;
  }

 private:
  TerrainCell PaintCell(Cell cell, const FamilyPieces& pieces, const Source& where) const {
    TerrainCell painted;
    const char letter = rows_[cell.y][cell.x];
    unsigned neighbours = 0;
    for (std::size_t i = 0; i < kNeighbours.size(); ++i) {
      const Cell next{cell.x + kNeighbours[i].x, cell.y + kNeighbours[i].y};
      if (IsWater(next)) neighbours |= 1U << i;
    }
    if (letter == kWater) {
      painted.tag = pieces.water;
    } else if (const auto shore = pieces.shores.find(art::CanonicalShore(neighbours));
               neighbours != 0 && shore != pieces.shores.end()) {
      painted.tag = shore->second;
    } else {
      // Without a digit the variants take turns, so that no two neighbours are alike.
      const int count = static_cast<int>(pieces.land.size());
      const int variant = letter == kLand ? (cell.x + 2 * cell.y) % count : letter - '0';
      if (variant >= count) where.Complain(Format("the family has %d kinds of land", count));
      painted.tag = pieces.land[static_cast<std::size_t>(std::min(variant, count - 1))];
    }
    if (painted.tag != pieces.land.front() && (letter == kWater || neighbours != 0)) {
      painted.animated = true;
      painted.frameCount = TerrainPiece::kSharedCycle;
    }
    return painted;
  }

  int cells_;
  std::vector<std::string> rows_;
};

std::optional<Cell> ReadTile(const Source& source, int mapSize, const Ground& ground) {
  const Point point = source.ToPoint();
  const Cell tile{point.x, point.y};
  if (tile.x < 0 || tile.y < 0 || tile.x >= mapSize || tile.y >= mapSize) {
    source.Complain(Format("it lies off a map of %d tiles", mapSize));
    return std::nullopt;
  }
  if (ground.IsWaterTile(tile)) {
    source.Complain("it lies in the water");
    return std::nullopt;
  }
  return tile;
}

SideSlotTable ReadSides(const MapSource& file, int mapSize, const Ground& ground, int& count) {
  SideSlotTable sides{};
  const std::vector<Source> listed = file["sides"].Items();
  if (std::ssize(listed) < 2 || std::ssize(listed) > kSideCount) {
    file["sides"].Complain(Format("a map has 2 to %d sides", kSideCount));
  }
  count = 0;
  for (const Source& side : listed) {
    side.AllowOnly({"race", "colour", "team", "start", "resources", "stock"});
    if (count == kSideCount) break;
    ScenarioSideSlot& slot = sides[count++];
    slot.present = true;
    slot.race = side["race"].OneOf(kRaces).value;
    slot.colour = side["colour"].Int();
    if (slot.colour < 0 || slot.colour >= kPlayerColourCount || slot.colour == kNeutralColour) {
      side["colour"].Complain("a side's colour is 0 to 7, but not the neutral 6");
    }
    slot.team = side["team"].Int(kNoTeam);
    slot.resourceLevel = side["resources"].Int();
    if (slot.resourceLevel < 0 || slot.resourceLevel >= kResourceLevelCount) {
      side["resources"].Complain(Format("the levels run from 0 to %d", kResourceLevelCount - 1));
    }
    if (const std::optional<Cell> start = ReadTile(side["start"], mapSize, ground)) {
      slot.start = *start;
    }
    const Source stock = side["stock"];
    stock.AllowOnly({"gold", "metal", "crystal", "stone"});
    slot.stock = {.gold = static_cast<std::int16_t>(stock["gold"].Int(0)),
                  .metal = static_cast<std::int16_t>(stock["metal"].Int(0)),
                  .crystal = static_cast<std::int16_t>(stock["crystal"].Int(0)),
                  .stone = static_cast<std::int16_t>(stock["stone"].Int(0))};
  }
  sides[kNeutralPlayer].colour = kNeutralColour;
  return sides;
}

// A mine holds what the random maps give a mine of its grade; a map may make it yield faster.
BuildingRecord ReadBuilding(const Source& object, FourCc code, PlayerId owner) {
  BuildingRecord record{.owner = owner};
  FillMine(record, code);
  if (const Source rate = object["rate"]) {
    const auto mined = std::ranges::find_if(
        kAllResources, [&](Resource resource) { return record.rates[resource] > 0; });
    if (mined == kAllResources.end()) {
      rate.Complain("only a mine has a rate");
    } else if (rate.Int() < 1 || rate.Int() > kMaxMineRate) {
      rate.Complain(Format("a mine yields 1 to %d at a time", kMaxMineRate));
    } else {
      record.rates[*mined] = static_cast<std::int16_t>(rate.Int());
    }
  }
  return record;
}

struct Placed {
  Cell tile;
  Bytes chunk;
  bool building = false;
};

FourCc ChunkTagOf(const Bytes& chunk) {
  ChunkHeader header;
  return ReadRecord(chunk, header) ? header.tag : FourCc{};
}

std::vector<Placed> ReadObjects(const MapSource& file, int mapSize, const Ground& ground,
                                int sideCount) {
  std::vector<Placed> placed;
  for (const Source& object : file["objects"].Items()) {
    object.AllowOnly({"kind", "code", "at", "owner", "level", "rate"});
    const std::optional<Cell> tile = ReadTile(object["at"], mapSize, ground);
    const std::string code = object["code"].Text();
    if (code.size() != 4) object["code"].Complain("a code has four letters");
    PlayerId owner = kNeutralPlayer;
    if (object["owner"]) {
      owner = object["owner"].Int();
      if (owner < 0 || owner >= sideCount) object["owner"].Complain("no side has that number");
    }
    if (!tile || code.size() != 4) continue;
    const FourCc tag = FourCc::FromText(code);
    const Point pixel = TileToWorldPixelCentre(*tile);
    Bytes chunk;
    const ObjectKind kind = object["kind"].OneOf(kObjectKinds).value;
    const bool building = kind == ObjectKind::kBuilding;
    switch (kind) {
      case ObjectKind::kBuilding: {
        AddScenarioObject(chunk, ScenarioBuilding{{.code = tag, .position = pixel},
                                                  ReadBuilding(object, tag, owner)});
        break;
      }
      case ObjectKind::kUnit: {
        UnitRecord record{.level = object["level"].Int(0), .owner = owner};
        AddScenarioObject(chunk, ScenarioUnit{.code = tag, .position = pixel, .record = record});
        break;
      }
      case ObjectKind::kScenery:
        AddScenarioObject(chunk, ScenarioScenery{.code = tag, .position = pixel});
        break;
    }
    placed.push_back({*tile, std::move(chunk), building});
  }
  return placed;
}

// What a stand needs to know of a feature of the family: the tiles it covers, from the tile it
// stands on, and whether it stands in the way.
struct FeatureShape {
  Size footprint{1, 1};
  bool blocks = true;
};

std::map<FourCc, FeatureShape> FindFeatures(const Workshop& workshop, const std::string& family) {
  std::map<FourCc, FeatureShape> shapes;
  for (const Source& file : workshop.ReadSources("features")) {
    if (file["family"].Text() != family) continue;
    for (const Source& entry : file["feature"].Items()) {
      const Source footprint = entry["footprint"];
      shapes[FourCc::FromText(entry["code"].Text())] = {
          .footprint = footprint ? footprint.ToSize() : Size{1, 1},
          .blocks = !entry["walk_through"].Flag()};
    }
  }
  return shapes;
}

// The features a letter of the scenery grid stands for, and how much of its ground they cover.
struct Stand {
  std::vector<FourCc> codes;
  int cover = 100;  // In hundredths of its tiles.
};

std::map<char, Stand> ReadStands(const Source& stands,
                                 const std::map<FourCc, FeatureShape>& features) {
  std::map<char, Stand> read;
  for (const auto& [key, entry] : stands.Entries()) {
    entry.AllowOnly({"codes", "cover"});
    if (key.size() != 1 || key[0] == kNoStand || key[0] == ' ') {
      entry.Complain("a stand is named by one letter other than '.'");
      continue;
    }
    Stand stand;
    for (const Source& code : entry["codes"].Items()) {
      const FourCc tag = FourCc::FromText(code.Text());
      if (!features.contains(tag)) {
        code.Complain("the map's terrain family has no feature of that code");
      } else {
        stand.codes.push_back(tag);
      }
    }
    if (stand.codes.empty()) entry["codes"].Complain("a stand needs at least one feature");
    stand.cover = entry["cover"].Int(100);
    if (stand.cover < 1 || stand.cover > 100) entry["cover"].Complain("cover is 1 to 100");
    read[key[0]] = std::move(stand);
  }
  return read;
}

// The same for every build, and unlike from one tile to the next.
unsigned ScatterAt(Cell tile) {
  unsigned mixed =
      static_cast<unsigned>(tile.x) * 73856093U ^ static_cast<unsigned>(tile.y) * 19349663U;
  mixed ^= mixed >> 13;
  mixed *= 0x5bd1e995U;
  mixed ^= mixed >> 15;
  return mixed;
}

// Woods, hedges and walls are drawn on a grid of their own: each letter fills its square with
// features of its stand, the larger first where they fit, so that a stand of full cover is a wood
// that nothing walks through. Features keep to the land and to squares of their own letter, and
// leave room around the starts and the buildings.
std::vector<Placed> PlaceStands(const MapSource& file, int mapSize, const Ground& ground,
                                const std::map<FourCc, FeatureShape>& features,
                                const std::vector<Placed>& objects, const SideSlotTable& sides) {
  std::vector<Placed> placed;
  const Source rows = file["scenery"];
  if (!rows) return placed;
  const int squares = mapSize / kStandSquare;
  const std::map<char, Stand> stands = ReadStands(file["stands"], features);
  std::vector<std::string> letters;
  for (const Source& row : rows.Items()) {
    std::string text = row.Text();
    if (std::ssize(text) != squares) {
      row.Complain(Format("each row of scenery holds %d squares", squares));
      text.resize(static_cast<std::size_t>(squares), kNoStand);
    }
    for (const char letter : text) {
      if (letter != kNoStand && !stands.contains(letter)) {
        row.Complain(Format("no stand is named '%c'", letter));
        break;
      }
    }
    letters.push_back(std::move(text));
  }
  if (std::ssize(letters) != squares) {
    rows.Complain(Format("a map of this size has %d rows of scenery", squares));
  }
  letters.resize(static_cast<std::size_t>(squares),
                 std::string(static_cast<std::size_t>(squares), kNoStand));

  const auto index = [mapSize](Cell tile) {
    return static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(mapSize) +
           static_cast<std::size_t>(tile.x);
  };
  std::vector<bool> taken(static_cast<std::size_t>(mapSize) * static_cast<std::size_t>(mapSize));
  const auto clear = [&](Cell centre, int reach) {
    for (int y = centre.y - reach; y <= centre.y + reach; ++y) {
      for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
        if (x >= 0 && y >= 0 && x < mapSize && y < mapSize) taken[index({x, y})] = true;
      }
    }
  };
  for (const Placed& object : objects) {
    if (object.building) clear(object.tile, kBuildingClearing);
  }
  for (const ScenarioSideSlot& side : sides) {
    if (side.present) clear(side.start, kStartClearing);
  }

  const auto letterAt = [&](Cell tile) {
    return letters[static_cast<std::size_t>(tile.y / kStandSquare)]
                  [static_cast<std::size_t>(tile.x / kStandSquare)];
  };
  const auto nearWater = [&](Cell tile) {
    for (int y = tile.y - kShoreTiles; y <= tile.y + kShoreTiles; ++y) {
      for (int x = tile.x - kShoreTiles; x <= tile.x + kShoreTiles; ++x) {
        if (ground.IsWaterTile({x, y})) return true;
      }
    }
    return false;
  };
  const auto fits = [&](CellRect area, char letter) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Cell tile{x, y};
        if (x < 0 || y < 0 || x >= mapSize || y >= mapSize || taken[index(tile)] ||
            letterAt(tile) != letter || nearWater(tile)) {
          return false;
        }
      }
    }
    return true;
  };
  for (int y = 0; y < mapSize; ++y) {
    for (int x = 0; x < mapSize; ++x) {
      const Cell tile{x, y};
      const auto stand = stands.find(letterAt(tile));
      if (stand == stands.end() || stand->second.codes.empty() || taken[index(tile)]) continue;
      const std::vector<FourCc>& codes = stand->second.codes;
      const unsigned scatter = ScatterAt(tile);
      if (static_cast<int>(scatter % 100) >= stand->second.cover) continue;
      // The first choice is by chance; the others follow in the stand's order.
      const std::size_t first = (scatter / 100) % codes.size();
      for (std::size_t turn = 0; turn < codes.size(); ++turn) {
        const FourCc code = codes[(first + turn) % codes.size()];
        const Size size = features.at(code).footprint;
        const CellRect area{x - (size.width - 1) / 2, y, size.width, size.height};
        if (!fits(area, stand->first)) continue;
        for (int ay = area.y; ay < area.y + area.height; ++ay) {
          for (int ax = area.x; ax < area.x + area.width; ++ax) taken[index({ax, ay})] = true;
        }
        Bytes chunk;
        AddScenarioObject(chunk,
                          ScenarioScenery{.code = code, .position = TileToWorldPixelCentre(tile)});
        placed.push_back({tile, std::move(chunk)});
        break;
      }
    }
  }
  return placed;
}

// The game makes no more features than its pool holds, and drops the rest without a word.
void CheckSceneryCount(const MapSource& file, const std::vector<Placed>& objects) {
  const auto scenery = std::ranges::count_if(
      objects, [](const Placed& one) { return ChunkTagOf(one.chunk) == ScenarioScenery::kTag; });
  if (scenery > kMaxSceneryObjects) {
    file["scenery"].Complain(Format("the map has %d features, and a battle holds only %d",
                                    static_cast<int>(scenery), kMaxSceneryObjects));
  }
}

// The set-up's picture of the map, one pixel for each stretch of ground: grass, shore and water,
// woods darker, stones and walls grey, and each mine in the colour of what it yields.
Bytes PaintPreview(int mapSize, const Ground& ground, const FamilyPieces& pieces,
                   const std::map<FourCc, FeatureShape>& features,
                   const std::vector<Placed>& objects) {
  constexpr Rgb kWoods{34, 62, 24};
  constexpr Rgb kStones{128, 128, 118};
  const auto mineColour = [](FourCc code) -> Rgb {
    switch (code[2]) {
      case 'G': return {236, 196, 48};
      case 'M': return {196, 200, 212};
      case 'C': return {120, 224, 236};
      default: return {156, 112, 72};
    }
  };
  std::vector<Rgb> tiles(static_cast<std::size_t>(mapSize) * static_cast<std::size_t>(mapSize));
  const auto at = [&](Cell tile) -> Rgb* {
    if (tile.x < 0 || tile.y < 0 || tile.x >= mapSize || tile.y >= mapSize) return nullptr;
    return &tiles[static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(mapSize) +
                  static_cast<std::size_t>(tile.x)];
  };
  for (int y = 0; y < mapSize; ++y) {
    for (int x = 0; x < mapSize; ++x) {
      const Cell tile{x, y};
      bool shore = false;
      for (const Cell& step : kNeighbours) shore |= ground.IsWaterTile(tile + step);
      *at(tile) = ground.IsWaterTile(tile) ? pieces.deepWater : shore ? pieces.shore : pieces.grass;
    }
  }
  const auto paint = [&](Cell tile, Size size, Rgb colour) {
    for (int y = tile.y; y < tile.y + size.height; ++y) {
      for (int x = tile.x - (size.width - 1) / 2; x < tile.x - (size.width - 1) / 2 + size.width;
           ++x) {
        if (Rgb* pixel = at({x, y})) *pixel = colour;
      }
    }
  };
  for (const Placed& object : objects) {
    ScenarioScenery scenery;
    ScenarioBuilding building;
    const ByteSpan payload = ByteSpan(object.chunk).subspan(ChunkHeader::kStoredSize);
    if (ChunkTagOf(object.chunk) == ScenarioScenery::kTag && ReadRecord(payload, scenery)) {
      const auto shape = features.find(scenery.code);
      if (shape == features.end() || !shape->second.blocks) continue;
      paint(object.tile, shape->second.footprint, scenery.code[1] == 'P' ? kWoods : kStones);
    } else if (ChunkTagOf(object.chunk) == ScenarioBuilding::kTag &&
               ReadRecord(payload, building) && building.picture.code[0] == 'B' &&
               building.picture.code[1] == 'R') {
      paint(object.tile - Cell{0, 1}, {4, 4}, mineColour(building.picture.code));
    }
  }
  // Blue, green and red, row after row from the top, as the game writes its own.
  Bytes preview;
  preview.reserve(std::size_t{3} * kScenarioPreviewSize * kScenarioPreviewSize);
  for (int y = 0; y < kScenarioPreviewSize; ++y) {
    for (int x = 0; x < kScenarioPreviewSize; ++x) {
      const Rgb colour =
          *at({x * mapSize / kScenarioPreviewSize, y * mapSize / kScenarioPreviewSize});
      preview.insert(preview.end(), {colour.blue, colour.green, colour.red});
    }
  }
  return preview;
}

// The preview follows the side tables, where the set-up looks for it.
Bytes WithPreview(Bytes file, const Bytes& preview) {
  std::size_t at = ScenarioHeader::kStoredSize;
  for (int chunk = 0; chunk < 2; ++chunk) {
    ChunkHeader header;
    if (!ReadRecord(ByteSpan(file).subspan(at), header)) return file;
    at += static_cast<std::size_t>(header.length);
  }
  ByteWriter chunk;
  chunk.Write(ChunkHeader::ForPayload(kMinimapChunkTag, preview.size()));
  chunk.Append(preview);
  file.insert(file.begin() + static_cast<std::ptrdiff_t>(at), chunk.Written().begin(),
              chunk.Written().end());
  std::ignore = StoreScenarioChecksum(file);
  return file;
}

// In the order of the map's rows, as the game writes them.
Bytes JoinObjects(std::vector<Placed> placed) {
  std::ranges::stable_sort(placed, {}, [](const Placed& one) { return one.tile.y; });
  Bytes objects;
  for (const Placed& one : placed)
    objects.insert(objects.end(), one.chunk.begin(), one.chunk.end());
  return objects;
}

void PlanMap(Workshop& workshop, const MapSource& file) {
  file.Own().AllowOnly({"shares", "name", "description", "size", "terrain", "ground", "scenery",
                        "stands", "sides", "objects", "tutorial", "campaign", "triggers"});
  // A tutorial battle is won and lost by its own triggers, and is found in a folder of its own.
  const bool tutorial = file["tutorial"].Flag();
  // A battle of the campaign is fought only there, so the skirmish set-up never lists it.
  const bool campaign = file["campaign"].Flag();
  ScenarioParts parts;
  const std::string name = file["name"].Text(ScenarioHeader{}.name.kMaxLength);
  if (name.empty() || name.find_first_of("\\/:*?\"<>|.") != std::string::npos) {
    file["name"].Complain("a map's name is also its file's, so it needs one without . \\ / : * ?");
    return;
  }
  const int size = file["size"].Int();
  if (!IsMapSize(size)) {
    file["size"].Complain("a map is 64, 128, 192 or 256 tiles across");
    return;
  }
  const std::optional<FamilyPieces> pieces = FindFamily(workshop, file["terrain"].Text());
  if (!pieces || pieces->land.empty()) {
    file["terrain"].Complain("no terrain recipe of content/art/terrain has that family");
    return;
  }

  const Ground ground(file["ground"], TerrainCellsFor(size));
  int sideCount = 0;
  parts.sides = ReadSides(file, size, ground, sideCount);
  parts.header.name = name;
  parts.header.description = file["description"].Text(ScenarioHeader{}.description.kMaxLength);
  parts.header.playerCount = sideCount;
  parts.header.mapWidth = parts.header.mapHeight = size;
  parts.header.placeHeroes = true;
  parts.header.standardVictoryRules = !tutorial;
  parts.header.spareFlags[1] = 1;  // As a new scenario of the editor has it.
  parts.terrain = ground.Paint(*pieces, file["ground"]);
  std::vector<Placed> objects = ReadObjects(file, size, ground, sideCount);
  const std::map<FourCc, FeatureShape> features = FindFeatures(workshop, file["terrain"].Text());
  std::vector<Placed> stands = PlaceStands(file, size, ground, features, objects, parts.sides);
  objects.insert(objects.end(), std::make_move_iterator(stands.begin()),
                 std::make_move_iterator(stands.end()));
  CheckSceneryCount(file, objects);
  const Bytes preview = PaintPreview(size, ground, *pieces, features, objects);
  parts.objects = JoinObjects(std::move(objects));
  // The first trigger is the standard victory: the last side standing wins.
  parts.triggers.push_back(
      {.condition = InitTriggerRecordHead(), .fireCount = 1, .fireLimit = 1, .inUse = true});
  for (TriggerRecord& record : ReadMapTriggers(file["triggers"], size))
    parts.triggers.push_back(record);
  const std::string path = tutorial   ? "Tutorial/" + name + ".SCN"
                           : campaign ? "CampaignScenario/" + name + ".scn"
                                      : "Scenario/" + name + ".SCN";
  workshop.Add(Product::File(path, WithPreview(AssembleScenarioFile(std::move(parts)), preview)));
}

// One map lends its ground to others, and a map that borrows lends to none, so that what a map
// holds is always in one of two files, and no ring of maps can form.
std::optional<MapSource> WithSharedGround(const Source& file,
                                          const std::vector<std::pair<std::string, Source>>& maps) {
  const Source shares = file["shares"];
  if (!shares) return MapSource(file);
  const std::string name = shares.Text();
  const auto shared = std::ranges::find(maps, name, &std::pair<std::string, Source>::first);
  if (shared == maps.end()) {
    if (shares.IsText()) shares.Complain("'shares' names no map of content/maps: '" + name + "'");
    return std::nullopt;
  }
  if (shared->second["shares"]) {
    shares.Complain("'shares' names '" + name +
                    "', which takes its own ground from another map; name that one");
    return std::nullopt;
  }
  return MapSource(file, shared->second);
}

// An edge's code tells which of its three cells are water, so that a river only meets a river.
std::int16_t EdgeCode(const Ground& ground, Cell first, Cell step) {
  std::int16_t code = 1;
  for (int i = 0; i < kTemplateBlocks; ++i) {
    if (ground.IsWater({first.x + step.x * i, first.y + step.y * i})) code |= 2 << i;
  }
  return code;
}

// A few accents on the land, placed by the template's number so that repeats of one ground differ.
Bytes PlaceTemplateScenery(const Ground& ground, const std::vector<FourCc>& scenery, int number) {
  Bytes chunks;
  if (scenery.empty()) return chunks;
  unsigned state = 2166136261U ^ static_cast<unsigned>(number * 7919);
  const auto next = [&state](unsigned below) {
    state = state * 1103515245U + 12345U;
    return (state >> 8) % below;
  };
  const int count = 2 + static_cast<int>(next(3));
  for (int i = 0; i < count; ++i) {
    const Cell tile{static_cast<int>(next(kTemplateTiles - 4)) + 2,
                    static_cast<int>(next(kTemplateTiles - 4)) + 2};
    if (ground.IsWaterTile(tile)) continue;
    const FourCc code = scenery[next(static_cast<unsigned>(scenery.size()))];
    AddScenarioObject(chunks,
                      ScenarioScenery{.code = code, .position = TileToWorldPixelCentre(tile)});
  }
  return chunks;
}

Bytes AssembleTemplate(const Ground& ground, const FamilyPieces& pieces,
                       const std::vector<FourCc>& scenery, int number, const Source& where) {
  MapTemplateOpening opening;
  MapTemplateHeader& header = opening.header;
  header.marker = MapTemplateHeader::kUsable;
  const std::vector<TerrainCell> painted = ground.Paint(pieces, where);
  for (int block = 0; block < kTemplateBlockCount; ++block) {
    header.pieces[static_cast<std::size_t>(block)] = painted[static_cast<std::size_t>(block)].tag;
  }
  constexpr int kLast = kTemplateBlocks - 1;
  header.edges = {EdgeCode(ground, {0, 0}, {1, 0}), EdgeCode(ground, {kLast, 0}, {0, 1}),
                  EdgeCode(ground, {0, kLast}, {1, 0}), EdgeCode(ground, {0, 0}, {0, 1})};
  ByteWriter bytes;
  bytes.Write(opening);
  bytes.Append(PlaceTemplateScenery(ground, scenery, number));
  bytes.Write(ChunkHeader{"ENDX"_cc});
  return bytes.Written();
}

// Every number of a family gets a template: its grounds are used in turn.
void PlanTemplateFamily(Workshop& workshop, const Source& family) {
  family.AllowOnly({"base", "terrain", "features", "scenery", "templates"});
  const std::string base = family["base"].Text();
  const auto known = std::ranges::find(kTemplateFamilies, base, &TemplateFamily::base);
  if (known == kTemplateFamilies.end()) {
    family["base"].Complain("the set-up has no terrain family of that name");
    return;
  }
  const std::optional<FamilyPieces> pieces = FindFamily(workshop, family["terrain"].Text());
  if (!pieces || pieces->land.empty()) {
    family["terrain"].Complain("no terrain recipe of content/art/terrain has that family");
    return;
  }
  // A feature of a family that is not named would be missing wherever this family's scenery is
  // all there is.
  const Source featureFamily = family["features"] ? family["features"] : family["terrain"];
  const std::map<FourCc, FeatureShape> features = FindFeatures(workshop, featureFamily.Text());
  std::vector<FourCc> scenery;
  for (const Source& code : family["scenery"].Items()) {
    const FourCc tag = FourCc::FromText(code.Text());
    if (features.contains(tag)) {
      scenery.push_back(tag);
    } else {
      code.Complain("the family's terrain has no feature of that code");
    }
  }
  const std::vector<Source> grounds = family["templates"].Items();
  if (grounds.empty()) {
    family["templates"].Complain("a family needs at least one template");
    return;
  }
  for (int number = 1; number < known->count; ++number) {
    const Source& rows = grounds[static_cast<std::size_t>(number - 1) % grounds.size()];
    const Ground ground(rows, kTemplateBlocks);
    workshop.Add(Product::Entry(std::string(kRandomMapArchive), Format("%s%d.GOM", base, number),
                                AssembleTemplate(ground, *pieces, scenery, number, rows)));
  }
}

}  // namespace

void PlanMaps(Workshop& workshop) {
  // A map is known by its file's name in the folder, without ".toml": "emberdeep".
  std::vector<std::pair<std::string, Source>> maps;
  for (const Workshop::SourceFile& file : workshop.ListFiles("maps")) {
    if (file.path.extension() != ".toml") continue;
    std::filesystem::path name = file.nameInRoom;
    maps.emplace_back(name.replace_extension().generic_string(), workshop.ReadSource(file));
  }
  for (const auto& [name, file] : maps) {
    if (const std::optional<MapSource> map = WithSharedGround(file, maps)) PlanMap(workshop, *map);
  }
}

void PlanRandomMapTemplates(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("random_maps")) {
    file.AllowOnly({"families"});
    for (const Source& family : file["families"].Items()) PlanTemplateFamily(workshop, family);
  }
}

}  // namespace kv::content
