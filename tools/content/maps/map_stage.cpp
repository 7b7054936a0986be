// A map is written as its ground, one letter for each cell of terrain, the shapes of its scenery
// and of its worn ground, its sides and its objects: here they are joined into the scenario file
// that the game reads.
#include "content/maps/map_stage.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "content/maps/map_preview.h"
#include "content/maps/map_triggers.h"
#include "content/maps/worn_ground.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"

namespace kv::content {
namespace {

// In the order of the map's rows, as the game writes them.
Bytes JoinObjects(std::vector<Placed> placed) {
  std::ranges::stable_sort(placed, {}, [](const Placed& one) { return one.tile.y; });
  Bytes objects;
  for (const Placed& one : placed)
    objects.insert(objects.end(), one.chunk.begin(), one.chunk.end());
  return objects;
}

// The objects of the map's list, then the features that its stands grow around them.
std::vector<Placed> PlaceObjects(const MapSource& file, int size, const Ground& ground,
                                 const std::map<FourCc, FeatureShape>& features,
                                 const SideSlotTable& sides, int sideCount) {
  std::vector<Placed> objects = ReadObjects(file, size, ground, sideCount);
  std::vector<Placed> stands = PlaceStands(file, size, ground, features, objects, sides);
  objects.insert(objects.end(), std::make_move_iterator(stands.begin()),
                 std::make_move_iterator(stands.end()));
  CheckSceneryCount(file, objects);
  return objects;
}

// Tutorials and the campaign's battles have folders of their own.
std::string ScenarioPath(const std::string& name, bool tutorial, bool campaign) {
  return tutorial   ? "Tutorial/" + name + ".SCN"
         : campaign ? "CampaignScenario/" + name + ".scn"
                    : "Scenario/" + name + ".SCN";
}

void PlanMap(Workshop& workshop, const MapSource& file) {
  file.Own().AllowOnly({"shares", "name", "description", "size", "terrain", "ground", "paint",
                        "scenery", "stands", "sides", "objects", "tutorial", "campaign",
                        "triggers"});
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
  const std::optional<FamilyPieces> pieces = ReadFamily(workshop, file["terrain"]);
  if (!pieces) return;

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
  const GroundCorners corners(ground.Rows(), TerrainCellsFor(size), ReadWornSites(file),
                              ReadGroundStrokes(file["paint"], size));
  parts.terrain = ground.Paint(*pieces, file["ground"], &corners);
  const std::map<FourCc, FeatureShape> features = FindFeatures(workshop, file["terrain"].Text());
  std::vector<Placed> objects = PlaceObjects(file, size, ground, features, parts.sides, sideCount);
  const Bytes preview = PaintPreview(size, ground, *pieces, features, objects);
  parts.objects = JoinObjects(std::move(objects));
  // The first trigger is the standard victory: the last side standing wins.
  parts.triggers.push_back(
      {.condition = InitTriggerRecordHead(), .fireCount = 1, .fireLimit = 1, .inUse = true});
  for (TriggerRecord& record : ReadMapTriggers(file["triggers"], size))
    parts.triggers.push_back(record);
  workshop.Add(Product::File(ScenarioPath(name, tutorial, campaign),
                             WithPreview(AssembleScenarioFile(std::move(parts)), preview)));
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

}  // namespace kv::content
