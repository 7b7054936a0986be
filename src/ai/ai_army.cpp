/*
 * Runs one army of a computer player, turning its mission into orders for the units in its member
 * slots. Each update drops lost members, works out the leader, strength and speed anew, moves the
 * mission's stage on, and then gives orders. Fights near the members come before the mission: each
 * member rates what stands around it, and the highest rating in the army decides between defence,
 * a common attack and the orders of the stage. The army's location is its leader's cell, so where
 * the leader goes, the others are called. Members and targets are kept as ids and looked up again
 * at each step, because the objects may be gone by then.
 */
#include "ai/ai_army.h"

#include <algorithm>

#include "ai/ai_army_owner.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/text/format.h"
#include "data/types/army_type.h"
#include "data/types/building_table.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/cell_geometry.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

constexpr int kCloseRangeLimit = 4;  // Below it a unit fights hand to hand.
constexpr int kSturdyHitPoints = 70;
constexpr int kHardHittingDamage = 20;
constexpr int kLongRange = 12;  // Beyond it a member counts as long range.
constexpr int kNoSpeedBelow = 50;
constexpr int kHeroArmyCap = 16;
constexpr int kConversionArmyCap = 3;
constexpr int kNoneArmyCap = 10;
constexpr int kHighestArmyCap = 30;
constexpr int kArmyPointsReserve = 4;
constexpr int kNearTarget = 20;  // Tiles: close enough for the main action.
constexpr int kRegroupCheckDistance = 40;
// Regrouping starts above this spread and ends below the next one. The gap keeps an army from
// switching back and forth: at a spread of 15 it stays in the stage it is in.
constexpr int kScatteredSpread = 20;
constexpr int kGatheredSpread = 10;
constexpr int kStrayLimit = 25;
constexpr int kStragglerDistance = 10;
constexpr int kAtLocation = 4;
constexpr int kAtApproachPoint = 3;
constexpr int kScanReach = 14;
constexpr int kLargeFootprintMembers = 4;

// The sizes that the personality does not give: a weak army gathers a little, like a long-range
// one; an army of no type yet stops at the full test's limit.
constexpr ArmySizeLimits kWeakArmySizes{4, 5};
constexpr ArmySizeLimits kUntypedArmySizes{1, kNoneArmyCap};

// By the owner's level, 1 to 6.
constexpr std::array kDifficultyPercent{100, 40, 60, 80, 100, 130, 160};

// Takes the result of a lookup unchecked, null included. An object without a display object counts
// as not alive, so scans and most orders pass it over.
bool IsAlive(const LogicObjectBase* object) {
  return object != nullptr && object->HasDisplayObject() && !object->IsDying();
}

int WeaponRange(const UnitLogicObject& unit) {
  return unit.GetAttackValues(StatKind::kEffective).range;
}

bool IsGroundLayer(const UnitLogicObject& unit) {
  const MovementKind movement = unit.GetType().movement;
  return movement == MovementKind::kGround || movement == MovementKind::kAmphibious;
}

bool IsOrderOf(const UnitLogicObject& unit, OrderKind kind, ObjectId target) {
  const UnitOrder* order = unit.orders.GetOrderQueueHead();
  return order != nullptr && order->kind == kind && order->targetId == target;
}

bool IsMovingNear(const UnitLogicObject& unit, Cell point, int steps) {
  const UnitOrder* order = unit.orders.GetOrderQueueHead();
  return order != nullptr && order->kind == OrderKind::kMove &&
         StepsBetween(order->cell, point) <= steps;
}

// An idle unit gives false, just as an attacking one does.
bool HasOrderOtherThanAttack(const UnitLogicObject& unit) {
  const UnitOrder* order = unit.orders.GetOrderQueueHead();
  return order != nullptr && order->kind != OrderKind::kAttack;
}

// A leader standing among our buildings to win them over is as much an attacker as a soldier who
// strikes at them: when its time is up they are lost whole.
bool IsWinningOverBuildingOf(const UnitLogicObject& unit, PlayerId player) {
  return std::ranges::any_of(GetBuildingsBeingConverted(unit), [&](const BuildingLogicObject* b) {
    return AreAllied(b->GetObjectOwner(), player);
  });
}

