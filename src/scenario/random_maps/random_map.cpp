// Laying a map out of templates whose edges match, and checking that its corners meet.
#include "scenario/random_maps/random_map.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/archives/xcr_manager.h"
#include "core/component.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "data/object_removal.h"
#include "data/placement.h"
#include "data/types/feature_table.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "scenario/chunk.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/random_maps/map_template.h"
#include "scenario/random_maps/random_map_state.h"
#include "scenario/scenario_records.h"
#include "sprites/objects/scenery_map_object.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/player_passes.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/paths/path_request.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

constexpr CursorId kBusyCursor{5};
constexpr std::int64_t kExtraSurfaceBudget = 10'000'000;
// Eleven templates of 30 tiles cover 330 tiles each way, the largest map that a TemplateGrid can
// hold.
constexpr int kMaxGridCells = 11;
constexpr int kCornerFirst = 2;  // The corner's template lies in 2..6 ...
constexpr int kCornerSides = 5;
constexpr int kRestrictedFirst = 7;  // ... or, for a restricted family, in 7..26.
// Rolled with the same bonus of 1 as the plain corner, so the dice give 2..26 and PickCorner rolls
// again below 7.
constexpr int kRestrictedCornerSides = 25;
constexpr int kRejectedRollLimit = 2000;  // Rolls of one pick that all fell on rejected templates.
// Beyond the rules of the layout itself, so that a set of templates that allows no map ends the
// search rather than the game. A layout that succeeds never comes near them.
constexpr int kCornerRollLimit = 20'000;
constexpr int kFruitlessRollLimit = 5'000;
constexpr int kCornerInset = 4;

constexpr ScreenId kProgressScreen = kRandomMapProgressScreen;
constexpr int kProgressDepth = 33333;
constexpr ControlRef kProgressTitle{kProgressScreen, ControlId{12026}};
constexpr ControlRef kProgressLine{kProgressScreen, ControlId{12043}};
constexpr StringTableId kProgressWords{289};
constexpr SurfaceId kBlankScreenPicture{486};
constexpr Point kTemplatePixels{kTemplateTiles * kTileSize.width, kTemplateTiles* kTileSize.height};

struct PlacedTemplate {
  int index = 0;
  MapTemplateHeader header;
};
using TemplateGrid = std::array<std::array<PlacedTemplate, kMaxGridCells>, kMaxGridCells>;

// The templates of the family in hand, each read once.
class TemplateShelf {
 public:
  // Keeps a reference to the family, which must outlive the shelf; the entries of
  // kTemplateFamilies do.
  explicit TemplateShelf(const TemplateFamily& family) : family_(family) {}

  // The reference stays good while further templates are read, because a std::map does not move
  // its entries when it grows.
  const MapTemplateHeader& Header(int index) {
    const Entry& entry = Find(index);
    return entry.opening.header;
  }
  const Bytes& Contents(int index) { return Find(index).bytes; }

 private:
  struct Entry {
    MapTemplateOpening opening;
    Bytes bytes;
  };

  // Reads a template on its first use and keeps the result even when the archive has no such
  // entry, so a missing number is looked up just once. Its header then still has the marker
  // kMissing, which the picking code takes as unusable. Number 12 of the grass family is read from
  // "grass12.GOM".
  const Entry& Find(int index) {
    auto found = entries_.find(index);
    if (found != entries_.end()) return found->second;
    Entry entry;
    const std::string name = Format("%s%d.GOM", std::string(family_.base), index);
    if (std::optional<Bytes> bytes = TheArchives().ReadWholeEntry(kRandomMapArchive, name)) {
      entry.bytes = std::move(*bytes);
      if (entry.bytes.size() < MapTemplateOpening::kStoredSize ||
          !ReadRecord(ByteSpan(entry.bytes).first(MapTemplateOpening::kStoredSize),
                      entry.opening)) {
        // A failed read may have filled part of the opening; the reset brings the marker back to
        // kMissing.
        entry.opening = {};
      }
    }
    return entries_.emplace(index, std::move(entry)).first->second;
  }

  const TemplateFamily& family_;
  std::map<int, Entry> entries_;
};

// kThrownAway means that some cell found no template and other dice may do better; kImpossible
// means that not even a corner was found, which ends the whole search.
enum class Layout { kDone, kThrownAway, kImpossible };

// Chooses the top left template, which has no neighbours to match and so needs only a usable
// marker. Rolls below 7 for a restricted family count towards the limit too.
std::optional<int> PickCorner(const TemplateFamily& family, TemplateShelf& shelf) {
  for (int roll = 0; roll < kCornerRollLimit; ++roll) {
    int index = 0;
    if (family.restricted) {
      index = RollDiceLcg(1, kRestrictedCornerSides, kCornerFirst - 1);
      if (index < kRestrictedFirst) continue;
    } else {
      index = RollDiceLcg(1, kCornerSides, kCornerFirst - 1);
    }
    if (shelf.Header(index).marker == MapTemplateHeader::kUsable) return index;
  }
  return std::nullopt;
}

