// The retinues of computer sides: groups of their race's units, bought with the battle's army
// points, and in a campaign perhaps a band of mercenaries.

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/fresh_records.h"
#include "data/mercenaries.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_placement.h"

namespace kv {
namespace {

// Works out a computer side's budget, then spends it on groups of units drawn from a table of
// variants by race and size. PlaceComputerRetinue drives the work: it clears the side's hired
// band, asks ComputerBudget for the points, has ChooseComputerRetinue turn them into codes and
// creates one unit per code. In a campaign the budget step also rolls for extra points and may
// hire and place a band on the spot. The bands are remembered per side, so that a side served
// later does not draw one that is already hired.
constexpr int kLargestGroup = 8;
// Must equal the number of variants parted by " / " in each cell of the table below, since the
// roll in ChooseComputerRetinue picks among this many.
constexpr int kGroupVariants = 4;
// The leader counts towards this limit. Standard heroes and a hired band's units do not, because
// they are placed without entering the list of codes.
constexpr std::size_t kMostComputerUnits = 50;
// Draws 1 to 10 ask for the side's own race, draws 11 to 100 pass Race::kNone instead.
constexpr int kMercenaryPicksBeforeAnyRace = 10;
constexpr int kMostMercenaryPicks = 100;

// For each race and group size, four variants parted by " / ". A group of size s costs s points.
constexpr PerRace<std::array<std::string_view, kLargestGroup>> kGroups{{{
    // 0 knight
    {"AHBX / AHKX / AHKX / AHKX", "AAEG / AHBX AHKX / AHKX AHKX / AHMX",
     "AAEG AHKX / AHKX AHMX / AHKX AHMX / AHFX", "AAEG AHMX / AHMX AHMX / AHFX AHKX / AHDX",
     "AHDX AHKX / AHFX AHMX / AHFX AAEG / AHGX", "AHDX AHMX / AHMX AHMX AHMX / AHEX / AHGX AHKX",
     "AHEX AHKX / AHGX AHMX AHKX / AHMX AHMX AHMX AHKX / AHDX AHFX",
     "AHDX AHDX / AHGX AHMX AHKX / AHMX AHMX AHMX AHMX / AHEX AHMX"},
    // 1 dwarf
    {"ADBX / ADSX / ADIX / ADBX", "ADBX ADSX / ADBX ADIX / ADSX ADIX / ADMX",
     "ADBX ADSX ADIX / ADBX ADMX / ADIX ADMX / ADMX ADSX",
     "ADBX ADSX ADMX / ADNX / ADIX ADIX ADIX ADIX / ADJX",
     "ADNX ADIX / ADLX / ADMX ADMX ADSX / ADGX", "ADLX ADSX / ADMX ADMX ADMX / ADOX / ADGX ADSX",
     "ADOX ADIX / ADGX ADMX / ADMX ADMX ADMX ADBX / ADOX ADSX",
     "ADJX ADNX / ADGX ADMX ADBX / ADOX ADMX / ADLX ADMX ADSX"},
    // 2 undead
    {"AUBX / AUIX / AUIX / AUBX", "AUIX AUBX / AUJX / AUKX / AUIX AUIX",
     "AUIX AUIX AUBX / AUBX AUKX / AUBX AUJX / AUXX", "AUBX AUKX AUIX / AUKX AUJX / AUMX / AULX",
     "AUMX AUBX / AUMX AUIX / AUKX AUKX AUBX / AULX AUIX",
     "AUMX AUKX / AUMX AUIX AUBX / AUKX AUKX AUIX AUBX / AUAX",
     "AUMX AUKX AUBX / AUMX AUJX AUIX / AUAX AUIX / AUGX AUBX",
     "AUMX AUMX / AUMX AUKX AUIX AUBX / AUAX AUJX / AUGX AUKX"},
    // 3 barbarian
    {"ABBX / ABIX / ABIX / ABIX", "ABIX ABIX / ABIX ABBX / ABIX ABIX / ABIX ABIX",
     "ABIX ABIX ABIX / ABIX ABDX / ABIX ABIX ABBX / ABCX",
     "ABIX ABCX / AAPE / ABIX ABIX ABIX ABBX / ABIX ABIX ABIX ABIX",
     "ABEX / ABDX ABIX ABDX / ABCX ABIX ABIX / ABGX",
     "AAPE ABIX ABIX / AAPE ABDX / ABEX ABIX / ABGX ABIX",
     "AAPE ABCX / AAPE ABIX ABIX ABIX / AAPE ABDX ABIX / ABEX ABIX ABIX",
     "AAPE AAPE / ABEX ABCX / AAPE ABDX ABIX ABIX / ABGX ABIX ABIX ABIX"},
    // 4 minotaur
    {"ABBX / ABBX / ABBX / ABBX", "AMIX / AMIX / AMIX / AMIX",
     "AMIX ABBX / AOXX / AMIX ABBX / AOXX", "AMIX ABBX ABBX / AMIX AMIX / AOXX ABBX / AMIX AMIX",
     "AMIX AMIX ABBX / AOXX AMIX / AMMX / AOXX AMIX",
     "AMMX ABBX / AOXX AMIX ABBX / AOXX AOXX / AMMX ABBX",
     "AMIX AMMX / AOXX AOXX ABBX / AOXX AMIX AMIX / AOXX AMIX AMIX",
     "AMGX / AMGX / AMMX AOXX / AOXX AOXX AMIX"},
    // 5 orc
    {"AOBX / AOSX / AOSX / AOBX", "AOIX / AOSX AOSX / AOBX AOSX / AOBX AOSX",
     "AOIX AOBX / AOIX AOSX / AOOX / AOSX AOSX AOSX",
     "AOIX AOIX / AOOX AOSX / AOIX AOSX AOBX / AOMX", "AOOX AOIX / AOJX / AOKX / AOMX AOBX",
     "AOGX / AOJX AOSX / AOMX AOIX / AOOX AOIX AOBX",
     "AOGX AOSX / AOJX AOIX / AOKX AOIX / AOMX AOOX",
     "AOGX AOIX / AOGX AOBX AOSX / AOKX AOOX / AOOX AOOX AOIX"},
    // 6 highelf
    {"AEBX / AEIX / AEBX / AEIX", "AEMX / AEIX AEBX / AEIX AEIX / AEMX",
     "AEMX AEBX / AEMX AEIX / AENX / AECX", "AECX AEBX / AECX AEIX / AEMX AEMX / AENX AEIX",
     "AENX AEMX / AECX AEMX / AEDX AEBX / AECX AEIX AEBX",
     "AEGX / AEDX AEMX / AECX AECX / AECX AENX",
     "AEGX AEBX / AEMX AEMX AECX / AEDX AENX / AEDX AECX",
     "AEGX AEMX / AEGX AEIX AEBX / AEDX AENX AEBX / AECX AECX AEMX"},
    // 7 woodelf
    {"AEBX / AWIX / AEBX / AWIX", "AWMX / AWIX AEBX / AWIX AWIX / AWMX",
     "AWMX AEBX / AWMX AWIX / AWNX / AWCX", "AWCX AEBX / AWJX / AWMX AWMX / AWNX AWIX",
     "AWNX AWMX / AWCX AWMX / AWJX AEBX / AWMX AWMX AEBX",
     "AWGX AEBX / AWJX AWMX / AWMX AWMX AWMX / AWCX AWNX",
     "AWGX AWMX / AWMX AWJX AWIX / AWJX AWNX / AWJX AWCX",
     "AWGX AWCX / AWGX AWNX / AWJX AWJX / AWNX AWNX AWMX"},
    // 8 darkelf
    {"AEBX / AKIX / AKKX / AUIX", "AKMX / AUIX AKKX / AUIX AKIX / AKMX",
     "AKMX AKKX / AKMX AUIX / AKCX / AUIX AUIX AUIX", "AKCX AKKX / AKCX AUIX / AKNX / AKNX",
     "AKNX AKKX / AKNX AUIX / AKNX AKIX / AKJX AEBX",
     "AKNX AKMX / AKNX AUIX AUIX / AKNX AKIX AEBX / AKOX AKKX",
     "AKGX AKKX / AKNX AKMX AKKX / AKNX AKCX / AKOX AUIX AUIX",
     "AKGX AKCX / AKNX AKNX / AKGX AUIX AUIX AEBX / AKOX AUIX AKMX"},
    // 9 fey
    {"AFBX / AFJX / AFIX / AFIX", "AFMX / AFJX AFIX / AFIX AFIX / AFBX AFJX",
     "AFMX AFJX / AFMX AFIX / AASP / AFJX AFJX AFJX",
     "AEDX / AFMX AFMX / AFMX AFIX AFIX / AFJX AFJX AFJX AFBX",
     "AEDX AFBX / AEDX AFJX / AFMX AFMX AFBX / AFJX AFJX AFJX AFMX",
     "AFGX AFBX / AEDX AFMX / AFMX AFMX AFMX / AEDX AFJX AFJX",
     "AFGX AFMX / AFGX AFIX AFJX / AEDX AASP / AFMX AFMX AFMX AFBX",
     "AFGX AASP / AFGX AFMX AFIX / AFGX AFJX AFJX AFJX / AEDX AEDX"},
    // 10 darkdwarf
    {"AABX / AABX / AABX / AABX", "AAIX / AASX / AAIX / AASX",
     "AASX AABX / AAIX AABX / AASX AABX / AAIX AABX", "AASX AASX / AAIX AASX / ASCA / ADNX",
     "AASX AASX AABX / AAMX / ADNX AABX / AANX",
     "AASX AASX AASX / AAMX AABX / ASCA AASX / AAIX AAIX AASX",
     "AASX AASX AASX AABX / AAMX AASX / AANX AAIX / AANX AASX",
     "AAMX AAIX AABX / AANX AAIX AABX / AASX AASX AASX AASX / ASCA ADNX"},
    // 11 daemon
    {"AVBX / AVBX / AVBX / AAFB", "AAIM / AVBX AVBX / AVBX AAFB / AAIM",
     "AAIM AVBX / AVBX AVBX AVBX / AVCX / AAIM AAFB",
     "AAIM AAIM / AAIM AVBX AVBX / AVDX / AVCX AVBX",
     "AAIM AAIM AVBX / AVBX AVIX / AVDX AVBX / AVCX AAIM",
     "AADE / AVDX AAIM / AVGX / AAIM AAIM AAIM",
     "AADE AVBX / AVGX AVBX / AVDX AAIM AVBX / AVGX AVBX",
     "AADE AAIM / AVGX AAIM / AVDX AVDX / AVGX AVBX AVBX"},
    // 12 empire
    {"AHBX / AHIX / AHIX / AHIX", "AAEG / AHBX AHIX / AHIX AHIX / APMX",
     "AAEG AHIX / AHIX APMX / AHIX APMX / AHCX", "AAEG APMX / APMX APMX / AHCX AHIX / AHJX",
     "AHCX APMX / AHJX AHIX / AHCX AAEG / AHGR", "AHJX APMX / APMX APMX APMX / APDX / AHGR AHIX",
     "APDX AHIX / AHGR APMX / APMX APMX APMX AHIX / APDX AHIX",
     "APDX APMX / AHGR AHCX / AHGW AHCX / APDX AAEG"},
    // 13 saurian
    {"ALBX / ALBX / ALBX / ALBX", "ALIX / ALIX / ALIX / ALIX",
     "ALCX / ALIX ALBX / ALCX / ALIX ALBX", "ALMX / ALCX ALBX / ALIX ALIX / ALMX",
     "ALDX / ALMX ALBX / ALCX ALIX / ALIX ALIX ALBX",
     "ALDX ALBX / ALIX ALIX ALIX / ALMX ALIX / ALCX ALCX", "ALEX / ALEX / ALDX ALIX / ALMX ALCX",
     "ALEX ALBX / ALDX ALCX / ALIX ALIX ALIX ALIX / ALMX ALMX"},
    // 14 swarm
    {"ARBX / ARJX / ARJX / ARJX", "ARMX / ARJX ARJX / ARJX ARBX / ARMX",
     "ARIX / ARMX ARJX / ARJX ARJX ARJX / ARIX", "ARCX / ARIX ARJX / ARMX ARMX / ARJX ARJX ARMX",
     "ARGX / ARCX ARJX / ARIX ARMX / ARMX ARMX ARJX",
     "ARGX ARJX / ARCX ARMX / ARMX ARMX ARMX / ARCX ARJX ARJX",
     "ARGX ARMX / ARGX ARJX ARJX / ARCX ARIX / ARMX ARMX ARMX ARJX",
     "ARCX ARCX / ARGX ARIX / ARCX ARMX ARMX / ARGX ARMX ARJX"},
    // 15 blightfolk
    {"AUBX / AGSL / AGPC / AGSL", "AGGZ / AGPC AGSL / AGSP / AGSL AUBX",
     "AGGZ AGSL / AGGZ AGPC / AGSP AUBX AGPC / AGSP AGPC",
     "AGGZ AGSP / AGSP AGPC AUBX / AGSL AGSL AUBX AGPC / AGFL",
     "AGFL AGPC / AGFL AGSL / AGSP AGGZ AGPC / AGHY",
     "AGHY AGSL / AGHY AGPC / AGFL AGSP / AGFL AGGZ",
     "AGCY AGGZ / AGPY AGSP / AGCY AGSL AGSL / AGFL AGSL AGSL AGPC",
     "AGGX AGHY / AGCY AGFL / AGGX AGSL AGPC AGPC / AGCY AGSL AGGZ AGPC"},
}}};

// Reads four characters, then jumps past the next space, until no space or fewer than four
// characters are left. "AHBX AHKX" gives two codes, an empty text none. The " / " between variants
// is not understood here: a caller must cut the text to one variant or use the first code alone.
std::vector<FourCc> ParseCodes(std::string_view text) {
  std::vector<FourCc> codes;
  for (std::size_t at = 0; at + FourCc::kLength <= text.size();) {
    codes.push_back(FourCc::FromText(text.substr(at, FourCc::kLength)));
    at = text.find(' ', at);
    if (at == std::string_view::npos) break;
    ++at;
  }
  return codes;
}

// Needs a valid race, a size from 1 to 8 and a variant from 0 to 3; nothing is checked here.
std::vector<FourCc> GroupCodes(Race race, int size, int variant) {
  std::string_view text = kGroups[race][size - 1];
  // Each turn drops one variant and its separator. For race 0, size 2, variant 1, "AAEG / " goes
  // and "AHBX AHKX / AHKX AHKX / AHMX" stays, of which the next line keeps "AHBX AHKX". After the
  // last variant find gives npos, so substr takes the whole rest. A variant beyond the last would
  // make npos + 3 wrap round to 2 and cut into a code.
  for (int skip = 0; skip < variant; ++skip) text.remove_prefix(text.find(" / ") + 3);
  return ParseCodes(text.substr(0, text.find(" / ")));
}

// The band hired by each side. It is 0 until the side's first placement, which sets -1 before any
// hiring; both mean that there is no band.
PerPlayer<int> sideMercenaries{};

// A side's entry counts only while that side is in play, so what an absent side hired earlier
// blocks nothing. The side now hiring has just been reset to -1 and does not block itself.
bool IsMercenaryTaken(int offer) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSideInPlay(side) && sideMercenaries[side] == offer) return true;
  }
  for (int slot = 0; slot < kCampaignCompanionSlots; ++slot) {
    if (GetCampaignCompanion(slot) == offer) return true;
  }
  return false;
}

