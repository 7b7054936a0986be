// The computer player of one side: what it wants, its build plan, its workers, its enemy and its
// defence. The set of computer players owns one for each side that no person leads, and lets one
// of them think at a time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/race.h"
#include "data/resources.h"
#include "world/object_id.h"

namespace kv {

class AiArmyManager;
class BinaryFile;
class BuildingLogicObject;
class LogicObjectBase;
class UnitLogicObject;
struct AiPersonality;

// The army manager is the armies' own; its code destroys it.
struct AiArmyManagerDeleter {
  void operator()(AiArmyManager* manager) const;
};
using AiArmyManagerPtr = std::unique_ptr<AiArmyManager, AiArmyManagerDeleter>;

inline constexpr int kMaxUnitWants = 30;
inline constexpr int kMaxBuildingWants = 30;
inline constexpr int kMaxResearchWants = 40;
inline constexpr int kPlanPoolSize = 60;
inline constexpr int kHallLevelCount = 5;
inline constexpr int kMaxHallPositions = 20;
inline constexpr int kPlannedTowerSiteCount = 10;
inline constexpr int kConstructionMenuLength = 9;
inline constexpr int kMaxAiBuildingTypes = 320;
inline constexpr int kBuildingScoreColumns = 5;
inline constexpr int kNoWant = -1;
inline constexpr int kNoArmy = -1;
inline constexpr int kMaxAiArmyIndex = 99;
inline constexpr int kPersonalityPathLength = 260;  // With its terminator.

// The levels of a computer player. Between these, 1 to 6 are strengths from weakest to strongest.
inline constexpr int kAiLevelNone = 0;     // Only its units' behaviour profiles run.
inline constexpr int kAiLevelPassive = 7;  // Guards and hits back, never builds.

// What a plan entry is for; an entry may serve several.
namespace plan_purpose {
inline constexpr std::uint16_t kUnits = 1;
inline constexpr std::uint16_t kResearch = 2;
inline constexpr std::uint16_t kUnitPrerequisites = 4;
inline constexpr std::uint16_t kResearchPrerequisites = 8;
inline constexpr std::uint16_t kMoreBuildings = 16;
inline constexpr std::uint16_t kTowersAndWalls = 32;
inline constexpr std::uint16_t kWorkers = 64;

// The order in which the periodic plan gives the purposes' wants their intervals.
inline constexpr std::array<std::uint16_t, 7> kIntervalOrder{
    kWorkers,           kTowersAndWalls,        kUnits,        kResearch,
    kUnitPrerequisites, kResearchPrerequisites, kMoreBuildings};
}  // namespace plan_purpose

// A plan entry of this code never sets an interval.
inline constexpr FourCc kNoIntervalCode = "MR00"_cc;
// Request intervals are so many milliseconds for each unit of waiting.
inline constexpr int kIntervalScale = 4000;

// A unit that the race can train. Its bytes are also its saved form.
struct UnitWant {
  static constexpr std::size_t kStoredSize = 32;

  FourCc code;
  std::int16_t index = 0;
  std::int16_t weight = 0;  // -1 is not wanted.
  std::int16_t bonus = 0;   // Given by the race classes.
  bool available = false;
  std::uint8_t pending = 0;  // Being trained.
  std::uint8_t count = 0;    // Owned.
  std::int32_t lastRequest = -1;
  std::int32_t interval = -1;  // Milliseconds between requests; -1 is unset.
  bool inUse = false;
  std::int16_t baseWeight = 50;

  constexpr void Fields(auto& io) {
    io(code, index, weight, bonus, Padding<1>(), available, Padding<3>(), pending, count);
    io(Padding<3>(), lastRequest, interval, inUse, Padding<1>(), baseWeight);
  }
};
static_assert(HasStoredSize<UnitWant>());

struct BuildingWant {
  static constexpr std::size_t kStoredSize = 132;