// Compares only with the left and upper neighbours, since the grid is filled row by row and the
// other two are still empty. For column 1, row 1, the left edge must equal the right edge of
// grid[1][0], and the top edge the bottom edge of grid[0][1]. A cell in the first column or row
// skips the side it lacks.
bool FitsNeighbours(const MapTemplateHeader& header, const TemplateGrid& grid, int column,
                    int row) {
  if (column > 0 &&
      header.Edge(TemplateEdge::kLeft) != grid[row][column - 1].header.Edge(TemplateEdge::kRight)) {
    return false;
  }
  return row == 0 || header.Edge(TemplateEdge::kTop) ==
                         grid[row - 1][column].header.Edge(TemplateEdge::kBottom);
}

// One cell's template, or nothing when the map must be thrown away.
std::optional<int> PickForCell(const TemplateFamily& family, TemplateShelf& shelf,
                               const TemplateGrid& grid, int column, int row) {
  const bool onEdge = row == 0 || column == 0;
  // The lower bound of 1 keeps template 0 out; inside the map a restricted family may use 1 to 6
  // as well.
  const int lowest = family.restricted && onEdge ? kRestrictedFirst : 1;
  std::vector<int> rejected;
  // Counts for the whole cell, whereas rejectedRolls starts again with each pick.
  int fruitless = 0;
  for (;;) {
    if (std::ssize(rejected) >= family.count) return std::nullopt;
    int index = 0;
    int rejectedRolls = 0;
    for (;;) {
      // A bonus of -1 turns 1..count into 0..count-1, the numbers that the family has.
      index = RollDiceLcg(1, family.count, -1);
      if (index < lowest) {
        if (++fruitless > kFruitlessRollLimit) return std::nullopt;
        continue;
      }
      if (std::ranges::find(rejected, index) == rejected.end()) break;
      if (++rejectedRolls > kRejectedRollLimit) return std::nullopt;
    }
    const MapTemplateHeader& header = shelf.Header(index);
    // An unusable template is not added to the rejected ones, so it may be rolled again; the
    // fruitless count is what bounds this.
    if (header.marker != MapTemplateHeader::kUsable) {
      if (++fruitless > kFruitlessRollLimit) return std::nullopt;
      continue;
    }
    if (FitsNeighbours(header, grid, column, row)) return index;
    // Its edges cannot come to fit, because the neighbours stay as they are while this cell is
    // being filled.
    rejected.push_back(index);
  }
}

Layout LayTemplates(const TemplateFamily& family, TemplateShelf& shelf, int mapSize,
                    TemplateGrid& grid) {
  const std::optional<int> corner = PickCorner(family, shelf);
  if (!corner) return Layout::kImpossible;
  grid[0][0] = {*corner, shelf.Header(*corner)};
  // Rounded up, so that a last template may hang over the map's edge: 64 tiles need (64 + 29) / 30
  // = 3 templates, which cover 90.
  const int cells = (mapSize + kTemplateTiles - 1) / kTemplateTiles;
  for (int row = 0; row < cells; ++row) {
    // The first row starts at column 1, since the corner is already laid.
    for (int column = row == 0 ? 1 : 0; column < cells; ++column) {
      // Keeps the display going through a long search, which does not return to the caller between
      // cells.
      TheDisplay().StepFlipThread();
      const std::optional<int> index = PickForCell(family, shelf, grid, column, row);
      if (!index) return Layout::kThrownAway;
      grid[row][column] = {*index, shelf.Header(*index)};
    }
  }
  return Layout::kDone;
}

// A block whose piece is not loaded gets nothing, and the next block tries the same piece.
void PaintTerrain(const TemplateGrid& grid, int mapSize) {
  MapView& view = TheMapView();
  const int cells = (mapSize + kTemplateTiles - 1) / kTemplateTiles;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      const MapTemplateHeader& header = grid[row][column].header;
      std::size_t cursor = 0;
      for (int by = 0; by < kTemplateBlocks; ++by) {
        for (int bx = 0; bx < kTemplateBlocks && cursor < header.pieces.size(); ++bx) {
          // The cursor, not by and bx, chooses the piece; the two agree only as long as every
          // earlier piece of the template was found.
          const std::optional<int> slot = view.FindTerrainPieceByTag(header.pieces[cursor]);
          if (!slot) continue;
          const Cell tile{column * kTemplateTiles + bx * kTerrainCellTiles,
                          row * kTemplateTiles + by * kTerrainCellTiles};
          // Blocks that begin beyond the map are left out: on a map of 64 tiles the third template
          // starts at 60, and only its first column of blocks is painted. A block with a variant
          // is not painted either, but still uses up its piece.
          if (header.variants[cursor] == 0 && tile.x < mapSize && tile.y < mapSize) {
            view.SetTerrainCellPiece(tile, *slot);
          }
          ++cursor;
        }
      }
    }
  }
}

