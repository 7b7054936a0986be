// The game's rules as the race files write them, before they become tables and records.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/frame/source.h"
#include "core/four_cc.h"
#include "data/damage.h"
#include "data/race.h"
#include "data/resources.h"
#include "data/types/type_fields.h"

namespace kv::content {

// How a thing is paid for: the share of each resource in its price.
using PriceMix = std::array<int, kResourceCount>;

// What the cost model prices, for units and buildings alike.
struct FightingValues {
  int hitPoints = 0;
  int combat = 0;
  int resistance = 0;
  int armour = 0;
  int speed = 0;
  int sight = 0;
  AttackValues attack;
  AttackTargets targets = AttackTargets::kGround;
};

struct Described {
  FourCc code;
  std::string name;
  std::string shortName;
  std::string job;  // What it is good for.
  char hotkey = '\0';
  std::vector<FourCc> needs;
  int weight = 0;  // How much the computer players want it.
  Source place;
};

struct UnitEntry : Described {
  int row = 0;
  FightingValues values;
  std::string letters;  // The eight ability letters of its table row.
  bool flies = false;
  bool veteran = true;
  int armySize = 1;
  Size footprint{1, 1};
  FourCc throws;      // Its own missile, instead of the one of its damage type.
  int buildRate = 0;  // Only a builder has one.
  // How many times its walk plays over one tile: more for a figure whose legs are too short to
  // cover the tile in one cycle without sliding.
  int walkCycles = 1;
  std::optional<std::array<int, 2>> mana;  // Highest and starting.
  bool castsOnItsOwn = false;
  bool general = false;
  PriceMix paidIn{};
};

struct HeroEntry : Described {
  int row = 0;  // Among the hero rows.
  std::string letters;
};

struct BuildingEntry : Described {
  int row = 0;
  FightingValues values;
  int attackSpeed = 0;
  Size footprint{1, 1};
  int level = 0;
  std::optional<Resource> mineResource;
  int armyLimit = 0;
  int garrison = 0;
  bool site = false;
  bool shop = false;
  bool spawner = false;
  bool aimsAtTheMap = false;
  int ruins = 0;
  int tier = 0;
  PriceMix paidIn{};
  std::vector<FourCc> make;  // Its production panel, slot by slot.
};

struct ResearchEntry : Described {};

// A unit or building that another file writes, as this race has it: its requirements here, and
// for a building what it makes for this race.
struct SharedEntry {
  FourCc code;
  std::string name;  // Both may be left to the file that writes it.
  std::string job;
  std::vector<FourCc> needs;
  int weight = 0;
  std::vector<FourCc> make;
  Source place;
};

// One file: a race, or the things that belong to none.
struct RulesFile {
  std::optional<Race> race;
  std::string raceKey;  // Its entry in the roster.
  std::string heading;
  std::string archive;
  char letter = 'H';
  std::vector<UnitEntry> units;
  std::vector<HeroEntry> heroes;
  std::vector<BuildingEntry> buildings;
  std::vector<ResearchEntry> researches;  // Each race words its own.
  std::vector<SharedEntry> shared;
  std::array<std::vector<FourCc>, 2> construction;
  Source place;
};

// What the game itself names for one race.
struct RosterEntry {
  Race race = Race::kKnight;
  std::string name;
  char letter = 'H';
  char keep = 'K';
  std::string archive;
  FourCc hero;
  FourCc unique;
  FourCc tower;
  std::vector<FourCc> recruits;
  std::vector<FourCc> retinue;
  std::vector<FourCc> research;
};

struct RulesBook {
  std::map<std::string, RosterEntry> roster;
  std::vector<RulesFile> files;    // The neutral file first, then the races in their order.
  std::set<FourCc> drawnMissiles;  // What the art draws as missiles.
  // In the order of the game's table of voices.
  std::vector<std::string> voiceNames;
};

}  // namespace kv::content