bool IsFighting(const UnitLogicObject& unit) {
  const UnitOrder* order = unit.orders.GetOrderQueueHead();
  return order != nullptr && order->kind == OrderKind::kAttack;
}

void Stop(UnitLogicObject& unit) {
  if (!unit.orders.IsEmpty()) DropUnitOrders(unit);
}

// Armies are given their orders again at every update; without this test a unit would have the
// same attack issued to it each time.
void Attack(UnitLogicObject& unit, LogicObjectBase& target) {
  if (!IsOrderOf(unit, OrderKind::kAttack, target.GetObjectId())) {
    IssueUnitTargetOrder(unit, target);
  }
}

// The kind must be tested first, as the cast to a building is valid only after it.
bool IsConversionTarget(const LogicObjectBase& target) {
  const FourCc code = target.GetObjectCode();
  return target.GetKind() == ObjectKind::kBuilding &&
         (code[1] == 'T' || IsResourceBuilding(static_cast<const BuildingLogicObject&>(target)));
}

bool IsRuinedBuilding(const LogicObjectBase& object) {
  const BuildingLogicObject* building = ObjectAs<BuildingLogicObject>(&object);
  return building != nullptr && building->ruin.active;
}

// Buildings that an army passing by leaves alone: mines and what is to be converted, sites,
// shops, flags, and spawners unless the army is out to break them.
bool IsIgnoredBuilding(const BuildingLogicObject& building, AiArmyType type) {
  const FourCc code = building.GetObjectCode();
  return IsResourceBuilding(building) || IsBuildingSpecialSite(building.typeIndex) ||
         IsBuildingShop(building.typeIndex) ||
         (building.spawner && type != AiArmyType::kKickButt) || code == "BMFL"_cc ||
         code[1] == 'T' || code[1] == 'R';
}

}  // namespace

// Close fighters are judged by maximum hit points alone, the others by damage alone. A unit of
// range 3 with 70 hit points is strong whatever its damage; one of range 4 with 70 hit points and
// damage 19 is not.
bool IsStrongUnit(const UnitLogicObject& unit) {
  const AttackValues attack = unit.GetAttackValues(StatKind::kEffective);
  if (attack.range < kCloseRangeLimit) return unit.GetMaxHitPoints() >= kSturdyHitPoints;
  return attack.damage >= kHardHittingDamage;
}

bool IsArmyLeader(const UnitLogicObject& unit) { return GetUnitConversionValues(unit).has_value(); }

// The weak type has no name and gives an empty view; FillArmyDebugText leaves that type out.
std::string_view GetArmyTypeName(AiArmyType type) {
  switch (type) {
    case AiArmyType::kNormal: return "Normal";
    case AiArmyType::kLongRange: return "Long Range";
    case AiArmyType::kMineKiller: return "Mine Killer";
    case AiArmyType::kKickButt: return "Kick-Butt";
    case AiArmyType::kLarge: return "Large";
    case AiArmyType::kGenerals: return "Generals";
    case AiArmyType::kConversion: return "Conversion";
    case AiArmyType::kNone: return "None";
    case AiArmyType::kWeak: break;
  }
  return {};
}

AiArmy::AiArmy(int groupNumber, AiArmyOwner& owner) : owner_(owner), groupNumber_(groupNumber) {}

void AiArmy::AddArmyMember(ObjectId unit) {
  const UnitLogicObject* member = FindUnitById(unit);
  if (size_ >= kMaxArmyMembers || member == nullptr) return;
  // The search relies on size_ matching the number of filled slots: below the maximum there is
  // then a free one, and the write on the next line has a place to go.
  auto free = std::ranges::find(members_, kNoObject, &AiArmyMember::unit);
  *free = {.unit = unit};
  ++size_;
  // The first member decides the class for the army: 1 when it can hit the ground, even if it
  // reaches the air as well, 2 when it hits air targets only. The same happens again when an
  // emptied army gets a new first member.
  if (size_ == 1) {
    const AttackTargets targets = member->GetType().targets;
    if (targets == AttackTargets::kGround || targets == AttackTargets::kBoth) attackClass_ = 1;
    if (targets == AttackTargets::kAir) attackClass_ = 2;
  }
  RefreshAiArmy();
}

