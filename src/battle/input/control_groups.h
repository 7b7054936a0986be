// What the keys remember: ten selections, eight spells, and where things last happened.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

class BinaryFile;

inline constexpr int kControlGroupCount = 10;
inline constexpr int kSpellHotkeyCount = 8;

// Empties every group and hotkey slot, for a new battle.
void ResetControlGroups();

void AssignControlGroup(int group);
void RecallControlGroup(int group);
bool IsControlGroupSelected(int group);
// A digit key: the group, or the view onto it when it is the selection already.
void SelectOrCentreControlGroup(int group);
std::optional<int> FindControlGroupOf(ObjectId object);
// An upgraded unit has a new id.
void ReplaceIdInControlGroups(ObjectId oldId, ObjectId newId);

// Slot 0 is F1. The current hero remembers it for later battles.
void AssignHotkeyGroup(int slot, SpellId spell);
std::optional<int> FindHotkeyGroup(SpellId spell);
// HeroRecord::kNoHotkey as a spell when the slot is empty.
SpellId GetHotkeySpell(int slot);

// The local heroes' range circles, which a saved game remembers.
bool AreRangeCirclesShown();
void SetRangeCirclesShown(bool shown);

void RecordEventLocation(Cell cell);
// Presses in quick succession go further back.
void JumpToRecentEvent();

[[nodiscard]] bool SaveControlGroupsChunk(BinaryFile& file);
// The caller has read the chunk's header.
[[nodiscard]] bool LoadControlGroupsChunk(BinaryFile& file);

}  // namespace kv
