/*
 * Keeps what the battle screen remembers for its keys in one shared block: selections, spell keys,
 * recent event places and the range circle switch. The same block is the saved record, so a change
 * to its fields changes the saved game. Groups hold ids with owners instead of pointers, and each
 * recall looks the objects up again and forgets those it can't find. ResetControlGroups has to run
 * before a new battle uses the keys, because a merely default block holds zeros and not the empty
 * markers.
 */
#include "battle/input/control_groups.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "core/stored_record.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/platform.h"
#include "scenario/chunk.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

constexpr FourCc kControlGroupsTag = "SDIG"_cc;
constexpr int kGroupSlots = 32;
constexpr int kEventCount = 8;
// Presses closer together than this step back through older events.
constexpr std::uint32_t kEventJumpWindowMs = 2000;
// An empty hotkey slot is stored as -1. The abilities have negative numbers and are never
// hotkeyed, so no spell is mistaken for an empty slot.
constexpr SpellId kNoHotkeySpell{HeroRecord::kNoHotkey};

// The two arrays run in parallel: owners[i] belongs to ids[i]. Recalling can empty a slot in the
// middle, so readers go through all 32 slots and skip the empty ones instead of stopping at the
// first.
struct ControlGroup {
  bool used = false;
  std::array<ObjectId, kGroupSlots> ids{};
  std::array<PlayerId, kGroupSlots> owners{};

  // One byte for the flag and three of padding, 32 ids of four bytes and 32 owners cut to two
  // bytes make 196 bytes for a group.
  constexpr void Fields(auto& io) { io(used, Padding<3>(), ids, As<std::int16_t>(owners)); }
};

struct BattleScreenSaveBlock {
  static constexpr std::size_t kStoredSize = 2060;

  bool rangeCirclesShown = false;
  std::array<ControlGroup, kControlGroupCount> groups{};
  std::array<SpellId, kSpellHotkeyCount> hotkeys{};
  // Filled from the front without gaps, the newest event at index 0. JumpToRecentEvent relies on
  // this when it takes the first unused entry as the end of the list.
  std::array<bool, kEventCount> eventUsed{};
  std::array<Cell, kEventCount> events{};
  std::uint32_t lastJumpTime = 0;
  std::int32_t lastEventIndex = 0;

  // The columns and the rows of the events are stored as two lists.
  constexpr void Fields(auto& io) {
    // The same function serves saving and loading. On saving, the lists filled here are written;
    // on loading, they are overwritten by io and copied back into events below.
    std::array<std::int32_t, kEventCount> columns{};
    std::array<std::int32_t, kEventCount> rows{};
    for (int i = 0; i < kEventCount; ++i) columns[i] = events[i].x, rows[i] = events[i].y;
    io(Padding<1>(), rangeCirclesShown, Padding<2>(), groups, hotkeys, eventUsed, columns, rows);
    io(lastJumpTime, lastEventIndex);
    for (int i = 0; i < kEventCount; ++i) events[i] = {columns[i], rows[i]};
  }

  // lastEventIndex is used as an array index, so a loaded value outside 0 to 7 must not get
  // through. The owners of empty slots are checked too, which is why they are kept at 0 and not at
  // a marker.
  constexpr bool IsValid() const {
    return lastEventIndex >= 0 && lastEventIndex < kEventCount &&
           std::ranges::all_of(groups, [](const ControlGroup& group) {
             return std::ranges::all_of(group.owners, IsPlayer);
           });
  }
};
// 4 bytes of flag and padding, 10 groups of 196, 8 hotkeys of 2, 8 event flags, 64 bytes of cells
// and 8 for the last jump: 2060.
static_assert(HasStoredSize<BattleScreenSaveBlock>());

BattleScreenSaveBlock block;

BattleScreenSaveBlock FreshBlock() {
  BattleScreenSaveBlock fresh;
  // A zero would read as an object or a spell, so both lists need their markers written in.
  for (ControlGroup& group : fresh.groups) group.ids.fill(kNoObject);
  fresh.hotkeys.fill(kNoHotkeySpell);
  return fresh;
}