// A band that no other side and no companion has; none when the table runs out of them.
int PickFreeMercenary(int quality, Race race) {
  AllowedQualities qualities{};
  qualities[quality] = true;
  // Offers already taken are not excluded from the draw, so each one is tested after it comes up.
  // The limit ends the loop when free bands are rare or absent: -1 means that a hundred draws in a
  // row hit taken ones.
  for (int pick = 1; pick <= kMostMercenaryPicks; ++pick) {
    const int offer =
        PickRandomMercenary(qualities, pick > kMercenaryPicksBeforeAnyRace ? Race::kNone : race);
    if (!IsMercenaryTaken(offer)) return offer;
  }
  return -1;
}

// Zero turns off both the extra points and the hiring in ComputerBudget; otherwise the campaign's
// difficulty scales the odds of both.
int CampaignMercenaryLevel(PlayerId side) {
  const int computerLevel = GetSideSlot(side).computerLevel;
  if (computerLevel == 0 || computerLevel == 7) return 0;
  return GetCampaignPlayerState().difficulty;
}

int CampaignBudgetBonus(int level) {
  const int roll = RollDice(1, 100);
  // At level 1, rolls 1 to 29 give 10 points, 30 to 74 give 4 and the rest nothing. At level 2 the
  // second bound is 150, so at least 4 are certain; from level 4 the first bound is 120 and 10 are
  // certain.
  if (roll < level * 30) return 10;
  if (roll < level * 75) return 4;
  return 0;
}

