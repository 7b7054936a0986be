// The retinues take the field: veterans and recruits near their side's start, and the units that
// the rules give every side.

#include "heroes/retinue/retinue_placement.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "core/system/log_file.h"
#include "core/tiles.h"
#include "data/experience.h"
#include "data/fresh_records.h"
#include "data/mercenaries.h"
#include "data/placement.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "platform/platform.h"

namespace kv {
namespace {

// Turns the choices made before a battle into requests for units near each side's start. One entry
// point serves local battles and another multiplayer ones; both restart the pacing count, place
// veterans before recruits, and end with the standard heroes if the battle's rules ask for them.
// The units placed here all pass through CreateRetinueUnit, which looks for a free spot, sends the
// request and then paces it. Veterans bring their saved record, while the others start from a
// fresh one.
constexpr int kEdgeMargin = 5;
constexpr int kPaceMilliseconds = 5;
constexpr int kPacedGroup = 12;
constexpr int kGroupPauseMilliseconds = 50;
constexpr int kStandardLeaders = 2;

constexpr int kPlacedByte = 0;

// The first code is the hero unit that gets created; the second goes into the player's hero row as
// its voice.
struct HeroCodes {
  FourCc race;
  FourCc standard;
};
// Looked up by race, so the rows must keep the order of the Race values. The two codes differ in
// the last four rows only.
constexpr PerRace<HeroCodes> kHeroCodes{{{
    {"AHHX"_cc, "AHHX"_cc},
    {"ADHX"_cc, "ADHX"_cc},
    {"AUHX"_cc, "AUHX"_cc},
    {"AMHX"_cc, "AMHX"_cc},
    {"ABHX"_cc, "ABHX"_cc},
    {"AOHX"_cc, "AOHX"_cc},
    {"AEHX"_cc, "AEHX"_cc},
    {"AWHX"_cc, "AWHX"_cc},
    {"AKHX"_cc, "AKHX"_cc},
    {"AFHX"_cc, "AFHX"_cc},
    {"AAHX"_cc, "AAHX"_cc},
    {"AVHX"_cc, "AVHX"_cc},
    {"APHX"_cc, "AXH2"_cc},
    {"ALHX"_cc, "AXH0"_cc},
    {"ARHX"_cc, "AXH7"_cc},
    {"AHH1"_cc, "AXH5"_cc},
}}};

// Counts across calls, so units of different kinds share one group; each entry point sets it back
// to zero.
int pacedUnits = 0;

// With pacing on, twelve units take 12 x 5 + 50 = 110 milliseconds of waiting. Pumping is
// independent of it and happens after the waits.
void Pace(RetinuePacing pacing) {
  if (pacing.pace) {
    ThePlatform().Wait(kPaceMilliseconds);
    if (++pacedUnits == kPacedGroup) {
      pacedUnits = 0;
      ThePlatform().Wait(kGroupPauseMilliseconds);
    }
  }
  if (pacing.pump) TheNetSession().PumpNetSession(true);
}

// Levels in a record count from zero, so level 0 asks for the experience of level 1.
int UnitLevelExperience(int level) { return CreatureLevelExperience(level + 1); }

// Name, level and experience come along from the last battle. The owner is set anew to the local
// player, and the wounds of that battle are healed.
UnitRecord VeteranRecord(const RetinueSlot& slot) {
  UnitRecord record = slot.unit;
  record.owner = GetLocalPlayer();
  record.spareFlags[kPlacedByte] = 1;
  record.hitPoints = record.maxHitPoints;
  return record;
}

void PlaceVeteran(int slot, RetinuePacing pacing) {
  const RetinueSlot& veteran = GetCurrentHero().retinue[slot];
  if (!veteran.inUse) return;
  // The slot goes along as the retinue index, which ties the unit to its place in the hero's
  // retinue. Units without such a place pass -1.
  CreateRetinueUnit(GetLocalPlayer(), veteran.code, VeteranRecord(veteran), slot, pacing);
}

void PlaceRecruits(RetinueRecruits recruits, bool withBonuses, RetinuePacing pacing) {
  // A place with no type (-1) or no count adds nothing, so callers can pass every place without
  // looking first.
  if (recruits.armyTypeIndex < 0 || recruits.count < 1) return;
  const PlayerId side = GetLocalPlayer();
  const FourCc code = GetArmyTypeAt(recruits.armyTypeIndex).code;
  for (int n = 0; n < recruits.count; ++n) {
    UnitRecord record = FreshRetinueRecord(side, code);
    if (withBonuses) ApplyPlayerBonusesToUnitRecord(side, code, record);
    CreateRetinueUnit(side, code, record, -1, pacing);
  }
}

void PlaceCompanions() {
  for (int slot = 0; slot < kCampaignCompanionSlots; ++slot) {
    const std::optional<int> offer = GetCampaignCompanion(slot);
    // An offer of zero or less counts as none, just like a missing one.
    if (!IsCompanionChosen(slot) || !offer || *offer <= 0) continue;
    PlaceMercenaryUnits(GetLocalPlayer(), GetMercenaryRecord(*offer));
    SetCampaignCompanion(slot, true);
  }
}

}  // namespace

// A negative side stands for the local player.
Cell PickRetinueDropPoint(PlayerId side) {
  const PlayerId owner = side < 0 ? GetLocalPlayer() : side;
  const Cell start = GetSideSlot(owner).start;
  const int size = TheBattle().mapSize;
  const auto keepInside = [size](int tile) {
    // On a map of 64 cells a tile of 2 becomes 5 and one of 62 becomes 59. The lower bound is
    // applied last, so it wins on a map too small for both margins.
    return std::max(kEdgeMargin, std::min(tile, size - kEdgeMargin));
  };
  const int x = start.x + RollDice(1, 10, -5);
  const int y = start.y + RollDice(1, 10, -5);
  return {keepInside(x), keepInside(y)};
}

UnitRecord FreshRetinueRecord(PlayerId side, FourCc code) {
  UnitRecord record = InitUnitFromType(side, code);
  record.spareFlags[kStandardUnitByte] = 0;
  return record;
}

bool CreateRetinueUnit(PlayerId side, FourCc code, const UnitRecord& record, int retinueIndex,
                       RetinuePacing pacing) {
  // The type is needed for more than the check: its movement and footprint decide which spots will
  // do.
  const ArmyType* type = GetArmyType(code);
  if (type == nullptr) {
    WriteLogLine("No army type %s for a retinue", code.Text());
    return false;
  }
  const auto spot =
      FindFreeMapSpot(PickRetinueDropPoint(side), type->movement, type->footprint.width);
  if (!spot) return false;
  RequestCreateUnit(code, TileToWorldPixelCentre(*spot), record,
                    {.broughtAlong = true, .retinueIndex = retinueIndex});
  Pace(pacing);
  return true;
}

void PlaceMercenaryUnits(PlayerId side, const MercenaryRecord& mercenary) {
  for (const MercenaryUnits& group : mercenary.units) {
    for (int n = 0; n < group.count; ++n) {
      UnitRecord record = FreshRetinueRecord(side, group.code);
      record.name = group.name;
      record.spareFlags[kPlacedByte] = 1;
      record.level = 0;
      // A group's level counts from one: level 3 means two rounds here, and level 1 means none.
      // The experience is set afterwards, to fit the level that was reached.
      for (int level = 1; level < group.level; ++level) LevelUpUnitRecord(record);
      record.experience = UnitLevelExperience(record.level);
      CreateRetinueUnit(side, group.code, record, -1, {});
    }
  }
}

void PlaceStandardHeroUnits(PlayerId side) {
  const Race race = GetSideRace(side);
  if (!IsSide(side) || !IsRace(race)) return;
  // Requests are pumped in every mode, but the waits are kept for multiplayer.
  const RetinuePacing pacing{.pace = GetGameMode() == GameMode::kMultiplayer, .pump = true};
  EditPlayerHeroRow(side).voiceCode = kHeroCodes[race].standard;
  const FourCc leader = GetRaceLeaderCode(race);
  std::array<FourCc, 1 + kStandardLeaders> codes{kHeroCodes[race].race, leader, leader};
  for (const FourCc code : codes) {
    UnitRecord record = FreshRetinueRecord(side, code);
    ApplyPlayerBonusesToUnitRecord(side, code, record);
    CreateRetinueUnit(side, code, record, -1, pacing);
  }
}

// Nothing is paced here except, through their own settings, the standard heroes. Companions belong
// to campaign battles alone.
void PlaceLocalRetinue() {
  pacedUnits = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSideInPlay(side) && IsComputerPlayer(side)) PlaceComputerRetinue(side);
  }
  if (GetGameMode() == GameMode::kCampaign) PlaceCompanions();
  for (int slot = 0; slot < kRetinueSlotCount; ++slot) {
    if (GetRetinueVeteranFlag(slot)) PlaceVeteran(slot, {});
  }
  for (int place = 0; place < kRetinueSlotCount; ++place) {
    PlaceRecruits(GetRetinueRecruitEntry(place), true, {});
  }
  if (HasBattleRule(BattleRule::kStandardHeroes)) PlaceStandardHeroUnits(GetLocalPlayer());
}

void PlaceMultiplayerRetinues() {
  pacedUnits = 0;
  constexpr RetinuePacing kPaced{.pace = true, .pump = true};
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSideInPlay(side)) continue;
    // Each machine places its own player's units, and the host alone places those of the computer
    // sides, so no side is placed twice. Another player's side is passed over here.
    if (!IsComputerPlayer(side) && IsLocalPlayer(side)) {
      const PlayerRetinueChoices& chosen = GetPlayerRetinueChoices(side);
      for (int slot = 0; slot < kRetinueSlotCount; ++slot) {
        if (chosen.veterans[slot]) PlaceVeteran(slot, kPaced);
      }
      for (const RetinueRecruits& recruits : chosen.recruits)
        PlaceRecruits(recruits, false, kPaced);
    } else if (IsComputerPlayer(side) && IsSessionHost()) {
      PlaceComputerRetinue(side);
    }
  }
  if (HasBattleRule(BattleRule::kStandardHeroes)) PlaceStandardHeroUnits(GetLocalPlayer());
}

}  // namespace kv
