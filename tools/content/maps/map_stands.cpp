// Filling the shapes of a map's scenery with the features of their stands.
#include "content/maps/map_stands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "content/maps/map_shapes.h"
#include "content/maps/scatter.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"
#include "world/objects/object_pools.h"

namespace kv::content {
namespace {

constexpr char kNoStand = '.';
// Stands keep this many tiles clear around a side's start and a building, so that a hero can
// stand there and a mine can be walked up to.
constexpr int kStartClearing = 2;
constexpr int kBuildingClearing = 3;
// The shore is painted some tiles into the land beside the water: stands keep off it.
constexpr int kShoreTiles = 4;
// A stand's cover is a share of this many parts: at full cover it fills its whole square.
constexpr int kFullCover = 100;

// The features a letter of the scenery stands for, and how much of its ground they cover.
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

// A shape of the scenery, painted with the stand of its letter, or cleared with '.'.
struct Stroke {
  char letter = kNoStand;
  MapShape shape;
  float ragged = 0;  // How far its edge wanders, in tiles.
};

// The edge of a shape wanders off its outline by up to this many tiles unless it says otherwise,
// slowly, so that a gate between two woods keeps about its width.
constexpr float kEdgeWander = 2.4f;

std::vector<Stroke> ReadStrokes(const Source& list, int mapSize,
                                const std::map<char, Stand>& stands) {
  std::vector<Stroke> strokes;
  for (const Source& entry : list.Items()) {
    entry.AllowOnly({"stand", "outline", "round", "radius", "through", "width", "ragged"});
    const std::string letter = entry["stand"].Text();
    if (letter.size() != 1 || (letter[0] != kNoStand && !stands.contains(letter[0]))) {
      entry["stand"].Complain("no stand is named '" + letter + "'");
      continue;
    }
    std::optional<MapShape> shape = MapShape::Read(entry, mapSize);
    if (!shape) continue;
    const float ragged = entry["ragged"].Real(kEdgeWander);
    if (ragged < 0 || ragged > 8) entry["ragged"].Complain("an edge wanders 0 to 8 tiles");
    strokes.push_back({letter[0], std::move(*shape), std::clamp(ragged, 0.0f, 8.0f)});
  }
  return strokes;
}

// How the shapes are laid at the tile: their edges wander over about this many tiles.
constexpr float kEdgeWanderSpan = 5;
// A thin stand clumps: its features gather where a slow noise is high, and thin out towards the
// stand's edge over this many tiles.
constexpr float kClumpSpan = 4.5f;
constexpr int kThinningTiles = 3;
// A wood that nothing passes sends out a few single trees beyond its edge: so many in a hundred
// tiles next to it, and fewer a tile further out.
constexpr std::array<int, 2> kStragglers{18, 6};
// A straggler never stands where it would narrow a way between two stands this close.
constexpr int kGateTiles = 6;
// Two features of one stand this close to each other are of different kinds where the stand has
// another that fits.
constexpr int kVarietyReach = 2;
// The seeds of the different draws, so that they do not follow one another.
enum Draw : unsigned {
  kOrder = 1,
  kWanderX,
  kWanderY,
  kClump,
  kCover,
  kChoice,
  kJitter,
  kStraggle = kJitter + 2,  // The jitter takes two, one each way.
};

// The tiles of the map as the stands fill them: which are taken, the stroke of each tile, and
// which feature was planted where.
class StandGround {
 public:
  StandGround(int mapSize, const Ground& ground, const std::vector<Stroke>& strokes)
      : mapSize_(mapSize),
        ground_(ground),
        strokes_(Area(), kNoStand),
        taken_(Area()),
        planted_(Area()) {
    for (int y = 0; y < mapSize_; ++y) {
      for (int x = 0; x < mapSize_; ++x) {
        const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
        // The same wander for every shape at a tile, so that two shapes that meet keep meeting.
        const float ux = (DriftAt(fx, fy, kEdgeWanderSpan, kWanderX) - 0.5f) * 2;
        const float uy = (DriftAt(fx, fy, kEdgeWanderSpan, kWanderY) - 0.5f) * 2;
        for (const Stroke& stroke : strokes) {
          if (stroke.shape.Contains({fx + ux * stroke.ragged, fy + uy * stroke.ragged})) {
            strokes_[Index({x, y})] = stroke.letter;
          }
        }
      }
    }
  }

