// Neutral bodies for what other folders already call here and is still to be written.

#include "ai/ai_players.h"
#include "ai/automatic_abilities.h"
#include "ai/unit_ai_profile_store.h"
#include "world/units/unit.h"

namespace kv {

void UnitAiProfileStore::AddUnitAiRecentEvent(const LogicObjectBase&, const LogicObjectBase&) {}
UnitAiProfileStore::UnitAiProfileStore() {}
int UnitAiProfileStore::GetUnitAiProfileCount() const { return {}; }
std::string UnitAiProfileStore::GetUnitAiProfileName(int) const { return {}; }
std::string UnitAiProfileStore::GetUnitAiProfileDescription(int) const { return {}; }
int UnitAiProfileStore::GetUnitAiProfileIconIndex(int) const { return {}; }
void UnitAiProfileStore::AssignUnitAiProfile(ObjectId, int, ObjectId) {}
UnitLogicObject* UnitAiProfileStore::FindUnitAwaitingAiTarget() const { return nullptr; }
void UnitAiProfileStore::SetAwaitedAiTarget(ObjectId) {}
void UnitAiProfileStore::RunUnitAi(ObjectId) {}
bool UnitAiProfileStore::DoesUnitAiProfileNeedTarget(int) const { return false; }
UnitAiProfileStore& GetUnitAiProfileStore() {
  static UnitAiProfileStore none{};
  return none;
}

}  // namespace kv
