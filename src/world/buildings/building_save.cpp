// A building's own state in a saved game. Its values travel with its display object's record.
#include "world/buildings/building_save.h"

#include <array>
#include <cstdint>
#include <memory>

#include "core/files/binary_file.h"
#include "data/quests/quest_definition.h"
#include "scenario/chunk.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/events/pictures.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// One building as the file holds it: plain values and object ids, no pointers, so that a record
// can be read and checked before any building is touched. TakeSaveRecord fills it and
// ApplySaveRecord spends it; a new field needs a line in both and a place in Fields, within the
// same 248 bytes. `waiting`, `spareShot`, `lastHitTime` and `spareValue` only keep their place:
// they go out with their defaults and are not applied.
struct BuildingSaveRecord {
  static constexpr std::size_t kStoredSize = kBuildingSaveRecordSize;

  ObjectId id = kNoObject;
  PlayerId owner = 0;
  PlayerId initialOwner = 0;
  bool selected = false;  // Never written; a reader selects the building when it is set.
  ObjectState state = ObjectState::kReady;
  int routeCost = 0;
  bool waiting = false;
  bool stowed = false;
  bool soundPlayed = false;
  Repair repair;
  int decayTime = 0;
  Ruin ruin;
  bool mineExhausted = false;
  int expiryTime = 0;
  QuestSite questSite;
  TowerTarget towerTarget;
  bool conversionMark = false;
  PendingAction shot;
  PendingAction spareShot;  // The format has room for a second shot, which nothing uses.
  std::uint32_t lastHitTime = 0;
  std::int32_t spareValue = 0;
  ConversionTimer conversion;
  // From Garrison::kNoPlaces (-1) up to 4, or up to 8 for a mine. A mine's count can thus exceed
  // the four ids below and must not be used to index them.
  int garrisonCount = 0;
  Construction construction;
  std::array<ObjectId, kMaxGarrison> garrisonIds{kNoObject, kNoObject, kNoObject, kNoObject};
  ObjectId builder = kNoObject;
  bool autoAbility = false;
  Cell rallyCell = kNoCell;
  bool repeatProduction = false;
  RecruitBehaviour behaviour;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(id, As<int16_t>(owner), As<int16_t>(initialOwner), selected, Padding<1>(), state);
    io(As<int16_t>(routeCost), waiting, Padding<1>(), stowed, Padding<3>(), soundPlayed,
       Padding<3>());
    io(At<24>(), repair, decayTime, ruin, mineExhausted, Padding<3>(), expiryTime, questSite);
    io(At<76>(), towerTarget, Padding<2>(), conversionMark, Padding<1>(), shot, spareShot);
    io(At<164>(), lastHitTime, spareValue, conversion, As<int16_t>(garrisonCount), Padding<2>());
    // The 28 bytes of construction run from 188 to 216, four 16-bit ids reach 224, the builder
    // 228, and the flag with its padding 232, where the next line starts.
    io(At<188>(), construction, As<int16_t>(garrisonIds), builder, autoAbility, Padding<3>());
    // The two coordinates are stored one by one at four bytes each, wider than in BuildingRecord:
    // 8 + 1 + 5 + 2 bytes from 232 make 248.
    io(At<232>(), rallyCell.x, rallyCell.y, repeatProduction, behaviour, Padding<2>());
  }
};
static_assert(HasStoredSize<BuildingSaveRecord>());

// For references that may be absent. The building's own id may not be, so IsPossible holds it to
// IsRegistryId alone.
bool IsSavedId(ObjectId id) { return id == kNoObject || IsRegistryId(id); }

// The state is read as a bare number, which need not match any state at all; these four are let in
// and the rest refused.
bool IsSavedState(ObjectState state) {
  return state == ObjectState::kReady || state == ObjectState::kBusy ||
         state == ObjectState::kNew || state == ObjectState::kDying;
}

// What a damaged or foreign file could hold, and no building could.
bool IsPossible(const BuildingSaveRecord& saved, bool mine) {
  // The limit follows the building being filled, not the record, which doesn't say what kind of
  // building it is from.
  const int mostInside = mine ? kMaxMineWorkers : kMaxGarrison;
  // All four places are checked whatever the count says, because ApplySaveRecord copies the whole
  // array.
  for (const ObjectId id : saved.garrisonIds) {
    if (!IsSavedId(id)) return false;
  }
  // Without a path grid there is no map to hold the cell against, so it passes. kNoCell, for a
  // building without a rally point, passes in either case.
  const bool rallyOnMap = !HasPathGrid() || ThePathGrid().Contains(saved.rallyCell);
  return IsRegistryId(saved.id) && IsPlayer(saved.owner) && IsPlayer(saved.initialOwner) &&
         IsSavedState(saved.state) && saved.garrisonCount >= Garrison::kNoPlaces &&
         saved.garrisonCount <= mostInside && IsSavedId(saved.builder) &&
         (saved.towerTarget.owner == kNoPlayer || IsPlayer(saved.towerTarget.owner)) &&
         IsSavedId(saved.towerTarget.id) && (saved.rallyCell == kNoCell || rallyOnMap);
}

