// The heroes of sides that bring none of their own: made afresh for each battle, never stored.

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/experience.h"
#include "data/items/item_table.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_rows.h"
#include "heroes/random_names.h"

namespace kv {
namespace {

constexpr int kAutomaticBaseLevel = 3;
constexpr int kGreatestLevel = 100;
constexpr int kTitanBattleLevel = 100;
// From this level on the experience is a fixed figure and is not looked up by level.
constexpr int kLevelWithoutThreshold = 999;
constexpr int kExperienceBeyondLevels = 1'000'000;
constexpr int kVeteransForgottenAbove = 10;

struct RaceLook {
  FourCc heroCode;
  NamingSet names;
};

// Read by race, so the rows must stand in the order of Race.
constexpr PerRace<RaceLook> kRaceLooks{{{
    {"AHHX"_cc, NamingSet::kKnightlyMale},
    {"ADHX"_cc, NamingSet::kDwarvenMale},
    {"AUHX"_cc, NamingSet::kGenericEvil},
    {"AMHX"_cc, NamingSet::kBarbarianMale},
    {"ABHX"_cc, NamingSet::kGenericEvil},
    {"AOHX"_cc, NamingSet::kGenericEvil},
    {"AEHX"_cc, NamingSet::kElvenFemale},
    {"AWHX"_cc, NamingSet::kElvenFemale},
    {"AKHX"_cc, NamingSet::kWizardFemale},
    {"AFHX"_cc, NamingSet::kFey},
    {"AAHX"_cc, NamingSet::kDwarvenMale},
    {"AVHX"_cc, NamingSet::kGenericEvil},
    {"APHX"_cc, NamingSet::kGenericEvil},
    {"ALHX"_cc, NamingSet::kGenericEvil},
    {"ARHX"_cc, NamingSet::kGenericEvil},
    {"AHH1"_cc, NamingSet::kGenericEvil},
}}};
constexpr RaceLook kOtherRaceLook{"AVHX"_cc, NamingSet::kGenericEvil};

// Indexed by a roll of 0 to 9.
constexpr std::array kCarriedItemCounts{0, 0, 1, 1, 1, 1, 1, 2, 2, 3};
constexpr std::array kWornItemCounts{0, 1, 1, 1, 2, 2, 2, 3, 3, 4};
constexpr int kFirstCarriedSlot = kWornItemSlots;

// The items that a computer hero may be lucky enough to wear, tried in this order.
struct LuckyItem {
  // An entry with 95 is met by rolls of 96 to 100, five times in a hundred.
  int above;  // Of a roll of 1 to 100.
  int item;
};
constexpr std::array kLuckyItems{LuckyItem{95, 8}, LuckyItem{90, 9}, LuckyItem{85, 15},
                                 LuckyItem{80, 7}};
constexpr int kLastWornItem = 2;
constexpr int kBetterItemRoll = 45;
constexpr int kArtifactRoll = 70;

const RaceLook& LookOf(Race race) { return IsRace(race) ? kRaceLooks[race] : kOtherRaceLook; }

// Starts from the highest hero level among the people in play, but at least 3, then shifts it by
// up to two either way and scales it by the computer's strength. With a best hero of level 10 and
// a shift of +2 the level is 12, which becomes 4 for computer level 1 and 8 for computer level 2.
int AutomaticLevel(PlayerId side) {
  int level = kAutomaticBaseLevel;
  for (PlayerId other = 0; other < kSideCount; ++other) {
    if (!IsSideInPlay(other) || IsComputerPlayer(other)) continue;
    const int heroLevel =
        IsLocalPlayer(other) ? GetCurrentHero().level : GetPlayerHeroRow(other).level;
    level = std::max(level, heroLevel);
  }
  const AdvancedOptions& options = TheAdvancedOptions();
  // Tournament points replace the level outright: neither the shift nor the scaling below touches
  // them.
  if (options.tournamentMode) return std::max<int>(options.tournamentModePoints, 1);
  switch (RollDice(1, 2, -1)) {
    case 0: level += RollDice(1, 3, -1); break;
    case 1: level -= RollDice(1, 3, -1); break;
  }
  const int computerLevel = GetSideSlot(side).computerLevel;
  if (computerLevel == 1) level /= 3;
  if (computerLevel == 2) level = 2 * level / 3;
  // The division can reach zero, as 2 / 3 does, and a hero needs at least level 1.
  return std::max(level, 1);
}

// The first source that names a level of 1 or more wins: the campaign's entry, the scenario's
// setting, then the automatic level. A campaign entry returns early, so the minimum of 100 set by
// iAmTheGreatest does not apply to it.
int BaseLevel(PlayerId side, const CampaignBattleHero* entry) {
  if (GetGameMode() == GameMode::kCampaign && entry && entry->level && *entry->level >= 1) {
    return *entry->level;
  }
  const int set = GetScenarioAiSettings(side).heroLevel;
  const int level = set >= 1 ? set : AutomaticLevel(side);
  return TheAdvancedOptions().iAmTheGreatest ? std::max(level, kGreatestLevel) : level;
}

// The order of the steps counts. The titan battle replaces the level first, so the relative level
// and the difficulty still move it. A level of 10 with a relative level of -2 becomes 8, and in a
// campaign that gives 4 at difficulty 0, 8 at difficulty 1 and 14 at difficulty 3.
int AdjustLevel(int level, const CampaignBattleHero* entry) {
  if (GetBattleOptions().gameType == GameType::kTitans) level = kTitanBattleLevel;
  if (entry && entry->relativeLevel) level += *entry->relativeLevel;
  if (GetGameMode() == GameMode::kCampaign) {
    const int difficulty = GetCampaignPlayerState().difficulty;
    if (difficulty == 0) level /= 2;
    if (difficulty > 1) level += 2 * difficulty;
  }
  return std::max(level, 1);
}

Race ChooseRace(PlayerId side, const CampaignBattleHero* entry) {
  const bool campaign = GetGameMode() == GameMode::kCampaign;
  if (campaign && entry && entry->race && IsRace(*entry->race)) return *entry->race;
  const Race set = GetScenarioAiSettings(side).heroRace;
  if (IsRace(set)) return set;
  // An out-of-range race from a scenario falls back to the side's.
  return IsRace(GetSideRace(side)) ? GetSideRace(side) : Race::kKnight;
}

HeroClass ChooseClass(PlayerId side, const CampaignBattleHero* entry) {
  const bool campaign = GetGameMode() == GameMode::kCampaign;
  if (campaign && entry && entry->heroClass && IsHeroClass(*entry->heroClass)) {
    return *entry->heroClass;
  }
  const HeroClass set = GetScenarioAiSettings(side).heroClass;
  if (IsHeroClass(set)) return set;
  // The roll runs from 0 to one below the count, so it can give every class number.
  return static_cast<HeroClass>(RollDice(1, kHeroClassCount, -1));
}

// Each level point goes to the attributes by their rank: 40, 30, 20 and 10 in a hundred.
void SpreadAttributePoints(HeroRecord& hero, int points) {
  // The ranking is taken once, before any point is given, so points handed out here do not change
  // the odds. Equal attributes keep their order in kAllHeroAttributes.
  std::array<HeroAttribute, kHeroAttributeCount> ranked = kAllHeroAttributes;
  std::ranges::stable_sort(ranked, [&](HeroAttribute a, HeroAttribute b) {
    return hero.attributes[a] > hero.attributes[b];
  });
  // The ten places are filled 4, 3, 2 and 1 times by rank, which fits exactly for four attributes.
  // Another number of attributes needs another size here and another die below.
  std::array<HeroAttribute, 10> picks{};
  auto next = picks.begin();
  for (int rank = 0; rank < kHeroAttributeCount; ++rank) {
    next = std::fill_n(next, kHeroAttributeCount - rank, ranked[rank]);
  }
  for (int point = 0; point < points; ++point) ++hero.attributes[picks[RollDice(1, 10, -1)]];
}

// Skills that open early and those of the schools of magic come first.
void SpreadSkillPoints(HeroRecord& hero) {
  struct Candidate {
    // Points into the hero's own skills, so raising the level through it changes the hero
    // directly.
    HeroSkill* skill;
    int room;
    int priority;
  };
  std::vector<Candidate> candidates;
  for (HeroSkill& skill : hero.skills) {
    // A skill that opens exactly at the hero's level is passed over too.
    if (skill.type == BonusType::kNone || skill.openingLevel >= hero.level) continue;
    const int type = ToIndex(skill.type);
    // The list is sorted from the highest priority down, and the opening level adds to the roll.
    int priority = RollDice(1, 50, 0) + skill.openingLevel;
    if (type >= 10 && type <= 21) priority += 50;
    if (type == 51) priority += 25;
    // This comes after the additions so that nothing raises these two again; they are served last.
    if (type == 22 || type == 104) priority = 0;
    candidates.push_back({&skill, hero.level - skill.openingLevel + 1, priority});
  }
  std::ranges::stable_sort(candidates, std::greater{}, &Candidate::priority);
  // One point for each level after the first.
  int pool = hero.level - 1;
  for (Candidate& candidate : candidates) {
    const int most = std::min(candidate.room, pool);
    // Two dice of half the limit give from 2 up to the limit at most. A hero of level 10 has 9
    // points; a skill that opens at 4 has room for 7, so two dice of 3 give 2 to 6. Below 2 the
    // dice would have no sides, hence the zero. A gain never exceeds the pool.
    const int gain = most < 2 ? 0 : RollDice(2, most / 2, 0);
    pool -= gain;
    candidate.skill->level += gain;
  }
  // What is left goes to the first candidate, even past its room, so all points are spent whenever
  // a skill is open.
  if (pool > 0 && !candidates.empty()) candidates.front().skill->level += pool;
}

// The slot that an item of an icon row is worn in, if any.
std::optional<int> WornSlotOfIconRow(int row) {
  // The position is the icon row and the value is the slot, so several rows compete for one slot.
  constexpr std::array<int, 11> kSlots{2, 2, 1, 1, 3, 4, 0, 0, 3, 6, 4};
  if (row < 0 || row >= static_cast<int>(kSlots.size())) return std::nullopt;
  return kSlots[row];
}

void GiveCarriedItems(HeroRecord& hero) {
  int count = kCarriedItemCounts[RollDice(1, 10, -1)];
  if (GetBattleOptions().gameType == GameType::kAssassins) count = 0;
  int slot = kFirstCarriedSlot;
  std::vector<int> placed;
  for (int draw = 0; draw < count; ++draw) {
    // The highest roll is twice the level plus 5, so better items begin at level 20, where it just
    // reaches 45.
    const bool better = RollDice(2, hero.level + 2, 1) >= kBetterItemRoll;
    const ItemSlot item = RollRandomItem(better, false);
    // A repeated item is dropped and not drawn again, so the count is only an upper limit. The
    // slot moves on only when an item is placed, which leaves no gaps.
    if (std::ranges::find(placed, item.item) != placed.end()) continue;
    placed.push_back(item.item);
    hero.items[slot++] = item;
  }
}

// The highest roll is eight times the level plus 1. Greater items are therefore possible from
// level 6, with 49, and artifacts from level 9, with 73. The caller keeps luckyTaken across its
// draws, so the lucky list is met at most once for each hero. The last draw returns kLastWornItem
// whatever was rolled.
int DrawWornItem(HeroRecord& hero, bool last, bool& luckyTaken) {
  const int roll = RollDice(2, 4 * hero.level, 1);
  int item = PickRandomItem({.minor = true,
                             .lesser = true,
                             .greater = roll >= kBetterItemRoll,
                             .artifact = roll >= kArtifactRoll,
                             .set = RollDice(1, 2, -1) == 1});
  for (const LuckyItem& lucky : kLuckyItems) {
    if (luckyTaken) break;
    if (RollDice(1, 100, 0) > lucky.above) {
      item = lucky.item;
      luckyTaken = true;
    }
  }
  return last ? kLastWornItem : item;
}

// Two draws for the same slot leave only the later item, so the hero may wear fewer than the
// count. The fixed item comes last and is not displaced by another draw.
void GiveWornItems(HeroRecord& hero) {
  const int count = kWornItemCounts[RollDice(1, 10, -1)];
  bool luckyTaken = false;
  for (int draw = 0; draw < count; ++draw) {
    const int item = DrawWornItem(hero, draw == count - 1, luckyTaken);
    const auto slot = WornSlotOfIconRow(GetItemIconRow(item));
    if (!slot) continue;
    hero.items[*slot] = {.item = item, .worldNumber = item, .position = {-1, -1}};
  }
}

}  // namespace

// The reset comes first because it clears the whole record. The temporary mark then keeps the hero
// out of the archive and from earning experience, should it be the current hero. Outside a
// campaign there is no entry, and each choice falls back to the scenario or to chance.
HeroRecord CreateHeroForPlayer(PlayerId side) {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.temporary = true;
  const CampaignBattleHero* entry =
      GetGameMode() == GameMode::kCampaign ? GetCampaignBattleHero(side) : nullptr;

  const int level = AdjustLevel(BaseLevel(side, entry), entry);
  const Race race = ChooseRace(side, entry);
  ApplyRaceToHeroRecord(race, hero);
  hero.unitCode = LookOf(race).heroCode;
  hero.name = GenerateRandomName(LookOf(race).names);
  if (entry && !entry->name.empty()) hero.name = entry->name;
  ApplyClassToHeroRecord(ChooseClass(side, entry), hero);

  // Set before the skills and items are given out, since both read the level from the record.
  hero.level = level;
  hero.experience =
      level < kLevelWithoutThreshold ? GetHeroLevelExperience(level) : kExperienceBeyondLevels;
  hero.nextLevelExperience = GetHeroLevelExperience(level + 1);
  // Between two and three battles a level: a hero of level 10 shows 21 to 30.
  hero.achievements[Achievement::kBattlesFought] = RollDice(1, level, 0) + 2 * level;
  hero.knownSpells = {};
  SpreadAttributePoints(hero, level);
  SpreadSkillPoints(hero);
  if (level > kVeteransForgottenAbove) {
    for (RetinueSlot& slot : hero.retinue) slot.inUse = false;
  }

  // Emptied before the two calls below, which write only the slots they draw for.
  hero.items = {};
  hero.pack = {};
  GiveCarriedItems(hero);
  GiveWornItems(hero);
  return hero;
}

}  // namespace kv
