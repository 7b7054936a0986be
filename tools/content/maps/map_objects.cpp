// Reading a map's sides and the objects of its list into the scenario's records.
#include "content/maps/map_objects.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "battle/map_structures.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "data/race.h"
#include "data/resources.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_records.h"
#include "world/objects/object_pools.h"

namespace kv::content {
namespace {

constexpr int kMaxMineRate = 20;
// A computer side that its map gives no strength carries the middle one, which a campaign battle
// moves with the difficulty (it could not do that with no strength at all). A single battle offers
// the weakest instead.
constexpr int kMapComputerLevel = 3;

// The names that a side's `race` may have, spaces included. The array is sized by `kRaceCount`, so
// a name too many does not compile.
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

// A mine holds what the random maps give a mine of its grade; a map may make it yield faster.
BuildingRecord ReadBuilding(const Source& object, FourCc code, PlayerId owner) {
  BuildingRecord record{.owner = owner};
  // The mine must be filled before the rate is read: the resource it yields is found as the first
  // one whose rate is above 0, and a building without such a rate is reported as no mine.
  FillMine(record, code);
  if (const Source rate = object["rate"]) {
    const auto mined = std::ranges::find_if(
        kAllResources, [&](Resource resource) { return record.rates[resource] > 0; });
    if (mined == kAllResources.end()) {
      rate.Complain("only a mine has a rate");
    } else if (rate.Int() < 1 || rate.Int() > kMaxMineRate) {
      rate.Complain(Format("a mine yields 1 to %d at a time", kMaxMineRate));
    } else {
      // Only the amount changes, not the resource: a mine that yields gold and has `rate = 5` gets
      // 5 for gold. A rate outside the range is reported and leaves the mine at what `FillMine`
      // gave it. The range check also keeps the value within 16 bits.
      record.rates[*mined] = static_cast<std::int16_t>(rate.Int());
    }
  }
  return record;
}

}  // namespace

// Reads each side into the next slot and goes on after a complaint, so that one run reports as
// many faults as it can. Values out of range are reported but still stored. The ground must be
// built beforehand, as the start tiles are checked against it, and `ReadObjects` needs the
// resulting `count` to check owners.
SideSlotTable ReadSides(const MapSource& file, int mapSize, const Ground& ground, int& count) {
  SideSlotTable sides{};
  const std::vector<Source> listed = file["sides"].Items();
  if (std::ssize(listed) < 2 || std::ssize(listed) > kSideCount) {
    file["sides"].Complain(Format("a map has 2 to %d sides", kSideCount));
  }
  count = 0;
  for (const Source& side : listed) {
    side.AllowOnly({"race", "colour", "team", "start", "resources", "stock", "computer"});
    // Keeps `count` within the table: a list that is too long has been reported above, and its
    // surplus sides are dropped.
    if (count == kSideCount) break;
    ScenarioSideSlot& slot = sides[count++];
    slot.present = true;
    slot.race = side["race"].OneOf(kRaces).value;
    slot.colour = side["colour"].Int();
    if (slot.colour < 0 || slot.colour >= kPlayerColourCount || slot.colour == kNeutralColour) {
      side["colour"].Complain("a side's colour is 0 to 7, but not the neutral 6");
    }
    // A side without a `team` gets `kNoTeam`, while the colour and the resources have no default
    // here.
    slot.team = side["team"].Int(kNoTeam);
    slot.resourceLevel = side["resources"].Int();
    if (slot.resourceLevel < 0 || slot.resourceLevel >= kResourceLevelCount) {
      side["resources"].Complain(Format("the levels run from 0 to %d", kResourceLevelCount - 1));
    }
    slot.computerLevel = side["computer"].Int(kMapComputerLevel);
    // The lower bound is itself excluded, so a map cannot ask for a side with no computer
    // strength; the upper one, the side that only guards, is allowed.
    if (slot.computerLevel <= kNoComputerLevel || slot.computerLevel > kPassiveComputerLevel) {
      side["computer"].Complain(
          Format("a computer's strength is 1 to %d, or %d for one that only guards",
                 kPassiveComputerLevel - 1, kPassiveComputerLevel));
    }
    // A start that is off the map or in the water has been reported by `ReadTile`, and the slot
    // keeps its default start.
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
  // The neutral player is not in the list and does not count in `count`; its slot gets only the
  // colour that the listed sides are refused.
  sides[kNeutralPlayer].colour = kNeutralColour;
  return sides;
}

FourCc ChunkTagOf(const Bytes& chunk) {
  ChunkHeader header;
  return ReadRecord(chunk, header) ? header.tag : FourCc{};
}

// Turns each entry of the list into a chunk of its own, in the order of the file. An object
// without a usable tile or a code of four letters is reported and left out, so the result may be
// shorter than the list.
std::vector<Placed> ReadObjects(const MapSource& file, int mapSize, const Ground& ground,
                                int sideCount) {
  std::vector<Placed> placed;
  for (const Source& object : file["objects"].Items()) {
    object.AllowOnly({"kind", "code", "at", "owner", "level", "rate"});
    const std::optional<Cell> tile = ReadTile(object["at"], mapSize, ground);
    const std::string code = object["code"].Text();
    if (code.size() != 4) object["code"].Complain("a code has four letters");
    PlayerId owner = kNeutralPlayer;
    // An owner is checked only where the file names one; without it the object is neutral. With
    // two sides, 0 and 1 are good and 2 is reported.
    if (object["owner"]) {
      owner = object["owner"].Int();
      if (owner < 0 || owner >= sideCount) object["owner"].Complain("no side has that number");
    }
    // This waits until the tile, the code and the owner have all been looked at, so that an object
    // with several faults has them reported together. Past this point the tile is there and the
    // code has the four letters that a tag is made of.
    if (!tile || code.size() != 4) continue;
    const FourCc tag = FourCc::FromText(code);
    const Point pixel = TileToWorldPixelCentre(*tile);
    Bytes chunk;
    const ObjectKind kind = object["kind"].OneOf(kObjectKinds).value;
    const bool building = kind == ObjectKind::kBuilding;
    // Each kind takes only the keys it has a use for: `rate` counts for a building, `level` for a
    // unit, and scenery has no owner. `AllowOnly` accepts them on any kind.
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
    // The tile is kept beside the chunk, which holds the position in pixels only, so later steps
    // can work by tile without reading the record back.
    placed.push_back({*tile, std::move(chunk), building});
  }
  return placed;
}

}  // namespace kv::content