void HireCampaignMercenary(PlayerId side, int level) {
  // The odds follow the level of the current hero, not anything about the computer side.
  const int heroLevel = GetCurrentHero().level;
  const int base = heroLevel >= 10 ? 25 : heroLevel >= 5 ? 12 : 0;
  const int roll = RollDice(1, 100);
  int quality = -1;
  // With level 1 and a hero of level 5, base is 12: rolls 1 to 11 give quality 1, 12 to 23 quality
  // 0, and higher ones no band. Below hero level 5 base is 0, and since a roll is at least 1,
  // neither test can pass.
  if (roll < level * base) {
    quality = 1;
  } else if (roll < 2 * level * base) {
    quality = 0;
  }
  if (quality < 0) return;
  const int offer = PickFreeMercenary(quality, GetSideRace(side));
  // Stored even when no free band was found, as -1 then still reads as none. Units are placed for
  // a positive offer alone.
  sideMercenaries[side] = offer;
  if (offer > 0) PlaceMercenaryUnits(side, GetMercenaryRecord(offer));
}

// More than a query: in a campaign it rolls dice and may place a band, so it must run once per
// placement. The band costs nothing from the returned budget.
int ComputerBudget(PlayerId side) {
  int budget = GetBattleOptions().armyPoints;
  if (GetGameMode() != GameMode::kCampaign) return budget;
  const CampaignBattleSide* battleSide = GetCampaignBattleSide(side);
  // Returning here, before the hiring, keeps a side marked noRetinue without a band as well as
  // without groups.
  if (battleSide != nullptr && battleSide->noRetinue) return 0;
  if (budget < 1) return budget;
  const int level = CampaignMercenaryLevel(side);
  if (level <= 0) return budget;
  budget += CampaignBudgetBonus(level);
  HireCampaignMercenary(side, level);
  return budget;
}

}  // namespace