  void Clear(Cell centre, int reach) {
    for (int y = centre.y - reach; y <= centre.y + reach; ++y) {
      for (int x = centre.x - reach; x <= centre.x + reach; ++x) {
        if (OnMap({x, y})) taken_[Index({x, y})] = true;
      }
    }
  }
  void Plant(CellRect area, FourCc code) {
    planted_[Index({area.x + (area.width - 1) / 2, area.y})] = code;
    for (int ay = area.y; ay < area.y + area.height; ++ay) {
      for (int ax = area.x; ax < area.x + area.width; ++ax) taken_[Index({ax, ay})] = true;
    }
  }
  bool IsTaken(Cell tile) const { return taken_[Index(tile)]; }
  bool OnMap(Cell tile) const {
    return tile.x >= 0 && tile.y >= 0 && tile.x < mapSize_ && tile.y < mapSize_;
  }

  // The letter of the shape that covers the tile last; off the map a shape goes on.
  char LetterAt(Cell tile) const {
    return strokes_[Index(
        {std::clamp(tile.x, 0, mapSize_ - 1), std::clamp(tile.y, 0, mapSize_ - 1)})];
  }

  // How many tiles from the tile to the nearest of another stroke, up to `most`.
  int FromEdge(Cell tile, int most) const {
    const char own = LetterAt(tile);
    for (int reach = 1; reach < most; ++reach) {
      for (int y = tile.y - reach; y <= tile.y + reach; ++y) {
        for (int x = tile.x - reach; x <= tile.x + reach; ++x) {
          if (LetterAt({x, y}) != own) return reach;
        }
      }
    }
    return most;
  }

  bool Fits(CellRect area, char letter) const {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        const Cell tile{x, y};
        if (!OnMap(tile) || taken_[Index(tile)] || LetterAt(tile) != letter || NearWater(tile)) {
          return false;
        }
      }
    }
    return true;
  }

  // Whether a feature of this code was planted within a few tiles of the tile.
  bool PlantedNear(Cell tile, FourCc code) const {
    for (int y = tile.y - kVarietyReach; y <= tile.y + kVarietyReach; ++y) {
      for (int x = tile.x - kVarietyReach; x <= tile.x + kVarietyReach; ++x) {
        if (OnMap({x, y}) && planted_[Index({x, y})] == code) return true;
      }
    }
    return false;
  }

 private:
  std::size_t Area() const {
    return static_cast<std::size_t>(mapSize_) * static_cast<std::size_t>(mapSize_);
  }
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
  std::vector<char> strokes_;
  std::vector<bool> taken_;
  std::vector<FourCc> planted_;
};

// Plants one of the stand's features on the tile if one fits, on ground of `letter`: the first
// choice is by chance, and the others follow in the stand's order, first those that no near
// neighbour already shows, then any.
bool PlantTile(Cell tile, char letter, const Stand& stand,
               const std::map<FourCc, FeatureShape>& features, StandGround& land,
               std::vector<Placed>& placed) {
  const std::vector<FourCc>& codes = stand.codes;
  const std::size_t first = ScatterAt(tile, kChoice) % codes.size();
  for (const bool anyKind : {false, true}) {
    for (std::size_t turn = 0; turn < codes.size(); ++turn) {
      const FourCc code = codes[(first + turn) % codes.size()];
      const Size size = features.at(code).footprint;
      const CellRect area{tile.x - (size.width - 1) / 2, tile.y, size.width, size.height};
      if (!land.Fits(area, letter) || (!anyKind && land.PlantedNear(tile, code))) continue;
      land.Plant(area, code);
      Bytes chunk;
      AddScenarioObject(chunk,
                        ScenarioScenery{.code = code, .position = JitteredCentre(tile, kJitter)});
      placed.push_back({tile, std::move(chunk)});
      return true;
    }
  }
  return false;
}

// The share of a thin stand's tiles that grow a feature here: more in its clumps, fewer towards
// its edge.
float ThinCover(const Stand& stand, Cell tile, const StandGround& land) {
  const float drift =
      DriftAt(static_cast<float>(tile.x), static_cast<float>(tile.y), kClumpSpan, kClump);
  const float rise = std::clamp((drift - 0.2f) / 0.6f, 0.0f, 1.0f);
  const float clump = rise * rise * (3 - 2 * rise);
  const float edge =
      static_cast<float>(land.FromEdge(tile, kThinningTiles + 1)) / (kThinningTiles + 1);
  return static_cast<float>(stand.cover) / kFullCover * 2 * clump * std::min(1.0f, edge + 0.25f);
}

// The nearest stand of full cover within reach of an open tile, and how far it lies.
std::optional<std::pair<char, int>> WoodBeside(Cell tile, const StandGround& land,
                                               const std::map<char, Stand>& stands) {
  const auto isWood = [&](Cell at) {
    const auto found = stands.find(land.LetterAt(at));
    return found != stands.end() && found->second.cover == kFullCover;
  };
  for (int reach = 1; reach <= std::ssize(kStragglers); ++reach) {
    for (int y = tile.y - reach; y <= tile.y + reach; ++y) {
      for (int x = tile.x - reach; x <= tile.x + reach; ++x) {
        if (land.OnMap({x, y}) && isWood({x, y})) return std::pair(land.LetterAt({x, y}), reach);
      }
    }
  }
  return std::nullopt;
}

