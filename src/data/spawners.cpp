/*
 * Sends creatures out of neutral lairs, in waves on a timer or set off for one building, and a
 * guardian when a lair is removed. The first check in a running battle makes a timer for each
 * neutral spawner of a listed kind. Later checks start the waves that are due, and each wave sets
 * its timer's next times. Only the session host does this, and the creatures go out as messages to
 * the host. Saving and loading carry the timers and the flag that says the list was made.
 */
#include "data/spawners.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include "battle/battle_screen.h"
#include "core/dice.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "data/experience.h"
#include "net/authority.h"
#include "net/messages/creation.h"
#include "net/messages/wire_fields.h"
#include "net/send.h"
#include "scenario/chunk.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"

namespace kv {
namespace {

constexpr FourCc kChunkTag = "SLRM"_cc;
// Periodic waves are looked at no more often than this, so one may start about two seconds after
// its time.
constexpr int kCheckInterval = 2000;
constexpr int kFirstCheck = 2000;
constexpr int kGroupSlots = 6;

struct SpawnGroup {
  int countA = 0;
  FourCc codeA;
  int levelA = 0;
  int countB = 0;
  FourCc codeB;
  int levelB = 0;
};

// One kind of lair. groupCount must not exceed the filled part of groups, as a wave rolls among
// that many.
struct SpawnerKindRow {
  int retriggerDelay = 0;  // In game milliseconds, as are the intervals.
  int minimumInterval = 0;
  int maximumInterval = 0;
  FourCc effectCode;
  bool effectAtCell = false;
  int groupCount = 0;
  std::array<SpawnGroup, kGroupSlots> groups{};
  FourCc guardianCode;
  int guardianLevel = 0;
};

constexpr int kRetrigger = 30'000;
constexpr FourCc kArrival = "EZ08"_cc;

// Leaves codeB empty, which makes SpawnWave set the second count to 0. The main creatures are of
// level 1 here and in With.
constexpr SpawnGroup Only(int count, FourCc code) { return {count, code, 1, 0, {}, 0}; }
constexpr SpawnGroup With(int count, FourCc code, int extra, FourCc extraCode, int extraLevel) {
  return {count, code, 1, extra, extraCode, extraLevel};
}

// A code's place here is its kind: it picks the row of SpawnerKindTable and is written to saved
// games. The two arrays must keep the same order, and a new kind belongs at the end.
constexpr std::array kSpawnerCodes{"BLBM"_cc, "BLHN"_cc, "BLGL"_cc,
                                   "BLGH"_cc, "BSBS"_cc, "BSAL"_cc};

constexpr std::array<SpawnerKindRow, kSpawnerCodes.size()> SpawnerKindTable{{
    {kRetrigger,
     100'000,
     150'000,
     kArrival,
     true,
     6,
     {Only(3, "AUIX"_cc), Only(4, "AUIX"_cc), With(4, "AUIX"_cc, 1, "AUKX"_cc, 4),
      With(4, "AUIX"_cc, 1, "AULX"_cc, 3), With(5, "AUIX"_cc, 1, "AUJX"_cc, 6),
      With(5, "AUIX"_cc, 1, "AUJX"_cc, 8)},
     "AUAX"_cc,
     12},
    {kRetrigger,
     80'000,
     120'000,
     kArrival,
     true,
     2,
     {Only(2, "AAHA"_cc), Only(3, "AAHA"_cc)},
     "AAHA"_cc,
     16},
    {kRetrigger,
     80'000,
     120'000,
     kArrival,
     true,
     3,
     {Only(2, "AMJX"_cc), Only(3, "AMJX"_cc), Only(4, "AMJX"_cc)},
     "AMJX"_cc,
     18},
    {kRetrigger,
     70'000,
     110'000,
     kArrival,
     true,
     6,
     {Only(3, "AOSX"_cc), Only(4, "AOSX"_cc), Only(5, "AOSX"_cc),
      With(3, "AOSX"_cc, 1, "AOKX"_cc, 3), With(3, "AOSX"_cc, 1, "AONX"_cc, 5),
      With(2, "ASGS"_cc, 1, "AOKX"_cc, 4)},
     "AONX"_cc,
     18},
    {kRetrigger,
     90'000,
     120'000,
     kArrival,
     true,
     6,
     {Only(5, "AKKX"_cc), With(5, "AKKX"_cc, 1, "AKKX"_cc, 5), With(4, "AKKX"_cc, 1, "AKLX"_cc, 3),
      Only(4, "AKLX"_cc), With(3, "AKLX"_cc, 1, "AKOX"_cc, 4), With(4, "AKKX"_cc, 1, "AKNX"_cc, 4)},
     "AKOX"_cc,
     15},
    {kRetrigger,
     70'000,
     110'000,
     kArrival,
     true,
     3,
     {With(3, "AKJX"_cc, 1, "AKJX"_cc, 3), With(3, "AKJX"_cc, 1, "AKJX"_cc, 5),
      With(2, "AKJX"_cc, 1, "AKJX"_cc, 4)},
     "AKJX"_cc,
     19},
}};

constexpr int kSpawnerKinds = static_cast<int>(kSpawnerCodes.size());

// A wave grows with the length of the battle: by this share of the group's counts.
struct WaveScale {
  int below;  // Game milliseconds.
  int numerator;
  int denominator;
};
// The limits must rise, as the first row whose limit lies after now is taken. At exactly 120'000
// the second row applies, with a share of 1/4.
constexpr std::array<WaveScale, 10> kWaveScales{{{120'000, 1, 6},
                                                 {240'000, 1, 4},
                                                 {360'000, 1, 3},
                                                 {480'000, 1, 2},
                                                 {600'000, 2, 3},
                                                 {840'000, 3, 4},
                                                 {1'200'000, 1, 1},
                                                 {1'800'000, 5, 4},
                                                 {2'400'000, 3, 2},
                                                 {3'600'000, 7, 4}}};
constexpr WaveScale kLongBattleScale{0, 2, 1};
// Compared with the limit of a row in kWaveScales, so the two must change together.
constexpr int kHalvedPeriod = 480'000;  // The extra creatures are halved in this period alone.

enum class WaveMode { kPeriodic, kTriggered };

struct SpawnTimer {
  static constexpr std::size_t kStoredSize = 32;

  int active = 0;  // While its building stands.
  ObjectId building = kNoObject;
  int kind = 0;
  int lastWave = 0;
  int earliestTriggered = 0;  // A hit starts a wave only from this time on.
  int nextPeriodic = 0;
  Cell tile;  // Where the guardian appears.

  // Tested on loading, before kind is used as an index into SpawnerKindTable.
  bool IsValid() const {
    return (active == 0 || active == 1) && IsRegistryId(building) && kind >= 0 &&
           kind < kSpawnerKinds && IsMapCell(tile);
  }

  constexpr void Fields(auto& io) {
    io(As<std::uint8_t>(active), Padding<3>(), building, kind, lastWave, earliestTriggered,
       nextPeriodic, tile.x, tile.y);
  }
};
static_assert(HasStoredSize<SpawnTimer>());

struct SpawnTimerHeader {
  static constexpr std::size_t kStoredSize = 12;

  int built = 0;
  int nextCheck = kFirstCheck;
  int count = 0;

  constexpr void Fields(auto& io) {
    io(As<std::uint8_t>(built), Padding<3>(), nextCheck, As<std::int16_t>(count), Padding<2>());
  }
};
static_assert(HasStoredSize<SpawnTimerHeader>());

class SpawnTimerList {
 public:
  virtual ~SpawnTimerList() = default;

  std::deque<SpawnTimer> nodes;  // The newest first.
  bool built = false;
  int nextCheck = 0;
};

SpawnTimerList list;

bool RunsHere() { return IsSessionHost() && IsBattlePlaying(); }

std::optional<int> FindSpawnerKind(FourCc code) {
  const auto found = std::ranges::find(kSpawnerCodes, code);
  if (found == kSpawnerCodes.end()) return std::nullopt;
  return static_cast<int>(found - kSpawnerCodes.begin());
}

// The building is looked up afresh each time, as the pool may have reused its slot. A node whose
// building has gone stops for good.
BuildingLogicObject* FindSpawnerBuilding(SpawnTimer& node) {
  BuildingLogicObject* building = AsBuilding(FindObjectById(node.building));
  if (building == nullptr || !building->IsObjectAlive()) {
    node.active = 0;
    return nullptr;
  }
  return building;
}

// A span of 50'000 gives 0 to 49'000 in whole seconds, so the upper end is never reached.
int RollWholeSeconds(int milliseconds) { return 1000 * RollDice(1, milliseconds / 1000, -1); }

WaveScale ScaleAt(int now) {
  const auto found =
      std::ranges::find_if(kWaveScales, [now](const WaveScale& s) { return now < s.below; });
  return found != kWaveScales.end() ? *found : kLongBattleScale;
}

// Adds a roll of 0 to 3 to the given experience, so creatures of one wave may differ a little.
CreateUnitMessage CreatureMessage(const SpawnerKindRow& row, FourCc code, Cell cell,
                                  int experience) {
  return {.id = kNoObject,
          .owner = kNeutralPlayer,
          .code = code,
          .cell = cell,
          .experience = RollDice(1, 4, -1) + experience,
          .effectAtCell = row.effectAtCell,
          .rallyCell = kNoCell,
          .arrivalEffect = row.effectCode};
}

void SendCreatures(std::vector<CreateUnitMessage> creatures) {
  for (const CreateUnitMessage& creature : creatures) SendGameMessage(creature, kToHost);
}

void SpawnWave(int now, SpawnTimer& node, WaveMode mode) {
  const SpawnerKindRow& row = SpawnerKindTable[node.kind];
  // The times move on before the building is tested, so a lair in other hands is not tried again
  // at the next check. The first kind waits 100 to 149 seconds.
  node.nextPeriodic =
      now + row.minimumInterval + RollWholeSeconds(row.maximumInterval - row.minimumInterval);
  node.lastWave = now;
  node.earliestTriggered = now + row.retriggerDelay;
  const SpawnGroup& group = row.groups[RollDice(1, row.groupCount, -1)];

  const BuildingLogicObject* building = FindSpawnerBuilding(node);
  // A lair that has changed hands no longer sends out creatures.
  if (building == nullptr || building->GetObjectOwner() != kNeutralPlayer) return;
  const Cell exit = GetBuildingExitCell(*building);

  const bool periodic = mode == WaveMode::kPeriodic;
  const WaveScale scale = ScaleAt(now);
  const auto scaled = [&scale](int count) { return count * scale.numerator / scale.denominator; };
  // A triggered wave has at least the group's own main count, while a periodic one may shrink to
  // 1. Five minutes in, a count of 4 scales to 4 * 1 / 3 = 1, so a periodic wave has 1 and a
  // triggered one 4. After an hour both have 8.
  int countA = std::max(periodic ? 1 : group.countA, scaled(group.countA));
  int countB = std::max(periodic ? 1 : group.countB, scaled(group.countB));
  if (scale.below == kHalvedPeriod) countB = std::max(group.countB / 2, 1);
  // The minimum of 1 above applies to an empty code as well, so these two tests must come after it
  // to keep a creature without a code from being sent.
  if (!group.codeA) countA = 0;
  if (!group.codeB) countB = 0;

  std::vector<CreateUnitMessage> creatures;
  for (int n = 0; n < countA; ++n) {
    creatures.push_back(
        CreatureMessage(row, group.codeA, exit, CreatureLevelExperience(group.levelA)));
  }
  for (int n = 0; n < countB; ++n) {
    creatures.push_back(
        CreatureMessage(row, group.codeB, exit, CreatureLevelExperience(group.levelB)));
  }
  // The node may move while the messages run, so nothing of it is used after this.
  SendCreatures(std::move(creatures));
}

// Works from the node alone, as the building may be gone by now: the tile was noted when the list
// was made.
void SpawnGuardian(const SpawnTimer& node) {
  const SpawnerKindRow& row = SpawnerKindTable[node.kind];
  if (!row.guardianCode) return;
  // Asks for one level above the listed one, so a guardian listed at 12 gets the experience of
  // level 13.
  CreateUnitMessage guardian = CreatureMessage(row, row.guardianCode, node.tile,
                                               CreatureLevelExperience(row.guardianLevel + 1));
  guardian.name = CreateUnitMessage::kLairGuardianName;
  SendGameMessage(guardian, kToHost);
}

void BuildSpawnTimerList(int now) {
  for (BuildingLogicObject& building : BuildingsOf(kNeutralPlayer)) {
    if (!building.spawner) continue;
    const std::optional<int> kind = FindSpawnerKind(building.GetObjectCode());
    if (!kind) continue;
    const int longest = SpawnerKindTable[*kind].maximumInterval;
    // The first periodic wave comes after one to nearly two times the longest interval, 150 to 299
    // seconds for the first kind. A triggered wave may come at once.
    list.nodes.push_front({.active = 1,
                           .building = building.GetObjectId(),
                           .kind = *kind,
                           .lastWave = now,
                           .earliestTriggered = now,
                           .nextPeriodic = now + longest + RollWholeSeconds(longest),
                           .tile = building.GetObjectCell()});
  }
}

void RunSpawnTimerIfDue(int now, SpawnTimer& node) {
  if (node.active != 0 && now >= node.nextPeriodic) SpawnWave(now, node, WaveMode::kPeriodic);
}

// The pointer looks into the list, so it must not be used after a message has been sent.
SpawnTimer* FindNode(ObjectId building, bool activeOnly) {
  const auto found = std::ranges::find_if(list.nodes, [&](const SpawnTimer& node) {
    return node.building == building && (node.active != 0 || !activeOnly);
  });
  return found != list.nodes.end() ? &*found : nullptr;
}

}  // namespace

void ResetSpawnTimers() {
  ClearSpawnTimers();
  list.built = false;
  list.nextCheck = kFirstCheck;
}

// Leaves the built flag as it is, so a list that was already made stays empty. ResetSpawnTimers
// and LoadSpawnTimers clear the flag to have it made again.
void ClearSpawnTimers() { list.nodes.clear(); }

void TickSpawnTimers(int now) {
  if (!RunsHere() || now < list.nextCheck) return;
  list.nextCheck = now + kCheckInterval;
  // The lairs are gathered once, even if there turn out to be none, and a list loaded as built is
  // not gathered again.
  if (!std::exchange(list.built, true)) BuildSpawnTimerList(now);
  // By number, as a wave's messages may add to the list or empty it.
  for (std::size_t n = 0; n < list.nodes.size(); ++n) RunSpawnTimerIfDue(now, list.nodes[n]);
}

void TickSpawnTimerOf(ObjectId building) {
  if (!RunsHere()) return;
  // A wave started this way also puts off the periodic one, as SpawnWave sets both times.
  SpawnTimer* node = FindNode(building, true);
  const int now = GetGameClock();
  if (node != nullptr && now >= node->earliestTriggered)
    SpawnWave(now, *node, WaveMode::kTriggered);
}

void OnSpawnerRemoved(ObjectId building) {
  if (!RunsHere()) return;
  // Inactive nodes count too, as an earlier wave may have found the building dead and stopped the
  // node before this call.
  SpawnTimer* node = FindNode(building, false);
  if (node == nullptr) return;
  node->active = 0;
  SpawnGuardian(*node);
}

bool SaveSpawnTimers(BinaryFile& file) {
  ByteWriter payload;
  payload.Write(
      SpawnTimerHeader{list.built ? 1 : 0, list.nextCheck, static_cast<int>(list.nodes.size())});
  for (const SpawnTimer& node : list.nodes) payload.Write(node);
  return WriteChunkBytes(file, kChunkTag, payload.Written());
}

// Each node goes to the front as it is read, so loading reverses the list.
bool LoadSpawnTimers(BinaryFile& file) {
  ClearSpawnTimers();
  list.built = false;  // Whatever is missing is made afresh from the lairs.
  // A save without the chunk is no error: the list is made at the next check.
  if (!EnterChunk(file, kChunkTag)) return true;
  SpawnTimerHeader header;
  if (!file.ReadRecord(header) || header.built > 1 || header.count < 0 ||
      header.count > kMaxBuildings) {
    return false;
  }
  // Read aside first, so a bad record leaves the list empty and unbuilt instead of half filled.
  std::deque<SpawnTimer> loaded;
  for (int n = 0; n < header.count; ++n) {
    SpawnTimer& node = loaded.emplace_front();
    if (!file.ReadRecord(node) || !node.IsValid()) return false;
  }
  list.nodes = std::move(loaded);
  list.built = header.built != 0;
  list.nextCheck = header.nextCheck;
  return true;
}

}  // namespace kv
