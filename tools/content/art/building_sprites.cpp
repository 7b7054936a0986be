#include "content/art/building_sprites.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "content/art/building_ruin.h"
#include "content/art/interface_pictures.h"
#include "content/art/sprite_coder.h"
#include "content/frame/shared_work.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

// A tile is 32 pixels across and 24 down the screen, so 32 of the ground each way.
constexpr float kTile = 32;
constexpr Camera kBuildingCamera{.groundScale = 0.75f, .heightScale = 0.85f};
// How much of the building's height stands at each stage of its construction.
constexpr std::array<float, 3> kStages{0.12f, 0.42f, 0.74f};

Part Beam(vec3 from, vec3 to, float radius, int material) {
  Part part;
  part.kind = PartKind::kCapsule;
  part.a = from;
  part.b = to;
  part.radii = vec2(radius);
  part.material = material;
  return part;
}

// Poles round the footprint a little higher than the walls, with planks to stand on.
void AddScaffold(std::vector<Part>& parts, vec2 half, float height, int wood) {
  const vec2 in = half - 3.0f;
  const int across = std::max(2, static_cast<int>(std::round(2 * in.x / 28)) + 1);
  const int down = std::max(2, static_cast<int>(std::round(2 * in.y / 28)) + 1);
  const float poles = height + 8;
  const auto pole = [&](float x, float y) {
    parts.push_back(Beam(vec3(x, y, 0), vec3(x, y, poles), 0.9f, wood));
  };
  for (int i = 0; i < across; ++i) {
    const float x = -in.x + 2 * in.x * i / (across - 1);
    pole(x, -in.y);
    pole(x, in.y);
  }
  for (int j = 1; j + 1 < down; ++j) {
    const float y = -in.y + 2 * in.y * j / (down - 1);
    pole(-in.x, y);
    pole(in.x, y);
  }
  for (float z = 14; z <= height + 4; z += 16) {
    parts.push_back(Beam(vec3(-in.x, -in.y, z), vec3(in.x, -in.y, z), 0.8f, wood));
    parts.push_back(Beam(vec3(-in.x, -in.y, z), vec3(-in.x, in.y, z), 0.8f, wood));
    parts.push_back(Beam(vec3(in.x, -in.y, z), vec3(in.x, in.y, z), 0.8f, wood));
    // The plank that the masons stand on, along the front.
    Part plank;
    plank.kind = PartKind::kBox;
    plank.a = vec3(0, -in.y - 2, z + 0.8f);
    plank.size = vec3(in.x, 2.2f, 0.5f);
    plank.material = wood;
    plank.pattern = Pattern::kPlanks;
    parts.push_back(plank);
  }
  // A brace across the front, so that it reads as scaffolding rather than a fence.
  parts.push_back(Beam(vec3(-in.x, -in.y, 2), vec3(-in.x * 0.2f, -in.y, poles - 4), 0.7f, wood));
}

int AddMaterial(std::vector<Material>& materials, vec3 colour) {
  materials.push_back({.colour = colour});
  return static_cast<int>(materials.size()) - 1;
}

float TopOfUpright(const Part& part) {
  return std::min(part.top, part.kind == PartKind::kBox ? part.a.z + part.size.z : part.b.z);
}

// A terrace, a plinth, a yard or a glade is a floor laid first, not a room: left whole while the
// walls go up on it, it keeps its own face; dug out, it would show a dark pit under the site.
constexpr float kFloorHighest = 8;

bool IsFloor(const Part& part) {
  const float height = part.kind == PartKind::kBox ? 2 * part.size.z : part.b.z - part.a.z;
  return IsUpright(part) && height <= kFloorHighest;
}

// What of a building rises off the ground, sampled this finely, decides how far it reaches.
constexpr float kSampling = 2;
constexpr float kOffTheGround = 1.5f;  // Earth and paving flush with the ground do not count.
// A building described small keeps doors and windows of a man's size: it is never drawn more than
// half as large again.
constexpr float kLargestGrowth = 1.5f;

