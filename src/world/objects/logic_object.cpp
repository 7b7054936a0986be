/*
 * Holds what objects of the rules have in common: an id, an owner and a link to the display
 * object. Initialisation sets all three, and a registered object is also entered with the object
 * manager, except while a game is loading. Later changes of owner and the removal keep the
 * manager's owner lists in step.
 */
#include "world/objects/logic_object.h"

#include <array>

#include "data/sides/build_menu.h"
#include "scenario/saved_games/saved_game.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

struct SpellDuration {
  int firstLevelSeconds;
  int secondsPerStep;
};

constexpr std::array<SpellDuration, 8> kSpellDurations{
    {{60, 60}, {5, 5}, {120, 60}, {600, 120}, {600, 600}, {120, 60}, {30, 30}, {120, 120}}};

}  // namespace

void LogicObjectBase::Init(PlayerId owner, MapObjectBase& displayObject, ObjectId id) {
  owner_ = colourOwner_ = initialOwner_ = owner;
  displayObject_ = &displayObject;
  id_ = id == kNoObject ? TheObjectManager().AllocateUnregisteredId() : id;
}

bool LogicObjectBase::InitRegistered(PlayerId owner, MapObjectBase& displayObject, ObjectId id) {
  if (id == kIdFromSavedGame) {
    Init(owner, displayObject, id);
    // The marker only says where the object comes from and must not remain as its id.
    id_ = kNoObject;
    return true;
  }
  if (id == kAllocateId) id = TheObjectManager().AllocateObjectId(owner);
  // Refused before Init, so a failure leaves the object unchanged.
  if (!IsRegistryId(id)) return false;
  Init(owner, displayObject, id);
  if (!IsGameLoading()) TheObjectManager().RegisterObjectId(*this);
  return true;
}

// An object without its display half, as in a test of the rules alone, has neither.
FourCc LogicObjectBase::GetObjectCode() const {
  return displayObject_ != nullptr ? displayObject_->code : FourCc{};
}
Cell LogicObjectBase::GetObjectCell() const {
  return displayObject_ != nullptr ? displayObject_->tile : kNoCell;
}

void LogicObjectBase::SetObjectOwner(PlayerId owner) {
  if (owner == owner_) return;
  // Remembered before the removal. The object leaves the list under its old owner and joins the
  // new one only if it was listed before.
  const bool listed = inOwnerList_;
  if (listed) RemoveFromOwnerList();
  owner_ = owner;
  if (listed) AddToOwnerList();
}

void LogicObjectBase::AddToOwnerList() { TheObjectManager().AddObjectToOwnerList(*this); }
void LogicObjectBase::RemoveFromOwnerList() { TheObjectManager().RemoveFromOwnerListRaw(*this); }

void LogicObjectBase::OnRemoved() {
  if (HasObjectManager()) {
    TheObjectManager().RemoveFromSelection(*this);
    RemoveFromOwnerList();
  }
  // Comes last, so that the object leaves its list while its real owner is still known.
  owner_ = kNeutralPlayer;  // For whoever is still working on it.
}

void LogicObjectBase::AddAttacker(const LogicObjectBase& attacker) {
  attackers_.push_back({attacker.id_, attacker.owner_});
}

// In milliseconds, or 0 for an unknown class. Class 3 at step 2 lasts 600 + 2 * 120 = 840 seconds,
// so 840000.
int LogicObjectBase::GetSpellDuration(int durationClass, int step) const {
  if (durationClass < 0 || durationClass >= std::ssize(kSpellDurations)) return 0;
  const SpellDuration& duration = kSpellDurations[durationClass];
  return (duration.firstLevelSeconds + duration.secondsPerStep * step) * 1000;
}

std::vector<BuildMenuEntry> LogicObjectBase::GetBuildOptions(BuildPage, bool) const { return {}; }

}  // namespace kv
