// Asking for a unit or a building with a record of its own. Only the host hands out ids.

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/experience.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/rule_tables.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/fortifications.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr int kTrainingExperience = 10;
constexpr int kKnightTrainingExperience = 5;

bool IsTrainedAsKnight(FourCc code) { return code.IsAnyOf("AHFX"_cc, "AHDX"_cc, "AHEX"_cc); }

// Lore and knight training are looked up for the owner, but general training for researchPlayer,
// who may be someone else. With 20 from the level table and both trainings, a knight starts with
// 20 + 10 + 5 = 35.
int StartingExperience(FourCc code, const UnitRecord& record, PlayerId researchPlayer) {
  const PlayerId owner = record.owner;
  int experience = GetLevelTableValue(GetPlayerResearchLevel(owner, research::kLore));
  if (HasResearch(researchPlayer, research::kTraining)) experience += kTrainingExperience;
  if (IsTrainedAsKnight(code) && HasResearch(owner, research::kKnightTraining)) {
    experience += kKnightTrainingExperience;
  }
  const PlayerBonusRecord* bonus = GetPlayerBonusRecord(owner);
  // The side's bonus goes only to a record that brings no experience of its own.
  if (bonus != nullptr && record.experience == 0) experience += bonus->experience;
  return experience;
}

// Takes the greatest of the hero's present level and the level that the battle holds for each side
// not led by the computer. The local hero is read from the current hero, the others from their
// player rows. The result never falls below 0.
int HighestHumanHeroLevel() {
  int highest = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsComputerPlayer(side)) continue;
    const int level = IsLocalPlayer(side) ? GetCurrentHero().level : GetPlayerHeroRow(side).level;
    highest = std::max({highest, level, TheBattle().heroLevels[side]});
  }
  return highest;
}

void FitTowerToBattle(FourCc code, BuildingRecord& tower) {
  // The type's stats must come first: the two steps below change what is already in the record,
  // and a later copy could undo them.
  CopyBuildingTypeStats(code, tower);
  tower.typeIndex = FindBuildingTypeIndex(code).value_or(tower.typeIndex);
  if (TheAdvancedOptions().thoughTowers) ToughenTower(tower);
  if (GetGameMode() == GameMode::kSkirmish || GetGameMode() == GameMode::kMultiplayer) {
    StrengthenTowerForHeroLevel(tower, HighestHumanHeroLevel());
  }
}

// Anywhere but on the host the request leaves without an id and goes to the host alone. The host
// takes the owner's next id and sends the request to everybody; when no id is left, nothing is
// sent.
void SendRequest(auto& request) {
  if (!IsSessionHost()) return SendGameMessage(request, kToHost);
  request.id = TheObjectManager().AllocateObjectId(request.owner);
  if (request.id != kNoObject) SendGameMessage(request);
}

}  // namespace

void RequestCreateUnit(FourCc code, Point position, const UnitRecord& record,
                       const UnitRequestOptions& options) {
  if (!IsPlayer(record.owner)) return;
  const PlayerId researchPlayer =
      options.researchPlayer == kNoPlayer ? record.owner : options.researchPlayer;
  UnitCreationRequest request{
      .owner = record.owner,
      .code = code,
      .position = position,
      .experienceBonus = record.isHero ? 0 : StartingExperience(code, record, researchPlayer),
      .record = record,
      .broughtAlong = options.broughtAlong,
      .retinueIndex = options.retinueIndex,
  };
  // Outside a battle the level decides the experience, with 0 as the floor. The bonus above has
  // already been worked out from the caller's record, so this replacement does not affect it.
  if (!IsBattleMode())
    request.record.experience = std::max(0, CreatureLevelExperience(record.level));
  if (options.statsFromType && !record.ownValues) {
    CopyArmyTypeStats(code, request.record);
    ApplyCampaignDifficulty(request.record);
  } else if (const ArmyType* type = GetArmyType(code)) {
    // The special value follows the type even when the rest of the record is kept.
    request.record.special = type->special;
  }
  SendRequest(request);
}

void RequestCreateBuilding(FourCc code, Point position, const BuildingRecord& record,
                           const BuildingRequestOptions& options) {
  if (!IsPlayer(record.owner)) return;
  // The owner's race may change the code of a tower or a wall, so the caller's frame is dropped
  // for these and they start at frame 0.
  BuildingCreationRequest request{
      .owner = record.owner,
      .code = FortificationOfRace(code, GetSideRace(record.owner)),
      .position = position,
      .record = record,
      .action = options.action,
      .row = options.row,
      .frame = IsRaceTower(code) || IsWallPiece(code) ? 0 : options.frame,
  };
  if (IsRaceTower(code) && !record.ownValues) FitTowerToBattle(request.code, request.record);
  if (!options.keepStats) CopyBuildingTypeStats(request.code, request.record);
  SendRequest(request);
}

}  // namespace kv
