// The computer player's life and its think step, which runs every pass once in a fixed order.

#include "ai/strategic_player.h"

#include <algorithm>

#include "ai/ai_personality.h"
#include "ai/automatic_abilities.h"
#include "ai/race_ai_players.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "world/objects/player_passes.h"

namespace kv {
namespace {

// Builds a computer player for a race and drives it. Each think first brings the roster, jobs and
// counts up to date, then plans, and only then hands out new jobs, so every pass works on what the
// earlier ones left in the player's members. The full plan of intervals runs on a slower beat than
// the rest. Passive players take a shorter path with their own attacks.
constexpr int kPeriodicPlanInterval = 15'000;

// One for all computer players: a pass that sends a message may come back here through its
// handler, and must not start a second think inside the first.
bool anyoneThinking = false;

}  // namespace

// Dependencies are marked only after the building, unit and research wants exist. During this
// constructor the race's own overrides are not yet in effect, so race setup belongs in the derived
// constructor.
StrategicAiPlayer::StrategicAiPlayer(PlayerId player)
    : player_(player), personalityRoll_(RollDice(1, 100, 0)) {
  plannedTowerSites_.fill(kNoCell);
  unitOrder_.fill(-1);
  unitEffortOrder_.fill(-1);
  researchOrder_.fill(-1);
  armyManager_ = CreateAiArmyManager(*this);
  InitBuildingWants();
  InitUnitWants();
  InitResearchWants();
  MarkWantDependencies();
  InitBuildingValues();
}

// Jobs still under way are released, as they are when a roster member is lost.
StrategicAiPlayer::~StrategicAiPlayer() {
  for (WorkerJob& job : jobs_) ReleaseJob(job);
}

int StrategicAiPlayer::GetLevel() const { return GetSideSlot(player_).computerLevel; }

bool StrategicAiPlayer::IsPassive() const {
  return player_ == kNeutralPlayer || GetLevel() == kAiLevelPassive;
}

// Null for a player that is not a side, so callers must check.
const AiPersonality* StrategicAiPlayer::GetPersonality() const {
  return IsSide(player_) ? GetAiPersonality(player_) : nullptr;
}

// The path is cut to kPersonalityPathLength - 1 characters. The personality is loaded first, then
// the weights, and the unit order is made last.
void StrategicAiPlayer::SetAiPersonalityFile(const std::string& path) {
  personalityPath_ = path.substr(0, kPersonalityPathLength - 1);
  if (IsSide(player_)) GetAiPersonality(player_, personalityPath_);
  LoadUnitWantWeights();
  LoadResearchWantWeights();
  OrderUnitWants();
}

void StrategicAiPlayer::ThinkAiPlayer() {
  if (anyoneThinking || thinking_) return;
  anyoneThinking = thinking_ = true;
  // Clears both flags on every way out, including the early returns below.
  struct Done {
    StrategicAiPlayer& player;
    ~Done() { anyoneThinking = player.thinking_ = false; }
  } done{*this};
  if (!IsBattleStartComplete()) return;

  // Waits for the battle start to complete, since the start cell and the mines are read only once.
  if (firstThink_) {
    start_ = GetSideSlot(player_).start;
    ListMines();
    firstThink_ = false;
  }
  const bool passive = IsPassive();
  // The neutral player's units already run their profiles with the battle's own services.
  if (player_ != kNeutralPlayer) RunPlayerObjectAi(player_);
  // A player without a computer level still gets the object pass above, but no planning.
  if (GetLevel() == kAiLevelNone && !passive) return;

  now_ = GetGameClock();
  constructionBlocked_ = false;
  ChooseEnemy();
  CheckHeroRetreat();
  if (passive) ChoosePassiveTargets();
  DefendStartArea();
  UpdateRoster();
  // Running jobs are stepped after lost members are gone and before anything is counted.
  UpdateWorkerJobs(false);
  CountOwnBuildings();
  CountOwnUnits();
  UpdateResearchAvailability();
  // Passive players skip halls, mines, towers and armies but still reach the periodic plan and the
  // job choice below.
  if (!passive) {
    UpdateHallPositions();
    UpdateMineCensus();
    ChooseTowerSite();
    UpdateBuildingTargets();
    PlanningPasses();
    if (armyManager_ != nullptr) UpdateAiArmyManager(*armyManager_);
  }
  // Zero means that no plan has been made yet. A plan at 40,000 sets 55,000, and the next runs at
  // the first think after that time.
  if (nextPeriodicPlan_ == 0 || nextPeriodicPlan_ < now_) {
    PeriodicPlan();
    nextPeriodicPlan_ = now_ + kPeriodicPlanInterval;
    CheckGenerals();
  }
  // New jobs come last so that they are chosen from the plan just made.
  UpdateWorkerJobs(true);
  RunAiAbilityPass(player_);
  RunAiRepairPass(player_);
  if (passive) SendPassiveAttacks();
  // Only a player not controlled on this machine's own seat may give up, and only if the option
  // allows it.
  if (!passive && TheAdvancedOptions().aiCanResign && !IsLocalPlayer(player_) && IsHopeless(true))
    Resign();
}

void StrategicAiPlayer::Resign() {
  // The objects are reported before the resignation is sent.
  ReportPlayerObjects(player_);
  SendGameMessage(ResignMessage{.side = player_});
}

std::unique_ptr<StrategicAiPlayer> CreateRaceAiPlayer(Race race, PlayerId player) {
  // The neutral player has no race of its own to play and gets the plain base behaviour, as does
  // any race without a case below.
  if (player == kNeutralPlayer) return std::make_unique<KnightAiPlayer>(player);
  switch (race) {
    case Race::kDwarf: return std::make_unique<DwarfAiPlayer>(player);
    case Race::kUndead: return std::make_unique<UndeadAiPlayer>(player);
    case Race::kBarbarian: return std::make_unique<BarbarianAiPlayer>(player);
    case Race::kMinotaur: return std::make_unique<MinotaurAiPlayer>(player);
    case Race::kOrc: return std::make_unique<OrcAiPlayer>(player);
    case Race::kHighElf: return std::make_unique<HighElfAiPlayer>(player);
    case Race::kWoodElf: return std::make_unique<WoodElfAiPlayer>(player);
    case Race::kDarkElf: return std::make_unique<DarkElfAiPlayer>(player);
    case Race::kFey: return std::make_unique<FeyAiPlayer>(player);
    case Race::kDarkDwarf: return std::make_unique<DarkDwarfAiPlayer>(player);
    case Race::kDaemon: return std::make_unique<DaemonAiPlayer>(player);
    case Race::kEmpire: return std::make_unique<EmpireAiPlayer>(player);
    case Race::kSaurian: return std::make_unique<SaurianAiPlayer>(player);
    case Race::kSwarm: return std::make_unique<SwarmAiPlayer>(player);
    case Race::kBlightfolk: return std::make_unique<BlightfolkAiPlayer>(player);
    default: return std::make_unique<KnightAiPlayer>(player);
  }
}

}  // namespace kv
