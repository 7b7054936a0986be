// The set of computer players: who thinks next, the grudges, what goes into a saved game, and the
// value tables that every computer player reads.
#include <algorithm>
#include <array>
#include <memory>

#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "data/types/type_tables.h"
#include "net/authority.h"
#include "world/combat/unit_statistics.h"
#include "world/events/pictures.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kPlayerTag = "SAIH"_cc;
constexpr FourCc kEndTag = "SAIE"_cc;
constexpr int kUnknownTypeValue = 200;
constexpr int kValuedHeroTypes = 12;
constexpr int kDangerMapPhases = 4;
constexpr Rect kOverlayArea{30, 30, 400, 500};

// Each block of the computer players' part of a saved game opens with a tag and four idle bytes.
struct AiBlockTag {
  static constexpr std::size_t kStoredSize = 8;

  FourCc tag;
  constexpr void Fields(auto& io) { io(tag, Padding<4>()); }
};

struct AiSlotNumber {
  static constexpr std::size_t kStoredSize = 2;

  int slot = 0;
  constexpr void Fields(auto& io) { io(As<std::int16_t>(slot)); }
};

struct AiPlayersSet {
  PerPlayer<std::unique_ptr<StrategicAiPlayer>> slots;
  // Whose turn to think comes next, and when the danger map is next asked for. They start afresh
  // with each set: carried over from the battle before, they would change who thinks in which
  // tick, and so how a battle goes from the same start.
  PlayerId cursor = 0;
  int dangerPhase = 0;
  AiArmyOverlayRecord overlay;
  bool overlayFilled = false;
  PlayerId overlayOwner = kNoPlayer;
};

std::unique_ptr<AiPlayersSet> theSet;

// The value tables last until the set is deleted.
struct AiSharedState {
  std::array<std::int16_t, kMaxArmyTypes> AiUnitValue{};
  std::array<std::int16_t, kMaxBuildingTypes> AiBuildingValue{};
  bool tablesBuilt = false;
};
AiSharedState shared;

void BuildAiValueTables() {
  // The ordinary types and the first heroes, as far as they are loaded.
  const int armyTypes = std::min(
      {ArmyTypeCount() + kValuedHeroTypes, ArmyTypeCount() + HeroTypeCount(), kMaxArmyTypes});
  for (int index = 0; index < armyTypes; ++index) {
    const ArmyType& type = GetArmyTypeAt(index);
    shared.AiUnitValue[index] =
        static_cast<std::int16_t>(type.combat + type.speed + (type.hitPoints >> 2) +
                                  (type.attack.damage >> 1) + type.attack.range);
  }
  const int buildingTypes = std::min(BuildingTypeCount(), kMaxBuildingTypes);
  for (int index = 0; index < buildingTypes; ++index) {
    const BuildingType& type = GetBuildingTypeAt(index);
    shared.AiBuildingValue[index] =
        type.attack.damage <= 0
            ? std::int16_t{0}
            : static_cast<std::int16_t>(4 * type.combat + 4 * type.attackSpeed +
                                        2 * type.hitPoints + 4 * type.attack.damage);
  }
  shared.tablesBuilt = true;
}

StrategicAiPlayer* PlayerAt(PlayerId slot) {
  return theSet && IsPlayer(slot) ? theSet->slots[slot].get() : nullptr;
}

// The neutral owner always plays as the Knights, whatever its row says.
std::unique_ptr<StrategicAiPlayer> MakePlayer(PlayerId slot) {
  if (slot == kNeutralPlayer) return CreateRaceAiPlayer(Race::kKnight, slot);
  const Race race = GetSideSlot(slot).race;
  return IsRace(race) ? CreateRaceAiPlayer(race, slot) : nullptr;
}

