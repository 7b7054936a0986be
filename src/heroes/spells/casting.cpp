// The road of a cast: the order that reaches every machine, and the payment, the recovery and the
// words over the caster when the spell leaves its hands.
#include "heroes/spells/casting.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/panel/command_panel.h"
#include "campaign/spell_texts.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/sprite_bank.h"
#include "world/events/announcements.h"
#include "world/events/pictures.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr TextId kStillRecovering{1150};
constexpr TextId kSpellFizzled{1110};
constexpr TextId kSpellCastAtLevel{1111};

constexpr int kCasterTextTime = 1000;

// The base mana cost of each spell of the book, by id.
constexpr std::array<std::int16_t, kSpellCount> kBaseCosts{
    8,  8,  8,  6,  15, 16, 20, 40, 40, 60,   // Healing
    12, 6,  10, 3,  10, 12, 20, 35, 30, 55,   // Summoning
    10, 10, 8,  8,  20, 8,  35, 38, 25, 50,   // Nature
    8,  14, 5,  16, 14, 20, 30, 35, 50, 70,   // Illusion
    10, 10, 8,  15, 30, 16, 35, 30, 35, 65,   // Necromancy
    10, 6,  8,  7,  30, 30, 15, 40, 40, 75,   // Pyromancy
    12, 22, 6,  14, 24, 22, 24, 40, 60, 70,   // Alchemy
    12, 4,  8,  12, 25, 16, 24, 35, 40, 50,   // Rune
    10, 8,  14, 10, 30, 25, 8,  30, 40, 65,   // Ice
    6,  8,  5,  7,  12, 24, 30, 45, 32, 70,   // Chaos
    6,  6,  5,  10, 15, 24, 30, 45, 45, 50,   // Poison
    6,  6,  5,  10, 30, 35, 60, 50, 60, 70,   // Divination
    8,  12, 20, 22, 24, 28, 32, 40, 60, 100,  // Arcane
    12, 14, 24, 20, 36, 36, 40, 46, 50, 70,   // Time
};

constexpr int kShortestRecoveryCost = 5;
constexpr int kRecoveryBase = 1000;
constexpr int kRecoveryPerLevel = 100;
constexpr int kNormalManaRegeneration = 100;

// A puff of sparks where a spell has failed, a tile below the caster.
constexpr BurstSettings kFizzleBurst{.count = 12,
                                     .colours = BurstColour::kYellow,
                                     .motion = BurstMotion::kRising,
                                     .spread = BurstSpread::kAllRound,
                                     .row = 2,
                                     .speedClass = 0,
                                     .frames = BurstFrames::kCycle,
                                     .tint = BurstTint::kFadeInAndOut,
                                     .repeats = 4,
                                     .sizeClass = 1};

// What holds for the whole battle, and goes into its saved game.
struct SpellRules {
  PerPlayer<int> nextSpellBonus{};
  int manaRegeneration = kNormalManaRegeneration;
  int manaRegenerationUntil = 0;  // 0 while it is normal.

  constexpr void Fields(auto& io) { io(nextSpellBonus, manaRegeneration, manaRegenerationUntil); }
};

SpellRules rules;

// The id's remainder keeps the sign of the id, so that the specials recover a little faster.
int GetRecoveryTime(SpellId spell, int level) {
  const int id = ToIndex(spell);
  return std::max(GetSpellBaseCost(spell), kShortestRecoveryCost) * (id % kSpellsPerSchool + 1) *
             10 +
         level * kRecoveryPerLevel + kRecoveryBase;
}

int GetCastCost(const LogicObjectBase& caster, SpellId spell, ManaCharge charge) {
  if (charge == ManaCharge::kFree) return 0;
  const UnitLogicObject* unit = AsUnit(&caster);
  if (unit == nullptr) return GetSpellBaseCost(spell);
  return std::max(GetSpellManaCost(*unit, spell), 1);
}

// A unit that is no hero pays from its own mana; a hero, or anything else, from its side's row.
void PayMana(LogicObjectBase& caster, int cost) {
  if (UnitLogicObject* unit = AsUnit(&caster); unit != nullptr && !unit->IsHero()) {
    unit->mana.current = std::max(unit->mana.current - cost, 0);
  } else if (IsPlayer(caster.GetObjectOwner())) {
    PlayerHeroRow& row = EditPlayerHeroRow(caster.GetObjectOwner());
    row.mana = std::max(row.mana - cost, 0);
  }
}

void FloatOverCaster(const UnitLogicObject& unit, std::string_view text, FloatingTextKind kind) {
  ShowTextOverUnit(unit, text, kind, kCasterTextTime);
}