// Where the parts rise off the ground, as the smallest rectangle of the ground under them.
std::pair<vec2, vec2> GroundReach(const std::vector<Part>& parts) {
  vec2 low(1e9f), high(-1e9f);
  for (const Part& part : parts) {
    const Bounds bounds = BoundsOf(part);
    const vec3 from = glm::floor((bounds.centre - bounds.radius) / kSampling);
    const vec3 to = glm::ceil((bounds.centre + bounds.radius) / kSampling);
    const float highest = std::min(to.z * kSampling, part.top);
    for (float x = from.x; x <= to.x; ++x) {
      for (float y = from.y; y <= to.y; ++y) {
        const vec2 ground(x * kSampling, y * kSampling);
        // Only the outside of what is known already can widen it.
        if (glm::all(glm::greaterThan(ground, low)) && glm::all(glm::lessThan(ground, high)))
          continue;
        for (float z = std::max(from.z * kSampling, kOffTheGround); z <= highest; z += kSampling) {
          // Within half a sample, so that a stalk or a pole thinner than a sample is found.
          if (CutDistanceTo(part, vec3(ground, z)) > kSampling / 2) continue;
          low = glm::min(low, ground);
          high = glm::max(high, ground);
          break;
        }
      }
    }
  }
  return {low, high};
}

// How far what rises off the ground reaches from the middle of the footprint, as a share of the
// way to its edge, in the way that it reaches furthest; 0 for what lies flat.
float ShareOfGroundReached(const BuildingModel& building) {
  const auto [low, high] = GroundReach(building.model.parts);
  if (!glm::all(glm::lessThan(low, high))) return 0;
  const vec2 reach = glm::max(glm::abs(low), glm::abs(high));
  const vec2 half = vec2(building.footprint.width, building.footprint.height) * (kTile / 2);
  return std::max(reach.x / half.x, reach.y / half.y);
}

void Enlarge(BuildingModel& building, float scale) {
  ScaleParts(building.model.parts, scale);
  for (Part& part : building.model.parts) {
    if (part.top < 1e8f) part.top *= scale;
  }
  building.model.height *= scale;
  building.grown *= scale;
}

bool IsKeepLevel(FourCc tag) {
  const std::string text = tag.Text();
  return text.size() == 4 && text.starts_with("BK") && text[3] >= '0' && text[3] <= '4';
}

// How much of the screen what rises off the ground stands over, in cells of the building camera's
// view, how high its tallest part stands and how large a picture it fills: from afar, what tells
// a keep's levels apart.
struct Stature {
  float area = 0;
  float height = 0;
  float picture = 0;

  Stature Scaled(float scale) const {
    return {area * scale * scale, height * scale, picture * scale * scale};
  }
};

Stature StatureOf(const std::vector<Part>& parts) {
  std::set<std::pair<int, int>> covered;
  float height = 0;
  for (const Part& part : parts) {
    const Bounds bounds = BoundsOf(part);
    const vec3 from = glm::floor((bounds.centre - bounds.radius) / kSampling);
    const vec3 to = glm::ceil((bounds.centre + bounds.radius) / kSampling);
    for (float x = from.x; x <= to.x; ++x) {
      for (float y = from.y; y <= to.y; ++y) {
        for (float z = std::max(from.z, std::ceil(kOffTheGround / kSampling)); z <= to.z; ++z) {
          const vec3 point = vec3(x, y, z) * kSampling;
          if (point.z > part.top || CutDistanceTo(part, point) > kSampling / 2) continue;
          height = std::max(height, point.z);
          const float up =
              point.y * kBuildingCamera.groundScale + point.z * kBuildingCamera.heightScale;
          covered.emplace(static_cast<int>(x), static_cast<int>(std::lround(up / kSampling)));
        }
      }
    }
  }
  const Rect extent = ScreenExtent(parts, kBuildingCamera);
  return {static_cast<float>(covered.size()), height,
          static_cast<float>(extent.width) * static_cast<float>(extent.height)};
}

// A building is drawn as large as its ground allows, to a little short of its edges in the way
// that it is fullest.
float ScaleToFill(float reached) {
  constexpr float kFilled = 0.94f;
  return reached > 0 ? std::clamp(kFilled / reached, 1.0f, kLargestGrowth) : kLargestGrowth;
}