bool IsOwnSelection() {
  const LogicObjectBase* head = GetSelectionHead();
  return head != nullptr && IsLocalPlayer(head->GetObjectOwner());
}

bool IsGroup(int group) { return group >= 0 && group < kControlGroupCount; }

// The object of a slot, if it is still the one that was stored.
LogicObjectBase* FindSlotObject(ObjectId id, PlayerId owner) {
  // An object that has changed hands counts as gone, even though its id still exists.
  LogicObjectBase* object = FindObjectById(id);
  return object != nullptr && object->GetObjectOwner() == owner ? object : nullptr;
}

void CentreViewOn(Cell cell) {
  if (HasMapView()) TheMapView().CentreMapViewOnTile(cell);
}

}  // namespace

void ResetControlGroups() { block = FreshBlock(); }

void AssignControlGroup(int group) {
  // With nothing selected, or another player's object at the head, the old group stays as it was.
  if (!IsGroup(group) || !IsOwnSelection()) return;
  ControlGroup& stored = block.groups[group];
  stored.used = true;
  // Clears the whole group first; otherwise storing 5 units over a group of 12 would leave the old
  // ids in slots 5 to 11.
  stored.ids.fill(kNoObject);
  stored.owners.fill(0);
  int slot = 0;
  for (LogicObjectBase& object : SelectedObjects()) {
    if (slot == kGroupSlots) break;
    stored.ids[slot] = object.GetObjectId();
    stored.owners[slot] = object.GetObjectOwner();
    ++slot;
  }
}

void RecallControlGroup(int group) {
  if (!IsGroup(group) || !block.groups[group].used) return;
  ControlGroup& stored = block.groups[group];
  // Gathered before the selection is touched, so that a group with nobody left leaves the present
  // selection alone.
  std::vector<LogicObjectBase*> found;
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (ToIndex(stored.ids[slot]) < 0) continue;
    if (LogicObjectBase* object = FindSlotObject(stored.ids[slot], stored.owners[slot])) {
      found.push_back(object);
    } else {
      stored.ids[slot] = kNoObject;
    }
  }
  if (found.empty()) {
    stored.used = false;
    return;
  }
  DeselectAll();
  // Only the first object speaks. The others are unselected after DeselectAll, so toggling adds
  // them, silently.
  found.front()->Select(Voice::kSpeak);
  for (auto it = found.begin() + 1; it != found.end(); ++it) (*it)->ToggleSelected(Voice::kSilent);
}

bool IsControlGroupSelected(int group) {
  if (!IsGroup(group) || !block.groups[group].used || !IsOwnSelection()) return false;
  const ControlGroup& stored = block.groups[group];
  const auto inGroup = [&](const LogicObjectBase& object) {
    for (int slot = 0; slot < kGroupSlots; ++slot) {
      if (stored.ids[slot] == object.GetObjectId() &&
          stored.owners[slot] == object.GetObjectOwner())
        return true;
    }
    return false;
  };
  // The match is checked both ways: nothing outside the group may be selected, and below, no
  // living member may be left out. Members with no hit points are ignored, so a group of three
  // with one dying still matches when the other two are selected.
  for (const LogicObjectBase& object : SelectedObjects()) {
    if (!inGroup(object)) return false;
  }
  for (int slot = 0; slot < kGroupSlots; ++slot) {
    if (ToIndex(stored.ids[slot]) < 0) continue;
    const LogicObjectBase* object = FindSlotObject(stored.ids[slot], stored.owners[slot]);
    if (object != nullptr && object->GetHitPoints() > 0 && !object->IsObjectSelected())
      return false;
  }
  return true;
}

void SelectOrCentreControlGroup(int group) {
  if (IsControlGroupSelected(group)) {
    if (const LogicObjectBase* head = GetSelectionHead()) CentreViewOn(head->GetObjectCell());
  } else {
    RecallControlGroup(group);
  }
}