// Turns a position inside the template into one on the map, and leaves out scenery of unknown type
// or with its tile outside the map, as happens where the last templates hang over the edge.
void PlaceScenery(const ScenarioScenery& record, Point cellOrigin, int mapSize) {
  const Point position = record.position + cellOrigin;
  const Cell tile = WorldPixelToTile(position);
  if (!FindFeatureTypeIndex(record.code) || tile.x < 0 || tile.y < 0 || tile.x >= mapSize ||
      tile.y >= mapSize) {
    return;
  }
  // A full pool leaves the accent out.
  SceneryMapObject* display = AllocSceneryDisplayObject({.code = record.code,
                                                         .action = SpriteAction{record.action},
                                                         .row = record.row,
                                                         .frame = record.frame});
  if (display == nullptr) return;
  SceneryLogicObject* logic = AllocSceneryLogicObject(kNeutralPlayer, *display);
  // The display object has no owner yet, so it must go back to its pool here or it would stay
  // taken.
  if (logic == nullptr) return ReleaseDisplayObject(*display);
  display->Place(position, logic);
  logic->AddToOwnerList();
}

void PlaceTemplateScenery(const TemplateGrid& grid, TemplateShelf& shelf, int mapSize) {
  const int cells = (mapSize + kTemplateTiles - 1) / kTemplateTiles;
  for (int row = 0; row < cells; ++row) {
    for (int column = 0; column < cells; ++column) {
      ByteReader reader(ByteSpan(shelf.Contents(grid[row][column].index)));
      // Skips the header and sides, which the shelf has already read, to reach the scenery chunks.
      if (!reader.Take(MapTemplateOpening::kStoredSize)) continue;
      ChunkHeader chunk;
      ScenarioScenery record;
      // Stops at the first chunk with another tag or when the bytes run out. The record is read by
      // its own format, without regard to the chunk's length.
      while (reader.Read(chunk) && chunk.tag == ScenarioScenery::kTag && reader.Read(record)) {
        PlaceScenery(record, {column * kTemplatePixels.x, row * kTemplatePixels.y}, mapSize);
      }
    }
  }
  // Done once after all templates, and needed before CornersMeet, whose path searches must see the
  // new scenery.
  RemarkAllFootprints();
  RebuildPathGrid();
}

// Checks that a path leads from each corner to each other one, in both directions, which takes up
// to twelve searches. On a map of 64 tiles, far is 60 and the corners are (4,4), (60,4), (60,60)
// and (4,60).
bool CornersMeet(int mapSize) {
  const int far = mapSize - kCornerInset;
  std::vector<Cell> corners;
  for (const Cell corner : {Cell{kCornerInset, kCornerInset}, Cell{far, kCornerInset},
                            Cell{far, far}, Cell{kCornerInset, far}}) {
    // Scenery may cover the corner itself, so a free spot found for it is used instead. Without
    // one the corner stays, and the search decides.
    corners.push_back(FindFreeMapSpot(corner).value_or(corner));
  }
  for (const Cell from : corners) {
    for (const Cell to : corners) {
      // Two corners may have ended up on the same spot; such a pair needs no search.
      if (from != to && !FindPath(from, to)) return false;
    }
  }
  return true;
}

// The searches leave nothing behind in a grid made anew: it is filled from the map and the
// footprints again.
void RemakePathGrid(int mapSize) {
  FreeSectorGraph();
  Component<PathGrid>::Destroy();
  Component<PathGrid>::Create(Size{mapSize, mapSize});
  RemarkAllFootprints();
  RebuildPathGrid();
}

// Empties the world after a layout whose corners do not meet. It removes the objects of every
// player, not just the neutral scenery, so nothing that must last may stand in the world before
// the map is made.
void ClearWorldObjects(int mapSize) {
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    // The pointers are gathered first, so that no object is removed while its owner's objects are
    // being walked.
    std::vector<LogicObjectBase*> objects;
    for (LogicObjectBase& object : ObjectsOf(owner)) objects.push_back(&object);
    for (LogicObjectBase* object : objects) {
      RemoveObjectPair(object, object->HasDisplayObject() ? &object->GetDisplayObject() : nullptr);
    }
  }
  RemakePathGrid(mapSize);
}

