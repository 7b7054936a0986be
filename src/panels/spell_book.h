// The spell book, and the casting of a spell from it, from a key or by a computer hero.
#pragma once

#include "data/items/item_slot.h"
#include "heroes/spells/spell_id.h"
#include "panels/game_panel.h"

namespace kv {

class UnitLogicObject;
struct SpellBookList;

GamePanelPtr CreateSpellBookPanel(const SpellBookList& list);

// False when the caster is dead or lacks the mana. The book is given when the cast came from it.
bool CastSpellFromBook(UnitLogicObject& caster, SpellId spell, GamePanel* book = nullptr);

// Sends the spell that was waiting for a place on the map.
void CastPendingSpellAt(Cell cell);

// The one picked from the last offer of four.
ItemSlot GetChosenArtifactItem();

}  // namespace kv
