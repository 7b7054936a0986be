// Casting from the book: once the spell rules have settled the mana and the level, what the spell
// asks of the player first, a place on the map or one of four choices, before every machine hears
// of it.

#include <algorithm>
#include <optional>

#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "campaign/spell_texts.h"
#include "data/items/item_table.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/book_casts.h"
#include "heroes/spells/casting.h"
#include "net/send.h"
#include "panels/icon_choice_panel.h"
#include "panels/spell_book.h"
#include "sprites/objects/map_object.h"
#include "world/combat/unit_statistics.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Takes a cast through its checks, then either sends it at once or parks it in one shared pending
// order until the player has answered. A click on the map or the callback of a choice fills in the
// last field of that order and sends it. There is room for a single waiting cast, so a new one
// overwrites the old. For offered items, the four slots and the picked index are kept beside the
// order.
constexpr int kMaxPlacementRange = 19;
constexpr int kPlacementRangeWithoutHero = 5;
constexpr FourCc kUnitChoiceCode = "AUIX"_cc;
constexpr int kFirstOfferedItem = 19;  // Plus the level: four families of five levels.
constexpr int kOfferFamilyStep = 5;
constexpr int kOfferedItemCount = 4;
constexpr Point kItemIconOffset{20, 20};

SpellCastOrder pendingSpellCast;
std::array<ItemSlot, kOfferedItemCount> offeredItems{};
// An index into the offered items, or -1 while none is picked.
int chosenOffer = -1;

Cell TileOf(const UnitLogicObject& unit) {
  return unit.HasDisplayObject() ? unit.GetDisplayObject().tile : Cell{};
}

void SendCast(const SpellCastOrder& order) { SendGameMessage(order); }

void SendPendingCast() { SendCast(pendingSpellCast); }

// Frames and labels run on from their first number. First frame 0 with step 1 gives frames 0 to 3,
// while step 0 shows the same frame of four different sprites. Each set uses four labels in a row,
// from 0, 4 or 8.
IconChoiceRecord PictureChoices(std::array<FourCc, 4> sprites, int action, int firstFrame,
                                int frameStep, std::size_t firstLabel) {
  IconChoiceRecord choices;
  const SpellTextTables& texts = GetSpellTextTables();
  for (std::size_t i = 0; i < choices.size(); ++i) {
    choices[i] = {.sprite = sprites[i],
                  .action = action,
                  .row = 0,
                  .frame = firstFrame + frameStep * static_cast<int>(i),
                  .label = texts.dialogTexts[firstLabel + i],
                  .enabled = true};
  }
  return choices;
}

void OpenChoice(SpellId spell, const IconChoiceRecord& choices, IconChoiceCallback callback,
                Point iconOffset = {}) {
  if (!HasMapView()) return;
  const std::string title = GetSpellTextTables().spells[static_cast<std::size_t>(spell)].name;
  TheMapView().OpenMapViewPanel(
      CreateIconChoicePanel(title, choices, std::move(callback), iconOffset));
  if (HasCommandPanel()) RefreshCommandPanel(true);
}

void CloseBook(GamePanel* book) {
  // Closes only if the book is still the open dialog, since the map view closes whatever panel it
  // has at the time.
  if (book != nullptr && HasMapView() && TheMapView().GetOpenGameDialog() == book) {
    TheMapView().CloseMapViewPanel();
  }
}

void ChoiceCallbackTargetValue(std::optional<int> choice) {
  // No choice means that nothing is sent. The pending order stays as it was until the next cast
  // replaces it.
  if (!choice) return;
  pendingSpellCast.target.value = *choice;
  SendPendingCast();
}

void ChoiceCallbackTargetExtra(std::optional<int> choice) {
  if (!choice) return;
  pendingSpellCast.target.extra = *choice;
  SendPendingCast();
}

void ChoiceCallbackOfferedItem(std::optional<int> choice) {
  if (!choice) return;
  // Stored before the order goes out, so that the picked item can already be asked for by then.
  chosenOffer = *choice;
  SendPendingCast();
}

// The cast as the summons sends it: the site's bonus in the level, the reserved id and the cell.
SpellCastOrder SummonOrder(SpellId spell, PlayerId owner, ObjectId caster, int level,
                           const SpellTarget& target) {
  // The bonus is added into the level and not passed on as extra: level 3 with an extra of 1 goes
  // out as level 4. The kind becomes direct, as no more preparing is needed.
  return {.spell = spell,
          .player = owner,
          .caster = caster,
          .level = level + target.extra,
          .target = {.kind = SpellTargeting::kDirect, .value = target.value, .cell = target.cell}};
}

}  // namespace

