// A side's row in the player table, and the settings of the computer player that may lead it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/race.h"
#include "data/resources.h"
#include "heroes/hero_class.h"

namespace kv {

inline constexpr int kPlayerColourCount = 8;
inline constexpr int kNeutralColour = 6;
inline constexpr int kNoTeam = 0;
inline constexpr int kMaxTeam = 6;  // Teams 1 to 6: enough for each of six players to stand alone.
inline constexpr int kResourceLevelCount = 5;

// Between these two lie the playing strengths, from the weakest up.
inline constexpr int kNoComputerLevel = 0;
inline constexpr int kPassiveComputerLevel = 7;  // Only guards and strikes back.
inline constexpr int kComputerLevelCount = 8;

constexpr bool IsComputerLevel(int level) { return level >= 0 && level < kComputerLevelCount; }

// What a file may hold for a side's race: one of them, or none for the set-up to choose.
constexpr bool IsStoredRace(Race race) { return race == Race::kNone || IsRace(race); }

struct ScenarioSideSlot {
  static constexpr std::size_t kStoredSize = 44;

  bool present = false;
  Race race = Race::kKnight;  // In a file, anything that is no race leaves the choice open.
  int colour = 0;
  int team = kNoTeam;     // Sides of one team are allies.
  int resourceLevel = 0;  // How rich the side starts.
  int computerLevel = kNoComputerLevel;
  Cell start = kNoCell;
  bool randomStart = false;  // The start is chosen when the battle begins.
  ResourceAmounts stock;

  // What a scenario does not let the set-up change.
  bool raceLocked = false;
  bool teamLocked = false;
  bool resourceLevelLocked = false;
  bool computerLevelLocked = false;
  std::array<bool, 2> editorOptions{};

  // Whether it can be played as it stands.
  constexpr bool IsValid() const {
    return IsRace(race) && colour >= 0 && colour < kPlayerColourCount &&
           IsComputerLevel(computerLevel);
  }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(present, Padding<1>(), As<int16_t>(race), raceLocked, Padding<1>(), As<int16_t>(colour));
    io(At<8>(), As<int16_t>(team), teamLocked, Padding<1>());
    io(At<12>(), As<int16_t>(resourceLevel), resourceLevelLocked, Padding<1>());
    io(At<16>(), As<int16_t>(computerLevel), computerLevelLocked, Padding<1>());
    io(At<20>(), start.x, start.y, randomStart, Padding<3>());
    io(At<32>(), stock, editorOptions, Padding<2>());
  }
};
static_assert(HasStoredSize<ScenarioSideSlot>());

struct SideAiSettings {
  static constexpr std::size_t kStoredSize = 42;

  Race heroRace = Race::kNone;             // None: the side's own.
  int heroLevel = 0;                       // Below 1: matched to the people in the battle.
  HeroClass heroClass = HeroClass::kNone;  // None: any.
  std::array<std::int16_t, 2> spareValues{-1, -1};
  FixedText<32> personalityFile;  // Empty: the race's own personality.

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(heroRace), As<int16_t>(heroLevel), As<int16_t>(heroClass), spareValues);
    io(At<10>(), personalityFile);
  }
};
static_assert(HasStoredSize<SideAiSettings>());

using SideSlotTable = PerPlayer<ScenarioSideSlot>;
using SideAiSettingsTable = std::array<SideAiSettings, kSideCount>;

}  // namespace kv
