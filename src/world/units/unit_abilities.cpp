// What a unit can do besides fighting: build, convert buildings, earn, and what it is worth.
#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "data/research/research.h"
#include "data/rule_tables.h"
#include "data/sides/player_bonus_record.h"
#include "data/types/army_table.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "heroes/living_hero.h"
#include "heroes/retinue/retinue.h"
#include "heroes/spells/spell_effect_list.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/player_totals.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kHeroWorth = 10'000;
constexpr int kGeneralWorth = 500;
constexpr int kManaPerResearchLevel = 15;
constexpr int kSummonedManaGift = 10;
constexpr int kComputerManaGift = 10;

// The animals of the map. The wandering soul is the one that nothing eats.
constexpr std::array kCritterCodes{"ACSH"_cc, "ACCO"_cc, "ACGO"_cc, "ACPE"_cc,
                                   "ACCA"_cc, "ACSO"_cc, "ACTU"_cc, "ACSE"_cc};
constexpr FourCc kWanderingSoul = "ACSO"_cc;

// Helpers and labourers that never go down a mine, and those that count double there.
constexpr std::array kNonWorkerCodes{"AEBX"_cc, "AEAX"_cc, "AWJX"_cc, "AWKX"_cc, "AAEG"_cc};
constexpr std::array kStrongWorkerCodes{"ADBX"_cc, "AABX"_cc};

constexpr int kBuilderBonusOfPzom = 4;
constexpr int kIncomeOfEarners = 2;

bool IsListed(const auto& codes, FourCc code) {
  return std::ranges::find(codes, code) != codes.end();
}

// Research, the tutorial and some leaders each take a quarter off the time.
int Quickened(int seconds) { return std::max(1, seconds * 3 / 4); }

// The bonus counts in tenths of the time: with a conversion of 3, 20 seconds become 20 - 6 = 14. A
// side without a record keeps its time as it is.
int WithCampaignBonus(PlayerId side, int seconds) {
  const PlayerBonusRecord* bonus = GetPlayerBonusRecord(side);
  if (bonus == nullptr) return seconds;
  return std::max(1, seconds - seconds * bonus->conversion / 10);
}

}  // namespace

// Without a display object the code comes from the type table, so tableIndex must be set.
// InitFromRecord uses row 0 for a code that the table lacks.
FourCc GetUnitCode(const UnitLogicObject& unit) {
  return unit.HasDisplayObject() ? unit.GetObjectCode() : GetArmyTypeAt(unit.tableIndex).code;
}

bool IsCritterUnit(const UnitLogicObject& unit, Critters which) {
  const FourCc code = GetUnitCode(unit);
  if (which == Critters::kEdible && code == kWanderingSoul) return false;
  return IsListed(kCritterCodes, code);
}

// Reads the record, tableIndex and statusFlags, so those come first. InitFromRecord calls this
// before MakeGeneral, so a battle general's aiValue is worked out from the values it had before
// the general's replaced them.
void InitUnitDerivedValues(UnitLogicObject& unit) {
  const FourCc code = GetUnitCode(unit);
  const PlayerId side = unit.GetObjectOwner();
  unit.transformation.capable = (unit.statusFlags.Has(ArmyFlag::kDwarf) && !unit.IsHero()) ||
                                code == "AMIX"_cc || code == "AMNX"_cc;
  // A speed of 10, a combat of 5 and 60 hit points make 20 + 20 + 60 = 100, or 600 for a general.
  // A hero's worth doesn't depend on its values.
  unit.aiValue = unit.IsHero()
                     ? kHeroWorth
                     : unit.record.speed * 2 + unit.record.combat * 4 + unit.record.maxHitPoints +
                           (IsGeneralUnit(unit) ? kGeneralWorth : 0);

  const int row = unit.tableIndex;
  // A zero in the table leaves the delay that the unit already has.
  if (const int frames = GetArmyPairA1(row); frames != 0) {
    unit.attackDelay = {.frames = frames, .time = GetArmyPairA2(row)};
  }
  if (const int tableMaximum = GetArmyPairB1(row); tableMaximum != 0) {
    const int start = GetArmyPairB2(row);
    int research = GetPlayerResearchLevel(side, "PLIX"_cc);
    // The second research stands in when the first is at level 0; their levels are not added
    // together.
    if (research == 0) research = GetPlayerResearchLevel(side, "PSOX"_cc);
    // Research raises the maximum and the start alike: a row of 100 and 50 at level 2 gives 130
    // and 80.
    unit.mana.maximum = tableMaximum + kManaPerResearchLevel * research;
    unit.mana.current = start + kManaPerResearchLevel * research;
    if (unit.lifeEnd != 0) {
      // The gift fills up towards the table's maximum without research: at 95 of 100 it is 5.
      // Where research has already lifted the mana above that, the lower bound keeps the gift from
      // taking any away. lifeEnd must be set before this runs.
      unit.mana.current += std::clamp(tableMaximum - unit.mana.current, 0, kSummonedManaGift);
    }
    // All or nothing, judged by the table's values without research: a start of 90 out of 100 gets
    // the 10 points, a start of 95 gets none.
    if (IsComputerPlayer(side) && start + kComputerManaGift <= tableMaximum) {
      unit.mana.current += kComputerManaGift;
    }
  }
  unit.autoAbility = IsArmyAutoAbility(row);
}