// A layout is tried again until one succeeds. Each try depends on nothing but the dice it starts
// from, so once a try would start from dice that an earlier one started from, every further try
// would repeat an earlier one: the templates allow no map.
bool AssembleRandomMapTerrain(const TemplateFamily& family, int mapSize) {
  // Lives through all the tries, so a later layout reads only templates that no earlier one asked
  // for.
  TemplateShelf shelf(family);
  std::vector<bool> triedFrom(std::size_t{kDiceLcgStates}, false);
  for (;;) {
    // A seed may be larger than the state ever gets, but only its remainder affects the rolls: 5
    // and 65541 both step to 8642, and so count as the same start.
    const std::uint32_t dice = GetDiceLcgState() % kDiceLcgStates;
    if (triedFrom[dice]) return false;
    triedFrom[dice] = true;
    ++TheRandomMapGeneration().layouts;
    TemplateGrid grid{};
    switch (LayTemplates(family, shelf, mapSize, grid)) {
      case Layout::kImpossible: return false;
      // Goes on with the next try of the outer loop. Nothing was painted or placed yet, so there
      // is nothing to clear.
      case Layout::kThrownAway: continue;
      case Layout::kDone: break;
    }
    PaintTerrain(grid, mapSize);
    PlaceTemplateScenery(grid, shelf, mapSize);
    if (CornersMeet(mapSize)) {
      RemakePathGrid(mapSize);
      return true;
    }
    // The dice are not seeded again; the next try goes on from where this one left them.
    ClearWorldObjects(mapSize);
  }
}

void OnProgressEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventTimer) TheDisplay().StepFlipThread();
}

// In front of the blank screen while the map is laid out.
void OpenProgressScreen() {
  // When the screen cannot be opened, the display's blank state is left alone and the making goes
  // on without it.
  InterfaceSystem& interface = TheInterface();
  DisplaySystem& display = TheDisplay();
  if (!interface.OpenInterfaceScreen(kProgressScreen, {}, kProgressDepth, OnProgressEvent)) return;
  for (const auto& [label, word] : {std::pair{kProgressTitle, 0}, std::pair{kProgressLine, 1}}) {
    interface.SetLabelAlignment(label, TextAlignment::kCentre);
    interface.SetLabelText(label, interface.GetInterfaceString(kProgressWords, word));
  }
  display.SetDisplayBlank(false);
  display.PresentDisplayFrame();
  display.StepFlipThread();
}

// What follows the making, the retinue or the wait for the others, must not lie behind it: the
// blank screen stands until the battle shows.
void CloseProgressScreen() {
  // GenerateRandomMap calls this whether or not progress was shown, so the blank screen is put up
  // only after a screen was really closed.
  if (!Component<InterfaceSystem>::Exists() ||
      !TheInterface().CloseInterfaceScreen(kProgressScreen)) {
    return;
  }
  DisplaySystem& display = TheDisplay();
  display.SetDisplayBlank(true);
  display.ShowBlankScreenPicture(kBlankScreenPicture);
}

}  // namespace

// The one record of the latest generation, made on first use. GenerateRandomMap overwrites it at
// its start, so whatever is needed from an earlier map must be read before that.
RandomMapGeneration& TheRandomMapGeneration() {
  static RandomMapGeneration generation;
  return generation;
}

// Refuses an unknown family or map size before it touches any state. Otherwise it records the
// parameters, opens the template archive for the length of the search, and reports whether a
// layout succeeded. The same dice state, family and size lead to the same choice of templates.
bool GenerateRandomMap(const RandomMapParameters& parameters, bool showProgress) {
  const int family = static_cast<int>(parameters.family);
  if (family < 0 || family >= kTerrainFamilyCount || !IsMapSize(parameters.mapSize)) return false;
  RandomMapGeneration& generation = TheRandomMapGeneration();
  // The seed must be taken before the first roll, because each roll moves the state on.
  generation = {.parameters = parameters, .showProgress = showProgress, .seed = GetDiceLcgState()};
  DisplaySystem& display = TheDisplay();
  TheArchives().OpenXcrArchive(kRandomMapArchive);
  display.SetDisplayCursor(kBusyCursor);
  if (showProgress) {
    // The old budget is kept in the generation record, since the raised one and the generating
    // flag are still in force when this function returns.
    generation.savedSurfaceBudget = display.GetSurfaceMemoryBudget();
    display.SetSurfaceMemoryBudget(generation.savedSurfaceBudget + kExtraSurfaceBudget);
    generation.generating = true;
    OpenProgressScreen();
  }
  const bool made = AssembleRandomMapTerrain(kTemplateFamilies[static_cast<std::size_t>(family)],
                                             parameters.mapSize);
  // Reached on failure as well, so the archive and the progress screen are closed either way.
  TheArchives().CloseXcrArchive(kRandomMapArchive);
  CloseProgressScreen();
  // Set for every player, even when no map was made.
  for (PlayerId player = 0; player < kPlayerCount; ++player)
    EditSideSlot(player).randomStart = true;
  return made;
}

}  // namespace kv