  FourCc code;
  std::int16_t index = 0;
  std::uint8_t count = 0;    // Finished; a higher level counts at every lower one too.
  std::uint8_t pending = 0;  // Build jobs.
  std::int16_t target = -1;  // How many are wanted; -1 is none.
  bool available = false;    // Its requirements are met and its level is open.
  std::int32_t lastRequest = -1;
  std::int32_t interval = -1;
  bool inUse = false;
  std::int16_t baseWeight = 50;
  std::array<bool, kMaxUnitWants> neededByUnit{};
  std::array<bool, kMaxResearchWants> neededByResearch{};
  std::array<bool, kMaxUnitWants> producesUnit{};  // This or a lower level trains it.
  bool constructible = false;

  constexpr void Fields(auto& io) {
    io(code, index, Padding<2>(), count, pending, target, available, Padding<3>());
    io(lastRequest, interval, inUse, Padding<1>(), baseWeight, neededByUnit, neededByResearch);
    io(producesUnit, constructible, Padding<3>());
  }
};
static_assert(HasStoredSize<BuildingWant>());

struct ResearchWant {
  static constexpr std::size_t kStoredSize = 96;

  FourCc code;
  std::int16_t index = 0;
  bool inUse = false;
  std::int16_t weight = 0;
  bool done = false;
  bool inProgress = false;
  bool available = false;
  std::int32_t lastRequest = -1;
  std::int32_t interval = -1;
  std::array<bool, kMaxUnitWants> neededByUnit{};
  std::array<bool, kMaxResearchWants> neededByResearch{};

  constexpr void Fields(auto& io) {
    io(code, index, inUse, Padding<1>(), weight, done, inProgress, available, Padding<3>());
    io(lastRequest, interval, neededByUnit, neededByResearch, Padding<2>());
  }
};
static_assert(HasStoredSize<ResearchWant>());

// How well each resource is mined, by Resource.
struct MineCensus {
  static constexpr std::size_t kStoredSize = 21;

  std::array<std::uint8_t, kResourceCount> weight{};
  std::array<std::uint8_t, kResourceCount> capacity{};  // 8 for each open mine of its own.
  std::array<std::uint8_t, kResourceCount> workers{};
  bool newHallBuilding = false;  // A worker puts up a first-level hall.

  constexpr void Fields(auto& io) {
    constexpr int kGold = 0, kMetal = 1, kCrystal = 2, kStone = 3;
    io(weight[kCrystal], Padding<2>(), capacity[kCrystal], workers[kCrystal]);
    io(weight[kGold], Padding<2>(), capacity[kGold], workers[kGold]);
    io(weight[kStone], Padding<2>(), capacity[kStone], workers[kStone], Padding<1>());
    io(weight[kMetal], Padding<1>(), capacity[kMetal], workers[kMetal], newHallBuilding);
  }
};
static_assert(HasStoredSize<MineCensus>());

enum class JobKind : std::uint8_t { kBuild, kProduce, kGather, kTransform };
inline constexpr int kJobKindCount = 4;

// What one member of the roster is doing for the player.
struct WorkerJob {
  JobKind kind = JobKind::kBuild;
  ObjectId objectId = kNoObject;  // The worker or the building.
  FourCc code;                    // What to build, train, research or become.
  ObjectId mine = kNoObject;      // Of a gather job.
  std::uint8_t state = 0;
  bool released = true;  // Its claim on the want counters is given back, or was never made.
  bool claimed = false;  // A counter was raised for it.
  Cell point = kNoCell;  // Where to build, or the mine.
  Cell site = kNoCell;   // The reserved building site.
  ResourceAmounts cost;  // Of a transformation.
};

// One of the player's own units or buildings.
struct RosterNode {
  ObjectId objectId = kNoObject;
  FourCc code;
  WorkerJob* job = nullptr;
  int army = kNoArmy;  // In the army manager.
};

struct MineRecord {
  ObjectId mineId = kNoObject;
  Cell cell;
  Resource kind = Resource::kGold;
  bool owned = false;
  int level = 0;          // Its grade plus one.
  int workersInside = 0;  // 8 while it is closed.
  int gatherJobs = 0;
  bool expansionCandidate = false;
  bool closed = false;
};

struct PlanEntry {
  FourCc code;
  int priority = 0;
  int initialPriority = 0;
  ResourceAmounts cost;
  std::uint16_t purposes = 0;
  int bonus = 0;
  bool inProgress = false;
  bool taken = false;
};

class StrategicAiPlayer {
 public:
  explicit StrategicAiPlayer(PlayerId player);
  StrategicAiPlayer(const StrategicAiPlayer&) = delete;
  StrategicAiPlayer& operator=(const StrategicAiPlayer&) = delete;
  virtual ~StrategicAiPlayer();

