// How a unit behaves while it has no orders. Nine profiles are built in, and files may add more.
#pragma once

#include <string>

#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// The built-in ones that rules single out.
inline constexpr int kStandGroundProfile = 1;
inline constexpr int kGuardianProfile = 2;  // A hero's.
inline constexpr int kRampantProfile = 4;
inline constexpr int kScoutProfile = 5;
inline constexpr int kDefenderProfile = 7;  // Follows its designated target.

class UnitAiProfileStore {
 public:
  UnitAiProfileStore();

  int GetUnitAiProfileCount() const;
  std::string GetUnitAiProfileName(int profile) const;
  std::string GetUnitAiProfileDescription(int profile) const;
  int GetUnitAiProfileIconIndex(int profile) const;
  bool DoesUnitAiProfileNeedTarget(int profile) const;

  // Cancels an order that the old profile gave, and makes the unit's cell its home.
  void AssignUnitAiProfile(ObjectId unit, int profile, ObjectId target = kNoObject);
  void RunUnitAi(ObjectId unit);

  // A profile that needs a target waits until the player has clicked one.
  UnitLogicObject* FindUnitAwaitingAiTarget() const;
  void SetAwaitedAiTarget(ObjectId target);

  // Blows are remembered for a few seconds.
  void AddUnitAiRecentEvent(const LogicObjectBase& attacker, const LogicObjectBase& victim);
  void PurgeUnitAiEvents();
};

// Made on first use.
UnitAiProfileStore& GetUnitAiProfileStore();

}  // namespace kv
