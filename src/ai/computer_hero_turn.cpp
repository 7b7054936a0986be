// What a computer side's hero does when its side's pass over abilities comes to it.

#include <algorithm>
#include <array>
#include <utility>

#include "ai/computer_hero.h"
#include "ai/object_count.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "heroes/hero_rows.h"
#include "panels/hero_items.h"
#include "panels/spell_book.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Waits are in game time and are added to the turn's clock reading only after a cast that started.
// The lasting wait is provisional: when it has passed, CastLasting looks for the effect and, if
// that still runs, moves the wait to its expiry.
constexpr int kAttackWait = 1000;
constexpr int kSupportWait = 5000;
constexpr int kLastingWait = 60'000;
constexpr int kSummonWait = 1000;
constexpr int kSummonArmyMargin = 4;

// The lasting slots' spells, by the number that their effects carry.
constexpr auto kEffectNumbers = std::to_array<std::pair<int, int>>({
    {2, 2},   {5, 6},   {8, 8},   {13, 56}, {16, 59}, {30, 63},   {36, 69},   {39, 72},
    {44, 18}, {51, 24}, {53, 26}, {55, 28}, {62, 45}, {70, 73},   {71, 74},   {72, 75},
    {77, 75}, {82, 85}, {85, 88}, {91, 94}, {94, 97}, {100, 100}, {104, 104}, {105, 105},
});

// Two spells may share a number: 72 and 77 both give 75, so while the effect of one is on the hero
// the other is held back too. A spell missing from the table gives -1, which CastLasting takes as
// having no effect to look for.
int EffectNumberOf(SpellId spell) {
  const auto found = std::ranges::find(kEffectNumbers, ToIndex(spell), &std::pair<int, int>::first);
  return found != kEffectNumbers.end() ? found->second : -1;
}

// Each caller passes as threshold one more than the number it compares the result with, such as 4
// for "more than 3 enemies" and 2 for "more than 1 hurt". Raising such a comparison means raising
// its threshold as well.
int CountAroundHero(const UnitLogicObject& hero, int radius, CountSide side, CountHealth health,
                    CountFilter filter, int threshold) {
  return CountObjectsAround({.centre = hero.GetObjectCell(),
                             .radius = radius,
                             .player = hero.GetObjectOwner(),
                             .side = side,
                             .kind = CountKind::kUnits,
                             .health = health,
                             .filter = filter,
                             .threshold = threshold});
}

// Lives for one turn and lets at most one spell through, since Ready fails for every slot once
// done_ is set. The waits are written straight into the player's record, so they outlast the turn.
class HeroTurn {
 public:
  HeroTurn(UnitLogicObject& hero, ComputerHeroSpellRecord& record)
      : hero_(hero), record_(record), now_(GetGameClock()) {}

  bool Done() const { return done_; }
  void MarkDone() { done_ = true; }

  bool Ready(int slot) const {
    // The comparison is strict: a slot whose wait equals the present time is not ready yet.
    return record_.SpellIn(slot) != kNoSpell && !done_ && Wait(slot) < now_;
  }
  // Needs a slot that holds a spell, so Ready is asked first. The mana is read afresh from the
  // hero row on each call.
  bool Affordable(int slot) const {
    return Row().mana >= GetSpellManaCost(hero_, record_.SpellIn(slot));
  }
  bool ReadyAndAffordable(int slot) const { return Ready(slot) && Affordable(slot); }

  bool Cast(int slot) { return CastSpellFromBook(hero_, record_.SpellIn(slot), nullptr); }
  // Whether or not the cast starts, the hero has spent its turn trying.
  void CastAndWait(int slot, int wait) {
    if (Cast(slot)) Wait(slot) = now_ + wait;
    done_ = true;
  }
  // Unlike CastAndWait, a cast that fails here leaves the turn open, so the next slots still get
  // their chance.
  void CastIfAndWait(bool wanted, int slot) {
    if (wanted && Cast(slot)) {
      Wait(slot) = now_ + kSupportWait;
      done_ = true;
    }
  }
  // A spell that lasts is cast again only once its effect has run out.
  void CastLasting(int slot) {
    const int number = EffectNumberOf(record_.SpellIn(slot));
    if (const SpellEffectNode* node = hero_.spellEffects.FindSpellEffectByNumber(number);
        number >= 0 && node != nullptr) {
      // Finding the effect still running costs no turn: the slot sleeps until the expiry and later
      // slots may cast.
      Wait(slot) = GetSpellEffectExpiry(*node);
    } else if (Cast(slot)) {
      Wait(slot) = now_ + kLastingWait;
      done_ = true;
    }
  }

