/*
 * Rolls the level at which a spell comes out and fills in the target that it needs.
 * PrepareSpellCastTarget tries the spells that place an object, then the table of summons, then
 * two single spells, and the first match fills the whole target. A summons also gets a reserved id
 * and, if its caster is found, a cell, which may lie beside a matching site. The rolled level is
 * an input to the target, since some spells choose by it, so the roll has to come first.
 */
#include "heroes/spells/book_casts.h"

#include <algorithm>
#include <array>

#include "core/dice.h"
#include "data/placement.h"
#include "heroes/hero_rows.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Caps the search for a site however far the caster commands: a command of 25 searches 19 tiles, a
// command of 8 searches 8.
constexpr int kMaxSiteRadius = 19;
constexpr int kRetryBonus = 50;
constexpr int kFizzledLevel = -1;
// These two sites are what spells 11 and 42 place, so an earlier cast of those can serve later
// summons. The codes must match the ones in PlacedObjectCode.
constexpr FourCc kCircleSite = "BMCP"_cc;
constexpr FourCc kBoneSite = "BMBP"_cc;

enum class SummonPlace { kNone, kBesideCaster, kCircle, kBoneSite };

// One row for each summoning spell. The place decides whether a site is looked for, whether the
// creature comes beside the caster, or whether no cell is chosen at all.
struct SummonSpell {
  SpellId spell;
  SpellTargeting kind;
  SummonPlace place;
  FourCc code;  // What it raises, for the price; none when it is chosen later.
};

constexpr SpellId Spell(int number) { return static_cast<SpellId>(number); }

