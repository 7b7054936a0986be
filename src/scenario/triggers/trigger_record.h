// A scenario's triggers: a condition or a time, and up to four things to do when it comes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

inline constexpr int kMaxTriggers = 128;
inline constexpr int kActionsPerTrigger = 4;
inline constexpr int kTriggerFlagCount = 16;

constexpr bool IsTriggerIndex(int index) { return index >= 0 && index < kMaxTriggers; }
constexpr bool IsTriggerActionIndex(int index) { return index >= 0 && index < kActionsPerTrigger; }

// The numbers left out never hold.
enum class TriggerConditionKind : std::int16_t {
  kTimerOnly,
  kUnitEntersArea,
  kHeroEntersArea,
  kBuildingCount,
  kArmyCount,
  kArmyKillsOfType,
  kKillsOfSide,
  kRazedOfType = 8,
  kRazedOfSide,
  kConquest,
  kDestroyBuildings = 12,
  kDestroyUnits,
  kKillHeroes,
  kMostRazed,
  kMostKills,
  kDestroyKeeps,
  kUpgradeKeep,
  kAmassResources,
  kNamedMustSurvive = 23,
  kUnitsSelected,
  kBuildingSelected,
  kSelectedUnitBusy,
  kConversionCount,
  kResearchCount,
  kResourceStock,
  kHoldNamedSites,
  kNamedUnitEntersArea,
  kCommandButton,
  kSideOut,
  kScoreReached,
  kHeroDead,
};

// With what each reads of its action. The numbers left out do nothing.
enum class TriggerActionKind : std::int16_t {
  kAreaDamage,            // value: damage; extra: half the side of the square; parameter: modifier
  kGiveResources,         // value: amount; parameter: resource
  kSetFlag,               // value: flag; parameter: 1 clears it
  kVictory,               //
  kDefeat,                //
  kCreateUnits,           // value: how many; parameter: army code
  kCastEffect,            // parameter: one of six presets
  kPlaySound,             // value: 1 at full volume; extra: source; parameter: 1 from the tile
  kPlaceScenery = 12,     // parameter: scenery code
  kRemoveScenery,         // parameter: scenery code
  kGiveHeroMana,          // value: amount
  kStartRain,             // value: strength; parameter: 1 with lightning
  kStopRain,              //
  kChangeDaylight,        // value: step length; parameter: 0 for night
  kEndScenario,           //
  kCreateNamedUnit = 20,  // parameter: army code
  kShowTutorialPanel,     // parameter: 1 with a chime
  kAskTutorialQuestion,   // as kSetFlag, once the panel is closed
  kMoveView,              // parameter: not 0 to pan there
  kHighlightNamed,        // value: the side to leave out
  kRevealArea,            // value: radius
  kStartConversation,     //
  kStartCountdown,        // value: the flag to set at the end; extra: minutes
  kDeselectNamedUnit,     //
  kShowHintCallout,       // parameter: 1 with a chime
  kSetComputerLevel,      // value: level; extra: side
  kShowScore,             // extra: side
  kHideScore,             // extra: side
  kSetScore,              // value: score; extra: side
  kAddScore,              // value: points; extra: side
};

// The editor offers each of the two choices twice; the rules treat the pairs alike.
enum class TriggerTargetMode : std::int16_t {
  kEverySide,
  kFirstSide,
  kAllButFirstSide,
  kOneSide,
  kAllButOneSide,
};

struct TriggerAction {
  static constexpr std::size_t kStoredSize = 284;

  bool inUse = false;
  TriggerTargetMode targetMode = TriggerTargetMode::kEverySide;
  PlayerId targetSide = 0;
  TriggerActionKind kind = TriggerActionKind::kAreaDamage;
  int value = 0;
  int extra = 0;
  int parameter = 0;
  FixedText<260> name;  // Of a sound, a text, a script, a unit or a building.
  Cell tile;

  constexpr FourCc ParameterCode() const { return FourCc(static_cast<std::uint32_t>(parameter)); }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(inUse, Padding<1>(), targetMode, As<int16_t>(targetSide), kind);
    io(At<8>(), As<int16_t>(value), As<int16_t>(extra), parameter, name, At<276>(), tile.x, tile.y);
  }
};
static_assert(HasStoredSize<TriggerAction>());

struct TriggerCondition {
  static constexpr std::size_t kStoredSize = 16;
  static constexpr PlayerId kAnySide = kNeutralPlayer;
  static constexpr int kAny = -1;

  PlayerId listeningSide = kAnySide;  // Whose events count.
  TriggerConditionKind kind = TriggerConditionKind::kTimerOnly;
  int value = 0;      // A count or a threshold; for a timer, its period.
  int parameter = 0;  // A type code, a side, a resource or a command key; or kAny.
  std::uint16_t requiredFlags = 0;
  int extra = 1;  // The side of an area's square. For kKillsOfSide, 10 fires at each further kill.

  constexpr FourCc ParameterCode() const { return FourCc(static_cast<std::uint32_t>(parameter)); }

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(listeningSide), kind, As<int16_t>(value), Padding<2>(), At<8>(), parameter);
    io(requiredFlags, As<int16_t>(extra));
  }
};
static_assert(HasStoredSize<TriggerCondition>());

// The standard victory condition, which a scenario's first trigger holds.
constexpr TriggerCondition InitTriggerRecordHead() {
  return {.kind = TriggerConditionKind::kConquest};
}

struct TriggerRecord {
  static constexpr std::size_t kStoredSize = 1196;
  static constexpr int kGameTypeEvent = -10;

  TriggerCondition condition;
  std::array<TriggerAction, kActionsPerTrigger> actions;
  int eventCode = 0;  // The key of the editor's text, or kGameTypeEvent for a game type's rule.
  int fireCount = 0;
  int fireLimit = 0;               // 0: no limit.
  bool waitsForCondition = false;  // Otherwise it is a timer.
  FixedText<21> name;
  int time = 0;  // In trigger seconds: when a timer fires next, or a victory rule starts to apply.
  Cell areaCentre = kNoCell;
  bool done = false;
  bool inUse = false;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(condition, actions, At<1152>(), eventCode, As<int16_t>(fireCount), As<int16_t>(fireLimit));
    io(waitsForCondition, name, At<1182>(), As<int16_t>(time), areaCentre.x, areaCentre.y);
    io(At<1192>(), done, inUse, Padding<2>());
  }
};
static_assert(HasStoredSize<TriggerRecord>());

// The records in use stand at the front.
struct TriggerTable {
  int count = 0;
  std::array<TriggerRecord, kMaxTriggers> records;

  std::span<TriggerRecord> InUse() { return std::span(records).first(count); }
};

}  // namespace kv
