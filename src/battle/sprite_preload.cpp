/*
 * Asks the sprite bank and the display for graphics ahead of their first use, in two passes. The
 * first takes a fixed list of effects and the local side's hero, units and buildings; the second
 * reads the map's objects, the sides and the hero's spells, so those must be in place. Each helper
 * returns false at the first refusal and the chained conditions skip the rest, so the order of
 * requests decides what goes without.
 */
#include "battle/sprite_preload.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "battle/battle_state.h"
#include "data/rule_tables.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/spells/spell_id.h"
#include "heroes/spells/spell_rows.h"
#include "sprites/sprite_bank.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr SurfaceId kHealthFrames{102};
constexpr SurfaceId kSmallMarks{321};
constexpr SurfaceId kCombatDetailsPage{392};

// One bit for each action of a sprite.
constexpr int kFirstActionOnly = 0x001;
// Bits 0 to 4 and 6 to 8, without bit 5. The units' mask has bits 0 to 4 and 8, the buildings'
// bits 0, 5 and 8.
constexpr int kHeroActions = 0x1DF;
constexpr int kUnitActions = 0x11F;
constexpr int kBuildingActions = 0x121;

// The heroes of three races are loaded only when they appear.
constexpr PerRace<FourCc> kHeroSprites{
    {"AHHX"_cc, "ADHX"_cc, "AUHX"_cc, "AHHX"_cc, "ABHX"_cc, "AOHX"_cc, "AEHX"_cc, "AWHX"_cc,
     "AKHX"_cc, "AHHX"_cc, "AHHX"_cc, "AHHX"_cc, FourCc(), FourCc(), "ARHX"_cc, FourCc()}};

constexpr std::array kCommonSprites{"IDLG"_cc, "IMAP"_cc, "EMS0"_cc, "EMS1"_cc, "EMS2"_cc,
                                    "EMS3"_cc, "EMS4"_cc, "EMS5"_cc, "EDTH"_cc, "EDT1"_cc,
                                    "EDT2"_cc, "EDB0"_cc, "EDB1"_cc, "EDB2"_cc, "ERIX"_cc,
                                    "ERNX"_cc, "EMDI"_cc, "EF01"_cc, "EF02"_cc, "EF03"_cc,
                                    "EZ12"_cc, "EZ57"_cc, "EMX0"_cc, "EMX1"_cc, "EMA0"_cc};

constexpr std::array kPanelsAndExplosions{"EMDP"_cc, "EMDG"_cc, "EMDS"_cc, "EMDD"_cc, "EMDR"_cc,
                                          "EZDW"_cc, "EMX1"_cc, "EMX0"_cc, "EF01"_cc, "EF02"_cc,
                                          "EF03"_cc, "EX01"_cc, "EX02"_cc, "EMD4"_cc};
constexpr FourCc kBattleGoalPanel = "EMDV"_cc;
constexpr FourCc kTutorialPanel = "EMDQ"_cc;

bool Preload(FourCc sprite, int actions = kFirstActionOnly) {
  return TheSpriteBank().PreloadSpriteActions(sprite, actions);
}

bool PreloadAll(std::span<const FourCc> sprites) {
  return std::ranges::all_of(sprites, [](FourCc sprite) { return Preload(sprite); });
}

// A row counts when its flag for the side's race is not zero, so two sides of one race ask for the
// same codes. A race without rows succeeds.
bool PreloadUnitsOf(PlayerId side) {
  for (int row = 0; row < GetArmyCount(); ++row) {
    if (!GetArmyFlagColumn(row, GetSideRace(side))) continue;
    if (!Preload(GetArmyCode(row), kUnitActions)) return false;
  }
  return true;
}

bool PreloadBuildingsOf(PlayerId side) {
  for (int row = 0; row < GetBuildingCount(); ++row) {
    if (!GetBuildingFlagColumn(row, GetSideRace(side))) continue;
    if (!Preload(GetBuildingCode(row), kBuildingActions)) return false;
  }
  return true;
}

int ActionsOf(ObjectKind kind) {
  if (kind == ObjectKind::kUnit) return kUnitActions;
  return kind == ObjectKind::kBuilding ? kBuildingActions : kFirstActionOnly;
}

bool PreloadObjectsOnMap() {
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (const LogicObjectBase& object : ObjectsOf(player)) {
      // One request is made for each object, so bodies that share a code ask for it again.
      if (!Preload(object.GetObjectCode(), ActionsOf(object.GetKind()))) return false;
    }
  }
  return true;
}

bool PreloadOtherSides() {
  std::vector<PlayerId> others = GetPresentSides();
  // The local side's units and buildings belong to PreloadCommonSprites. Below, the units of all
  // the others go before any buildings, so a refusal costs buildings first.
  std::erase(others, GetLocalPlayer());
  return std::ranges::all_of(others, PreloadUnitsOf) &&
         std::ranges::all_of(others, PreloadBuildingsOf);
}

// What the local hero's spells show as they are cast, as they strike and while they last. The few
// spells with a casting of their own load theirs when first cast.
bool PreloadKnownSpellEffects() {
  const PlayerId local = GetLocalPlayer();
  for (int id = 0; id < kSpellCount; ++id) {
    const auto spell = static_cast<SpellId>(id);
    // A spell at level zero, or one without a row, gives null and is passed over rather than
    // ending the pass.
    const SpellRow* row = GetHeroSpellLevel(local, spell) > 0 ? FindSpellRow(spell) : nullptr;
    if (row == nullptr) continue;
    for (const FourCc effect : {row->casterEffect, row->impactEffect, row->lastingEffect}) {
      if (effect && !Preload(effect)) return false;
    }
  }
  return true;
}

}  // namespace

bool PreloadCommonSprites() {
  for (const SurfaceId surface : {kHealthFrames, kSmallMarks, kCombatDetailsPage}) {
    if (!TheDisplay().EnsureSurfaceLoaded(surface)) return false;
  }
  const Race race = GetCurrentHero().race;
  // IsRace comes first because the race then indexes the table. An empty entry loads no hero here
  // and is no failure.
  if (IsRace(race) && kHeroSprites[race] && !Preload(kHeroSprites[race], kHeroActions))
    return false;
  return PreloadAll(kCommonSprites) && PreloadUnitsOf(GetLocalPlayer()) &&
         PreloadBuildingsOf(GetLocalPlayer());
}

bool PreloadBattleSprites() {
  if (GetGameMode() == GameMode::kCampaign && !Preload(kBattleGoalPanel)) return false;
  // What already stands on the map comes before the full lists of the other races, and the shared
  // panels and explosions come last.
  if (!PreloadObjectsOnMap() || !PreloadOtherSides() || !PreloadKnownSpellEffects()) return false;
  if (GetGameMode() == GameMode::kTutorial && !Preload(kTutorialPanel)) return false;
  return PreloadAll(kPanelsAndExplosions);
}

}  // namespace kv
