// The templates of content/random_maps: small grounds that the random map maker joins edge to edge.
#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "content/maps/map_stage.h"
#include "content/maps/map_stands.h"
#include "content/maps/scatter.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "scenario/chunk.h"
#include "scenario/random_maps/map_template.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"

namespace kv::content {
namespace {

// The accents of a template come from a small generator seeded by its number.
constexpr unsigned kScatterSeed = 2166136261U;
constexpr int kScatterNumberStep = 7919;
constexpr unsigned kScatterMultiplier = 1103515245U;
constexpr unsigned kScatterIncrement = 12345U;
// Each template gets one or two clumps of accents, each of a few features gathered round a spot:
// from the least to the least plus the spread less one.
constexpr int kLeastClumps = 1;
constexpr unsigned kClumpSpread = 2;
constexpr int kLeastInClump = 2;
constexpr unsigned kInClumpSpread = 4;
// How far a clump's features stray from its spot, in tiles each way, as the sum of two draws.
constexpr unsigned kClumpStray = 3;
// Accents keep this many tiles off the template's edges, and off water and its shore.
constexpr int kAccentMargin = 2;
constexpr int kShoreTiles = 3;

// An edge's code tells which of its three cells are water, so that a river only meets a river.
std::int16_t EdgeCode(const Ground& ground, Cell first, Cell step) {
  std::int16_t code = 1;
  for (int i = 0; i < kTemplateBlocks; ++i) {
    if (ground.IsWater({first.x + step.x * i, first.y + step.y * i})) code |= 2 << i;
  }
  return code;
}

// A few clumps of accents on the land, placed by the template's number so that repeats of one
// ground differ. A clump is of mixed kinds, its features near each other but never on one
// another, and each a little off the middle of its tile.
Bytes PlaceTemplateScenery(const Ground& ground, const std::vector<FourCc>& scenery,
                           const std::map<FourCc, FeatureShape>& features, int number) {
  Bytes chunks;
  if (scenery.empty()) return chunks;
  unsigned state = kScatterSeed ^ static_cast<unsigned>(number * kScatterNumberStep);
  const auto next = [&state](unsigned below) {
    state = state * kScatterMultiplier + kScatterIncrement;
    return (state >> 8) % below;
  };
  constexpr auto kInnerTiles = static_cast<unsigned>(kTemplateTiles - 2 * kAccentMargin);
  std::vector<bool> taken(static_cast<std::size_t>(kTemplateTiles * kTemplateTiles));
  const auto free = [&](CellRect area) {
    for (int y = area.y; y < area.y + area.height; ++y) {
      for (int x = area.x; x < area.x + area.width; ++x) {
        if (x < kAccentMargin || y < kAccentMargin || x >= kTemplateTiles - kAccentMargin ||
            y >= kTemplateTiles - kAccentMargin ||
            taken[static_cast<std::size_t>(y * kTemplateTiles + x)]) {
          return false;
        }
        for (int wy = y - kShoreTiles; wy <= y + kShoreTiles; ++wy) {
          for (int wx = x - kShoreTiles; wx <= x + kShoreTiles; ++wx) {
            if (ground.IsWaterTile({wx, wy})) return false;
          }
        }
      }
    }
    return true;
  };
  const auto stray = [&] {
    return static_cast<int>(next(kClumpStray + 1) + next(kClumpStray + 1)) -
           static_cast<int>(kClumpStray);
  };
  const int clumps = kLeastClumps + static_cast<int>(next(kClumpSpread));
  for (int clump = 0; clump < clumps; ++clump) {
    const Cell spot{static_cast<int>(next(kInnerTiles)) + kAccentMargin,
                    static_cast<int>(next(kInnerTiles)) + kAccentMargin};
    const int count = kLeastInClump + static_cast<int>(next(kInClumpSpread));
    for (int i = 0; i < count; ++i) {
      const Cell tile{spot.x + stray(), spot.y + stray()};
      const FourCc code = scenery[next(static_cast<unsigned>(scenery.size()))];
      const auto shape = features.find(code);
      const Size size = shape == features.end() ? Size{1, 1} : shape->second.footprint;
      const CellRect area{tile.x - (size.width - 1) / 2, tile.y, size.width, size.height};
      if (!free(area)) continue;
      for (int y = area.y; y < area.y + area.height; ++y) {
        for (int x = area.x; x < area.x + area.width; ++x)
          taken[static_cast<std::size_t>(y * kTemplateTiles + x)] = true;
      }
      AddScenarioObject(
          chunks, ScenarioScenery{.code = code,
                                  .position = JitteredCentre(tile, static_cast<unsigned>(number))});
    }
  }
  return chunks;
}

Bytes AssembleTemplate(const Ground& ground, const FamilyPieces& pieces,
                       const std::vector<FourCc>& scenery,
                       const std::map<FourCc, FeatureShape>& features, int number,
                       const Source& where) {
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
  bytes.Append(PlaceTemplateScenery(ground, scenery, features, number));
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
  const std::optional<FamilyPieces> pieces = ReadFamily(workshop, family["terrain"]);
  if (!pieces) return;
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
    workshop.Add(
        Product::Entry(std::string(kRandomMapArchive), Format("%s%d.GOM", base, number),
                       AssembleTemplate(ground, *pieces, scenery, features, number, rows)));
  }
}

}  // namespace

void PlanRandomMapTemplates(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("random_maps")) {
    file.AllowOnly({"families"});
    for (const Source& family : file["families"].Items()) PlanTemplateFamily(workshop, family);
  }
}

}  // namespace kv::content