// Clears the slot but leaves leader, strength and speed as they were, so a caller must recompute
// them afterwards, as the next method and RefreshAiArmy do. An id that is not in the army changes
// nothing.
void AiArmy::RemoveArmyMember(ObjectId unit) {
  auto entry = std::ranges::find(members_, unit, &AiArmyMember::unit);
  if (entry == members_.end()) return;
  *entry = {};
  // An army that has lost everyone has to recruit anew.
  if (--size_ == 0) recruited_ = false;
  owner_.SetRosterArmy(unit, -1);
  if (UnitLogicObject* member = FindUnitById(unit)) Stop(*member);
}

void AiArmy::RemoveArmyMemberAndRecompute(ObjectId unit) {
  RemoveArmyMember(unit);
  RecomputeArmyValues();
}

// Goes back to the first stage even when the mission is the same as before; the next
// UpdateArmyStage picks the real stage from the distance to the target.
void AiArmy::SetArmyMission(const AiArmyMission& mission) {
  mission_ = mission;
  stage_ = AiArmyStage::kInitialising;
  missionValid_ = true;
}

void AiArmy::RefreshAiArmy() {
  for (const AiArmyMember& member : members_) {
    // Empty slots must be passed over: their id would match in RemoveArmyMember and lower size_
    // with nobody gone. Removal blanks a slot in place, so the loop stays valid.
    if (member.unit == kNoObject) continue;
    const UnitLogicObject* unit = FindUnitById(member.unit);
    if (unit == nullptr || unit->IsDying()) RemoveArmyMember(member.unit);
  }
  RecomputeArmyValues();
}

// The leader is the first hero in slot order, else the first unit able to convert, else the member
// of highest value, the earlier slot winning a tie. Slots can be refilled, so this order need not
// be the order of joining.
void AiArmy::RecomputeArmyValues() {
  leader_ = kNoObject;
  strength_ = 0;
  leaderCount_ = 0;
  longRangeCount_ = 0;
  moveSpeed_ = -1;
  ObjectId firstLeader = kNoObject;
  ObjectId mostValued = kNoObject;
  int highestValue = 0;
  for (const AiArmyMember& member : members_) {
    const UnitLogicObject* unit = FindUnitById(member.unit);
    if (unit == nullptr) continue;
    // By the type's value alone: a hero adds nothing to the strength that its army weighs its
    // targets against, so that a hero's army keeps to what its soldiers can take.
    const int value = GetAiUnitValue(unit->tableIndex);
    strength_ += value;
    if (unit->IsHero() && leader_ == kNoObject) leader_ = member.unit;
    if (IsArmyLeader(*unit)) {
      ++leaderCount_;
      if (firstLeader == kNoObject) firstLeader = member.unit;
    }
    if (value > highestValue) {
      highestValue = value;
      mostValued = member.unit;
    }
    if (WeaponRange(*unit) > kLongRange) ++longRangeCount_;
    const int speed = GetUnitSpeed(*unit, StatKind::kEffective);
    // The army moves at the lowest speed among its members, leaving out those of 50 or more:
    // speeds 30, 22 and 60 give 22. When no member counts, the value stays -1 and is passed on in
    // move orders as it is.
    if (speed < kNoSpeedBelow && (moveSpeed_ < 0 || speed < moveSpeed_)) moveSpeed_ = speed;
  }
  if (leader_ == kNoObject) leader_ = firstLeader != kNoObject ? firstLeader : mostValued;
  const LogicObjectBase* leader = FindObjectById(leader_);
  // Without a leader on the map the army has no location, and MoveMemberToArmyLocation then gives
  // no orders.
  location_ = leader != nullptr && leader->HasDisplayObject() ? leader->GetObjectCell() : kNoCell;
}

// Scales the army sizes taken from the personality. A level outside 1 to 6 counts as 100 percent,
// so the first entry of the table is not read.
int AiArmy::GetDifficultyPercent() const {
  const int level = GetSideSlot(owner_.GetAiPlayerSlot()).computerLevel;
  return level >= 1 && level <= 6 ? kDifficultyPercent[level] : 100;
}

bool AiArmy::ArmyHasHero() const {
  return std::ranges::any_of(members_, [](const AiArmyMember& member) {
    const UnitLogicObject* unit = FindUnitById(member.unit);
    return unit != nullptr && unit->IsHero();
  });
}