BuildingSaveRecord TakeSaveRecord(const BuildingLogicObject& building) {
  BuildingSaveRecord saved;
  saved.id = building.GetObjectId();
  saved.owner = building.GetObjectOwner();
  saved.initialOwner = building.GetInitialOwner();
  saved.state = building.GetObjectState();
  saved.routeCost = building.routeCost;
  saved.stowed = building.IsObjectStowed();
  saved.soundPlayed = building.construction.soundPlayed;
  saved.repair = building.repair;
  saved.decayTime = building.construction.decayTime;
  saved.ruin = building.ruin;
  saved.mineExhausted = building.mineExhausted;
  saved.expiryTime = building.expiryTime;
  saved.questSite = building.questSite;
  // The reader takes this flag as the sign that a quest definition follows. It comes from the same
  // query that WriteSaveRecord asks; if the two differed, the reader would take the queue's bytes
  // for a quest, or the reverse.
  saved.questSite.onOffer = HasQuestOnOffer(building);
  saved.towerTarget = building.towerTarget;
  saved.conversionMark = building.conversionMark;
  saved.shot = building.shot;
  saved.conversion = building.conversion;
  saved.garrisonCount = building.garrison.count;
  saved.construction = building.construction;
  saved.garrisonIds = building.garrison.ids;
  // Construction::Fields leaves out the builder, the decay time and the sound flag, so each needs
  // a field of its own here.
  saved.builder = building.construction.builder;
  saved.autoAbility = building.autoAbility;
  saved.rallyCell = GetBuildingRallyPoint(building).value_or(kNoCell);
  saved.repeatProduction = building.repeatProduction;
  saved.behaviour = building.behaviour;
  return saved;
}

// Checks nothing itself: the record must have passed IsPossible first.
void ApplySaveRecord(BuildingLogicObject& building, const BuildingSaveRecord& saved) {
  building.SetObjectOwner(saved.owner);
  building.SetInitialOwner(saved.initialOwner);
  building.SetObjectState(saved.state);
  building.routeCost = saved.routeCost;
  if (saved.stowed) {
    building.Stow();
  } else {
    building.Unstow();
  }
  building.repair = saved.repair;
  building.ruin = saved.ruin;
  building.mineExhausted = saved.mineExhausted;
  building.expiryTime = saved.expiryTime;
  building.questSite = saved.questSite;
  building.towerTarget = saved.towerTarget;
  building.conversionMark = saved.conversionMark;
  building.shot = saved.shot;
  building.conversion = saved.conversion;
  // This replaces the whole struct, and in a record read from a file its builder, decayTime and
  // soundPlayed hold defaults. The three lines that restore them must therefore stay below it.
  building.construction = saved.construction;
  building.construction.builder = saved.builder;
  building.construction.decayTime = saved.decayTime;
  building.construction.soundPlayed = saved.soundPlayed;
  // The units inside come back stowed through their own records, and keep their places.
  building.garrison.count = saved.garrisonCount;
  building.garrison.ids = saved.garrisonIds;
  building.autoAbility = saved.autoAbility;
  SetBuildingRallyPoint(building, saved.rallyCell);
  building.repeatProduction = saved.repeatProduction;
  building.behaviour = saved.behaviour;
}

}  // namespace

// The order is header, record, quest if there is one, production queue, and the reading side
// relies on it. The first write that fails stops the rest, and the result is false.
bool BuildingLogicObject::WriteSaveRecord(BinaryFile& file) const {
  const bool questFollows = HasQuestOnOffer(*this);
  return WriteChunkHeader(file, kBuildingSaveTag, kBuildingSaveRecordSize) &&
         file.WriteRecord(TakeSaveRecord(*this)) && (!questFollows || file.WriteRecord(*quest)) &&
         productionQueue.SaveOrderQueue(file);
}

// The building stays as it was until the record and any quest behind it have been read and
// checked. On false only the file position has moved.
bool ReadBuildingSaveRecord(BuildingLogicObject& building, BinaryFile& file) {
  BuildingSaveRecord saved;
  if (!file.ReadRecord(saved) || !IsPossible(saved, IsResourceBuilding(building))) return false;
  std::shared_ptr<QuestDefinition> quest;
  if (saved.questSite.onOffer) {
    quest = std::make_shared<QuestDefinition>();
    if (!file.ReadRecord(*quest) || !quest->IsValid()) return false;
  }
  ApplySaveRecord(building, saved);
  // Null when the record has no quest on offer, which also drops a quest the building held before.
  building.quest = std::move(quest);
  building.SetObjectId(saved.id);
  RedrawObject(building);
  if (saved.selected && HasObjectManager()) TheObjectManager().AddToSelection(building);
  return true;
}

}  // namespace kv