// Whether stands lie on two opposite sides of the tile, close by: a gate or a lane between them.
bool BetweenStands(Cell tile, const StandGround& land) {
  const auto standsOnWay = [&](Cell step) {
    for (int i = 1; i <= kGateTiles; ++i) {
      const Cell at{tile.x + step.x * i, tile.y + step.y * i};
      if (!land.OnMap(at)) return false;
      if (land.LetterAt(at) != kNoStand) return true;
    }
    return false;
  };
  return (standsOnWay({1, 0}) && standsOnWay({-1, 0})) ||
         (standsOnWay({0, 1}) && standsOnWay({0, -1})) ||
         (standsOnWay({1, 1}) && standsOnWay({-1, -1})) ||
         (standsOnWay({1, -1}) && standsOnWay({-1, 1}));
}

// Single trees of a wood beyond its edge, of its one-tile kinds, on open ground.
void Straggle(Cell tile, const std::map<char, Stand>& stands,
              const std::map<FourCc, FeatureShape>& features, StandGround& land,
              std::vector<Placed>& placed) {
  const auto wood = WoodBeside(tile, land, stands);
  if (!wood) return;
  const auto chance = kStragglers[static_cast<std::size_t>(wood->second - 1)];
  if (static_cast<int>(ScatterAt(tile, kStraggle) % kFullCover) >= chance) return;
  if (BetweenStands(tile, land)) return;
  Stand singles;
  for (const FourCc code : stands.at(wood->first).codes) {
    if (features.at(code).footprint == Size{1, 1}) singles.codes.push_back(code);
  }
  if (!singles.codes.empty()) PlantTile(tile, kNoStand, singles, features, land, placed);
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

// Woods, hedges and walls are drawn as shapes at the tile, and laid as a designer paints them:
// the edge of each shape wanders off its outline, the features go in at the tile in no order that
// shows, each a little off the middle of its tile, and a near neighbour is of another kind where
// the stand has one. A stand of full cover is a wood that nothing walks through, with a few
// single trees beyond its edge; a thin one gathers in clumps that thin out at its edge. Features
// keep to the land and leave room around the starts and the buildings.
std::vector<Placed> PlaceStands(const MapSource& file, int mapSize, const Ground& ground,
                                const std::map<FourCc, FeatureShape>& features,
                                const std::vector<Placed>& objects, const SideSlotTable& sides) {
  std::vector<Placed> placed;
  const Source shapes = file["scenery"];
  if (!shapes) return placed;
  const std::map<char, Stand> stands = ReadStands(file["stands"], features);
  StandGround land(mapSize, ground, ReadStrokes(shapes, mapSize, stands));
  for (const Placed& object : objects) {
    if (object.building) land.Clear(object.tile, kBuildingClearing);
  }
  for (const ScenarioSideSlot& side : sides) {
    if (side.present) land.Clear(side.start, kStartClearing);
  }
  // Row by row, so that a wood packs its larger trees closely; the wandering edges, the mixed
  // kinds and the jitter keep them out of line.
  std::vector<Cell> order;
  for (int y = 0; y < mapSize; ++y) {
    for (int x = 0; x < mapSize; ++x) order.push_back({x, y});
  }
  for (const Cell tile : order) {
    const auto stand = stands.find(land.LetterAt(tile));
    if (stand == stands.end() || stand->second.codes.empty() || land.IsTaken(tile)) continue;
    if (stand->second.cover < kFullCover &&
        ScatterShare(tile, kCover) >= ThinCover(stand->second, tile, land)) {
      continue;
    }
    PlantTile(tile, stand->first, stand->second, features, land, placed);
  }
  // The stragglers come last and only while the battle has room for them.
  auto room =
      kMaxSceneryObjects -
      static_cast<int>(std::ranges::count_if(
          objects,
          [](const Placed& one) { return ChunkTagOf(one.chunk) == ScenarioScenery::kTag; })) -
      static_cast<int>(placed.size());
  std::ranges::sort(order, {}, [](Cell tile) { return ScatterAt(tile, kOrder); });
  for (const Cell tile : order) {
    if (room <= 0) break;
    if (land.LetterAt(tile) != kNoStand || land.IsTaken(tile)) continue;
    const std::size_t before = placed.size();
    Straggle(tile, stands, features, land, placed);
    room -= static_cast<int>(placed.size() - before);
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
