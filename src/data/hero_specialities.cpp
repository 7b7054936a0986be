/*
 * Holds the list of skill headings and, for each player, the headings that its hero has. A hero's
 * slots store places in the list, and the heading at a place names an ability, so a question about
 * an ability goes from slot to heading to ability. A language file can change a heading's text,
 * but not its place, points or ability. The local player's skills are read from its current hero
 * and the others' from the table here, which SetHeroSpecialities fills and the battle state block
 * stores and brings back.
 */
#include "data/hero_specialities.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "data/code_table.h"
#include "data/race.h"
#include "data/table_files.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/living_hero.h"

namespace kv {
namespace {

constexpr std::size_t kMaxHeadingLength = 63;

// The flag tells how to read the number after the points: true here for a race, false in OfClass
// for a calling.
SkillHeading OfRace(Race race, std::string_view text, int points, int ability) {
  return {std::string(text), true, points, ToIndex(race), HeroAbility{ability}};
}

// These callings have a numbering of their own, which is not that of HeroClass.
SkillHeading OfClass(int calling, std::string_view text, int points, int ability) {
  return {std::string(text), false, points, calling, HeroAbility{ability}};
}

// Heroes' records refer to these by their place.
std::vector<SkillHeading> BuiltInHeadings() {
  // Add new headings at the end, because one put in between would shift the later places that
  // records hold. A place is not an ability number: Faery Dust is at place 24 and has ability 73.
  return {
      OfRace(Race::kKnight, "Jack Of All Trades", 5, 0),
      OfRace(Race::kKnight, "Research", 5, 1),
      OfRace(Race::kKnight, "Knight Commander", 6, 2),
      OfRace(Race::kDwarf, "Rune Lore", 5, 3),
      OfRace(Race::kDwarf, "Dwarven Armor", 4, 4),
      OfRace(Race::kDwarf, "Dwarven Hammer", 5, 5),
      OfRace(Race::kUndead, "Wraithmaster", 5, 6),
      OfRace(Race::kUndead, "Dark Summons", 6, 7),
      OfRace(Race::kUndead, "Skull Lord", 5, 8),
      OfRace(Race::kHighElf, "Ruziz's Path", 5, 9),
      OfRace(Race::kHighElf, "Golden General", 8, 10),
      OfRace(Race::kHighElf, "Golden Host", 3, 11),
      OfRace(Race::kWoodElf, "Druidic Magic", 5, 12),
      OfRace(Race::kWoodElf, "Scouting", 3, 13),
      OfRace(Race::kWoodElf, "Skylord", 3, 14),
      OfRace(Race::kDarkElf, "Dark Blade", 5, 15),
      OfRace(Race::kDarkElf, "Dark Rituals", 5, 16),
      OfRace(Race::kDarkElf, "Sorcery", 3, 17),
      OfRace(Race::kMinotaur, "Fire Priest", 5, 18),
      OfRace(Race::kMinotaur, "Gore", 4, 19),
      OfRace(Race::kMinotaur, "Charge", 3, 20),
      OfRace(Race::kOrc, "Hordemaster", 5, 21),
      OfRace(Race::kOrc, "Orc Lord", 5, 22),
      OfRace(Race::kOrc, "Chanting", 5, 23),
      OfRace(Race::kFey, "Faery Dust", 6, 73),
      OfRace(Race::kFey, "Faery Wings", 5, 74),
      OfRace(Race::kFey, "Rainbow", 7, 75),
      OfRace(Race::kDarkDwarf, "Dark Runes", 10, 76),
      OfRace(Race::kDarkDwarf, "Engineer", 7, 77),
      OfRace(Race::kDarkDwarf, "Dark Mail", 4, 78),
      OfRace(Race::kDaemon, "Black Gate", 5, 79),
      OfRace(Race::kDaemon, "Insubstantial", 6, 80),
      OfRace(Race::kDaemon, "Immolation", 12, 81),
      OfRace(Race::kBarbarian, "Tracking", 4, 82),
      OfRace(Race::kBarbarian, "Plainsman", 8, 83),
      OfRace(Race::kBarbarian, "Slayer", 10, 84),
      OfClass(8, "Weaponsmaster", 6, 30),
      OfClass(8, "Arms Lore", 8, 31),
      OfClass(8, "Weapons Lore", 6, 32),
      OfClass(8, "General", 5, 33),
      OfClass(10, "Herbalism", 5, 34),
      OfClass(10, "Forest Lord", 5, 35),
      OfClass(10, "Taming", 7, 36),
      OfClass(10, "Nature Mastery", 12, 37),
      OfClass(9, "Scouting", 3, 13),
      OfClass(9, "Riding", 8, 39),
      OfClass(9, "Running", 9, 40),
      OfClass(9, "Shaman", 5, 41),
      OfClass(6, "Conversion", 5, 42),
      OfClass(6, "Meditation", 9, 43),
      OfClass(6, "Grand Paladin", 10, 96),
      OfClass(6, "Spell Mastery", 14, 37),
      OfClass(15, "Ruziz's Aura", 3, 44),
      OfClass(15, "Touch of Purity", 5, 45),
      OfClass(15, "Healing Mastery", 12, 37),
      OfClass(15, "Healing Grandmastery", 20, 38),
      OfClass(14, "Artifice", 5, 46),
      OfClass(14, "Book of Wisdom", 5, 47),
      OfClass(14, "Rune Mastery", 12, 37),
      OfClass(14, "Rune Grandmastery", 20, 38),
      OfClass(7, "Animal Training", 8, 48),
      OfClass(7, "Treemaster", 5, 49),
      OfClass(7, "Nature Mastery", 12, 37),
      OfClass(7, "Nature Grandmastery", 20, 38),
      OfClass(11, "Banditry", 4, 50),
      OfClass(11, "Haggling", 9, 51),
      OfClass(11, "Disguise", 7, 52),
      OfClass(11, "Backstab", 10, 53),
      OfClass(13, "Song of Heroes", 4, 54),
      OfClass(13, "Song of Battle", 5, 55),
      OfClass(13, "Song of Charming", 4, 56),
      OfClass(13, "Song of Stone", 5, 57),
      OfClass(12, "Assassinate", 5, 58),
      OfClass(12, "Poison", 5, 59),
      OfClass(12, "Killing Blow", 5, 60),
      OfClass(12, "Garrotting", 5, 61),
      OfClass(0, "Spell Immunity", 8, 62),
      OfClass(0, "Arcane Lore", 5, 63),
      OfClass(0, "The Ten Circles", 12, 97),
      OfClass(0, "Magic Academy", 12, 98),
      OfClass(1, "Vampirism", 8, 64),
      OfClass(1, "Gates of Hell", 5, 65),
      OfClass(1, "Death Mastery", 12, 37),
      OfClass(1, "Death Grandmastery", 20, 38),
      OfClass(5, "Fires of Hades", 5, 66),
      OfClass(5, "Daemonlord", 5, 67),
      OfClass(5, "Summons Mastery", 12, 37),
      OfClass(5, "Summons Grandmastery", 20, 38),
      OfClass(3, "Flamewalk", 8, 68),
      OfClass(3, "Firestarter", 6, 69),
      OfClass(3, "Fire Mastery", 12, 37),
      OfClass(3, "Fire Grandmastery", 20, 38),
      OfClass(4, "Herbalism", 5, 34),
      OfClass(4, "Healing Potion", 5, 70),
      OfClass(4, "Alchemy Mastery", 12, 37),
      OfClass(4, "Alchemy Grandmastery", 20, 38),
      OfClass(2, "Shadowcall", 5, 71),
      OfClass(2, "Magic Voice", 5, 72),
      OfClass(2, "Illusion Mastery", 12, 37),
      OfClass(2, "Illusion Grandmastery", 20, 38),
      OfClass(19, "Secrets", 5, 85),
      OfClass(19, "Frozen Lord", 7, 86),
      OfClass(19, "Inhuman Strength", 6, 87),
      OfClass(19, "Chaos Mastery", 14, 37),
      OfClass(17, "Master Merchant", 9, 88),
      OfClass(17, "Trading", 6, 89),
      OfClass(17, "Wealth", 6, 90),
      OfClass(17, "Presence", 4, 91),
      OfClass(16, "Omen", 9, 92),
      OfClass(16, "Commune", 5, 93),
      OfClass(16, "Chaos Mastery", 12, 37),
      OfClass(16, "Chaos Grandmastery", 20, 38),
      OfClass(18, "Shards", 6, 94),
      OfClass(18, "Ice Armor", 10, 95),
      OfClass(18, "Ice Mastery", 12, 37),
      OfClass(18, "Ice Grandmastery", 20, 38),
  };
}

// Filled from the start, so that headings have their built-in text even if LoadSkillHeadings has
// not run.
std::vector<SkillHeading> SkillHeadings = BuiltInHeadings();
// The local player can have a row here too, but GetHeroSpecialities does not read it.
PerPlayer<HeroSpecialities> specialitiesByPlayer;

}  // namespace

void LoadSkillHeadings() {
  // Starting over drops the texts of a language loaded earlier, and leaves the built-in text
  // wherever the file or one of its keys is missing.
  SkillHeadings = BuiltInHeadings();
  const auto file = ReadOptionalLanguageText("Skills.cfg");
  if (!file) return;
  // The rows are written without a check, so the built-in list must have at least
  // kSkillHeadingCount of them.
  for (int index = 0; index < kSkillHeadingCount; ++index) {
    // The number is padded to three digits: heading 7 is looked up as [SPECL_HEAD_007].
    const std::string key = Format("[SPECL_HEAD_%03d]", index);
    if (const auto text = FindKeyInTextFile(*file, key, kMaxHeadingLength)) {
      SkillHeadings[index].text = *text;
    }
  }
}

// A reference into the list lasts only until LoadSkillHeadings replaces it, so copy whatever must
// outlive that.
const SkillHeading& GetSkillHeading(int index) { return RowOrBlank(SkillHeadings, index); }

// A change to the local player's current hero shows here at once, without a call to
// SetHeroSpecialities. The player is not tested, so that is up to the caller;
// PlayerHasHeroWithAbility does it with IsPlayer.
const HeroSpecialities& GetHeroSpecialities(PlayerId player) {
  return IsLocalPlayer(player) ? GetCurrentHero().specialities : specialitiesByPlayer[player];
}

void SetHeroSpecialities(PlayerId player, const HeroSpecialities& specialities) {
  // A number that is no player's is ignored, so nothing is written outside the table.
  if (IsPlayer(player)) specialitiesByPlayer[player] = specialities;
}

bool PlayerHasHeroWithAbility(PlayerId player, HeroAbility ability, bool mustBeAlive) {
  // Without mustBeAlive, the skills recorded for the player count even when it has no living hero.
  if (!IsPlayer(player) || (mustBeAlive && GetLivingHero(player) == nullptr)) return false;
  const HeroSpecialities& held = GetHeroSpecialities(player);
  for (int slot = 0; slot < HeroSpecialities::kSlotCount; ++slot) {
    // An unused slot still holds a heading number, so its flag has to be tested first. Abilities
    // are compared rather than places: Scouting stands at 13 for a race and at 44 for a calling,
    // and either one answers for ability 13.
    if (held.used[slot] && GetSkillHeading(held.headings[slot]).ability == ability) return true;
  }
  return false;
}

void StoreHeroSpecialities(BattleStateBlock& block) {
  // This stores the table only. The local player's row is what SetHeroSpecialities last put there,
  // whatever its current hero has gained since.
  block.Put(block_place::kHeroSpecialities, specialitiesByPlayer);
}

bool RestoreHeroSpecialities(const BattleStateBlock& block) {
  // Read into a copy first, so that a refused block leaves the present table as it was.
  PerPlayer<HeroSpecialities> stored;
  block.Get(block_place::kHeroSpecialities, stored);
  const auto isHeading = [](int heading) { return heading >= 0 && heading < kSkillHeadingCount; };
  for (const HeroSpecialities& specialities : stored) {
    // Unused slots are checked as well, so they too must hold a place within the list. A single
    // heading of -1, or one equal to kSkillHeadingCount, refuses the whole block.
    if (!std::ranges::all_of(specialities.headings, isHeading)) return false;
  }
  specialitiesByPlayer = stored;
  return true;
}

}  // namespace kv