  // One think step: every pass once, in a fixed order.
  void ThinkAiPlayer();
  // Takes the personality from the file (an empty path gives the defaults) and weighs the wants.
  void SetAiPersonalityFile(const std::string& path);
  void RecordGrudge(int amount, PlayerId fromPlayer);

  // The state that the world cannot give back: wants, census, roster, jobs and personality path.
  // It opens with the player's slot, which the caller reads before it loads the rest.
  [[nodiscard]] bool SaveAiPlayerState(BinaryFile& file) const;
  [[nodiscard]] bool LoadAiPlayerState(BinaryFile& file);

  // What the set and the armies ask.
  PlayerId GetPlayer() const { return player_; }
  PlayerId GetEnemy() const { return enemy_; }
  int GetNow() const { return now_; }
  int GetLevel() const;
  bool IsPassive() const;
  Cell GetStart() const { return start_; }
  AiArmyManager* GetArmyManager() const { return armyManager_.get(); }
  const AiPersonality* GetPersonality() const;
  const std::string& GetPersonalityPath() const { return personalityPath_; }
  bool IsHeroRetreating() const { return heroRetreating_; }
  bool HasGeneral() const { return hasGeneral_; }
  std::list<RosterNode>& GetRoster() { return roster_; }
  const std::list<RosterNode>& GetRoster() const { return roster_; }
  int GetBuildingScore(int typeIndex, int column) const;
  int MineIncome(Resource kind) const;
  FourCc GetWorkerCode() const { return workerCode_; }
  int GetWorkerWantIndex() const { return workerWant_; }

  // Also for the armies.
  int GetResourceNeed(Resource resource) const { return resourceNeed_[resource]; }
  int ForcesNearObject(const LogicObjectBase& object, bool onlyAttackers) const;
  // The unit is the building to reach, and the target the leader who goes there.
  std::optional<Cell> FindApproachPoint(ObjectId unitId, int range, ObjectId targetId) const;
  int PurposeFactor(std::uint16_t purpose) const;

  // The want lists.
  const UnitWant* FindUnitWant(FourCc code) const;
  const BuildingWant* FindBuildingWant(FourCc code) const;
  const ResearchWant* FindResearchWant(FourCc code) const;
  const std::array<UnitWant, kMaxUnitWants>& GetUnitWants() const { return unitWants_; }
  const std::array<BuildingWant, kMaxBuildingWants>& GetBuildingWants() const {
    return buildingWants_;
  }
  const std::array<ResearchWant, kMaxResearchWants>& GetResearchWants() const {
    return researchWants_;
  }

  // The build plan, highest priority first.
  bool IsInPlan(FourCc code) const;
  const PlanEntry* FindPlanEntry(FourCc code) const;
  int GetPlanLength() const { return static_cast<int>(planOrder_.size()); }
  const PlanEntry& GetPlanEntry(int position) const { return planPool_[planOrder_[position]]; }

  const std::list<WorkerJob>& GetJobs() const { return jobs_; }

 protected:
  // The race classes replace these.
  virtual void CountOwnUnits();
  virtual void UpdateResearchAvailability();
  virtual void CountOwnBuildings();
  virtual void LoadUnitWantWeights();
  virtual void LoadResearchWantWeights();
  virtual void PeriodicPlan();
  virtual void PlanningPasses();

  // Steps of the periodic plan that the race classes reuse.
  void ResourceNeeds();
  void PlanIntervals();
  void OrderUnitWants();
  void SetIntervalOfPlanWants(int interval);
  void StoreWantInterval(FourCc code, std::int64_t interval, bool dividedByLevel);
  // For each resource, the priorities of the purpose's entries that cost some of it.
  std::array<std::int64_t, kResourceCount> PurposeCostSums(std::uint16_t purpose) const;
  // How long the entry waits for the slowest of its resources, before scaling.
  std::int64_t RequestTime(const PlanEntry& entry, const ResourceAmounts& cost,
                           const std::array<std::int64_t, kResourceCount>& sums, int factor,
                           int extra) const;