void AiArmy::CheckArmyRecruited() {
  // Once recruited, an army stays so until its last member is gone; losses do not send it back to
  // recruiting.
  if (recruited_) return;
  if (ArmyHasHero()) {
    MarkArmyRecruited();
    return;
  }
  const AiPersonality* personality = GetAiPersonality(owner_.GetAiPlayerSlot());
  if (personality == nullptr) return;
  int required = 1;
  // A conversion army is ready with one member at any level, since its size is not scaled.
  if (type_ != AiArmyType::kConversion) {
    const ArmySizeLimits sizes = type_ == AiArmyType::kWeak ? kWeakArmySizes
                                 : type_ == AiArmyType::kNone
                                     ? kUntypedArmySizes
                                     : GetArmySizeLimits(*personality, static_cast<int>(type_));
    // Rounded down: the weak army's minimum of 4 becomes 1 at 40 percent, 2 at 60 and 5 at 130.
    required = sizes.minimum * GetDifficultyPercent() / 100;
  }
  if (size_ >= required) {
    MarkArmyRecruited();
  } else {
    // Only the task changes, and the target stays in the mission. GiveStageOrders treats a
    // recruiting army as a waiting one and keeps it around its leader.
    mission_.task = AiArmyTask::kRecruit;
  }
}

void AiArmy::MarkArmyRecruited() {
  recruited_ = true;
  ChooseArmyTargetPlayer();
}

// Starts from the enemy the owner has chosen and may replace it with a side that no computer
// plays. At level 3 a roll of 1 to 50 goes on to look for one; at level 1 the chance is 0, so the
// owner's choice stands.
void AiArmy::ChooseArmyTargetPlayer() {
  static constexpr std::array kPeopleChance{0, 0, 25, 50, 80, 90, 100};
  const PlayerId self = owner_.GetAiPlayerSlot();
  const int level = GetSideSlot(self).computerLevel;
  const int chance = level >= 1 && level <= 6 ? kPeopleChance[level] : 0;
  targetPlayer_ = owner_.GetChosenEnemy();
  if (RollDice(1, 100) > chance) return;
  int best = 0;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsSideInPlay(side) || IsComputerPlayer(side) || AreAllied(side, self)) continue;
    // Each side that qualifies rolls once and the highest roll wins, the earlier side on a tie. If
    // none qualifies, the owner's choice remains.
    const int roll = RollDice(1, 100);
    if (roll > best) {
      best = roll;
      targetPlayer_ = side;
    }
  }
}

// The caps for hero and conversion armies do not depend on the level, the others do: at 160
// percent a weak army may grow to 8 and an untyped one to 16. With no personality the army counts
// as full and so asks for nobody.
bool AiArmy::IsArmyFull() const {
  int cap = 0;
  if (ArmyHasHero()) {
    cap = kHeroArmyCap;
  } else if (type_ == AiArmyType::kConversion) {
    cap = kConversionArmyCap;
  } else {
    const AiPersonality* personality = GetAiPersonality(owner_.GetAiPlayerSlot());
    if (personality == nullptr) return true;
    const int maximum = type_ == AiArmyType::kNone ? kNoneArmyCap
                        : type_ == AiArmyType::kWeak
                            ? kWeakArmySizes.maximum
                            : GetArmySizeLimits(*personality, static_cast<int>(type_)).maximum;
    cap = maximum * GetDifficultyPercent() / 100;
  }
  // Scaling can pass the overall limit: a maximum of 20 at 160 percent would be 32 and is held at
  // 30.
  return size_ >= std::min(cap, kHighestArmyCap);
}

bool AiArmy::UpdateAiArmy() {
  if (size_ == 0) return false;
  // Selecting any member fills the overlay record. This comes before the refresh, so the text
  // shows the values left by the previous update.
  if (std::ranges::any_of(members_, [](const AiArmyMember& member) {
        const UnitLogicObject* unit = FindUnitById(member.unit);
        return unit != nullptr && unit->IsObjectSelected();
      })) {
    FillArmyDebugText();
  }
  RefreshAiArmy();
  // Asked again because the refresh may just have removed the last members.
  if (size_ == 0) return false;
  const ArmyStrength army = SumPlayerArmy(owner_.GetAiPlayerSlot());
  // When the player's army nears its limit there is little room for more recruits, so the army is
  // released short of its minimum. With a limit of 80 this happens from a size of 77.
  if (army.size > army.limit - kArmyPointsReserve && !recruited_) MarkArmyRecruited();
  UpdateArmyStage();
  GiveArmyOrders();
  return true;
}