void CreateAiPlayers(AiPlayersSet& set) {
  set.overlayFilled = false;
  if (!shared.tablesBuilt) BuildAiValueTables();
  if (!IsSessionHost()) return;
  for (PlayerId slot = 0; slot < kSideCount; ++slot) {
    if (!IsSidePresent(slot) || !IsComputerPlayer(slot)) continue;
    if (!IsRace(GetSideSlot(slot).race)) continue;
    set.slots[slot] = MakePlayer(slot);
    if (!set.slots[slot]) return;
  }
  set.slots[kNeutralPlayer] = MakePlayer(kNeutralPlayer);
  if (!set.slots[kNeutralPlayer]) return;
  BuildAiDistanceTable();
}

// A name from a scenario or a peer is used only when it is a terminated bare file name. Without
// one, or when no folder has it, the computer player keeps its built-in personality: no path.
std::string FindPersonalityPath(PlayerId slot) {
  const FixedText<32>& chosen = GetScenarioAiSettings(slot).personalityFile;
  const auto bytes = WriteRecord(chosen);
  const bool terminated = std::ranges::find(bytes, std::uint8_t{0}) != bytes.end();
  if (!terminated || chosen.IsEmpty() || !IsBareFileName(chosen.View())) return {};
  std::string path = FindGameFile(chosen.View(), FileCategory::kPersonality);
  if (path.empty()) WriteLogLine("No personality file %s; the built-in one is used", chosen.View());
  return path;
}

// Every player reads its want weights once, from the built-in personality, before any file.
void GiveDefaultPersonalities() {
  for (PlayerId slot = 0; slot < kSideCount; ++slot) {
    if (StrategicAiPlayer* player = PlayerAt(slot)) player->SetAiPersonalityFile({});
  }
}

void DeleteAiPlayers(AiPlayersSet& set) {
  for (std::unique_ptr<StrategicAiPlayer>& player : set.slots) player.reset();
  DeleteAiPersonalities();
  shared.tablesBuilt = false;
}

// The neutral owner is always the computer's.
bool IsRunByComputer(PlayerId slot) { return slot == kNeutralPlayer || IsComputerPlayer(slot); }

// A description stays until the player that gave it thinks once more without renewing it.
void RunOverlayBookkeeping(bool wasFilled) {
  AiPlayersSet& set = *theSet;
  if (set.overlayFilled) {
    set.overlayOwner = set.cursor;
  } else if (wasFilled && set.overlayOwner == set.cursor) {
    set.overlayFilled = true;  // For the erasing, which asks whether there is anything to erase.
    DrawAiArmyOverlay(/*erase=*/true);
    set.overlayFilled = false;
    set.overlayOwner = kNoPlayer;
  } else if (wasFilled) {
    set.overlayFilled = true;
  }
}

}  // namespace

void CreateAiPlayersSet() {
  DeleteAiPlayerSet();
  theSet = std::make_unique<AiPlayersSet>();
  ForgetSafeBasePointSearch();
  CreateAiPlayers(*theSet);
  // A set made afresh, as for a new host, would otherwise think with every weight at 0.
  GiveDefaultPersonalities();
}

void ApplyCustomAiFiles() {
  for (PlayerId slot = 0; slot < kSideCount; ++slot) {
    if (StrategicAiPlayer* player = PlayerAt(slot))
      player->SetAiPersonalityFile(FindPersonalityPath(slot));
  }
}

void DeleteAiPlayerSet() {
  if (!theSet) return;
  DeleteAiPlayers(*theSet);
  theSet.reset();
}

void CreateAiPlayerForSlot(PlayerId side) {
  // Only the host runs computer players.
  if (!theSet || !IsPlayer(side) || !IsSessionHost() || !IsRunByComputer(side)) return;
  std::unique_ptr<StrategicAiPlayer>& player = theSet->slots[side];
  if (player) return;
  player = MakePlayer(side);
  if (side == kNeutralPlayer) return;
  BuildAiDistanceTable();
  if (player) player->SetAiPersonalityFile(FindPersonalityPath(side));
}