  std::array<UnitWant, kMaxUnitWants> unitWants_{};
  std::array<BuildingWant, kMaxBuildingWants> buildingWants_{};
  std::array<ResearchWant, kMaxResearchWants> researchWants_{};
  MineCensus census_;
  int unitWantCount_ = 0;
  int buildingWantCount_ = 0;
  int researchWantCount_ = 0;

 private:
  friend class StrategicAiPlayerTestAccess;

  // Think passes.
  void ChooseEnemy();
  void CheckHeroRetreat();
  Cell RetreatPoint(const UnitLogicObject& hero) const;
  void ChoosePassiveTargets();
  void DefendStartArea();
  void SendPassiveAttacks();
  void CheckGenerals();
  bool IsHopeless(bool checkAllies) const;
  void Resign();

  // Roster and jobs.
  void UpdateRoster();
  void UpdateWorkerJobs(bool assign);
  std::optional<WorkerJob> ChooseJob(const RosterNode& member);
  std::optional<WorkerJob> ChooseGatherJob(const RosterNode& member, const UnitLogicObject& unit);
  bool StepJob(WorkerJob& job);
  bool StepBuildJob(WorkerJob& job);
  bool StartBuildJob(WorkerJob& job, const UnitLogicObject& worker);
  bool StepProductionJob(WorkerJob& job);
  bool StepGatherJob(WorkerJob& job);
  bool StepTransformJob(WorkerJob& job);
  bool EndBuildJob(WorkerJob& job);
  void ReleaseJob(WorkerJob& job);
  bool ClaimWant(WorkerJob& job);
  WorkerJob& PushJob(const WorkerJob& job);
  void RemoveJob(WorkerJob* job);
  void LeaveArmy(RosterNode& member);
  bool HasWorkerSupply() const;
  Cell ChooseBuildTarget(FourCc code);
  bool HasArmyRoomFor(FourCc unit) const;
  Cell DefaultBuildSite();
  int ThreatAround(Cell cell) const;
  // What the enemy has in the square; units and towers that aim at the object count twice.
  int ForcesInSquare(const CellRect& square, const LogicObjectBase* object,
                     bool onlyAttackers) const;
  std::optional<Cell> FindSafeBasePoint() const;
  std::optional<Cell> FindBuildSite(FourCc code, Cell near) const;
  void ReserveSite(WorkerJob& job, Cell site);
  void FreeSite(WorkerJob& job);
  MineRecord* FindMine(ObjectId id);
  RosterNode* FindRosterNode(ObjectId id);

  // Mines, halls and towers.
  void ListMines();
  void RefreshMines();
  void UpdateMineCensus();
  void UpdateHallPositions();
  void ChooseTowerSite();
  void AddPlannedTowerSite(Cell site);
  void RemovePlannedTowerSite(Cell site);

  // Want lists.
  void InitConstructionMenus();
  void InitBuildingWants();
  void InitUnitWants();
  void InitResearchWants();
  void MarkWantDependencies();
  void MarkProduces(int buildingWant, int unitWant);
  void CollectNeeds(FourCc code, std::vector<FourCc>& reached) const;
  void MarkNeededByUnit(FourCc code, int unitWant, std::vector<FourCc>& reached);
  void MarkNeededByResearch(FourCc code, int researchWant, std::vector<FourCc>& reached);
  void InitBuildingValues();
  void UpdateBuildingTargets();
  int FindUnitWantIndex(FourCc code) const;
  int FindBuildingWantIndex(FourCc code) const;
  int FindResearchWantIndex(FourCc code) const;
  bool IsHallCode(FourCc code) const;
  bool IsOnConstructionMenu(FourCc code) const;
  std::vector<FourCc> TowerAndWallCodes() const;  // Those that can be built now.
  FourCc RandomTowerOrWall() const;