void AiArmy::UpdateArmyStage() {
  if (mission_.task != AiArmyTask::kAttack) return;
  const LogicObjectBase* target = FindObjectById(mission_.target);
  // A target that has come over to an ally ends the mission just as a destroyed one does, which is
  // how a successful conversion finishes. The army then waits for its next mission.
  if (!IsAlive(target) || AreAllied(target->GetObjectOwner(), owner_.GetAiPlayerSlot()) ||
      IsRuinedBuilding(*target)) {
    mission_.task = AiArmyTask::kNone;
    mission_.target = kNoObject;
    return;
  }
  const int distance = StepsBetween(location_, target->GetObjectCell());
  if (stage_ == AiArmyStage::kInitialising) {
    stage_ = distance < kNearTarget ? AiArmyStage::kMainAction : AiArmyStage::kMoving;
    // The approach point belongs to the previous target and is cleared on entering the main
    // action; WorkFromApproachPoint would otherwise send the leader to the old place.
    if (stage_ == AiArmyStage::kMainAction) approachPoint_ = kNoCell;
  }
  // A conversion army does not regroup. For the others this test comes before the change to the
  // main action, so a scattered army gathers before it starts its attack.
  if (stage_ != AiArmyStage::kRegrouping && type_ != AiArmyType::kConversion &&
      distance < kRegroupCheckDistance && GetRegroupSpread() > kScatteredSpread) {
    stage_ = AiArmyStage::kRegrouping;
    return;
  }
  // There is no way straight back from the main action to moving: if the target moves off, the
  // stage holds unless the army regroups first.
  if (stage_ == AiArmyStage::kMoving && distance < kNearTarget) {
    stage_ = AiArmyStage::kMainAction;
    approachPoint_ = kNoCell;
  } else if (stage_ == AiArmyStage::kRegrouping && GetRegroupSpread() < kGatheredSpread) {
    stage_ = distance < kNearTarget ? AiArmyStage::kMainAction : AiArmyStage::kMoving;
  }
}

// The largest distance of a member from the leader's cell, leaving out strays at 25 or more so
// that one lost unit cannot hold up the rest: distances 3, 22 and 40 give 22. Wide units are not
// measured, and four or more of them make the spread 0, which rules out regrouping and ends one
// under way.
int AiArmy::GetRegroupSpread() const {
  int spread = 0;
  int large = 0;
  for (const AiArmyMember& member : members_) {
    const UnitLogicObject* unit = FindUnitById(member.unit);
    if (unit == nullptr || !unit->HasDisplayObject()) continue;
    if (unit->GetType().footprint.width > 1) {
      ++large;
      continue;
    }
    const int distance = StepsBetween(location_, unit->GetObjectCell());
    if (distance < kStrayLimit) spread = std::max(spread, distance);
  }
  return large >= kLargeFootprintMembers ? 0 : spread;
}

void AiArmy::GiveArmyOrders() {
  Engagement highest = Engagement::kNone;
  for (AiArmyMember& member : members_) {
    if (member.unit == kNoObject) continue;
    ScanForEngagement(member);
    // The numeric order of the Engagement values is their ranking here. All members are scanned
    // before the first order goes out, because the attack and defence orders compare what the
    // members found.
    highest = std::max(highest, member.engagement);
  }
  switch (highest) {
    case Engagement::kNone: GiveStageOrders(); break;
    case Engagement::kUnit:
    case Engagement::kArmedBuilding: GiveCommonAttack(highest); break;
    case Engagement::kDefence: GiveDefenceOrders(); break;
  }
}