// A result of 0 means that the unit can't build, which GetUnitBuilderKind relies on. If several
// slots held kBuild, the last one would count.
int GetUnitBuildRate(const UnitLogicObject& unit) {
  if (unit.IsHero()) return kNormalBuildRate;
  int rate = 0;
  for (const AbilitySlot& slot : GetArmyTypeAt(unit.tableIndex).abilities) {
    if (slot.id == AbilityId::kBuild) rate = slot.value;
  }
  if (GetUnitCode(unit) == "AUBX"_cc && HasResearch(unit.GetObjectOwner(), "PZOM"_cc)) {
    rate += kBuilderBonusOfPzom;
  }
  return rate;
}

// Gives 0 for no worker, 1 for a common one and 2 for one that counts double. The lists are asked
// before the build rate, so a listed unit's kind doesn't depend on its rate.
int GetUnitBuilderKind(const UnitLogicObject& unit) {
  const FourCc code = GetUnitCode(unit);
  if (unit.IsHero() || IsListed(kNonWorkerCodes, code)) return 0;
  if (IsListed(kStrongWorkerCodes, code)) return 2;
  return GetUnitBuildRate(unit) != 0 ? 1 : 0;
}

void UnitLogicObject::AddIncome(IncomeShare& share) {
  const FourCc code = GetUnitCode(*this);
  if (code == "AEAX"_cc) share.income.crystal += kIncomeOfEarners;
  if (code == "AFNX"_cc) share.income.gold += kIncomeOfEarners;
}

// No value means that the unit can't convert at all. The code tested first gets the default values
// at once, untouched by research, the tutorial or the campaign bonus.
std::optional<ConversionValues> GetUnitConversionValues(const UnitLogicObject& unit) {
  const FourCc code = GetUnitCode(unit);
  const PlayerId side = unit.GetObjectOwner();
  ConversionValues values;
  if (code == "AAPH"_cc) return values;
  const bool tutorial = GetGameMode() == GameMode::kTutorial;
  const bool quickResearch = HasResearch(side, "PHOC"_cc);

  if (unit.IsHero()) {
    // The time follows the level of the side's living hero, while the range follows the command of
    // the unit asked about. With no living hero both keep their defaults.
    if (const UnitLogicObject* hero = GetLivingHero(side)) {
      values.seconds = GetTableValueFrom6(GetUnitConversionLevel(*hero));
      values.range = std::min(19, GetUnitCommand(unit));
    }
    // Each step rounds down and works on what the last one left, so the order matters: 20 seconds
    // become 15, then 11, and a campaign bonus of 2 then takes off 2, leaving 9.
    if (quickResearch) values.seconds = Quickened(values.seconds);
    if (tutorial) values.seconds = Quickened(values.seconds);
    values.seconds = WithCampaignBonus(side, values.seconds);
    return values;
  }
  if (!IsGeneralUnit(unit)) return std::nullopt;

  if (const UnitLogicObject* hero = GetLivingHero(side)) {
    const int level = GetUnitConversionLevel(*hero);
    // Each level of the hero above 10 saves a second, down to 20: at level 14 a time of 60 becomes
    // 56. The quickening below comes after this floor and can go under it.
    if (level > 10) values.seconds = std::max(20, values.seconds - level + 10);
  }
  if (quickResearch) values.seconds = Quickened(values.seconds);
  if (code == "AWGX"_cc) values.seconds = Quickened(values.seconds);
  if (code == "AAGX"_cc && HasResearch(side, "PBRO"_cc)) values.seconds = Quickened(values.seconds);
  if (tutorial) values.seconds = Quickened(values.seconds);
  values.seconds = WithCampaignBonus(side, values.seconds);
  return values;
}

void CancelUnitConversion(UnitLogicObject& unit) {
  unit.conversion.running = false;
  // The head of the queue goes only if it is a conversion order, so a unit that has moved on to
  // something else keeps its orders.
  if (unit.orders.StartsWith(OrderKind::kConvert) ||
      unit.orders.StartsWith(OrderKind::kConvertWhenReached)) {
    unit.orders.RemoveOrder(unit.orders.GetOrderQueueHead());
  }
}

int GetUnitConversionPercent(const UnitLogicObject& unit) {
  return unit.conversion.Percent(GetGameClock());
}

// The effect may come from a spell or from an item that the hero has; either is enough. A dying
// hero is refused before both are looked up.
bool IsHeroAliveWithEffect67(const UnitLogicObject& unit) {
  if (!unit.IsHero() || !unit.IsObjectAlive() || unit.IsDying()) return false;
  return unit.spellEffects.Has(EffectKind::kSeeConcealed) ||
         GetUnitItemBonus(unit, EffectKind::kSeeConcealed) != 0;
}

}  // namespace kv
