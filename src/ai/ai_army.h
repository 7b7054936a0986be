// A computer player's army: up to 32 of its units that gather, march on a target together, fight
// it, and close ranks when they have scattered.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/geometry.h"
#include "data/players.h"
#include "data/types/type_fields.h"
#include "world/object_id.h"

namespace kv {

class AiArmyOwner;
class LogicObjectBase;
class UnitLogicObject;

inline constexpr int kMaxArmyMembers = 32;

enum class AiArmyType {
  kNormal,
  kLongRange,
  kMineKiller,  // The only one that goes for mines unless the personality lets all of them.
  kKickButt,
  kLarge,
  kGenerals,
  kWeak,  // Units that are not strong.
  kConversion,
  kNone = 9,
};

enum class AiArmyTask { kNone, kRecruit, kAttack };  // Attack also means convert.

enum class AiArmyStage { kInitialising, kMoving, kMainAction, kFinished, kRegrouping };

// What the last scan around a member found, from least to most pressing.
enum class Engagement { kNone, kUnit, kArmedBuilding, kDefence };

struct AiArmyMission {
  AiArmyTask task = AiArmyTask::kNone;
  ObjectId target = kNoObject;
  int priority = 0;
  int kind = 0;  // 1 for a mine or a building to convert.
  int danger = 0;
};

struct AiArmyMember {
  ObjectId unit = kNoObject;
  Engagement engagement = Engagement::kNone;
  ObjectId engagedTarget = kNoObject;
  Engagement commonKind = Engagement::kNone;
  ObjectId commonTarget = kNoObject;
};

// Strong units are worth an army of their own: sturdy in close combat, or hard-hitting from afar.
bool IsStrongUnit(const UnitLogicObject& unit);
// Heroes, generals and the few that convert as they do.
bool IsArmyLeader(const UnitLogicObject& unit);
std::string_view GetArmyTypeName(AiArmyType type);

class AiArmy {
 public:
  AiArmy(int groupNumber, AiArmyOwner& owner);

  AiArmyType GetType() const { return type_; }
  void SetType(AiArmyType type) { type_ = type; }
  int GetGroupNumber() const { return groupNumber_; }
  int GetSize() const { return size_; }
  const std::array<AiArmyMember, kMaxArmyMembers>& GetMembers() const { return members_; }
  AiArmyTask GetTask() const { return mission_.task; }
  ObjectId GetTarget() const { return mission_.target; }
  const AiArmyMission& GetMission() const { return mission_; }
  AiArmyStage GetStage() const { return stage_; }
  Cell GetLocation() const { return location_; }
  ObjectId GetLeader() const { return leader_; }
  int GetStrength() const { return strength_; }
  int GetLongRangeCount() const { return longRangeCount_; }
  int GetLeaderCount() const { return leaderCount_; }
  int GetMoveSpeed() const { return moveSpeed_; }
  int GetAttackClass() const { return attackClass_; }
  bool IsRecruited() const { return recruited_; }
  PlayerId GetTargetPlayer() const { return targetPlayer_; }

  void AddArmyMember(ObjectId unit);
  void RemoveArmyMember(ObjectId unit);
  void RemoveArmyMemberAndRecompute(ObjectId unit);
  void SetArmyMission(const AiArmyMission& mission);

  void CheckArmyRecruited();
  void MarkArmyRecruited();
  void ChooseArmyTargetPlayer();
  bool IsArmyFull() const;
  bool ArmyHasHero() const;
  void RefreshAiArmy();

  // False when the army has no members left and is to be deleted.
  bool UpdateAiArmy();
  // Describes it on the debugging overlay.
  void FillArmyDebugText() const;

 private:
  void RecomputeArmyValues();
  void UpdateArmyStage();
  int GetRegroupSpread() const;
  void GiveArmyOrders();
  struct EngagementRating {
    Engagement kind = Engagement::kNone;
    int bonus = 0;
  };
  std::optional<EngagementRating> RateEngagement(const LogicObjectBase& object, AttackTargets reach,
                                                 bool withHero) const;
  void ScanForEngagement(AiArmyMember& member);
  void GiveCommonAttack(Engagement kind);
  void GiveDefenceOrders();
  void GiveStageOrders();
  void GiveStageOrder(UnitLogicObject& unit, LogicObjectBase& target);
  void MoveMemberToArmyLocation(UnitLogicObject& unit);
  void WorkFromApproachPoint(UnitLogicObject& leader, LogicObjectBase& target);
  int GetDifficultyPercent() const;

  AiArmyOwner& owner_;
  AiArmyType type_ = AiArmyType::kNone;
  int groupNumber_ = 0;
  std::array<AiArmyMember, kMaxArmyMembers> members_{};
  int size_ = 0;
  AiArmyMission mission_{.task = AiArmyTask::kRecruit};
  AiArmyStage stage_ = AiArmyStage::kInitialising;
  bool missionValid_ = false;
  Cell location_ = kNoCell;
  ObjectId leader_ = kNoObject;
  int strength_ = 0;
  int longRangeCount_ = 0;
  int leaderCount_ = 0;
  int moveSpeed_ = -1;
  int attackClass_ = 0;  // 1 ground, 2 air; set by the first member.
  bool recruited_ = false;
  Cell approachPoint_ = kNoCell;
  PlayerId targetPlayer_ = kNoPlayer;
};

}  // namespace kv
