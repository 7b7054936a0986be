/*
 * Turns a hero's skill levels into the numbers that the rules use. Levels come from learned skills
 * and worn items, and for the local player in a campaign also from active campaign bonuses; a
 * ValuePart says which share is wanted. The skill's rule then makes a value of the level. For a
 * new unit, the matching training skills go through that same path, and their sum joins the hero's
 * other sources and research.
 */
#include "heroes/hero_bonuses.h"

#include <algorithm>
#include <span>

#include "battle/battle_state.h"
#include "campaign/campaign_battle.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/items/item_bonuses.h"
#include "data/items/item_table.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/types/army_table.h"
#include "heroes/attribute_formulas.h"
#include "heroes/bonus_rules.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/living_hero.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Research at level 3 therefore adds 60.
constexpr int kExperiencePerResearchLevel = 20;

// A skill that gives experience to new units that have one of the flags, or one of the codes.
struct Training {
  BonusType skill;
  ArmyFlags flags;
  // Places that a row does not fill stay blank codes.
  std::array<FourCc, 5> codes{};

  // The blank code is turned away before the search, because it would match the unfilled places of
  // nearly every row.
  bool Covers(FourCc code, ArmyFlags flagsOfType) const {
    return flagsOfType.HasAny(flags) || (code != FourCc() && std::ranges::count(codes, code) > 0);
  }
};

// A unit gains from each row that covers it, so one with two of these flags adds up two skills.
constexpr auto kTrainings = std::to_array<Training>({
    {BonusType::kCavalryExperience, ArmyFlag::kCavalry},
    {BonusType::kMonsterExperience, ArmyFlag::kMonster},
    {BonusType::kUndeadRiderExperience, {}, {"AUCX"_cc}},
    {BonusType::kAssassinExperience, {}, {"AKJX"_cc}},
    {BonusType::kDwarfExperience, ArmyFlag::kDwarf},
    {BonusType::kKnightExperience, {}, {"AHFX"_cc, "AHDX"_cc, "AHEX"_cc}},
    {BonusType::kTreantExperience, {}, {"AWJX"_cc, "AWKX"_cc}},
    {BonusType::kDwarfMageExperience, {}, {"ADOX"_cc}},
    {BonusType::kElementalExperience, {}, {"AAEF"_cc, "AAEE"_cc, "AAEW"_cc, "AAEA"_cc}},
    {BonusType::kGuardianExperience, {}, {"AHGR"_cc, "AHGW"_cc, "AHGB"_cc}},
    {BonusType::kSkeletonExperience, {}, {"AUIX"_cc}},
    {BonusType::kDaemonExperience, ArmyFlag::kDaemon},
    {BonusType::kDragonExperience,
     ArmyFlag::kDragon,
     {"ALDX"_cc, "ALEX"_cc, "AGHY"_cc, "AGPY"_cc, "AGCY"_cc}},
    {BonusType::kEyeExperience, {}, {"AGSP"_cc, "AGGZ"_cc, "AGFL"_cc, "AAEY"_cc}},
    {BonusType::kSlimeExperience, {}, {"AGSL"_cc}},
    {BonusType::kGolemExperience, {}, {"AAIX"_cc, "AAJX"_cc, "AAGX"_cc}},
    {BonusType::kBeastExperience, {}, {"AARI"_cc}},
});

int LearnedLevel(std::span<const HeroSkill> skills, BonusType type) {
  const auto skill = std::ranges::find(skills, type, &HeroSkill::type);
  return skill != skills.end() ? skill->level : 0;
}

// Only the first kWornItemSlots places count, and levels from several items add up.
int WornLevel(std::span<const ItemSlot> items, BonusType type) {
  int level = 0;
  for (const ItemSlot& slot : items.first(kWornItemSlots)) {
    if (!slot.IsEmpty())
      level += GetItemEffectLevel(slot.item, EffectKind::kHeroSkill, ToIndex(type));
  }
  return level;
}

// GetPlayerHeroBonus gives 0 for a skill without a level, so a rule's head start is not handed out
// unearned.
int SumTrainings(PlayerId player, FourCc code) {
  const ArmyFlags flags = GetArmyAbilityBits(code);
  int experience = 0;
  for (const Training& training : kTrainings) {
    if (training.Covers(code, flags)) experience += GetPlayerHeroBonus(player, training.skill);
  }
  return experience;
}

}  // namespace

// With a head start of 5 and 2 per level, level 3 gains 11. The result is narrowed to 16 bits, so
// values must stay within -32768 to 32767.
int ComputeBonusTypeValue(BonusType type, int level, ValuePart part) {
  const BonusRule rule = GetBonusRule(type);
  const int gained = rule.headStart + level * rule.perLevel;
  return static_cast<std::int16_t>(SelectValuePart(part, rule.base, gained));
}

int GetHeroBonusLevel(const HeroRecord& hero, BonusType type, ValuePart part) {
  const int worn = TheAdvancedOptions().noItems ? 0 : WornLevel(hero.items, type);
  return SelectValuePart(part, LearnedLevel(hero.skills, type), worn);
}

// The option that switches items off does not reach this, on purpose.
int GetPlayerHeroBonusLevel(PlayerId player, BonusType type, ValuePart part, bool mustBeAlive) {
  // Callers that pass false still get the levels of a hero who has fallen.
  if (mustBeAlive && GetLivingHero(player) == nullptr) return 0;
  const PlayerHeroRow& row = GetPlayerHeroRow(player);
  int granted = WornLevel(row.items, type);
  // Campaign bonuses join the item levels, so both fall into the same ValuePart.
  if (GetGameMode() == GameMode::kCampaign && IsLocalPlayer(player)) {
    granted += SumActiveCampaignBonuses(EffectKind::kHeroSkill, ToIndex(type));
  }
  return SelectValuePart(part, LearnedLevel(row.skills, type), granted);
}

int GetUnitTypeHeroBonus(PlayerId player, FourCc code, UnitBonusSources sources) {
  const UnitLogicObject* hero = GetLivingHero(player);
  int experience = 0;
  if (sources.attributes && hero != nullptr) {
    experience += GetPlayerAttributeBonus(player, AttributeFormula::kSummonExperience) +
                  hero->spellEffects.AmountOf(EffectKind::kSummonExperience) +
                  SumPlayerItemBonus(player, EffectKind::kSummonExperience);
  }
  if (sources.skills && hero != nullptr) experience += SumTrainings(player, code);
  // Stands outside the checks for a living hero: research counts even when the side has none.
  if (sources.research) {
    experience +=
        kExperiencePerResearchLevel * GetPlayerResearchLevel(player, research::kSummonExperience);
  }
  return experience;
}

}  // namespace kv