constexpr std::array kSummonSpells{
    SummonSpell{Spell(10), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AVBX"_cc},
    SummonSpell{Spell(14), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AAIM"_cc},
    SummonSpell{Spell(15), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEY"_cc},
    SummonSpell{Spell(17), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AVIX"_cc},
    SummonSpell{Spell(19), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AADE"_cc},
    SummonSpell{Spell(20), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AASP"_cc},
    SummonSpell{Spell(24), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AEDX"_cc},
    SummonSpell{Spell(27), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AWJX"_cc},
    SummonSpell{Spell(29), SpellTargeting::kSecondChoice, SummonPlace::kBesideCaster, "AAEA"_cc},
    SummonSpell{Spell(34), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AHKX"_cc},
    SummonSpell{Spell(35), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AADR"_cc},
    SummonSpell{Spell(37), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AUXX"_cc},
    SummonSpell{Spell(40), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUIX"_cc},
    SummonSpell{Spell(41), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUBX"_cc},
    SummonSpell{Spell(43), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUJX"_cc},
    SummonSpell{Spell(47), SpellTargeting::kCreateCreature, SummonPlace::kNone, "AUIX"_cc},
    SummonSpell{Spell(49), SpellTargeting::kPortalChoice, SummonPlace::kBoneSite, "AUGX"_cc},
    SummonSpell{Spell(58), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEF"_cc},
    SummonSpell{Spell(63), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAIX"_cc},
    SummonSpell{Spell(68), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAGX"_cc},
    SummonSpell{Spell(79), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEE"_cc},
    SummonSpell{Spell(102), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAWA"_cc},
    SummonSpell{Spell(107), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "ALGX"_cc},
    SummonSpell{Spell(109), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AKLX"_cc},
    SummonSpell{Spell(116), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AHGW"_cc},
    SummonSpell{Spell(137), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AUKX"_cc},
};

constexpr SpellId kWeatherSpell = Spell(28);
constexpr SpellId kArtifactSpell = Spell(78);

// The pointer leads into the constant table, so it stays valid and nobody has to free it. Null
// means that the spell is no summons.
const SummonSpell* FindSummonSpell(SpellId spell) {
  const auto found = std::ranges::find(kSummonSpells, spell, &SummonSpell::spell);
  return found != kSummonSpells.end() ? &*found : nullptr;
}

std::optional<FourCc> PlacedObjectCode(SpellId spell, int level) {
  switch (static_cast<int>(spell)) {
    case 11: return "BMCP"_cc;
    case 25: return "BWBR"_cc;
    case 42: return "BMBP"_cc;
    case 86: return "BWIC"_cc;
    case 66:
    case 76:
      // A fizzled cast, at level -1, falls in with level 1 here. Level 2 has its own object, and
      // every level from 3 up shares the last.
      if (level <= 1) return "BWGC"_cc;
      return level == 2 ? "BWGS"_cc : "BWGI"_cc;
    default: return std::nullopt;
  }
}

Cell TileOf(const UnitLogicObject& unit) {
  return unit.HasDisplayObject() ? unit.GetDisplayObject().tile : Cell{};
}

// Each call with an object manager allocates an id, so preparing a target is more than a query.
// Without a manager the value is that of kNoObject.
int ReserveId(PlayerId player) {
  return ToIndex(HasObjectManager() ? TheObjectManager().AllocateObjectId(player) : kNoObject);
}

// A summons near its site, when the caster commands that far, is placed beside it and is cast a
// level higher; otherwise it comes a step or two from the caster.
void PlaceSummons(const SummonSpell& summon, const UnitLogicObject& caster, SpellTarget& target) {
  const Cell from = TileOf(caster);
  std::optional<Cell> start;
  if ((summon.place == SummonPlace::kCircle || summon.place == SummonPlace::kBoneSite) &&
      HasObjectGrid()) {
    const FourCc site = summon.place == SummonPlace::kCircle ? kCircleSite : kBoneSite;
    const int radius = std::min(GetUnitCommand(caster), kMaxSiteRadius);
    if (const MapObjectBase* found =
            TheObjectGrid().FindNearestObjectWithCode(site, from, radius)) {
      // This marks the higher cast, and only a site that was found sets it. The caller has filled
      // the target with 0 here beforehand.
      target.extra = 1;
      start = found->tile;
    }
  }
  // Each axis rolls 1 to 5 less 3, which is -2 to 2, so the start may also be the caster's own
  // tile. When no free spot is found, the start itself is used.
  if (!start) start = from + Cell{RollDice(1, 5, -3), RollDice(1, 5, -3)};
  target.cell = FindFreeMapSpot(*start).value_or(*start);
}

}  // namespace

// Mana equal to the cost is enough: 20 pays for a spell of 20. The row is that of the caster's
// owner, the same one from which a hero pays.
bool HasManaToCast(const UnitLogicObject& caster, SpellId spell) {
  return GetPlayerHeroRow(caster.GetObjectOwner()).mana >= GetSpellManaCost(caster, spell);
}

// From level 3 at 40 percent, a roll of 70 drops to level 2 at 90, and a roll of 85 then holds
// there. With dice of 1 to 100, a start at level 3 with a chance of 0 or more cannot fizzle,
// because the last try stands at 100 or more. A start below level 1 fizzles without a roll.
int RollSpellCastLevel(SpellCastChance start, const std::function<int()>& rollPercent) {
  int level = start.level;
  int percent = start.chance;
  while (level > 0) {
    if (rollPercent() <= percent) break;
    --level;
    percent += kRetryBonus;
  }
  return level < 1 ? kFizzledLevel : level;
}

int RollSpellCastLevel(const UnitLogicObject& caster, SpellId spell) {
  // Spell ids run school by school, so the division gives the school. The clamp keeps an id
  // outside the book from naming a school that does not exist.
  const SpellSchool school = static_cast<SpellSchool>(
      std::clamp(static_cast<int>(spell) / kSpellsPerSchool, 0, kSpellSchoolCount - 1));
  const SpellCastChance chance =
      GetSpellCastLevelAndChance(caster.GetObjectOwner(), GetHeroTableValue(caster, school), spell)
          .value_or(SpellCastChance{});
  return RollSpellCastLevel(chance, [] { return RollDice(1, 100); });
}

bool PrepareSpellCastTarget(SpellId spell, SpellTarget& target, ObjectId caster, PlayerId player,
                            int level) {
  if (const std::optional<FourCc> code = PlacedObjectCode(spell, level)) {
    // For a placed object the value holds the code and the extra holds the reserved id. For a
    // summons the value holds the id and the extra tells of a site, so the two must be read by
    // their kind.
    target = {.kind = SpellTargeting::kPlaceObject,
              .value = static_cast<int>(code->Value()),
              .extra = ReserveId(player)};
    return true;
  }
  if (const SummonSpell* summon = FindSummonSpell(spell)) {
    target = {.kind = summon->kind, .player = player, .value = ReserveId(player), .extra = 0};
    // Spell 47 ends here, with an id but no cell chosen.
    if (summon->place == SummonPlace::kNone) return true;
    const auto* unit =
        HasObjectManager() ? AsUnit(TheObjectManager().FindObjectById(caster)) : nullptr;
    // A caster that is missing, is no unit or belongs to another player still gets true, but the
    // target keeps its default cell.
    if (unit != nullptr && unit->GetObjectOwner() == player) PlaceSummons(*summon, *unit, target);
    return true;
  }
  if (spell == kWeatherSpell) {
    target = {.kind = SpellTargeting::kFirstChoice};
    return true;
  }
  if (spell == kArtifactSpell) {
    target = {.kind = SpellTargeting::kItemOfLevel, .player = player, .value = level};
    return true;
  }
  return false;
}

// Only the table of summons is asked, so a spell that places an object gives no code.
std::optional<FourCc> GetSummonedCreatureCode(SpellId spell) {
  const SummonSpell* summon = FindSummonSpell(spell);
  return summon != nullptr ? std::optional(summon->code) : std::nullopt;
}

}  // namespace kv
