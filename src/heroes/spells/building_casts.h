// The spells that some buildings cast for a price, asked for alike by the command panel's buttons,
// the keys and the computer players. Each charges the building's owner, whose stock the caller
// has checked against the price, and then starts the spell; a spell that the host refuses later is
// not paid back.
#pragma once

namespace kv {

class BuildingLogicObject;

// In crystal, but for the levelled ability, which costs gold.
inline constexpr int kBuildingMissilesPrice = 200;
inline constexpr int kMajorHealingPrice = 400;
inline constexpr int kMajorHealingPriceForComputers = 300;
inline constexpr int kChaosPlaguePrice = 500;
inline constexpr int kAreaSpellPrice = 350;
inline constexpr int kTimedEffectPrice = 500;
inline constexpr int kLevelledAbilityPrice = 500;

void PayAndCastEmm2Effect(BuildingLogicObject& building);
void PayAndCastMajorHealing(BuildingLogicObject& building);
void PayAndCastChaosPlague(BuildingLogicObject& building);
void PayAndCastAreaSpell(BuildingLogicObject& building);
void PayAndCastLevelledAbility(BuildingLogicObject& building);
void PayAndCastTimedEffect(BuildingLogicObject& building);

}  // namespace kv
