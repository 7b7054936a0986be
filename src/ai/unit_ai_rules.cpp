// Runs a unit's behaviour profile: the best matching rule, or else the default action, becomes
// ordinary orders of the unit.

#include <algorithm>

#include "ai/automatic_abilities.h"
#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/towers.h"
#include "world/combat/target_scan.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_planning.h"
#include "world/orders/order_processing.h"
#include "world/orders/reactions.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Turns a unit's profile into orders, one step at a time. RunUnitAi builds a Step, whose Run tests
// the rules against the unit, its side's hero or its designated target and hands one action to
// Take. What must last from step to step lives in the unit's aiState: the remembered enemy, the
// last action and the patrol corner. While a rule is being taken, the store's current rule points
// at it, and the mark read from there decides whether new orders count as automatic. Later steps
// use that flag to tell behaviour orders, which they may drop, from others.
constexpr int kNearRadius = 12;  // At least this far around for an enemy that is near.
constexpr int kFleeRadius = 5;
constexpr int kArrivedUnit = 5;  // A move that ends this close to its subject will do.
constexpr int kArrivedOther = 8;
constexpr int kCornerReached = 5;

// The larger of the two axis distances, so a diagonal step counts as one: from (2,3) to (7,4) it
// gives 5.
int Chebyshev(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

CellRect MapRect() {
  const PathGrid& grid = ThePathGrid();
  return {0, 0, grid.GetPathGridWidth(), grid.GetPathGridHeight()};
}

// The overlap of two areas. Areas that do not meet would give a negative size, which becomes 0:
// columns 0 to 4 against 8 to 9 give left 8, right 5 and so width 0. Callers test for that.
CellRect Clamp(const CellRect& area, const CellRect& within) {
  const int left = std::max(area.x, within.x);
  const int top = std::max(area.y, within.y);
  const int right = std::min(area.Right(), within.Right());
  const int bottom = std::min(area.Bottom(), within.Bottom());
  return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// The side is 2 * radius + 1 so that the centre has its own row and column. Radius 12 around
// column 3 starts at -9 and is cut to start at 0, which leaves columns 0 to 15 on a map that wide.
CellRect SquareAround(Cell centre, int radius) {
  return Clamp({centre.x - radius, centre.y - radius, 2 * radius + 1, 2 * radius + 1}, MapRect());
}

int AttackRange(const LogicObjectBase& object) {
  return object.GetAttackValues(StatKind::kEffective).range;
}

// Units and buildings keep their orders in differently named queues; any other object has none,
// which callers see as null.
const UnitOrder* FirstOrder(const LogicObjectBase& object) {
  if (const UnitLogicObject* unit = AsUnit(&object)) return unit->orders.GetOrderQueueHead();
  if (const BuildingLogicObject* building = AsBuilding(&object)) {
    return building->productionQueue.GetOrderQueueHead();
  }
  return nullptr;
}

bool IsBehaviourOrder(const UnitOrder* order) { return order != nullptr && order->automatic; }
// An order given by a rule that also applies during orders is neither of these two kinds: it is
// not automatic, and Options makes it replaceable instead of firm.
bool IsPlayersOwnOrder(const UnitOrder* order) {
  return order != nullptr && order->mode == OrderMode::kFirm && !order->automatic;
}

// One step of one unit.
class Step {
 public:
  // The store's current rule is the one that this step takes.
  Step(UnitAiProfileStore& store, UnitLogicObject& unit, const UnitAiProfile& profile,
       const UnitAiRule*& rule)
      : store_(store), unit_(unit), profile_(profile), rule_(rule) {
    rule_ = nullptr;
  }
  // Clears the pointer on whichever path Run returns, so that it does not stay aimed at a rule of
  // the profile after the step.
  ~Step() { rule_ = nullptr; }

  void Run();

 private:
  LogicObjectBase* Subject(int subject) const;
  Cell HomeOf(const LogicObjectBase& subject) const;
  CellRect Leash() const;
  bool Matches(const UnitAiRule& rule) const;
  bool Holds(const UnitAiCondition& condition) const;
  bool Test(const UnitAiCondition& condition, LogicObjectBase& subject) const;
  bool EnemyNear(const LogicObjectBase& subject, Cell centre, bool leash) const;
  bool AttacksKind(const LogicObjectBase& subject, ObjectKind kind) const;
  bool EnemyInRange(const LogicObjectBase& subject) const;
  CellRect ReachOf(const LogicObjectBase& subject) const;

  void Take(const UnitAiAction& action);
  void DropBehaviourOrders();
  OrderOptions Options() const {
    return {.mode = OrderMode::kReplaceable, .automatic = store_.GetAiOrderMark() == 1};
  }
  // Looks at the head of the queue alone. A step that arrives at the same goal again then leaves
  // the walk under way as it is.
  bool MovingTo(Cell goal) const {
    const UnitOrder* head = unit_.orders.GetOrderQueueHead();
    return head != nullptr && head->kind == OrderKind::kMove && head->cell == goal;
  }
  // A unit that stands there already is not sent on the spot.
  void MoveTo(Cell goal) {
    if (goal == kNoCell || goal == unit_.GetObjectCell() || MovingTo(goal)) return;
    static_cast<void>(IssueUnitOrder(unit_, goal, Options()));
  }
  void Attack(LogicObjectBase& target) {
    const UnitOrder* head = unit_.orders.GetOrderQueueHead();
    const bool already = head != nullptr && head->kind == OrderKind::kAttack &&
                         head->targetId == target.GetObjectId();
    if (!already) static_cast<void>(IssueUnitTargetOrder(unit_, target, Options()));
    // Also set when the attack was already under way. FindRecentAttacker and FirstEnemyInReach use
    // it to favour the same enemy in later steps.
    unit_.aiState.rememberedEnemy = target.GetObjectId();
  }
  void MoveToSubject(const LogicObjectBase& subject);
  LogicObjectBase* FirstEnemyInReach();
  void Patrol();

  UnitAiProfileStore& store_;
  UnitLogicObject& unit_;
  const UnitAiProfile& profile_;
  const UnitAiRule*& rule_;
};

// The number comes from the profile's data; one outside the three subjects gives null. A condition
// on a null subject fails, and an action that needs the subject does nothing.
LogicObjectBase* Step::Subject(int subject) const {
  switch (static_cast<AiSubject>(subject)) {
    case AiSubject::kUnit: return &unit_;
    case AiSubject::kHero: return GetHeroUnit(unit_.GetObjectOwner());
    case AiSubject::kTarget: return FindObjectById(unit_.aiState.designatedTarget);
  }
  return nullptr;
}

// For a subject that is no unit, or a unit without a home, the answer is the cell of the acting
// unit and not that of the subject.
Cell Step::HomeOf(const LogicObjectBase& subject) const {
  const UnitLogicObject* unit = AsUnit(&subject);
  if (unit != nullptr && unit->home != kNoCell) return unit->home;
  return unit_.GetObjectCell();
}

// A negative radius becomes 0, which leaves the home cell alone. A unit without a home gets a
// square around where it stands, so its leash moves along with it.
CellRect Step::Leash() const {
  const int radius = std::max(profile_.leashRadius, 0);
  return SquareAround(HomeOf(unit_), radius);
}

// All enabled conditions must hold. A rule with none enabled does not match at all, so it cannot
// serve as a catch-all; the profile's default action is there for that.
bool Step::Matches(const UnitAiRule& rule) const {
  if (!rule.duringOrders && IsPlayersOwnOrder(unit_.orders.GetOrderQueueHead())) return false;
  bool any = false;
  for (const UnitAiCondition& condition : rule.conditions) {
    if (!condition.enabled) continue;
    any = true;
    if (!Holds(condition)) return false;
  }
  return any;
}

bool Step::Holds(const UnitAiCondition& condition) const {
  LogicObjectBase* subject = Subject(static_cast<int>(condition.subject));
  // Fails before the expected value is looked at: "the hero is not alive" does not hold for a hero
  // that is missing or not displayed, although Test alone might have said so.
  if (subject == nullptr || !subject->HasDisplayObject()) return false;
  using enum AiConditionKind;
  const AiConditionKind kind = condition.kind;
  if (kind == kWithin && subject == &unit_) return true;  // Whatever was expected.
  // For these kinds a subject outside the leash fails the condition whatever was expected. The two
  // kinds that look for a near enemy use the leash to cut the searched area in EnemyNear instead,
  // and a recent hit ignores it.
  const bool gated = kind == kAlive || kind == kAttacksBuilding || kind == kAttacksUnit ||
                     kind == kHealthBelow || kind == kEnemyInRange || kind == kWithin;
  if (condition.leash && gated && subject != &unit_ &&
      !Leash().Contains(subject->GetObjectCell())) {
    return false;
  }
  return Test(condition, *subject) == condition.expected;
}

bool Step::Test(const UnitAiCondition& condition, LogicObjectBase& subject) const {
  using enum AiConditionKind;
  switch (condition.kind) {
    case kEnemyNear: return EnemyNear(subject, subject.GetObjectCell(), condition.leash);
    case kEnemyNearHome: {
      const Cell centre = AsUnit(&subject) != nullptr ? HomeOf(subject) : subject.GetObjectCell();
      return EnemyNear(subject, centre, condition.leash);
    }
    case kAlive: return !subject.IsDying();
    case kAttacksBuilding: return AttacksKind(subject, ObjectKind::kBuilding);
    case kAttacksUnit: return AttacksKind(subject, ObjectKind::kUnit);
    case kHealthBelow: {
      // Whole percent, rounded down: 59 of 200 points give 5900 / 200 = 29, which is below 30,
      // while 60 of 200 give exactly 30, which is not.
      const int maximum = subject.GetMaxHitPoints();
      const bool body = AsUnit(&subject) != nullptr || AsBuilding(&subject) != nullptr;
      // Without a maximum there is no share of it to fall below.
      return body && maximum > 0 && subject.GetHitPoints() * 100 / maximum < condition.value;
    }
    case kRecentlyHit: return store_.WasRecentlyHit(subject.GetObjectId());
    case kEnemyInRange: return EnemyInRange(subject);
    // The limit itself is outside: with a value of 5, a subject 4 cells away is within and one 5
    // cells away is not.
    case kWithin:
      return Chebyshev(subject.GetObjectCell(), unit_.GetObjectCell()) < condition.value;
  }
  return true;  // A kind that this version does not know.
}

// A unit with range 6 still looks 12 cells around, one with range 15 looks 15. Units and buildings
// each use their own target search, from the subject's side and not the acting unit's.
bool Step::EnemyNear(const LogicObjectBase& subject, Cell centre, bool leash) const {
  const UnitLogicObject* unit = AsUnit(&subject);
  const int radius = unit != nullptr ? std::max(AttackRange(subject), kNearRadius) : kNearRadius;
  CellRect area = SquareAround(centre, radius);
  if (leash) area = Clamp(area, Leash());
  // Empty when the leash and the square around the centre do not overlap; there is nothing to
  // search then.
  if (area.width == 0 || area.height == 0) return false;
  if (unit != nullptr) {
    // The same search that gives attack orders, told to find only. It takes a unit that may be
    // changed, hence the cast.
    return OrderUnitAttackTarget(const_cast<UnitLogicObject&>(*unit), area, Reaction::kOnlyFind) !=
           nullptr;
  }
  const auto* building = AsBuilding(&subject);
  return building != nullptr && FindBuildingTarget(*building, area);
}

bool Step::AttacksKind(const LogicObjectBase& subject, ObjectKind kind) const {
  const UnitOrder* head = FirstOrder(subject);
  if (head == nullptr || head->kind != OrderKind::kAttack) return false;
  const LogicObjectBase* target = FindObjectById(head->targetId);
  // Alliance is judged from the acting unit's side, so a subject that attacks the unit's allies
  // does not count.
  return target != nullptr && target->GetKind() == kind &&
         !AreAllied(unit_.GetObjectOwner(), target->GetObjectOwner());
}

// The object's cell is the bottom row of its footprint, in the middle column or just left of the
// middle. A 3 by 2 footprint at (10,10) covers columns 9 to 11 and rows 9 to 10; with reach 1 the
// result is columns 8 to 12 and rows 8 to 11. Range 0 still reaches the neighbouring cells.
CellRect Step::ReachOf(const LogicObjectBase& subject) const {
  TypeFootprint footprint;
  if (const UnitLogicObject* unit = AsUnit(&subject)) footprint = unit->GetType().footprint;
  if (const BuildingLogicObject* building = AsBuilding(&subject)) {
    footprint = building->GetType().footprint;
  }
  const Cell tile = subject.GetObjectCell();
  const int reach = std::max(AttackRange(subject), 1);
  return Clamp({tile.x - (footprint.width - 1) / 2 - reach, tile.y - footprint.height + 1 - reach,
                footprint.width + 2 * reach, footprint.height + 2 * reach},
               MapRect());
}

// A neutral counts as hostile when it can do damage, so harmless neutrals do not trigger a rule.
// For other owners alliance decides.
bool IsHostileBody(const LogicObjectBase* other, const LogicObjectBase& subject) {
  if (other == nullptr || other == &subject) return false;
  if (AsUnit(other) == nullptr && AsBuilding(other) == nullptr) return false;
  const PlayerId owner = other->GetObjectOwner();
  if (owner == kNeutralPlayer) return other->GetAttackValues(StatKind::kEffective).damage != 0;
  return !AreAllied(subject.GetObjectOwner(), owner);
}

bool Step::EnemyInRange(const LogicObjectBase& subject) const {
  const CellRect reach = ReachOf(subject);
  const PathGrid& grid = ThePathGrid();
  for (int y = reach.y; y < reach.Bottom(); ++y) {
    for (int x = reach.x; x < reach.Right(); ++x) {
      for (const Layer layer : {Layer::kGround, Layer::kAir}) {
        if (IsHostileBody(grid.GetPathCell({x, y}, layer).occupant, subject)) return true;
      }
    }
  }
  return false;
}

// Column by column, and down each column; a neutral with teeth, or the remembered enemy, settles
// the cell at once.
LogicObjectBase* Step::FirstEnemyInReach() {
  const CellRect reach = ReachOf(unit_);
  const PathGrid& grid = ThePathGrid();
  for (int x = reach.x; x < reach.Right(); ++x) {
    for (int y = reach.y; y < reach.Bottom(); ++y) {
      // Without an early break the air layer is looked at last and replaces what the ground layer
      // gave. Unlike in IsHostileBody, a neutral without damage is accepted here too.
      LogicObjectBase* found = nullptr;
      for (const Layer layer : {Layer::kGround, Layer::kAir}) {
        LogicObjectBase* other = grid.GetPathCell({x, y}, layer).occupant;
        if (other == nullptr || other == &unit_) continue;
        if (AsUnit(other) == nullptr && AsBuilding(other) == nullptr) continue;
        const PlayerId owner = other->GetObjectOwner();
        if (owner == kNeutralPlayer) {
          found = other;
          if (other->GetAttackValues(StatKind::kEffective).damage != 0) break;
        } else if (!AreAllied(unit_.GetObjectOwner(), owner)) {
          found = other;
          if (other->GetObjectId() == unit_.aiState.rememberedEnemy) break;
        }
      }
      if (found != nullptr) return found;
    }
  }
  return nullptr;
}

void Step::MoveToSubject(const LogicObjectBase& subject) {
  if (&subject == &unit_) return;
  const Cell goal = subject.GetObjectCell();
  const int enough = AsUnit(&subject) != nullptr ? kArrivedUnit : kArrivedOther;
  const UnitOrder* head = unit_.orders.GetOrderQueueHead();
  // Compares the goal of the walk, not the unit's position, with where the subject is now. This
  // keeps a moving subject from causing a new order at every step: with a goal of (20,20), a unit
  // at (24,21) is 4 away and the walk goes on; at (26,20) it is 6 away and a new order follows.
  if (head != nullptr && head->kind == OrderKind::kMove && Chebyshev(head->cell, goal) <= enough) {
    return;
  }
  static_cast<void>(IssueUnitOrder(unit_, goal, Options()));
}

void Step::Patrol() {
  const CellRect leash = Leash();
  // Top left, bottom left, bottom right, top right. The far edges of a rectangle lie just outside
  // it, hence the -1.
  const std::array<Cell, 4> corners{Cell{leash.x, leash.y}, Cell{leash.x, leash.Bottom() - 1},
                                    Cell{leash.Right() - 1, leash.Bottom() - 1},
                                    Cell{leash.Right() - 1, leash.y}};
  int& corner = unit_.aiState.patrolCorner;
  // The corner is kept in the unit's state and used as an array index below, so a value outside 0
  // to 3 starts the round again.
  if (corner < 0 || corner > 3) corner = 0;
  // Being near is enough. With a leash radius of 2 the corners are just 4 cells apart, so a unit
  // inside the square moves on to the next corner at every step.
  if (Chebyshev(unit_.GetObjectCell(), corners[corner]) <= kCornerReached)
    corner = (corner + 1) % 4;
  MoveTo(corners[corner]);
}

void Step::Take(const UnitAiAction& action) {
  LogicObjectBase* subject = Subject(action.subject);
  // A subject that is not displayed is treated like a missing one, as in Holds.
  if (subject != nullptr && !subject->HasDisplayObject()) subject = nullptr;
  const UnitOrder* head = unit_.orders.GetOrderQueueHead();
  using enum AiActionKind;
  switch (action.kind) {
    case kGoToStart: MoveTo(GetSideSlot(unit_.GetObjectOwner()).start); break;
    case kMoveToSubject:
      if (subject != nullptr) MoveToSubject(*subject);
      break;
    case kAttackAttacker: {
      if (subject == nullptr) break;
      const std::optional<ObjectId> attacker =
          store_.FindRecentAttacker(subject->GetObjectId(), unit_.aiState.rememberedEnemy);
      if (LogicObjectBase* enemy = attacker ? FindObjectById(*attacker) : nullptr) {
        Attack(*enemy);
      } else {
        // With no known attacker, or one that is gone, the unit closes up to the subject instead.
        // When the subject is the unit itself this does nothing.
        MoveToSubject(*subject);
      }
      break;
    }
    case kAttackInRange:
      if (LogicObjectBase* enemy = FirstEnemyInReach()) Attack(*enemy);
      break;
    case kFleeAttacker: {
      if (subject == nullptr) break;
      // A flight under way is left to finish instead of being started afresh at every step. The
      // last action alone would not do, since it stays set after the order has ended.
      if (unit_.aiState.lastAction == static_cast<int>(kFleeAttacker) && IsBehaviourOrder(head)) {
        break;
      }
      const std::optional<ObjectId> attacker =
          store_.FindRecentAttacker(subject->GetObjectId(), unit_.aiState.rememberedEnemy);
      if (LogicObjectBase* enemy = attacker ? FindObjectById(*attacker) : nullptr) {
        OrderUnitRetreat(unit_, *enemy);
        unit_.aiState.rememberedEnemy = enemy->GetObjectId();
      }
      break;
    }
    case kAttackAroundSubject:
      if (subject != nullptr) {
        // The area is sized by the subject's range, but it is the acting unit that looks for a
        // target and attacks.
        const int radius = std::max(AttackRange(*subject), kNearRadius);
        OrderUnitAttackTarget(unit_, SquareAround(subject->GetObjectCell(), radius),
                              Reaction::kAttack);
      }
      break;
    case kAttackAroundHome:
      if (subject != nullptr) {
        const Cell centre =
            AsUnit(subject) != nullptr ? HomeOf(*subject) : subject->GetObjectCell();
        const int radius = std::max(AttackRange(*subject), kNearRadius);
        OrderUnitAttackTarget(unit_, SquareAround(centre, radius), Reaction::kAttack);
      }
      break;
    case kWander: {
      // As with fleeing, a walk that has begun is finished before a new goal is drawn.
      if (unit_.aiState.lastAction == static_cast<int>(kWander) && IsBehaviourOrder(head)) break;
      const CellRect map = MapRect();
      // Off the leash, the outermost ring of the map is left out: on a map 64 cells wide the goal
      // lies in columns 1 to 62. A map narrower than 3 leaves nothing to draw from, which the next
      // test catches.
      const CellRect area =
          action.withinLeash ? Leash() : CellRect{1, 1, map.width - 2, map.height - 2};
      if (area.width <= 0 || area.height <= 0) break;
      const Cell goal{area.x + RollDice(1, area.width) - 1, area.y + RollDice(1, area.height) - 1};
      static_cast<void>(IssueUnitOrder(unit_, goal, Options()));
      break;
    }
    case kPatrol: Patrol(); break;
    case kReturnHome:
      if (unit_.home != kNoCell) MoveTo(unit_.home);
      break;
    case kFleeEnemies:
      if (subject != nullptr) {
        OrderUnitAttackTarget(unit_, SquareAround(subject->GetObjectCell(), kFleeRadius),
                              Reaction::kRetreat);
      }
      break;
  }
  // Recorded even when the action found nothing to do. Any other action in between therefore lets
  // fleeing or wandering start anew.
  unit_.aiState.lastAction = static_cast<int>(action.kind);
}

// Like a stop: a unit whose walk is called off no longer sounds as if it walked.
void Step::DropBehaviourOrders() {
  // Stops at the first order that is not automatic, so the player's orders behind the dropped ones
  // stay. Each order is ended before it is popped, because ending needs the order itself.
  while (IsBehaviourOrder(unit_.orders.GetOrderQueueHead())) {
    EndUnitOrder(unit_, unit_.orders.GetOrderQueueHead());
    unit_.orders.PopOrder();
    unit_.orders.SetOrderQueueChanged(true);
    HushUnit(unit_);
  }
}

void Step::Run() {
  // Comes before any rule is looked at, so abilities are used even while the player's own order
  // keeps the rules from matching.
  if (profile_.usesAbilities) static_cast<void>(UseAutomaticAbility(unit_));
  const UnitAiRule* best = nullptr;
  for (const UnitAiRule& rule : profile_.rules) {
    if (!rule.enabled || !Matches(rule)) continue;
    // Strictly greater, so the earlier rule wins a tie: of priorities 3, 5 and 5 the second rule
    // is taken.
    if (best == nullptr || rule.priority > best->priority) best = &rule;
  }
  if (best == nullptr) {
    const UnitOrder* head = unit_.orders.GetOrderQueueHead();
    // The default action does not disturb an order that is not automatic, which includes one that
    // came from a rule applying during orders.
    if (head != nullptr && !IsBehaviourOrder(head)) return;
    if (!profile_.defaultAction.valid) {
      DropBehaviourOrders();
      return;
    }
    Take(profile_.defaultAction);
    return;
  }
  // Must be set before Take, whose orders read their mark through it. For the default action it
  // stays null, which makes those orders automatic.
  rule_ = best;
  if (!best->action.valid) {
    DropBehaviourOrders();
    return;
  }
  Take(best->action);
}

}  // namespace

void UnitAiProfileStore::AssignUnitAiProfile(ObjectId id, int profile, ObjectId target) {
  UnitLogicObject* unit = FindUnitById(id);
  if (unit == nullptr) return;
  // The whole state starts afresh, so the remembered enemy, last action and patrol corner of the
  // old profile do not carry over.
  UnitAiState& state = unit->aiState;
  // A profile that this machine does not have is no profile.
  state = {.profile = GetUnitAiProfile(profile) != nullptr ? profile : -1};
  if (DoesUnitAiProfileNeedTarget(state.profile)) {
    // A target given along with the profile skips the wait for a click. For a profile that needs
    // none, the argument is ignored.
    state.awaitingTarget = target == kNoObject;
    state.designatedTarget = target;
  }
  // The head decides for the whole queue: an automatic head clears everything behind it as well,
  // while any other head leaves the queue alone.
  if (const UnitOrder* head = unit->orders.GetOrderQueueHead(); IsBehaviourOrder(head)) {
    EndUnitOrder(*unit, head);
    unit->orders.ClearOrderQueue();
    unit->orders.SetOrderQueueChanged(true);
  }
  // A unit that is not displayed keeps the home it had.
  if (unit->HasDisplayObject()) unit->home = unit->GetObjectCell();
}

void UnitAiProfileStore::RunUnitAi(ObjectId id) {
  UnitLogicObject* unit = FindUnitById(id);
  if (unit == nullptr || !unit->HasDisplayObject()) return;
  const UnitAiProfile* profile = GetUnitAiProfile(unit->aiState.profile);
  if (profile == nullptr) return;
  const UnitAiState& state = unit->aiState;
  // A target that is gone or dying turns the unit into a sentry whose home is the cell where it
  // stands now. The new profile first acts at the next call.
  if (profile->needsTarget && !state.awaitingTarget && state.designatedTarget != kNoObject) {
    const LogicObjectBase* target = FindObjectById(state.designatedTarget);
    if (target == nullptr || target->IsDying()) {
      AssignUnitAiProfile(id, kSentryProfile);
      return;
    }
  }
  Step(*this, *unit, *profile, currentRule_).Run();
}

// The first one in player order; several units may be waiting at once.
UnitLogicObject* UnitAiProfileStore::FindUnitAwaitingAiTarget() const {
  if (!HasObjectManager()) return nullptr;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (UnitLogicObject& unit : UnitsOf(player)) {
      if (unit.aiState.awaitingTarget) return &unit;
    }
  }
  return nullptr;
}

// One click serves every waiting unit of the sides it visits, not just the one that
// FindUnitAwaitingAiTarget returns. Neutral units are visited without asking whether their side is
// present.
void UnitAiProfileStore::SetAwaitedAiTarget(ObjectId target) {
  if (!HasObjectManager()) return;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (player != kNeutralPlayer && !IsSidePresent(player)) continue;
    for (UnitLogicObject& unit : UnitsOf(player)) {
      if (!unit.aiState.awaitingTarget) continue;
      unit.aiState.designatedTarget = target;
      unit.aiState.awaitingTarget = false;
    }
  }
}

}  // namespace kv
