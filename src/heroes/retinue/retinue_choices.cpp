// What the local player takes into the next battle, and what the other machines said they take.

#include <algorithm>
#include <array>
#include <string_view>

#include "battle/battle_state.h"
#include "campaign/campaign_entry.h"
#include "campaign/province_data.h"
#include "core/game_mode.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/type_tables.h"
#include "display/interface/interface_system.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_screens.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Holds the retinue choices of this machine's player and, per side, those reported by other
// machines, and works out the points and prices behind them. StartRetinuePoints sets the points to
// spend, SetRecruitArmyTypes fills the recruit places from a table by race, and the accessors let
// other code read or edit the result. Most of them check their index and answer with an empty
// value, or do nothing, when it is out of range.
RetinueChoices choices;
PerPlayer<PlayerRetinueChoices> playerChoices{};

// "-" leaves the place empty.
constexpr PerRace<std::array<std::string_view, kRetinueSlotCount>> kRecruitCodes{{{
    {"AHBX", "AAEG", "AHKX", "AHMX", "AHFX", "AHDX", "AHEX", "-"},
    {"ADBX", "ADSX", "ADIX", "ADMX", "ADJX", "ADNX", "ADLX", "ADOX"},
    {"AUBX", "AUIX", "AUJX", "AUKX", "AUXX", "AULX", "AUMX", "-"},
    {"ABBX", "ABIX", "ABDX", "ABCX", "ABEX", "AAPE", "-", "-"},
    {"ABBX", "AMIX", "AMNX", "AMJX", "AOXX", "AMMX", "-", "-"},
    {"AOBX", "AOSX", "AOIX", "AOOX", "AOCX", "AOMX", "AOJX", "AOKX"},
    {"AEBX", "AEIX", "AEMX", "AECX", "AENX", "AEOX", "AEDX", "-"},
    {"AEBX", "AWIX", "AWMX", "AWCX", "AWNX", "AEXX", "AWJX", "-"},
    {"AEBX", "AUIX", "AKIX", "AKMX", "AKCX", "AKNX", "AKJX", "AKOX"},
    {"AFBX", "AFJX", "AFIX", "AFMX", "AASP", "AEXX", "AEDX", "-"},
    {"AABX", "AASX", "AAIX", "AAJX", "ADNX", "ASCA", "AAMX", "AANX"},
    {"AVBX", "AAFB", "AAIM", "AVCX", "AVIX", "AVDX", "AADE", "-"},
    {"AHBX", "AAEG", "AHIX", "APMX", "AHCX", "AHJX", "APDX", "-"},
    {"ALBX", "ALIX", "ALCX", "ALMX", "ALDX", "ALEX", "-", "-"},
    {"ARBX", "ARJX", "AAWA", "ARMX", "ARIX", "ARCX", "-", "-"},
    {"AUBX", "AGPC", "AGSL", "AGGZ", "AGSP", "AGFL", "AGHY", "-"},
}}};

// By the veteran's level; the last applies to every level above it.
constexpr std::array kVeteranSurcharges{0, 0, 0, 0, 1, 1, 1,  2,  2,  3,
                                        4, 5, 6, 7, 8, 9, 10, 11, 12, 15};

// Army points and a side's bonus together; the hero's own come on top.
constexpr int kMostBoughtPoints = 100;

bool IsPlace(int place) { return place >= 0 && place < kRetinueSlotCount; }

}  // namespace

const RetinueChoices& GetRetinueChoices() { return choices; }
RetinueChoices& EditRetinueChoices() { return choices; }
// An invalid side gets a static empty record, so the returned reference stays valid in every case.
const PlayerRetinueChoices& GetPlayerRetinueChoices(PlayerId side) {
  static constexpr PlayerRetinueChoices kNone{};
  return IsSide(side) ? playerChoices[side] : kNone;
}

// Clears candidates, recruit counts and veteran flags only. Recruit types, chosen companions and
// the points keep their values, as they are set by functions of their own.
void ResetRetinueChoices() {
  choices.candidates.fill(EmptyCandidate());
  choices.recruitCounts.fill(0);
  choices.veteranChosen.fill(false);
}

// A typeIndex of -1 marks the place as empty, and IsProvenCandidate tests for it.
UnitRecord EmptyCandidate() { return {.typeIndex = -1, .owner = kNoPlayer}; }