// What an object near a member means to it; nothing when the member leaves it alone.
std::optional<AiArmy::EngagementRating> AiArmy::RateEngagement(const LogicObjectBase& object,
                                                               AttackTargets reach,
                                                               bool withHero) const {
  const PlayerId player = owner_.GetAiPlayerSlot();
  const PlayerId owner = object.GetObjectOwner();
  if (AreAllied(owner, player)) return std::nullopt;
  // Also the rating of an unarmed building that is not ignored, so such a building can start a
  // common attack.
  EngagementRating rating{Engagement::kUnit, 0};
  // Both stay true for a building, which therefore passes the reach test for ground and air
  // attackers alike.
  bool ground = true;
  bool air = true;
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    // Neutral units are left alone, while neutral buildings can still be rated below.
    if (owner == kNeutralPlayer) return std::nullopt;
    ground = IsGroundLayer(*unit);
    air = !ground;
    const UnitOrder* order = unit->orders.GetOrderQueueHead();
    const LogicObjectBase* victim = order ? FindObjectById(order->targetId) : nullptr;
    const bool strikesUs = order != nullptr && order->kind == OrderKind::kAttack &&
                           victim != nullptr && AreAllied(victim->GetObjectOwner(), player);
    // Being hit or having a building won over counts for allies too. An army with a hero takes up
    // no other units than these.
    if (strikesUs || IsWinningOverBuildingOf(*unit, player)) {
      rating = {Engagement::kDefence, 2000};
    } else if (withHero) {
      return std::nullopt;
    }
  } else if (const BuildingLogicObject* building = ObjectAs<BuildingLogicObject>(&object)) {
    if (IsIgnoredBuilding(*building, type_)) return std::nullopt;
    if (building->GetAttackValues(StatKind::kEffective).damage > 0) {
      rating = {Engagement::kArmedBuilding, 1000};
    }
  } else {
    return std::nullopt;
  }
  // Applies to defence as well: a member that reaches only the ground ignores a flying raider,
  // however dangerous it is.
  if ((reach == AttackTargets::kGround && !ground) || (reach == AttackTargets::kAir && !air)) {
    return std::nullopt;
  }
  return rating;
}

void AiArmy::ScanForEngagement(AiArmyMember& member) {
  member.engagement = Engagement::kNone;
  const UnitLogicObject* self = FindUnitById(member.unit);
  if (!IsAlive(self) || !HasObjectGrid()) {
    member.engagedTarget = kNoObject;
    return;
  }
  const AttackTargets reach = self->GetType().targets;
  const bool withHero = ArmyHasHero();
  const Cell here = self->GetObjectCell();
  const CellRect box = SquareAround(here, kScanReach);
  ObjectId best = kNoObject;
  int bestScore = 0;
  for (int row = std::max(box.y, 0); row < box.Bottom(); ++row) {
    TheObjectGrid().ForEachObjectInRow(row, [&](MapObjectBase& picture) {
      const LogicObjectBase* object = picture.logic;
      if (object == nullptr || !box.Contains(picture.tile) || !IsAlive(object)) return;
      if (picture.kind != MapObjectKind::kUnit && picture.kind != MapObjectKind::kBuilding) return;
      const std::optional<EngagementRating> rating = RateEngagement(*object, reach, withHero);
      if (!rating) return;
      // The bonus outweighs the distance: an armed building 10 steps off scores 1980, an ordinary
      // unit 2 steps off 996. A step costs 2 and the previous target gets 1 extra, so it wins a
      // tie but loses to an equal target one step nearer.
      const int score = 1000 - 2 * StepsBetween(here, picture.tile) + rating->bonus +
                        (object->GetObjectId() == member.engagedTarget ? 1 : 0);
      member.engagement = std::max(member.engagement, rating->kind);
      if (best == kNoObject || score > bestScore) {
        best = object->GetObjectId();
        bestScore = score;
      }
    });
  }
  // Stored after the scan, since the scoring above still compares against the target of the last
  // update.
  member.engagedTarget = best;
}

