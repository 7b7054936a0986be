// The spell book, and the casting of a spell from it, from a key or by a computer hero.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "data/items/item_slot.h"
#include "data/players.h"
#include "heroes/spells/spell_cast.h"
#include "heroes/spells/spell_id.h"
#include "panels/game_panel.h"
#include "world/object_id.h"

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

// The four items of a level, 1 to 5, offered in a choice of pictures.
void OfferSpellItems(int level);
// The cast that waits for a place or a choice.
const SpellCastOrder& GetPendingSpellCast();

// The book then closes without giving the command panel back: the placement has it.
void MarkSpellBookPlacementPending(GamePanel& book);

// The school that the next book opens on.
SpellSchool GetRememberedSpellSchool();
void SetRememberedSpellSchool(SpellSchool school);

// Words in order, as many as fit the width on each line; a word wider than the width stands alone.
// What does not fit on four lines is dropped.
using TextMeasure = std::function<int(std::string_view)>;
std::array<std::string, 4> WrapTextToFourLines(std::string_view text, int width,
                                               const TextMeasure& measure);
std::array<std::string, 4> WrapTextToFourLines(std::string_view text, int width, FontId font);

}  // namespace kv