// One level of a keep: how it stands as described, how far it reaches over its ground, and how
// much larger it is to be drawn.
struct KeepLevel {
  BuildingModel* building;
  Stature described;
  float reached;
  float scale = 1;

  Stature Drawn() const { return described.Scaled(scale); }
};

// A level stands over more of the screen than the one below by this much, and its top stands
// higher by this many pixels, so that a player sees the difference from afar; the last level
// fills a larger picture than any below it.
constexpr float kGrander = 1.06f;
constexpr float kTaller = 2;
constexpr float kLargerPicture = 1.02f;

// The least scale at which `level` is grander than `below` is as drawn, and when it is the last,
// fills a larger picture than `largestPicture`.
float ScaleToStandOver(const KeepLevel& level, const Stature& below, float largestPicture) {
  const Stature& own = level.described;
  if (own.area <= 0 || own.height <= 0) return 1;
  return std::max({std::sqrt(below.area * kGrander / own.area),
                   (below.height + kTaller) / own.height,
                   std::sqrt(largestPicture * kLargerPicture / own.picture)});
}

// The greatest scale at which `level` stays below `above` as drawn, and its picture smaller than
// `lastPicture`.
float ScaleToStandUnder(const KeepLevel& level, const Stature& above, float lastPicture) {
  const Stature& own = level.described;
  if (own.area <= 0 || own.height <= 0) return kLargestGrowth;
  return std::min({std::sqrt(above.area / kGrander / own.area),
                   (above.height - kTaller) / own.height,
                   std::sqrt(lastPicture / kLargerPicture / own.picture)});
}

// The first hall fills its ground as any building does, and so does each level above if it can;
// each is drawn at least as large as it must be to stand over the one below, but none reaches
// further over its edges than corner towers may. Where that leaves a level no grander than the
// one below, the levels below give way, so that the first hall is as large as those above allow.
void SizeKeepLevels(std::vector<KeepLevel>& levels) {
  constexpr float kKeepsReach = 1.12f;
  const auto largest = [](const KeepLevel& level) {
    return level.reached > 0 ? std::clamp(kKeepsReach / level.reached, 1.0f, kLargestGrowth)
                             : kLargestGrowth;
  };
  const std::size_t last = levels.size() - 1;
  levels.front().scale = ScaleToFill(levels.front().reached);
  float largestPicture = levels.front().Drawn().picture;
  for (std::size_t i = 1; i <= last; ++i) {
    const float over =
        ScaleToStandOver(levels[i], levels[i - 1].Drawn(), i == last ? largestPicture : 0.0f);
    levels[i].scale =
        std::clamp(std::max(ScaleToFill(levels[i].reached), over), 1.0f, largest(levels[i]));
    largestPicture = std::max(largestPicture, levels[i].Drawn().picture);
  }
  for (std::size_t i = last; i-- > 0;) {
    const float under =
        ScaleToStandUnder(levels[i], levels[i + 1].Drawn(), levels[last].Drawn().picture);
    levels[i].scale = std::max(1.0f, std::min(levels[i].scale, under));
  }
}

}  // namespace

void FillFootprints(std::vector<BuildingModel>& buildings) {
  std::map<std::string, std::vector<KeepLevel>> keeps;  // By the letters of the race's keeps.
  for (BuildingModel& building : buildings) {
    const float reached = ShareOfGroundReached(building);
    if (IsKeepLevel(building.model.tag)) {
      keeps[building.model.tag.Text().substr(0, 3)].push_back(
          {&building, StatureOf(building.model.parts), reached});
    } else if (ScaleToFill(reached) > 1) {
      Enlarge(building, ScaleToFill(reached));
    }
  }
  for (auto& [race, levels] : keeps) {
    std::ranges::sort(levels, {},
                      [](const KeepLevel& level) { return level.building->model.tag.Text(); });
    SizeKeepLevels(levels);
    for (const KeepLevel& level : levels) {
      if (level.scale > 1) Enlarge(*level.building, level.scale);
    }
  }
}