void ThinkNextAiPlayer() {
  if (!theSet) return;
  const bool wasFilled = theSet->overlayFilled;
  theSet->overlayFilled = false;
  if (GetBattleInputMode() != BattleInputMode::kPlaying) return;
  PlayerId& cursor = theSet->cursor;
  int& dangerPhase = theSet->dangerPhase;
  if (dangerPhase == 0 && HasPathGrid()) TheSectorGraph().GetDangerMap().UpdateDangerMap();
  dangerPhase = (dangerPhase + 1) % kDangerMapPhases;

  const PlayerId start = cursor;
  do {
    cursor = (cursor + 1) % kPlayerCount;
    if (cursor == start && !PlayerAt(cursor)) return;
  } while (!PlayerAt(cursor));
  // A side that is out uses up its turn.
  if (!IsSideOut(cursor)) PlayerAt(cursor)->ThinkAiPlayer();
  if (theSet) RunOverlayBookkeeping(wasFilled);
}

StrategicAiPlayer* FindAiPlayer(PlayerId slot) { return PlayerAt(slot); }

void RecordAiDamageFromPlayer(PlayerId victim, int damage, PlayerId attacker) {
  if (StrategicAiPlayer* player = PlayerAt(victim); player && IsPlayer(attacker)) {
    player->RecordGrudge(static_cast<std::int16_t>(damage), attacker);
  }
}

bool SaveAiPlayers(BinaryFile& file) {
  for (PlayerId slot = 0; slot < kPlayerCount; ++slot) {
    const StrategicAiPlayer* player = PlayerAt(slot);
    if (player == nullptr || !IsRunByComputer(slot)) continue;
    // The state opens with the player's slot, which the reader takes before the rest.
    if (!file.WriteRecord(AiBlockTag{kPlayerTag}) || !player->SaveAiPlayerState(file)) {
      return false;
    }
  }
  return file.WriteRecord(AiBlockTag{kEndTag});
}

bool LoadAiPlayers(BinaryFile& file) {
  AiBlockTag block;
  if (!file.ReadRecord(block)) return false;
  while (block.tag == kPlayerTag) {
    AiSlotNumber number;
    if (!file.ReadRecord(number)) return false;
    StrategicAiPlayer* player = PlayerAt(number.slot);
    if (player == nullptr || !player->LoadAiPlayerState(file) || !file.ReadRecord(block)) {
      return false;
    }
  }
  return block.tag == kEndTag;
}

int GetAiUnitValue(int armyTypeIndex) {
  if (armyTypeIndex < 0) return kUnknownTypeValue;
  return armyTypeIndex < kMaxArmyTypes ? shared.AiUnitValue[armyTypeIndex] : 0;
}

// A hero's row in the army table holds no values: they are its side's, and grow with it. Taken
// from the row, every hero would be worth nothing, and no hero would ever count as a danger.
int GetAiValueOfUnit(const UnitLogicObject& unit) {
  if (!unit.IsHero()) return GetAiUnitValue(unit.tableIndex);
  const AttackValues attack = unit.GetAttackValues(StatKind::kEffective);
  return GetUnitCombat(unit, StatKind::kEffective) + GetUnitSpeed(unit, StatKind::kEffective) +
         (unit.GetMaxHitPoints() >> 2) + (attack.damage >> 1) + attack.range;
}

int GetAiBuildingValue(int buildingTypeIndex) {
  if (buildingTypeIndex < 0) return kUnknownTypeValue;
  return buildingTypeIndex < kMaxBuildingTypes ? shared.AiBuildingValue[buildingTypeIndex] : 0;
}

AiArmyOverlayRecord* GetAiArmyOverlayRecord() {
  if (!theSet) return nullptr;
  theSet->overlayFilled = true;
  return &theSet->overlay;
}

// The description is for a debugging view that the battle does not show; it only ever takes an
// old one away.
void DrawAiArmyOverlay(bool erase) {
  if (!theSet || !theSet->overlayFilled || theSet->overlayOwner == kNoPlayer) return;
  if (erase) RedrawViewArea(kOverlayArea);
}

}  // namespace kv