void AiArmy::GiveCommonAttack(Engagement kind) {
  ObjectId common = kNoObject;
  for (const AiArmyMember& member : members_) {
    if (member.unit == kNoObject || member.engagement != kind) continue;
    // The first member of this kind proposes its target, but a member still engaged with the last
    // common target overrides it. The army thus keeps to one enemy while a member rates it best,
    // instead of changing with the slot order.
    if (common == kNoObject ||
        (member.commonKind == kind && member.commonTarget == member.engagedTarget)) {
      common = member.engagedTarget;
    }
  }
  LogicObjectBase* target = FindObjectById(common);
  if (target == nullptr) return;
  // A leader that is winning the army's mine or tower over stays at it while the others fight:
  // the army stands where its leader stands, so were the leader to join in, the whole army would
  // follow it off its mission for as long as anything armed stood near one of its members.
  LogicObjectBase* mission = FindObjectById(mission_.target);
  const bool leaderAtWork =
      type_ == AiArmyType::kConversion && mission_.task == AiArmyTask::kAttack &&
      stage_ == AiArmyStage::kMainAction && IsAlive(mission) && IsConversionTarget(*mission);
  for (AiArmyMember& member : members_) {
    UnitLogicObject* unit = FindUnitById(member.unit);
    if (unit == nullptr) continue;
    if (leaderAtWork && member.unit == leader_) {
      if (unit->HasDisplayObject()) WorkFromApproachPoint(*unit, *mission);
      continue;
    }
    // Noted for members that saw nothing themselves too, so that the choice of the next update can
    // recognise this target whichever of them finds it.
    member.commonKind = kind;
    member.commonTarget = common;
    if (unit->HasDisplayObject()) Attack(*unit, *target);
  }
}

// Each member takes the target of the nearest member that has something to defend against. One
// that found a raider itself is at distance 0 from its own entry, so several raiders are met
// separately. The leader of a conversion army is not spared here.
void AiArmy::GiveDefenceOrders() {
  for (const AiArmyMember& member : members_) {
    UnitLogicObject* unit = FindUnitById(member.unit);
    if (!IsAlive(unit)) continue;
    const AiArmyMember* nearest = nullptr;
    int nearestDistance = 0;
    for (const AiArmyMember& other : members_) {
      const UnitLogicObject* defender = FindUnitById(other.unit);
      if (other.engagement != Engagement::kDefence || !IsAlive(defender)) continue;
      const int distance = StepsBetween(unit->GetObjectCell(), defender->GetObjectCell());
      if (nearest == nullptr || distance < nearestDistance) {
        nearest = &other;
        nearestDistance = distance;
      }
    }
    LogicObjectBase* target = nearest ? FindObjectById(nearest->engagedTarget) : nullptr;
    if (target != nullptr) Attack(*unit, *target);
  }
}

void AiArmy::GiveStageOrders() {
  LogicObjectBase* target = FindObjectById(mission_.target);
  for (const AiArmyMember& member : members_) {
    UnitLogicObject* unit = FindUnitById(member.unit);
    if (!IsAlive(unit)) continue;
    const bool isLeader = member.unit == leader_;
    // Covers recruiting, an ended mission and a target that can no longer be found.
    if (mission_.task != AiArmyTask::kAttack || stage_ == AiArmyStage::kInitialising ||
        target == nullptr) {
      // An army that waits calls in only the members that are not fighting: one sent against
      // a raider at the gates, or one that took up a fight of its own, sees it through.
      if (IsFighting(*unit)) continue;
      if (isLeader) {
        Stop(*unit);
      } else {
        MoveMemberToArmyLocation(*unit);
      }
      continue;
    }
    GiveStageOrder(*unit, *target);
  }
}

void AiArmy::GiveStageOrder(UnitLogicObject& unit, LogicObjectBase& target) {
  const bool isLeader = unit.GetObjectId() == leader_;
  const Cell goal = target.GetObjectCell();
  switch (stage_) {
    case AiArmyStage::kMoving:
      // Members more than 10 steps from the leader catch up first; the rest head for the target
      // itself. The leader is exempt, as the location is its own cell.
      if (!isLeader && StepsBetween(unit.GetObjectCell(), location_) > kStragglerDistance) {
        MoveMemberToArmyLocation(unit);
      } else if (!IsMovingNear(unit, goal, 0)) {
        IssueUnitOrder(unit, goal, {.speed = moveSpeed_});
      }
      break;
    case AiArmyStage::kMainAction:
      // Here only the leader works on the target, and the others gather around it.
      if (type_ == AiArmyType::kConversion && IsConversionTarget(target)) {
        if (isLeader) {
          WorkFromApproachPoint(unit, target);
        } else {
          MoveMemberToArmyLocation(unit);
        }
      } else {
        Attack(unit, target);
      }
      break;
    case AiArmyStage::kRegrouping:
      if (isLeader) {
        // The leader halts so that the location the others gather at stands still; an attack
        // already begun goes on.
        if (HasOrderOtherThanAttack(unit)) Stop(unit);
      } else if (HasOrderOtherThanAttack(unit)) {
        MoveMemberToArmyLocation(unit);
      }
      break;
    case AiArmyStage::kInitialising:
    case AiArmyStage::kFinished: break;
  }
}

