// Neutral bodies for what other folders already call here and is still to be written.

#include "heroes/hero_creation.h"
#include "heroes/random_names.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "heroes/screens/screen_drawing.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"

namespace kv {

int GetSpellBaseCost(SpellId) { return {}; }
void CastSpell(LogicObjectBase&, SpellId, int, const SpellTarget&, ManaCharge) {}
bool IsUnitListScreenOpen() { return false; }
void DrawUnitListSprite(int) {}
void DrawUnitListSelection() {}
std::string GetSpellName(SpellId) { return {}; }
int GetNextSpellBonus(PlayerId) { return {}; }
void UpdateManaRegenerationPercent(int) {}
void ResetSpellRules() {}
void StoreSpellRules(BattleStateBlock&) {}
void RestoreSpellRules(const BattleStateBlock&) {}
void ApplySpellCastOrder(const SpellCastOrder&) {}
void ReleaseSpell(LogicObjectBase&, SpellId, int, const SpellTarget&) {}
void CastAbilityAaba(LogicObjectBase&, int, Cell) {}
void CastAbilityAklx(LogicObjectBase&, int, Cell) {}
void CastAbilityAosx(LogicObjectBase&, int, Cell) {}
void CastAbilityAhlx(LogicObjectBase&, int, Cell) {}
void CastAbilityAasx(LogicObjectBase&, int, Cell) {}
void CastAbilityEz29(LogicObjectBase&, int) {}
void CastWeakenAbility(LogicObjectBase&, int) {}
void CastDiseaseAbility(LogicObjectBase&, int) {}
void CastSalvageRuinsAbility(LogicObjectBase&, int) {}
void CastHarvestCorpsesAbility(LogicObjectBase&, int) {}
void CastTimedEffectEz30(LogicObjectBase&, int) {}
int GetManaRegenerationPercent() { return {}; }
// What a missing naming file gives.

}  // namespace kv