// The lowest group number wins when an object is in several. Pass a real id, since kNoObject would
// match a used group with an empty slot.
std::optional<int> FindControlGroupOf(ObjectId object) {
  for (int group = 0; group < kControlGroupCount; ++group) {
    if (block.groups[group].used && std::ranges::count(block.groups[group].ids, object) > 0) {
      return group;
    }
  }
  return {};
}

void ReplaceIdInControlGroups(ObjectId oldId, ObjectId newId) {
  for (ControlGroup& group : block.groups) {
    if (!group.used) continue;
    // The stored owner stays, so the slot is found again only if the new object belongs to the
    // same player.
    if (auto it = std::ranges::find(group.ids, oldId); it != group.ids.end()) *it = newId;
  }
}

void AssignHotkeyGroup(int slot, SpellId spell) {
  if (slot < 0 || slot >= kSpellHotkeyCount || ToIndex(spell) < 0) return;
  auto& heroCopy = EditCurrentHero().spellHotkeys;
  // A spell sits on one key at most. Moving it from slot 2 to slot 5 empties slot 2 first, and
  // whatever slot 5 held is replaced. The hero's copy changes in step with the block.
  for (int other = 0; other < kSpellHotkeyCount; ++other) {
    if (block.hotkeys[other] != spell) continue;
    block.hotkeys[other] = kNoHotkeySpell;
    heroCopy[other] = HeroRecord::kNoHotkey;
  }
  block.hotkeys[slot] = spell;
  heroCopy[slot] = ToIndex(spell);
}

std::optional<int> FindHotkeyGroup(SpellId spell) {
  // An empty slot holds a negative number, so searching for one would report an empty slot as a
  // match.
  if (ToIndex(spell) < 0) return {};
  const auto it = std::ranges::find(block.hotkeys, spell);
  if (it == block.hotkeys.end()) return {};
  return static_cast<int>(it - block.hotkeys.begin());
}

SpellId GetHotkeySpell(int slot) {
  return slot >= 0 && slot < kSpellHotkeyCount ? block.hotkeys[slot] : kNoHotkeySpell;
}

void RecordEventLocation(Cell cell) {
  // Entries 0 to 6 move to 1 to 7 and the oldest drops out, which frees index 0.
  std::shift_right(block.eventUsed.begin(), block.eventUsed.end(), 1);
  std::shift_right(block.events.begin(), block.events.end(), 1);
  block.eventUsed[0] = true;
  block.events[0] = cell;
  // Zero stands for no jump yet, so the next press shows this new event, however recent the last
  // press was.
  block.lastJumpTime = 0;
  block.lastEventIndex = 0;
}

void JumpToRecentEvent() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  int& index = block.lastEventIndex;
  // The time runs from the previous press, not from the first. Presses at 5000, 6500 and 7900 show
  // events 0, 1 and 2, and one at 10000 starts again at 0. The unsigned difference stays right
  // when the clock wraps round.
  if (block.lastJumpTime == 0 || now - block.lastJumpTime > kEventJumpWindowMs) {
    index = 0;
  } else {
    index = (index + 1) % kEventCount;
    if (!block.eventUsed[index]) index = 0;
  }
  if (block.eventUsed[index]) CentreViewOn(block.events[index]);
  block.lastJumpTime = now;
}

bool AreRangeCirclesShown() { return block.rangeCirclesShown; }
void SetRangeCirclesShown(bool shown) { block.rangeCirclesShown = shown; }

bool SaveControlGroupsChunk(BinaryFile& file) { return WriteChunk(file, kControlGroupsTag, block); }

bool LoadControlGroupsChunk(BinaryFile& file) {
  // Read into a separate block, so a failed or invalid read leaves the present groups untouched.
  BattleScreenSaveBlock loaded;
  if (!file.ReadRecord(loaded) || !loaded.IsValid()) return false;
  block = loaded;
  return true;
}

}  // namespace kv