// A hero casts one spell at a time, and then has to gather itself.
bool StartRecovery(UnitLogicObject& hero, SpellId spell, int level) {
  if (IsUnitSilenced(hero)) {
    if (IsLocalPlayer(hero.GetObjectOwner())) {
      FloatOverCaster(hero, GetGameString(kStillRecovering), FloatingTextKind::kFriendly);
    }
    return false;
  }
  SetUnitExpiry(hero, GetRecoveryTime(spell, level));
  return true;
}

void ShowFizzle(const LogicObjectBase& caster) {
  if (!caster.HasDisplayObject()) return;
  const Point below = caster.GetDisplayObject().GetUnitDrawPoint() + Point{0, kTileSize.height};
  if (HasObjectGrid() && HasSpriteBank()) AllocParticleBurstObject(below, kFizzleBurst);
  if (const UnitLogicObject* unit = AsUnit(&caster)) {
    FloatOverCaster(*unit, GetGameString(kSpellFizzled), FloatingTextKind::kHostile);
  }
}

}  // namespace

int GetSpellBaseCost(SpellId spell) {
  return IsBookSpell(spell) ? kBaseCosts[static_cast<std::size_t>(ToIndex(spell))] : 0;
}

std::string GetSpellName(SpellId spell) {
  if (!IsBookSpell(spell)) return {};
  return GetSpellTextTables().spells[static_cast<std::size_t>(ToIndex(spell))].name;
}

void ApplySpellCastOrder(const SpellCastOrder& order) {
  UnitLogicObject* caster = AsUnit(FindObjectById(order.caster));
  // Only the side that owns a caster may send it a spell.
  if (caster == nullptr || caster->GetObjectOwner() != order.player) return;
  OrderUnitCastSpell(*caster, order.spell, order.level, order.target);
}

void CastSpell(LogicObjectBase& caster, SpellId spell, int level, const SpellTarget& target,
               ManaCharge charge) {
  const int cost = GetCastCost(caster, spell, charge);
  UnitLogicObject* unit = AsUnit(&caster);
  const bool hero = unit != nullptr && unit->IsHero();
  if (hero && !StartRecovery(*unit, spell, level)) return;
  if (cost > 0) PayMana(caster, cost);
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, caster.GetObjectOwner(),
                                caster.GetObjectId());
  if (charge == ManaCharge::kPaid && hero) SetNextSpellBonus(caster.GetObjectOwner(), 0);
  if (level < 1) {
    ShowFizzle(caster);
    return;
  }
  if (unit != nullptr && caster.HasDisplayObject()) {
    FloatOverCaster(*unit, FormatGameString(kSpellCastAtLevel, level), FloatingTextKind::kSpell);
  }
  ReleaseSpell(caster, spell, level, target);
}

bool CanPlayerAddToArmy(PlayerId player, FourCc code) {
  int size = 1;
  if (code != FourCc{}) {
    const ArmyType* type = GetArmyType(code);
    if (type == nullptr) return false;
    size = type->size;
  }
  const ArmyStrength army = GetArmyStrength(player);
  if (army.size + size <= army.limit) return true;
  if (IsLocalPlayer(player)) PlaySystemAnnouncement(Announcement::kArmyFull);
  return false;
}

int GetNextSpellBonus(PlayerId player) {
  return IsPlayer(player) ? rules.nextSpellBonus[player] : 0;
}

void SetNextSpellBonus(PlayerId player, int percent) {
  if (IsPlayer(player)) rules.nextSpellBonus[player] = percent;
}

int GetManaRegenerationPercent() { return rules.manaRegeneration; }

void SetManaRegenerationPercent(int percent, int until) {
  rules.manaRegeneration = percent;
  rules.manaRegenerationUntil = until;
}

void UpdateManaRegenerationPercent(int now) {
  if (rules.manaRegenerationUntil != 0 && now >= rules.manaRegenerationUntil) {
    rules.manaRegeneration = kNormalManaRegeneration;
    rules.manaRegenerationUntil = 0;
  }
}

void ResetSpellRules() { rules = {}; }

void StoreSpellRules(BattleStateBlock& block) { block.Put(block_place::kSpellRules, rules); }

void RestoreSpellRules(const BattleStateBlock& block) {
  SpellRules saved;
  block.Get(block_place::kSpellRules, saved);
  // A block from before these rules were kept holds zeros, which would stop all mana for good.
  if (saved.manaRegenerationUntil == 0) saved.manaRegeneration = kNormalManaRegeneration;
  rules = saved;
}

}  // namespace kv
