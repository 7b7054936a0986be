// What each side has made, lost and destroyed. The results, the scores and the triggers read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/enums.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/resources.h"

namespace kv {

// A type that is missing, or lies beyond these, counts in the totals only.
inline constexpr int kCountedArmyTypes = 200;
inline constexpr int kCountedBuildingTypes = 320;

// The counts of units, or of buildings. A type is an index into its table.
template <std::size_t TypeCount>
struct ObjectStatistics {
  using ByType = std::array<std::int16_t, TypeCount>;

  struct Victims {
    std::int16_t total = 0;
    ByType byType{};
    constexpr void Fields(auto& io) { io(total, byType); }
  };

  std::int16_t gained = 0;
  std::int16_t destroyed = 0;  // Of other sides.
  std::int16_t lost = 0;
  ByType gainedByType{};
  ByType currentByType{};  // A trigger that counts these clears them when it fires.
  ByType destroyedByType{};
  PerPlayer<Victims> destroyedBySide{};

  constexpr void Fields(auto& io) {
    io(gained, destroyed, lost, gainedByType, currentByType, destroyedByType, destroyedBySide);
  }
};

struct ArmyStatisticsRow : ObjectStatistics<kCountedArmyTypes> {
  static constexpr std::size_t kStoredSize = 4024;

  std::int16_t dragonsKilled = 0;
  std::int16_t titansKilled = 0;

  constexpr void Fields(auto& io) {
    ObjectStatistics::Fields(io);
    io(dragonsKilled, titansKilled);
  }
};
static_assert(HasStoredSize<ArmyStatisticsRow>());

struct BuildingStatisticsRow : ObjectStatistics<kCountedBuildingTypes> {
  static constexpr std::size_t kStoredSize = 6420;
};
static_assert(HasStoredSize<BuildingStatisticsRow>());

struct ResourceStatisticsRow {
  EnumArray<Resource, std::int32_t, kResourceCount> received{};
  EnumArray<Resource, std::int32_t, kResourceCount> spent{};

  constexpr void Fields(auto& io) { io(received, spent); }
};

struct SideStatistics {
  ArmyStatisticsRow armies;
  BuildingStatisticsRow buildings;
  ResourceStatisticsRow resources;
  std::int16_t heroesKilled = 0;
  std::int16_t spellsCast = 0;  // By others than its hero, whose own are in the hero's row.
  std::int16_t conversions = 0;

  constexpr void Fields(auto& io) {
    io(armies, buildings, resources, heroesKilled, spellsCast, conversions);
  }
};

const SideStatistics& GetSideStatistics(PlayerId side);
// For the saved game, the host's figures, and the triggers that clear a count.
SideStatistics& EditSideStatistics(PlayerId side);

// For a new battle. It also puts every side back into the game.
void ResetPlayerStatistics();

enum class PlayerEvent {
  kKillByHero = 3,
  kHeroDeed = 4,  // Counted, but no rule reports it; nor kSpellCast.
  kHeroSpell = 6,
  kEnemyHeroKilled = 7,
  kSpellCast = 8,
  kConversion = 9,
};

enum class UnitEvent { kLost, kCreated, kKilled };
enum class BuildingEvent { kLost, kGained, kDestroyed, kUpgraded = 10, kConverted };

// Each counts only in a battle, and then lets the triggers look at the new figures. The victim's
// side is for kKilled and kDestroyed.
void RecordPlayerEvent(PlayerId side, PlayerEvent event);
void RecordUnitEvent(int type, UnitEvent event, PlayerId side, PlayerId victimSide = kNoPlayer,
                     bool victimIsHero = false);
void RecordBuildingEvent(int type, BuildingEvent event, PlayerId side,
                         PlayerId victimSide = kNoPlayer, bool isMine = false);

void AddPlayerStatistic(PlayerId side, Resource resource, bool received, int amount);

}  // namespace kv