RetinueRecruits GetRetinueRecruitEntry(int place) {
  if (!IsPlace(place)) return {};
  return {.armyTypeIndex = choices.recruitTypes[place], .count = choices.recruitCounts[place]};
}

bool GetRetinueVeteranFlag(int slot) { return IsPlace(slot) && choices.veteranChosen[slot]; }

bool IsCompanionChosen(int companion) {
  return companion >= 0 && companion < kCompanionCount && choices.companionChosen[companion];
}

void SetCompanionChosen(int companion, bool chosen) {
  if (companion >= 0 && companion < kCompanionCount) choices.companionChosen[companion] = chosen;
}

int GetRetinuePoints() { return choices.points; }

// The offer of the campaign's crowns has already judged what may be bought.
void BuyRetinuePoints(int points, int price) {
  // The price is taken without a check, so the caller must have made sure that the gold suffices.
  SetCampaignGold(GetCampaignGold() - price);
  SaveCampaignState();
  // Added on top of the total without the limit of 100, which StartRetinuePoints alone applies.
  // Its next call sets the total anew and drops what was bought.
  choices.points += points;
  // Comes after the addition, so that an open screen is refreshed with the new total in place.
  if (IsRetinueScreenOpen() && Component<InterfaceSystem>::Exists()) RefreshRetinueScreen();
  static_cast<void>(SaveCurrentHero());
}

bool IsGeneralUnit(const UnitLogicObject& unit) { return unit.general; }
int GetUnitRetinueIndex(const UnitLogicObject& unit) {
  return unit.retinue.member ? unit.retinue.index : -1;
}

void StartRetinuePoints(int armyPoints) {
  const HeroRecord& hero = GetCurrentHero();
  int points = armyPoints;
  if (const PlayerBonusRecord* bonus = GetPlayerBonusRecord(GetLocalPlayer())) {
    points += bonus->retinuePoints;
  }
  // The limit falls before the hero's share. Army points of 90 and a side bonus of 20 make 110,
  // cut to 100; a hero's share of 15 then gives 115.
  points = std::min(points, kMostBoughtPoints);
  // This rule removes the part from the hero's attributes, but the bonus type's part below is
  // still added.
  if (!HasBattleRule(BattleRule::kStandardHeroes)) {
    points += GetHeroAttributeBonus(hero, AttributeFormula::kRetinuePoints);
  }
  points += ComputeBonusTypeValue(BonusType::kRetinuePoints,
                                  GetHeroBonusLevel(hero, BonusType::kRetinuePoints));
  choices.points = points;
  choices.spent = 0;
}

int GetVeteranCost(int armyTypeIndex, int level) {
  // -1 tells an empty place from a type that costs nothing, and keeps a negative index out of the
  // type table.
  if (armyTypeIndex < 0) return -1;
  const int surcharge =
      kVeteranSurcharges[std::clamp(level, 0, static_cast<int>(kVeteranSurcharges.size()) - 1)];
  return GetArmyTypeAt(armyTypeIndex).retinueCost + surcharge;
}

void SetRecruitArmyTypes(PlayerId player) {
  // Outside a campaign the province data is read afresh, which makes the hero's copy on first use.
  if (GetGameMode() != GameMode::kCampaign) static_cast<void>(LoadProvinceData());
  const Race race = GetSideRace(player);
  // Without a race the types of an earlier call stay as they were.
  if (!IsRace(race)) return;
  for (int place = 0; place < kRetinueSlotCount; ++place) {
    const FourCc code = FourCc::FromText(kRecruitCodes[race][place]);
    const auto index = FindArmyTypeIndex(code);
    // "-" depends on no type having that code: the search then finds nothing and the place becomes
    // -1, which GetRetinueRecruitEntry passes on. A code missing from the type table ends the same
    // way.
    choices.recruitTypes[place] = index ? *index : -1;
  }
}

// Replaces the side's whole set of recruits and leaves its veteran flags alone; the two are set
// separately.
void SetPlayerRetinueRecruits(const PerRetinueSlot<RetinueRecruits>& recruits, PlayerId side) {
  if (IsSide(side)) playerChoices[side].recruits = recruits;
}

void SetPlayerRetinueVeteranFlags(const PerRetinueSlot<bool>& chosen, PlayerId side) {
  if (IsSide(side)) playerChoices[side].veterans = chosen;
}

}  // namespace kv
