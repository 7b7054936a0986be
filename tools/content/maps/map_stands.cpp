// Filling the squares of a map's scenery grid with the features of their stands.
#include "content/maps/map_stands.h"

#include <algorithm>
#include <utility>

#include "battleview/tiles.h"
#include "core/text/format.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"
#include "world/objects/object_pools.h"

namespace kv::content {
namespace {

// The scenery grid has one letter for each square of this many tiles on a side.
constexpr int kStandSquare = 4;
constexpr char kNoStand = '.';
// Stands keep this many tiles clear around a side's start and a building, so that a hero can
// stand there and a mine can be walked up to.
constexpr int kStartClearing = 2;
constexpr int kBuildingClearing = 3;
// The shore is painted some tiles into the land beside the water: stands keep off it.
constexpr int kShoreTiles = 4;
// A stand's cover is a share of this many parts: at full cover it fills its whole square.
constexpr int kFullCover = 100;

// The features a letter of the scenery grid stands for, and how much of its ground they cover.
struct Stand {
  std::vector<FourCc> codes;
  int cover = kFullCover;  // In hundredths of its tiles.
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
    stand.cover = entry["cover"].Int(kFullCover);
    if (stand.cover < 1 || stand.cover > kFullCover) entry["cover"].Complain("cover is 1 to 100");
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

// The letters of the scenery grid, one row of squares each, cut or filled to the map's size.
std::vector<std::string> ReadSceneryLetters(const Source& rows, int squares,
                                            const std::map<char, Stand>& stands) {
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
  return letters;
}

// The tiles of the map as the stands fill them: which are taken, and the letter of each.
class StandGround {
 public:
  StandGround(int mapSize, const Ground& ground, std::vector<std::string> letters)
      : mapSize_(mapSize),
        ground_(ground),
        letters_(std::move(letters)),
        taken_(static_cast<std::size_t>(mapSize) * static_cast<std::size_t>(mapSize)) {}

  void Clear(Cell centre, int reach) {
    for (int y = centre.y - reach; y <= centre.y + reach; ++y) {
      for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
        if (x >= 0 && y >= 0 && x < mapSize_ && y < mapSize_) taken_[Index({x, y})] = true;
      }
    }
  }
  void Take(CellRect area) {
    for (int ay = area.y; ay < area.y + area.height; ++ay) {
      for (int ax = area.x; ax < area.x + area.width; ++ax) taken_[Index({ax, ay})] = true;
    }
  }
  bool IsTaken(Cell tile) const { return taken_[Index(tile)]; }

  char LetterAt(Cell tile) const {
    return letters_[static_cast<std::size_t>(tile.y / kStandSquare)]
                   [static_cast<std::size_t>(tile.x / kStandSquare)];
  }

  bool Fits(CellRect area, char letter) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Cell tile{x, y};
        if (x < 0 || y < 0 || x >= mapSize_ || y >= mapSize_ || taken_[Index(tile)] ||
            LetterAt(tile) != letter || NearWater(tile)) {
          return false;
        }
      }
    }
    return true;
  }

 private:
  std::size_t Index(Cell tile) const {
    return static_cast<std::size_t>(tile.y) * static_cast<std::size_t>(mapSize_) +
           static_cast<std::size_t>(tile.x);
  }
  bool NearWater(Cell tile) const {
    for (int y = tile.y - kShoreTiles; y <= tile.y + kShoreTiles; ++y) {
      for (int x = tile.x - kShoreTiles; x <= tile.x + kShoreTiles; ++x) {
        if (ground_.IsWaterTile({x, y})) return true;
      }
    }
    return false;
  }

  int mapSize_;
  const Ground& ground_;
  std::vector<std::string> letters_;
  std::vector<bool> taken_;
};

// The feature that a tile of a stand grows, if any: the first choice is by chance, and the others
// follow in the stand's order until one fits.
void PlantTile(Cell tile, char letter, const Stand& stand,
               const std::map<FourCc, FeatureShape>& features, StandGround& land,
               std::vector<Placed>& placed) {
  const std::vector<FourCc>& codes = stand.codes;
  const unsigned scatter = ScatterAt(tile);
  if (static_cast<int>(scatter % kFullCover) >= stand.cover) return;
  const std::size_t first = (scatter / kFullCover) % codes.size();
  for (std::size_t turn = 0; turn < codes.size(); ++turn) {
    const FourCc code = codes[(first + turn) % codes.size()];
    const Size size = features.at(code).footprint;
    const CellRect area{tile.x - (size.width - 1) / 2, tile.y, size.width, size.height};
    if (!land.Fits(area, letter)) continue;
    land.Take(area);
    Bytes chunk;
    AddScenarioObject(chunk,
                      ScenarioScenery{.code = code, .position = TileToWorldPixelCentre(tile)});
    placed.push_back({tile, std::move(chunk)});
    return;
  }
}

}  // namespace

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
  const std::map<char, Stand> stands = ReadStands(file["stands"], features);
  StandGround land(mapSize, ground, ReadSceneryLetters(rows, mapSize / kStandSquare, stands));
  for (const Placed& object : objects) {
    if (object.building) land.Clear(object.tile, kBuildingClearing);
  }
  for (const ScenarioSideSlot& side : sides) {
    if (side.present) land.Clear(side.start, kStartClearing);
  }
  for (int y = 0; y < mapSize; ++y) {
    for (int x = 0; x < mapSize; ++x) {
      const Cell tile{x, y};
      const auto stand = stands.find(land.LetterAt(tile));
      if (stand == stands.end() || stand->second.codes.empty() || land.IsTaken(tile)) continue;
      PlantTile(tile, stand->first, stand->second, features, land, placed);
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

}  // namespace kv::content
