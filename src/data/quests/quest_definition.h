// A quest, as its site offers it and as the side that has accepted it keeps it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/resources.h"
#include "world/object_id.h"

namespace kv {

enum class QuestKind : std::int16_t {
  kGather,
  kKillUnits,
  kRazeBuildings,
  kCaptureBuildings,
  kAnswer,  // A riddle, which the quest's panel judges.
  kKillHeroes,
  kKillUnitsOfType,
  kRazeBuildingsOfType,
  kBuildType,
  kOwnType,
};

// Laid out alike in a site's file and in a definition.
struct QuestTerms {
  static constexpr std::size_t kStoredSize = 92;

  QuestKind kind = QuestKind::kGather;
  int amount = 0;
  FixedText<16> target;  // A code, a resource's letter or the answer.

  bool givesResources = false;
  bool givesNamedUnit = false;
  bool givesTroop = false;
  bool givesResearch = false;
  bool givesItem = false;
  ResourceAmounts resources;
  FixedText<6> namedUnitCode;
  int namedUnitExperience = 0;
  int troopCount = 0;
  FixedText<6> troopCode;
  int troopExperience = 0;
  bool troopIsNamed = false;
  int troopNamingSet = 0;
  FixedText<6> researchCode;
  int item = 0;

  // For each group of races: in the file a chance in percent, and once offered 0 or 100.
  std::array<std::array<std::int16_t, 3>, 3> raceTable{};
  std::array<std::int16_t, 4> carriedValues{};
  std::array<std::int16_t, 2> moreCarriedValues{};

  constexpr bool IsValid() const {
    return kind >= QuestKind::kGather && kind <= QuestKind::kOwnType;
  }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(kind, As<int16_t>(amount), target, givesResources, givesNamedUnit, givesTroop);
    io(givesResearch, givesItem, Padding<1>(), At<26>(), resources, namedUnitCode);
    io(As<int16_t>(namedUnitExperience), As<int16_t>(troopCount), troopCode);
    io(As<int16_t>(troopExperience), troopIsNamed, As<std::uint8_t>(troopNamingSet), researchCode);
    io(At<60>(), carriedValues, As<int16_t>(item), moreCarriedValues, raceTable);
  }
};
static_assert(HasStoredSize<QuestTerms>());

struct QuestSetting {
  int timeLimit = 0;  // In seconds, like the next.
  int coolDown = 0;   // Before the site offers another.
  FixedText<5> code;
  int namingSet = 0;  // For the person whom it is about.

  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(timeLimit), As<std::int16_t>(coolDown), code, As<std::uint8_t>(namingSet));
  }
};

enum class QuestText { kOffer, kUnderWay, kFulfilled, kInstruction, kSpare, kReminder, kLastSpare };

struct QuestDefinition {
  static constexpr std::size_t kStoredSize = 2054;

  FixedText<80> name;
  FixedText<80> personName;
  QuestSetting setting;
  EnumArray<QuestText, FixedText<256>, 7> texts{};
  QuestTerms terms;

  constexpr bool IsValid() const { return terms.IsValid(); }
  constexpr void Fields(auto& io) { io(name, personName, setting, At<170>(), texts, terms); }
};
static_assert(HasStoredSize<QuestDefinition>());

// A side has one quest at a time.
struct QuestRecord {
  static constexpr std::size_t kStoredSize = 2072;

  bool active = false;
  int deadline = 0;  // Game time.
  int progress = 0;
  PlayerId giverOwner = 0;  // When it was accepted.
  ObjectId giver{};
  QuestDefinition definition;

  constexpr void Fields(auto& io) {
    io(active, Padding<3>(), deadline, As<std::int16_t>(progress), As<std::int16_t>(giverOwner));
    io(giver, definition, Padding<2>());
  }
};
static_assert(HasStoredSize<QuestRecord>());

}  // namespace kv