// The leader is the first code of the race's size 1 cell, AHBX for race 0. The cell is parsed
// without being cut into variants, so only the front of the result is a real code.
FourCc GetRaceLeaderCode(Race race) {
  return IsRace(race) ? ParseCodes(kGroups[race][0]).front() : FourCc{};
}

// The leader is in the list whatever the budget, so a caller that wants no units for a budget
// below 1 must check first, as PlaceComputerRetinue does.
std::vector<FourCc> ChooseComputerRetinue(Race race, int budget, int computerLevel) {
  if (!IsRace(race)) return {};
  std::vector<FourCc> codes{GetRaceLeaderCode(race)};
  --budget;
  // Halves what is left after the leader, rounding up. A budget of 20 leaves 19, which becomes 10
  // at computer level 1 and is spent as groups of 8 and 2; at other levels 19 is spent as 8, 8 and
  // 3.
  if (computerLevel == 1) budget = (budget + 1) / 2;
  while (budget > 0 && codes.size() < kMostComputerUnits) {
    const int size = std::min(budget, kLargestGroup);
    for (const FourCc code : GroupCodes(race, size, RollDice(1, kGroupVariants, -1))) {
      // A group may be cut short here, since the loop's own test looks at the limit only between
      // groups.
      if (codes.size() < kMostComputerUnits) codes.push_back(code);
    }
    // Size is at least 1 while the budget is positive, so the loop always ends.
    budget -= size;
  }
  return codes;
}

int GetSideMercenary(PlayerId side) { return IsSide(side) ? sideMercenaries[side] : -1; }

void PlaceComputerRetinue(PlayerId side) {
  if (!IsSide(side)) return;
  const RetinuePacing pacing{.pace = IsBattleMode() && GetGameMode() == GameMode::kMultiplayer,
                             .pump = true};
  // Comes before the budget is judged, so a side without points still gets its standard heroes.
  if (HasBattleRule(BattleRule::kStandardHeroes)) PlaceStandardHeroUnits(side);
  // Must precede ComputerBudget, which may hire: otherwise a band from an earlier battle would
  // still be reported by GetSideMercenary and would count as taken.
  sideMercenaries[side] = -1;
  const int budget = ComputerBudget(side);
  if (budget < 1) return;
  for (const FourCc code :
       ChooseComputerRetinue(GetSideRace(side), budget, GetSideSlot(side).computerLevel)) {
    UnitRecord record = FreshRetinueRecord(side, code);
    // Bonuses go into the record before the unit is created from it.
    ApplyPlayerBonusesToUnitRecord(side, code, record);
    CreateRetinueUnit(side, code, record, -1, pacing);
  }
}

}  // namespace kv