// Checks life and mana first, then rolls the level, then prepares the target, which depends on
// that level. True means that the cast was taken up, not that it was sent: it may be waiting for
// the player, or have ended on a price that could not be paid.
bool CastSpellFromBook(UnitLogicObject& caster, SpellId spell, GamePanel* book) {
  if (caster.GetHitPoints() <= 0) return false;
  const PlayerId owner = caster.GetObjectOwner();
  if (!HasManaToCast(caster, spell)) {
    if (caster.IsHero() && owner == GetLocalPlayer()) PlayLocalHeroVoice(HeroVoiceLine::kOutOfMana);
    return false;
  }
  const int level = RollSpellCastLevel(caster, spell);

  const ObjectId casterId = caster.GetObjectId();
  SpellTarget target;
  // False here means that the spell needs nothing more, so it goes out with a default target.
  if (!PrepareSpellCastTarget(spell, target, casterId, owner, level)) {
    SendCast({.spell = spell, .player = owner, .caster = casterId, .level = level});
    return true;
  }
  pendingSpellCast = {
      .spell = spell, .player = owner, .caster = casterId, .level = level, .target = target};
  switch (target.kind) {
    case SpellTargeting::kPlaceObject: {
      const UnitLogicObject* hero = GetHeroUnit(owner);
      // The reach is the hero's command, at most 19: a command of 12 gives 12, and 25 gives 19.
      // Without a living hero it is 5, and it is measured from the caster, not from the hero.
      const int range = hero != nullptr && hero->GetHitPoints() > 0
                            ? std::min(GetUnitCommand(*hero), kMaxPlacementRange)
                            : kPlacementRangeWithoutHero;
      SetPendingCommandMode(PointerMode::kAimSpell,
                            FourCc(static_cast<std::uint32_t>(target.value)),
                            {.radius = range, .centre = TileOf(caster)});
      // Tells the book to close, on the release of the button, in the way that leaves the command
      // panel waiting for the target.
      if (book != nullptr) MarkSpellBookPlacementPending(*book);
      if (HasCommandPanel()) SetCommandPanelValue(PanelMode::kAwaitingTarget);
      return true;
    }
    case SpellTargeting::kCreateCreature:
      // A unit that is no hero pays for what it raises: the price of this spell's creature.
      if (const std::optional<FourCc> creature = GetSummonedCreatureCode(spell);
          !caster.IsHero() && creature && !CanPlayerAddToArmy(owner, *creature)) {
        return true;
      }
      SendCast(SummonOrder(spell, owner, casterId, level, target));
      return true;
    case SpellTargeting::kFirstChoice:
      // Cleared first; the callback puts the chosen number here.
      pendingSpellCast.target.value = 0;
      CloseBook(book);
      OpenChoice(spell, PictureChoices({"EWTH"_cc, "EWTH"_cc, "EWTH"_cc, "EWTH"_cc}, 0, 0, 1, 0),
                 ChoiceCallbackTargetValue);
      return true;
    case SpellTargeting::kSecondChoice:
    case SpellTargeting::kPortalChoice: {
      const bool undead = target.kind == SpellTargeting::kPortalChoice;
      if (undead && !caster.IsHero() && !CanPlayerAddToArmy(owner, kUnitChoiceCode)) return true;
      // Must come before the choice: the bonus in the extra field moves into the level, because
      // the callback then uses that same field for the chosen number.
      pendingSpellCast = SummonOrder(spell, owner, casterId, level, target);
      CloseBook(book);
      const int interface = static_cast<int>(SpriteAction::kInterface);
      OpenChoice(
          spell,
          undead ? PictureChoices({"AUXX"_cc, "AUMX"_cc, "AUGX"_cc, "AUAX"_cc}, interface, 3, 0, 8)
                 : PictureChoices({"AAEA"_cc, "AAEE"_cc, "AAEF"_cc, "AAEW"_cc}, interface, 3, 0, 4),
          ChoiceCallbackTargetExtra);
      return true;
    }
    case SpellTargeting::kItemOfLevel:
      // The level travels as the target's value too. The order must be in place before the offer,
      // which takes its title from the pending spell.
      pendingSpellCast = {
          .spell = spell,
          .player = owner,
          .caster = casterId,
          .level = level,
          .target = {.kind = SpellTargeting::kDirect, .player = owner, .value = level}};
      CloseBook(book);
      OfferSpellItems(level);
      return true;
    // Other kinds send nothing.
    default: return true;
  }
}

void OfferSpellItems(int level) {
  level = std::clamp(level, 1, 5);
  IconChoiceRecord choices;
  for (int i = 0; i < kOfferedItemCount; ++i) {
    // Steps of 5 keep the families apart: level 3 offers items 22, 27, 32 and 37, and levels 1 to
    // 5 together cover 20 to 39 without overlap.
    const int item = level + kFirstOfferedItem + kOfferFamilyStep * i;
    const auto index = static_cast<std::size_t>(i);
    // The slots themselves are kept, so the player gets the very one that was offered and not a
    // second one made from its number.
    offeredItems[index] = InitItemSlot(item);
    choices[index] = {.sprite = "IDLG"_cc,
                      .action = 0,
                      .row = GetItemIconRow(item),
                      .frame = 0,
                      .label = GetItemName(item),
                      .enabled = true};
  }
  // Forgets the pick from an earlier offer, which would otherwise point into the new items.
  chosenOffer = -1;
  if (HasMapView()) TheMapView().CloseMapViewPanel();
  OpenChoice(pendingSpellCast.spell, choices, ChoiceCallbackOfferedItem, kItemIconOffset);
}

ItemSlot GetChosenArtifactItem() {
  // Before a pick, or with an index outside the four, the answer is an empty slot.
  if (chosenOffer < 0 || chosenOffer >= kOfferedItemCount) return {};
  return offeredItems[static_cast<std::size_t>(chosenOffer)];
}

// Adds only the cell; the spell, caster and level must already be there from the cast that asked
// for the place.
void CastPendingSpellAt(Cell cell) {
  pendingSpellCast.target.cell = cell;
  SendPendingCast();
}

// A reference to the shared order, so its contents change with the next cast or answer.
const SpellCastOrder& GetPendingSpellCast() { return pendingSpellCast; }

}  // namespace kv
