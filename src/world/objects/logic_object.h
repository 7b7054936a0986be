// Everything on the map is a pair: a logic object carries its rules, and a display object its
// picture and its position. This is what units, buildings, scenery and placed items have in common.
#pragma once

#include <cstdint>
#include <vector>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "sprites/sprite_action.h"
#include "world/combat/combat_values.h"
#include "world/object_id.h"

namespace kv {

class BinaryFile;
class LogicObjectBase;
class MapObjectBase;
struct BuildMenuEntry;
struct IncomeShare;

enum class ObjectKind : std::int16_t { kUnit, kBuilding, kScenery, kPlacedItem };

enum class ObjectState : std::int16_t {
  kReady = 3,
  kBusy = 5,
  kNew = 6,  // A building before its first update.
  kDying = 8,
};

// Whether a selected object answers aloud.
enum class Voice : bool { kSilent, kSpeak };

enum class BuildPage { kBuildings, kDefences };

// In place of an id, for the initialisers of units and buildings.
inline constexpr ObjectId kAllocateId{-1};
inline constexpr ObjectId kIdFromSavedGame{-2};  // None yet: the save record will bring it.

struct ObjectLinks {
  LogicObjectBase* next = nullptr;
  LogicObjectBase* previous = nullptr;
};

struct Attacker {
  ObjectId id = kNoObject;
  PlayerId owner = 0;
};

// Objects come from the pools (object_pools.h), and are held by id from one frame to the next. The
// defaults of the virtual operations make an object inert: it cannot be selected, ordered or hurt.
class LogicObjectBase {
 public:
  LogicObjectBase(const LogicObjectBase&) = delete;
  LogicObjectBase& operator=(const LogicObjectBase&) = delete;
  virtual ~LogicObjectBase() = default;

  // Identity.
  ObjectKind GetKind() const { return kind_; }
  ObjectId GetObjectId() const { return id_; }
  void SetObjectId(ObjectId id) { id_ = id; }
  bool HasDisplayObject() const { return displayObject_ != nullptr; }
  MapObjectBase& GetDisplayObject() const { return *displayObject_; }
  FourCc GetObjectCode() const;  // Both as the display object has them.
  Cell GetObjectCell() const;

  // Ownership. A new owner also moves the object to the end of that owner's list, if it is listed.
  PlayerId GetObjectOwner() const { return owner_; }
  void SetObjectOwner(PlayerId owner);
  PlayerId GetObjectColourOwner() const { return colourOwner_; }
  void SetObjectColourOwner(PlayerId owner) { colourOwner_ = owner; }
  PlayerId GetInitialOwner() const { return initialOwner_; }
  void SetInitialOwner(PlayerId owner) { initialOwner_ = owner; }
  void AddToOwnerList();
  void RemoveFromOwnerList();
  LogicObjectBase* GetNextInOwnerList() const { return ownerLinks_.next; }
  LogicObjectBase* GetPrevInOwnerList() const { return ownerLinks_.previous; }

  // Life.
  ObjectState GetObjectState() const { return state_; }
  void SetObjectState(ObjectState state) { state_ = state; }
  bool IsDying() const { return state_ == ObjectState::kDying; }
  bool IsObjectAlive() const { return GetHitPoints() > 0; }
  virtual void Update(int /*now*/) {}
  virtual void OnRemoved();  // It leaves the world,
  virtual void Discard() {}  // and then goes back to its pool.
  [[nodiscard]] virtual bool WriteSaveRecord(BinaryFile&) const { return true; }

  // Selection. Each answers whether it changed anything.
  bool IsObjectSelected() const { return selected_; }
  LogicObjectBase* GetNextSelected() const { return selectionLinks_.next; }
  virtual bool Select(Voice) { return false; }
  virtual bool SelectIfInRect(const Rect& /*worldPixels*/) { return false; }
  virtual bool ToggleSelected(Voice) { return false; }
  virtual void Deselect() {}
  virtual void DropFromSelection() {}

  // On the map, or inside a building or a carrier.
  bool IsObjectStowed() const { return stowed_; }
  virtual void Stow() { stowed_ = true; }
  virtual void Unstow(Cell /*near*/ = kNoCell) { stowed_ = false; }
  virtual void MarkFootprint() {}
  virtual void MoveTo(Cell) {}

  // Fighting.
  virtual int GetHitPoints() const { return 0; }
  virtual void SetHitPoints(int /*hitPoints*/, LogicObjectBase* /*attacker*/) {}
  virtual int GetStat(StatKind) const { return 0; }  // Of the maximum hit points.
  int GetMaxHitPoints() const { return GetStat(StatKind::kEffective); }
  virtual AttackValues GetAttackValues(StatKind) const { return {}; }
  virtual DefenceValues GetDefenceValues(StatKind) const { return {}; }
  virtual CombatRecord GetCombatRecord(StatKind) const { return {}; }
  virtual void OnActionFrame(SpriteAction) {}  // The animation has reached its blow or its spell.
  virtual void ActOnTarget(LogicObjectBase& /*target*/) {}
  virtual void ApplyDamage(LogicObjectBase& /*target*/, const Blow&) {}
  void AddAttacker(const LogicObjectBase& attacker);
  void ClearAttackers() { attackers_.clear(); }
  const std::vector<Attacker>& GetAttackers() const { return attackers_; }  // The newest last.

  // Spells. A step is the spell's level less one.
  virtual int GetSpellRadius(int /*step*/) const { return 0; }      // In tiles.
  virtual int GetSpellDuration(int durationClass, int step) const;  // In milliseconds.

  // What it means to a side.
  virtual bool CanBeTargetedBy(PlayerId) const { return false; }
  virtual void AddIncome(IncomeShare&) {}
  // With `check`, entries that the side cannot afford or lacks the requirements for are marked.
  virtual std::vector<BuildMenuEntry> GetBuildOptions(BuildPage, bool check) const;

  bool autoAbility = false;  // The computer players consider using its abilities.

 protected:
  explicit LogicObjectBase(ObjectKind kind) : kind_(kind) {}

  // Pairs the two halves. Without an id the object takes one from above the registry's range.
  void Init(PlayerId owner, MapObjectBase& displayObject, ObjectId id);
  // For units and buildings: also finds an id if asked to, and registers the object under it.
  [[nodiscard]] bool InitRegistered(PlayerId owner, MapObjectBase& displayObject, ObjectId id);

 private:
  friend class ObjectManager;  // Keeps the lists.
  friend class PathGrid;       // Counts the cells.

  ObjectKind kind_;
  ObjectState state_ = ObjectState::kReady;
  ObjectId id_ = kNoObject;
  PlayerId owner_ = kNeutralPlayer;
  PlayerId colourOwner_ = kNeutralPlayer;
  PlayerId initialOwner_ = kNeutralPlayer;
  MapObjectBase* displayObject_ = nullptr;
  bool stowed_ = false;
  bool selected_ = false;
  bool inOwnerList_ = false;
  int heldCells_ = 0;  // Those of the path grid that name it as their occupant.
  ObjectLinks ownerLinks_;
  ObjectLinks selectionLinks_;
  std::vector<Attacker> attackers_;
};

// The object as one of the four classes, or null when it is missing or of another kind.
template <class T>
T* ObjectAs(LogicObjectBase* object) {
  return object && object->GetKind() == T::kKind ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* ObjectAs(const LogicObjectBase* object) {
  return object && object->GetKind() == T::kKind ? static_cast<const T*>(object) : nullptr;
}

}  // namespace kv