  const PlayerHeroRow& Row() const { return GetPlayerHeroRow(hero_.GetObjectOwner()); }

 private:
  // Slots 2 to 13 map to indices 0 to 11; nothing checks the range.
  int& Wait(int slot) { return record_.waitUntil[slot - kFirstHeroSpellSlot]; }
  int Wait(int slot) const { return record_.waitUntil[slot - kFirstHeroSpellSlot]; }

  UnitLogicObject& hero_;
  ComputerHeroSpellRecord& record_;
  int now_;
  bool done_ = false;
};

BuildingLogicObject* FindSiteNearHero(const UnitLogicObject& hero) {
  MapObjectBase* site = nullptr;
  // Sites belong to the neutral owner, whose buildings the count otherwise passes over.
  const int found = CountObjectsAround({.centre = hero.GetObjectCell(),
                                        .radius = 2,
                                        .player = kNeutralPlayer,
                                        .side = CountSide::kAll,
                                        .kind = CountKind::kBuildings,
                                        .health = CountHealth::kAlive,
                                        .filter = CountFilter::kSites,
                                        .threshold = 1,
                                        .neutralBuildings = true},
                                       &site);
  return found > 0 && site != nullptr ? AsBuilding(site->logic) : nullptr;
}

// With no enemy near, nothing is drunk. Of 300 hit points, a hero facing three enemies drinks at
// 99 but not at 100; facing one, only below 50. Drinking does not use up the turn.
void DrinkPotions(const UnitLogicObject& hero, int enemies) {
  const PlayerId player = hero.GetObjectOwner();
  const PlayerHeroRow& row = GetPlayerHeroRow(player);
  const int hitPoints = hero.GetHitPoints();
  const bool badlyHurt = hitPoints < 50;
  if (row.healingPotions > 0 &&
      ((enemies > 2 && hitPoints < hero.GetMaxHitPoints() / 3) || (enemies > 0 && badlyHurt))) {
    static_cast<void>(UseHeroStockedConsumable(player));
  }
  const PlayerHeroRow& after = GetPlayerHeroRow(player);
  // badlyHurt still reflects the hit points from before any healing potion, so both potions can go
  // in one turn.
  if (after.manaPotions > 0 && ((enemies > 2 && after.mana < after.maxMana / 4) ||
                                (enemies > 0 && badlyHurt && after.mana < after.maxMana / 2))) {
    static_cast<void>(UseHeroManaPotion(player));
  }
}

// The order is the priority, as the first cast tried in slot 2 or 3 closes the others. Two or
// three enemies open only slots 3 and 5; slots 2 and 4 need four.
void CastInFight(HeroTurn& turn, int enemies) {
  if (enemies <= 1) return;
  if (enemies > 3 && turn.ReadyAndAffordable(2)) turn.CastAndWait(2, kAttackWait);
  if (turn.ReadyAndAffordable(3)) turn.CastAndWait(3, kSupportWait);
  if (enemies > 3 && turn.ReadyAndAffordable(4)) turn.CastLasting(4);
  if (turn.ReadyAndAffordable(5)) turn.CastLasting(5);
}

void CastSupport(HeroTurn& turn, const UnitLogicObject& hero) {
  if (turn.Done()) return;
  if (turn.ReadyAndAffordable(10)) {
    const int hurt =
        CountAroundHero(hero, 5, CountSide::kFriends, CountHealth::kHurt, CountFilter::kNone, 2);
    turn.CastIfAndWait(hurt > 1, 10);
  }
  if (turn.ReadyAndAffordable(11)) {
    // With 100 hit points at most, the hero casts at 79 but not at 80.
    turn.CastIfAndWait(hero.GetHitPoints() < hero.GetMaxHitPoints() - 20, 11);
  }
  if (turn.ReadyAndAffordable(12)) {
    const int afflicted = CountAroundHero(hero, 5, CountSide::kFriends, CountHealth::kAlive,
                                          CountFilter::kAfflicted, 1);
    turn.CastIfAndWait(afflicted > 0, 12);
  }
}