BuildingModel ReadBuildingModel(const Source& building, const Kit& kit) {
  building.AllowOnly({"tag", "footprint", "pieces", "colours", "parts", "reckoned_height"});
  BuildingModel read{ReadModelParts(building, kit, false), {}};
  read.model.tag = FourCc::FromText(building["tag"].Text(4));
  const Source footprint = building["footprint"];
  read.footprint = {std::clamp(footprint[0].Int(1), 1, 16), std::clamp(footprint[1].Int(1), 1, 16)};
  read.model.height = TopOf(read.model.parts);
  read.reckonedHeight = building["reckoned_height"].Real(read.model.height);
  return read;
}

std::vector<std::vector<Part>> BuildingScenes(const BuildingModel& building,
                                              std::vector<Material>& materials) {
  const Size footprint = building.footprint;
  // The first tile's column lies left of the middle when the footprint is an even number wide.
  const vec3 middle((footprint.width + 1) % 2 * kTile / 2, -(footprint.height - 1) * kTile / 2, 0);
  std::vector<Part> finished = building.model.parts;
  for (Part& part : finished) {
    part.a += middle;
    part.b += middle;
    part.c += middle;
  }
  const float height = TopOf(finished);
  const vec2 half = vec2(footprint.width, footprint.height) * (kTile / 2);
  materials = building.model.materials;
  const int own = static_cast<int>(materials.size());
  const int wood = AddMaterial(materials, vec3(0.55f, 0.4f, 0.24f));
  const int inside = AddMaterial(materials, vec3(0.2f, 0.17f, 0.14f));

  std::vector<std::vector<Part>> scenes{finished};
  for (const float stage : kStages) {
    const float cut = std::max(stage * height, 4.0f);
    std::vector<Part> parts;
    for (Part part : finished) {
      const Bounds bounds = BoundsOf(part);
      if (bounds.centre.z - bounds.radius > cut) continue;
      if (IsCap(part) && bounds.centre.z + bounds.radius > cut) continue;
      part.top = std::min(part.top, cut);
      parts.push_back(part);
    }
    // The walls that stand whole wait for the roof that went with them; their tops show
    // when nothing stands on them.
    std::vector<Part> floors;
    for (const Part& part : parts) {
      if (!IsUpright(part)) continue;
      const float top = TopOfUpright(part);
      const vec3 above(part.a.x, part.a.y, top + 1);
      const bool cutOff = top >= cut - 0.01f;
      const bool open = cutOff || std::ranges::none_of(parts, [&](const Part& other) {
                          return &other != &part && CutDistanceTo(other, above) < 0;
                        });
      if (!open || IsFloor(part)) continue;
      if (const auto floor = HollowOf(part, std::min(cut, top - 0.1f), inside)) {
        floors.push_back(*floor);
      }
    }
    parts.insert(parts.end(), floors.begin(), floors.end());
    std::vector<Part> scaffold;
    AddScaffold(scaffold, half, cut, wood);
    for (Part& part : scaffold) part.a += middle, part.b += middle;
    parts.insert(parts.end(), scaffold.begin(), scaffold.end());
    scenes.push_back(std::move(parts));
  }

  std::vector<Part> ruin = MakeRuin(finished, {.middle = middle, .half = half}, own, materials);
  scenes.push_back(std::move(ruin));
  return scenes;
}

namespace {

// Where a still picture stands: its hotspot, centre and the selection bracket round its footprint.
AniActionEntry StillHeader(Size footprint, Size cell, Point hotspot, float height, int frames) {
  constexpr std::array<Size, 7> kBrackets{
      {{44, 33}, {65, 49}, {97, 73}, {141, 105}, {197, 147}, {300, 228}, {396, 301}}};
  const int wide = footprint.width * static_cast<int>(kTile);
  int bracket = 0;
  while (bracket + 1 < std::ssize(kBrackets) && kBrackets[bracket].width < wide) ++bracket;
  const Point centre{(footprint.width + 1) % 2 * 16, (footprint.height - 1) * 12};
  return {.present = true,
          .frameCount = frames,
          .blendMode = EffectMode::kShadow,
          .shadowMode = EffectMode::kNone,
          .hotspot = hotspot,
          .frameSize = cell,
          .centreOffset = {-centre.x, -centre.y + static_cast<int>(height * 0.85f / 2)},
          .selectionOffset = {kBrackets[bracket].width / 2 - centre.x,
                              kBrackets[bracket].height / 2 - centre.y},
          .selectionSize = bracket,
          .variety = 0,
          .timing = 0};
}

}  // namespace

