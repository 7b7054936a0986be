/*
 * Fills the tables that a battle draws on, and clears what the last battle left. LoadGameData runs
 * the loaders in a fixed order, moves the loading progress from 30 to 90 as it goes, and gives up
 * only when the unit or building table comes out empty. ResetBattleSideState loads no tables: it
 * wipes the state kept for the sides and the world, then hands out what the new battle starts
 * with.
 */
#include "data/game_data.h"

#include <array>

#include "ai/ai_players.h"
#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/sprite_preload.h"
#include "campaign/campaign_battle.h"
#include "core/game_mode.h"
#include "core/system/log_file.h"
#include "data/effects/effect_definitions.h"
#include "data/quests/quests.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/feature_table.h"
#include "data/types/treasure_table.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "frontend/help.h"
#include "frontend/loading_screen.h"
#include "heroes/spells/casting.h"
#include "sprites/ground_decals.h"
#include "sprites/particles/particle_definitions.h"
#include "sprites/sprite_bank.h"
#include "world/objects/world_counters.h"

namespace kv {
namespace {

constexpr SurfaceId kHealthFrames{102};

// One for each race.
constexpr std::array kWatchTowers{"BWTC"_cc, "BWTD"_cc, "BWTU"_cc, "BWTB"_cc, "BWTR"_cc, "BWTO"_cc,
                                  "BWTM"_cc, "BWTW"_cc, "BWTK"_cc, "BWTF"_cc, "BWTA"_cc, "BWTV"_cc,
                                  "BWTH"_cc, "BWTG"_cc, "BWTL"_cc, "BWTE"_cc};

bool LoadBuildings() {
  LoadBuildingTable();
  if (GetBuildingCount() == 0) return false;
  LoadObjectHelpLines();
  if (!HasBattleRule(BattleRule::kStrongTowers)) return true;
  for (const FourCc tower : kWatchTowers) {
    // A tower that the table lacks is passed over.
    if (const auto slot = FindBuildingTypeIndex(tower)) StrengthenNeutralTower(*slot);
  }
  return true;
}

void RegisterInterfaceSprites() {
  constexpr std::array kSprites{"IDLG"_cc, "IMAP"_cc};
  TheSpriteBank().AddSpriteCategoryCount(SpriteCategory::kInterface, kSprites.size());
  // The number counts along with the list, so IDLG is 0 and IMAP is 1; reordering the list would
  // renumber them.
  for (int number = 0; const FourCc tag : kSprites) {
    TheSpriteBank().LoadSpriteAniHeader(SpriteCategory::kInterface, number++, tag, "Effects1.xcr");
  }
}

void LoadEffects() {
  LoadEffectDefinitions();
  LoadParticleDefinitions();
  CreateGroundDecalPool();
  RegisterGroundDecalKinds();
  RegisterInterfaceSprites();
}

}  // namespace

bool LoadGameData() {
  TheDisplay().EnsureSurfaceLoaded(kHealthFrames);
  UpdateLoadingProgress(30);
  // A side file that is damaged costs only its own types.
  LoadArmyTable();
  // Giving up here leaves the later tables unloaded, so a caller must not go on to a battle after
  // false.
  if (GetArmyCount() == 0) return false;
  UpdateLoadingProgress(40);
  if (!LoadBuildings()) return false;
  UpdateLoadingProgress(50);
  LoadFeatureTable();
  LoadTreasureTable();
  UpdateLoadingProgress(60);
  LoadEffects();
  UpdateLoadingProgress(70);
  LoadUnitSoundSet(!IsBattleMode());
  UpdateLoadingProgress(80);
  // Graphics that were not preloaded cost a line in the log, not the battle.
  if (!PreloadCommonSprites()) WriteLogLine("Some of the common graphics were not preloaded");
  UpdateLoadingProgress(90);
  return true;
}

void ResetBattleSideState() {
  ResetResearch();
  ClearHeroUnits();
  // Every player is cleared, not just the sides present, so no strength is left over for one that
  // sits this battle out.
  for (PlayerId player = 0; player < kPlayerCount; ++player) SetArmyStrength(player, {});
  SetGeneralLost(false);
  ResetSideQuests();
  ResetSpellRules();
  ResetWorldCounters();
  ResetAiPeriodicTimes();
  ResetResourceDeltaReports();

  // Stock comes after the resets, and only for the sides in this battle.
  for (const PlayerId side : GetPresentSides()) SetSideStartingResources(side);
  if (GetGameMode() == GameMode::kCampaign) {
    // The campaign's vision bonuses go to the local player alone.
    AddPlayerSightBonus(GetLocalPlayer(), SumActiveCampaignBonuses(EffectKind::kVision));
  }
}

}  // namespace kv