  // The build plan.
  bool AddToPlan(FourCc code, int priority, const ResourceAmounts& cost, std::uint16_t purposes);
  void RemovePlanEntry(FourCc code);
  PlanEntry* FindPlanEntryMutable(FourCc code);
  FourCc FirstPlanCode(std::uint16_t purposes) const;
  bool IsPurposeInProgress(std::uint16_t purposes) const;
  void SetPlanBonus(FourCc code, int value);
  void SetPlanPriority(FourCc code, int value, bool markChanged);
  void MarkPlanInProgress(FourCc code);
  void ClearPlanInProgress(FourCc code);
  bool MayRequest(FourCc code);
  void MarkRequested(FourCc code);
  void SetRequestState(FourCc code, bool active);
  void WorkerPass();
  void MergeElfWorkers();
  bool IsCrystalFull() const;
  void UnitPass();
  void ResearchPass();
  void BuildingPass();
  void TowerPass();
  void UnitPrerequisitePass();
  void ResearchPrerequisitePass();
  bool KeepFirstPrerequisiteEntry(std::uint16_t purpose);

 protected:
  void RunPlanningPasses();

 private:
  AiArmyManagerPtr armyManager_;
  bool heroRetreating_ = false;
  std::list<WorkerJob> jobs_;  // The newest first.
  PlayerId player_;
  Cell start_;
  bool firstThink_ = true;
  std::list<MineRecord> mines_;
  std::list<RosterNode> roster_;  // The newest first.
  std::array<PlanEntry, kPlanPoolSize> planPool_{};
  std::vector<std::uint8_t> planOrder_;  // Pool slots by descending priority.
  int nextPeriodicPlan_ = 0;
  int now_ = 0;
  std::array<Cell, kMaxHallPositions> hallPositions_{};
  int hallCount_ = 0;
  std::array<ObjectId, 3> passiveTargets_{kNoObject, kNoObject, kNoObject};
  bool constructionBlocked_ = false;
  PlayerId enemy_ = kNoPlayer;
  PerPlayer<int> grudge_{};
  std::array<Cell, kPlannedTowerSiteCount> plannedTowerSites_{};
  Cell towerSite_ = kNoCell;
  bool hasGeneral_ = true;
  std::array<std::int16_t, kMaxUnitWants> unitOrder_{};
  std::array<std::int16_t, kMaxUnitWants> unitEffortOrder_{};
  std::array<std::int16_t, kMaxResearchWants> researchOrder_{};
  int hall0Want_ = kNoWant;
  std::array<FourCc, kHallLevelCount> hallCodes_{};
  int workerWant_ = kNoWant;
  FourCc workerCode_;
  bool planChanged_ = true;
  int favouredUnitWant_ = kNoWant;
  ResourceAmounts resourceNeed_;
  std::array<FourCc, kConstructionMenuLength> constructionMenu1_{};
  std::array<FourCc, kConstructionMenuLength> constructionMenu2_{};
  std::array<std::array<std::int16_t, kBuildingScoreColumns>, kMaxAiBuildingTypes>
      buildingValues_{};
  std::string personalityPath_;
  bool uniqueUnitMade_ = false;
  int personalityRoll_ = 0;
  bool thinking_ = false;  // This player's own think, in place of a lock.
};

// The class of the side's race; the neutral slot always plays as the Knights.
std::unique_ptr<StrategicAiPlayer> CreateRaceAiPlayer(Race race, PlayerId player);

// Shared by all computer players: a random rivalry between each two slots, rolled when a battle
// starts (RollAiTargetPreferences). The local player is the one whom a computer player may be set
// against.
int GetAiRivalry(PlayerId a, PlayerId b);

// Distances for the approach search: the set builds it once when it makes players.
void BuildAiDistanceTable();
// A new set of players looks for a safe base point as soon as it needs one.
void ForgetSafeBasePointSearch();

// What the armies offer the player that owns them. The manager may be missing.
AiArmyManagerPtr CreateAiArmyManager(StrategicAiPlayer& owner);
void UpdateAiArmyManager(AiArmyManager& manager);
// The unit leaves the army in that slot.
void RemoveUnitFromArmy(AiArmyManager& manager, int army, ObjectId unit);

}  // namespace kv