std::vector<Product> MakeBuildingSprites(const BuildingModel& building,
                                         const std::string& archive) {
  std::vector<Material> materials;
  const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
  Rect extent;
  for (const auto& parts : scenes) extent = extent.Union(ScreenExtent(parts, kBuildingCamera));
  const Size cell = extent.Extent();
  const Point hotspot{-extent.x, -extent.y};
  std::vector<Shot> shots(scenes.size());
  const float height = TopOf(scenes.front());
  const InterfaceSubject subject{building.model.tag, scenes.front(), materials, height,
                                 kBuildingCamera,    building.costs};
  std::array<Shot, kInterfaceShots> closeUps;
  // The close-ups of the panels are rendered with the stages and the ruin, the largest first.
  ShareWork(scenes.size() + kInterfaceShots, [&](std::size_t i) {
    if (i < scenes.size()) {
      shots[i] = Render({scenes[i], materials, height}, kBuildingCamera, cell, hotspot);
    } else {
      closeUps[i - scenes.size()] =
          RenderInterfaceShot(subject, static_cast<int>(i - scenes.size()));
    }
  });
  std::vector<const Shot*> all;
  for (const Shot& shot : shots) all.push_back(&shot);
  SpriteCoder coder(all);
  const LightingPalettes palettes = coder.Palettes();

  struct Take {
    SpriteAction action;
    int first, frames;
  };
  constexpr std::array<Take, 3> kTakes{{{SpriteAction::kStand, 0, 1},
                                        {SpriteAction::kAlternate, 1, 3},
                                        {SpriteAction::kDeath, 4, 1}}};
  AniFile ani;
  std::vector<Product> products;
  for (const Take& take : kTakes) {
    const IndexedPicture sheet = CodeSheet(
        {all.begin() + take.first, all.begin() + take.first + take.frames}, cell, 1, coder);
    ani.actions[take.action] =
        StillHeader(building.footprint, cell, hotspot, building.reckonedHeight, take.frames);
    products.push_back(Product::Entry(archive,
                                      SheetEntryStem(building.model.tag, take.action) + ".RLE",
                                      EncodeRleSheet(sheet, palettes)));
  }
  InterfaceSheet pictures = MakeInterfacePictures(subject, closeUps, archive);
  ani.actions[SpriteAction::kInterface] = pictures.header;
  products.push_back(std::move(pictures.sheet));
  const auto header = WriteRecord(ani);
  products.push_back(Product::Entry(archive, AniEntryName(building.model.tag),
                                    Bytes(header.begin(), header.end())));
  return products;
}

std::vector<Product> MakeScenerySprites(const BuildingModel& feature, const std::string& archive) {
  std::vector<Material> materials;
  const std::vector<Part> parts = BuildingScenes(feature, materials).front();
  const Rect extent = ScreenExtent(parts, kBuildingCamera);
  const Size cell = extent.Extent();
  const Point hotspot{-extent.x, -extent.y};
  const float height = TopOf(parts);
  const Shot shot = Render({parts, materials, height}, kBuildingCamera, cell, hotspot);
  SpriteCoder coder({&shot});
  AniFile ani;
  ani.actions[SpriteAction::kStand] = StillHeader(feature.footprint, cell, hotspot, height, 1);
  const auto header = WriteRecord(ani);
  return {Product::Entry(archive, SheetEntryStem(feature.model.tag, SpriteAction::kStand) + ".RLE",
                         EncodeRleSheet(CodeSheet({&shot}, cell, 1, coder), coder.Palettes())),
          Product::Entry(archive, AniEntryName(feature.model.tag),
                         Bytes(header.begin(), header.end()))};
}

}  // namespace kv::content::art
