// The powers that some of the local player's finished buildings offer on the command panel: they
// call up units, change the weather, cast a spell from the building, or open the trade.
#pragma once

namespace kv {

// Each asks of the selection head: the local player's own building, finished, of a code and race
// that offer the power.
bool HasCallUpPower();
bool HasBarracksCallPower();
bool HasTradePower();
bool HasClearSkyPower();
bool HasNightPower();
bool HasStormPower();
bool HasHealingPower();
bool HasSummonPower();
bool HasTimedEffectPower();
bool HasMissilePower();
bool HasPlaguePower();
bool HasAreaSpellPower();
bool HasLevelledPower();

// The buttons' actions. They ignore the slot. Each takes its price from the local side before it
// asks for the effect, and never gives it back.
void CallUpUnits(int slot);
void CallUpBarracksUnits(int slot);
void OpenTradeChooser(int slot);
void CastClearSky(int slot);
void CastNightfall(int slot);
void CastStorm(int slot);
void PayAndCastMajorHealingButton(int slot);
void SummonMajorUnit(int slot);
void SummonMinorUnit(int slot);
void CastBuildingTimedEffect(int slot);
void CastBuildingMissiles(int slot);
void CastBuildingPlague(int slot);
void CastBuildingAreaSpell(int slot);
void CastBuildingLevelledAbility(int slot);

}  // namespace kv