void AiArmy::MoveMemberToArmyLocation(UnitLogicObject& unit) {
  // A member near enough, or already heading to within 4 steps of the location, keeps what it has.
  // The location shifts with the leader, and without this allowance each small shift would mean a
  // new order.
  if (location_ == kNoCell || StepsBetween(unit.GetObjectCell(), location_) <= kAtLocation ||
      IsMovingNear(unit, location_, kAtLocation)) {
    return;
  }
  IssueUnitOrder(unit, location_, {.speed = moveSpeed_});
}

// A leader wins a building over by standing near it long enough, so it walks to a point at the
// edge of its range and starts there, as the player's button of that name would.
void AiArmy::WorkFromApproachPoint(UnitLogicObject& leader, LogicObjectBase& target) {
  const std::optional<ConversionValues> conversion = GetUnitConversionValues(leader);
  if (!conversion) return;
  // Looked up once and kept for the whole main action. If none is found, the leader gets no order
  // now and the search is repeated at the next call.
  if (approachPoint_ == kNoCell) {
    approachPoint_ =
        owner_.FindApproachPoint(target.GetObjectId(), conversion->range, leader.GetObjectId())
            .value_or(kNoCell);
    if (approachPoint_ == kNoCell) return;
  }
  if (StepsBetween(leader.GetObjectCell(), approachPoint_) <= kAtApproachPoint) {
    const UnitOrder* order = leader.orders.GetOrderQueueHead();
    // Issued just once: starting again at each update would replace the conversion already at the
    // head of the queue.
    if (order == nullptr || order->kind != OrderKind::kConvert) {
      StartUnitConversion(leader, QueueMode::kReplace);
    }
  } else if (!IsMovingNear(leader, approachPoint_, 0)) {
    IssueUnitOrder(leader, approachPoint_, {.speed = moveSpeed_});
  }
}

void AiArmy::FillArmyDebugText() const {
  // Both name tables are indexed by the enum's value, so a new task or stage needs its name at the
  // matching place.
  static constexpr std::array<std::string_view, 3> kTaskNames{"None", "Recruit", "Attack/Convert"};
  static constexpr std::array<std::string_view, 5> kStageNames{
      "Initialising", "Moving to Target", "Performing Main Action",
      "Finished Task (awaiting new...)", "Regrouping armies"};
  AiArmyOverlayRecord* record = GetAiArmyOverlayRecord();
  if (record == nullptr) return;
  const auto place = [](Cell cell) { return Format("%d, %d", cell.x, cell.y); };
  record->groupNumber = Format("%d", groupNumber_);
  if (type_ != AiArmyType::kWeak) record->groupType = GetArmyTypeName(type_);
  record->missionType = kTaskNames[static_cast<int>(mission_.task)];
  record->missionStage = kStageNames[static_cast<int>(stage_)];
  const LogicObjectBase* target = FindObjectById(mission_.target);
  if (mission_.target == kNoObject) {
    record->targetType = record->targetLocation = record->targetId = "None";
    record->targetCode = "None.";
  } else if (target == nullptr) {
    record->targetType = record->targetLocation = record->targetId = record->targetCode = "NONE??";
  } else {
    record->targetType = target->GetKind() == ObjectKind::kUnit ? "Army" : "Building";
    record->targetLocation = target->HasDisplayObject() ? place(target->GetObjectCell()) : "NONE??";
    record->targetCode = target->HasDisplayObject() ? target->GetObjectCode().Text() : "NONE??";
    record->targetId = Format("%d", ToIndex(mission_.target));
  }
  record->groupLocation = place(location_);
  record->groupSize = Format("%d", size_);
  record->activeStatus = recruited_ ? "TRUE" : "FALSE";
  record->groupStrength = Format("%d", strength_);
  record->targetKind = Format("%d", mission_.kind);
  record->targetPriority = Format("%d", mission_.priority);
  record->targetDanger = Format("%d", mission_.danger);
}

}  // namespace kv
