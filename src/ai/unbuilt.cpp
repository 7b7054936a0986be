// Neutral bodies for what other folders already call here and is still to be written.

#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "ai/unit_ai_profile_store.h"
#include "world/units/unit.h"

namespace kv {

void UnitAiProfileStore::AddUnitAiRecentEvent(const LogicObjectBase&, const LogicObjectBase&) {}
void ResetAiPeriodicTimes() {}
void ResetAutomaticAbilityTimers() {}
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

std::unique_ptr<StrategicAiPlayer> CreateRaceAiPlayer(Race, PlayerId) { return nullptr; }
void BuildAiDistanceTable() {}
void StrategicAiPlayer::ThinkAiPlayer() {}
void StrategicAiPlayer::SetAiPersonalityFile(const std::string&) {}
void StrategicAiPlayer::RecordGrudge(int, PlayerId) {}
bool StrategicAiPlayer::SaveAiPlayerState(BinaryFile&) const { return false; }
bool StrategicAiPlayer::LoadAiPlayerState(BinaryFile&) { return false; }
int StrategicAiPlayer::ForcesNearObject(const LogicObjectBase&, bool) const { return {}; }
std::optional<Cell> StrategicAiPlayer::FindApproachPoint(ObjectId, int, ObjectId) const {
  return std::nullopt;
}

}  // namespace kv