void CastAgainstFire(HeroTurn& turn, const UnitLogicObject& hero) {
  if (!turn.Ready(13)) return;
  // Looks farther than the other counts, 9 instead of 5, and a single such enemy is enough. The
  // count runs only when the slot is ready.
  const int burners = CountAroundHero(hero, 9, CountSide::kEnemies, CountHealth::kAlive,
                                      CountFilter::kFireAttack, 1);
  if (burners > 0 && turn.Affordable(13)) turn.CastLasting(13);
}

// Summons and the spells that change the hero wait until it has saved up the mana it aims at.
void CastWhenRich(HeroTurn& turn, const UnitLogicObject& hero, ComputerHeroSpellRecord& record) {
  const int mana = turn.Row().mana;
  // Settled before the casts below, which may change done_. A new target is drawn when an earlier
  // step used the turn, the old target was reached, or none was set yet (-1). Otherwise the hero
  // goes on saving towards the same one.
  const bool again = turn.Done() || mana >= record.manaTarget || record.manaTarget < 0;
  // A target of 0 casts nothing this turn, but counts as reached, so a new one is drawn.
  const bool open = mana >= record.manaTarget && record.manaTarget != 0;
  if (open && !turn.Done()) {
    const ArmyStrength army = GetArmyStrength(hero.GetObjectOwner());
    // With a limit of 50, summoning stops once the army is larger than 46. Slots 6 and 7 are not
    // bound by this.
    if (!IsLocalPlayer(hero.GetObjectOwner()) && army.size <= army.limit - kSummonArmyMargin) {
      if (turn.ReadyAndAffordable(8)) turn.CastAndWait(8, kSummonWait);
      if (turn.ReadyAndAffordable(9)) turn.CastAndWait(9, kSummonWait);
    }
    if (turn.ReadyAndAffordable(6)) turn.CastLasting(6);
    if (turn.ReadyAndAffordable(7)) turn.CastLasting(7);
  }
  if (again) {
    const int maximum = turn.Row().maxMana;
    const int current = turn.Row().mana;
    // Mana is read again because a cast may have spent some. With 30 of 100 mana the die has 71
    // sides and the target falls between 30 and 100; at full mana it is the present amount.
    record.manaTarget = RollDice(1, std::max(maximum - current + 1, 1)) + current - 1;
  }
}

}  // namespace

std::int32_t GetSpellEffectExpiry(const SpellEffectNode& node) { return node.expiry; }

// A site in reach takes the whole turn, before potions and spells. Potions come before the check
// of the record, so a hero without usable spells still drinks, yet the result is then false.
bool RunComputerHeroTurn(UnitLogicObject& hero) {
  if (GetUnitConversionPercent(hero) != 0 || hero.IsObjectStowed() || !hero.HasDisplayObject()) {
    return false;
  }
  const bool local = IsLocalPlayer(hero.GetObjectOwner());
  if (!local && GetBattleOptions().sitesEnabled) {
    if (BuildingLogicObject* site = FindSiteNearHero(hero)) {
      TakeSiteReward(hero, *site);
      return true;
    }
  }
  const int enemies =
      CountAroundHero(hero, 5, CountSide::kEnemies, CountHealth::kAlive, CountFilter::kNone, 4);
  if (!local) DrinkPotions(hero, enemies);

  // The neutral player's hero has no record, and a person's is never enabled.
  ComputerHeroSpellRecord* record = EditComputerHeroSpellRecord(hero.GetObjectOwner());
  if (record == nullptr || !record->enabled) return false;
  HeroTurn turn(hero, *record);
  CastInFight(turn, enemies);
  CastSupport(turn, hero);
  CastAgainstFire(turn, hero);
  CastWhenRich(turn, hero, *record);
  return turn.Done();
}

}  // namespace kv
