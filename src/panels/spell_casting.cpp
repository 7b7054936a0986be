// Casting from the book: the mana, the roll of the level, and what the spell needs to know first,
// a place on the map or one of four choices, before every machine hears of it.

#include <algorithm>
#include <optional>

#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "campaign/spell_texts.h"
#include "core/dice.h"
#include "data/items/item_table.h"
#include "data/placement.h"
#include "data/rule_tables.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/casting.h"
#include "net/send.h"
#include "panels/icon_choice_panel.h"
#include "panels/spell_book.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kMaxSiteRadius = 19;
constexpr int kPlacementRangeWithoutHero = 5;
constexpr int kRetryBonus = 50;
constexpr FourCc kCircleSite = "BMCP"_cc;
constexpr FourCc kBoneSite = "BMBP"_cc;
constexpr FourCc kUnitChoiceCode = "AUIX"_cc;
constexpr int kFirstOfferedItem = 19;  // Plus the level: four families of five levels.
constexpr int kOfferFamilyStep = 5;
constexpr int kOfferedItemCount = 4;
constexpr Point kItemIconOffset{20, 20};

enum class SummonPlace { kNone, kBesideCaster, kCircle, kBoneSite };

struct SummonSpell {
  SpellId spell;
  SpellTargeting kind;
  SummonPlace place;
  FourCc code;  // What it raises, for the price; none when it is chosen later.
};

constexpr SpellId Spell(int number) { return static_cast<SpellId>(number); }

constexpr std::array kSummonSpells{
    SummonSpell{Spell(10), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AVBX"_cc},
    SummonSpell{Spell(14), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AAIM"_cc},
    SummonSpell{Spell(15), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEY"_cc},
    SummonSpell{Spell(17), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AVIX"_cc},
    SummonSpell{Spell(19), SpellTargeting::kCreateCreature, SummonPlace::kCircle, "AADE"_cc},
    SummonSpell{Spell(20), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AASP"_cc},
    SummonSpell{Spell(24), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AEDX"_cc},
    SummonSpell{Spell(27), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AWJX"_cc},
    SummonSpell{Spell(29), SpellTargeting::kSecondChoice, SummonPlace::kBesideCaster, "AAEA"_cc},
    SummonSpell{Spell(34), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AHKX"_cc},
    SummonSpell{Spell(35), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AADR"_cc},
    SummonSpell{Spell(37), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AUXX"_cc},
    SummonSpell{Spell(40), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUIX"_cc},
    SummonSpell{Spell(41), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUBX"_cc},
    SummonSpell{Spell(43), SpellTargeting::kCreateCreature, SummonPlace::kBoneSite, "AUJX"_cc},
    SummonSpell{Spell(47), SpellTargeting::kCreateCreature, SummonPlace::kNone, "AUIX"_cc},
    SummonSpell{Spell(49), SpellTargeting::kPortalChoice, SummonPlace::kBoneSite, "AUGX"_cc},
    SummonSpell{Spell(58), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEF"_cc},
    SummonSpell{Spell(63), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAIX"_cc},
    SummonSpell{Spell(68), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAGX"_cc},
    SummonSpell{Spell(79), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAEE"_cc},
    SummonSpell{Spell(102), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AAWA"_cc},
    SummonSpell{Spell(107), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "ALGX"_cc},
    SummonSpell{Spell(109), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AKLX"_cc},
    SummonSpell{Spell(116), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AHGW"_cc},
    SummonSpell{Spell(137), SpellTargeting::kCreateCreature, SummonPlace::kBesideCaster, "AUKX"_cc},
};

constexpr SpellId kWeatherSpell = Spell(28);
constexpr SpellId kArtifactSpell = Spell(78);

const SummonSpell* FindSummonSpell(SpellId spell) {
  const auto found = std::ranges::find(kSummonSpells, spell, &SummonSpell::spell);
  return found != kSummonSpells.end() ? &*found : nullptr;
}

std::optional<FourCc> PlacedObjectCode(SpellId spell, int level) {
  switch (static_cast<int>(spell)) {
    case 11: return "BMCP"_cc;
    case 25: return "BWBR"_cc;
    case 42: return "BMBP"_cc;
    case 86: return "BWIC"_cc;
    case 66:
    case 76:
      if (level <= 1) return "BWGC"_cc;
      return level == 2 ? "BWGS"_cc : "BWGI"_cc;
    default: return std::nullopt;
  }
}

SpellCastOrder pendingSpellCast;
std::array<ItemSlot, kOfferedItemCount> offeredItems{};
int chosenOffer = -1;

Cell TileOf(const UnitLogicObject& unit) {
  return unit.HasDisplayObject() ? unit.GetDisplayObject().tile : Cell{};
}

int ReserveId(PlayerId player) {
  return ToIndex(HasObjectManager() ? TheObjectManager().AllocateObjectId(player) : kNoObject);
}

void SendCast(const SpellCastOrder& order) { SendGameMessage(order); }

void SendPendingCast() { SendCast(pendingSpellCast); }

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
  if (book != nullptr && HasMapView() && TheMapView().GetOpenGameDialog() == book) {
    TheMapView().CloseMapViewPanel();
  }
}

void ChoiceCallbackTargetValue(std::optional<int> choice) {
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
  chosenOffer = *choice;
  SendPendingCast();
}

// The cast as the summons sends it: the site's bonus in the level, the reserved id and the cell.
SpellCastOrder SummonOrder(SpellId spell, PlayerId owner, ObjectId caster, int level,
                           const SpellTarget& target) {
  return {.spell = spell,
          .player = owner,
          .caster = caster,
          .level = level + target.extra,
          .target = {.kind = SpellTargeting::kDirect, .value = target.value, .cell = target.cell}};
}

}  // namespace

bool PrepareSpellCastTarget(SpellId spell, SpellTarget& target, ObjectId caster, PlayerId player,
                            int level) {
  const SummonSpell* summon = FindSummonSpell(spell);
  if (const std::optional<FourCc> code = PlacedObjectCode(spell, level)) {
    target = {.kind = SpellTargeting::kPlaceObject,
              .value = static_cast<int>(code->Value()),
              .extra = ReserveId(player)};
    return true;
  }
  if (summon != nullptr) {
    target = {.kind = summon->kind, .player = player, .value = ReserveId(player), .extra = 0};
    if (summon->place == SummonPlace::kNone) return true;
    const auto* unit =
        HasObjectManager() ? AsUnit(TheObjectManager().FindObjectById(caster)) : nullptr;
    if (unit == nullptr || unit->GetObjectOwner() != player) return true;
    const Cell from = TileOf(*unit);
    std::optional<Cell> start;
    if ((summon->place == SummonPlace::kCircle || summon->place == SummonPlace::kBoneSite) &&
        HasObjectGrid()) {
      const FourCc site = summon->place == SummonPlace::kCircle ? kCircleSite : kBoneSite;
      const int radius = std::min(GetUnitCommand(*unit), kMaxSiteRadius);
      if (const MapObjectBase* found =
              TheObjectGrid().FindNearestObjectWithCode(site, from, radius)) {
        target.extra = 1;
        start = found->tile;
      }
    }
    if (!start) start = from + Cell{RollDice(1, 5, -3), RollDice(1, 5, -3)};
    target.cell = FindFreeMapSpot(*start).value_or(*start);
    return true;
  }
  if (spell == kWeatherSpell) {
    target = {.kind = SpellTargeting::kFirstChoice};
    return true;
  }
  if (spell == kArtifactSpell) {
    target = {.kind = SpellTargeting::kItemOfLevel, .player = player, .value = level};
    return true;
  }
  return false;
}

bool CastSpellFromBook(UnitLogicObject& caster, SpellId spell, GamePanel* book) {
  if (caster.GetHitPoints() <= 0) return false;
  const PlayerId owner = caster.GetObjectOwner();
  const bool localHero = caster.IsHero() && owner == GetLocalPlayer();
  if (GetPlayerHeroRow(owner).mana < GetSpellManaCost(caster, spell)) {
    if (localHero) PlayLocalHeroVoice(HeroVoice::kOutOfMana);
    return false;
  }

  const SpellSchool school = static_cast<SpellSchool>(
      std::clamp(static_cast<int>(spell) / kSpellsPerSchool, 0, kSpellSchoolCount - 1));
  const SpellCastChance chance =
      GetSpellCastLevelAndChance(owner, GetHeroTableValue(caster, school), spell)
          .value_or(SpellCastChance{});
  int level = chance.level;
  int percent = chance.chance;
  while (level > 0) {
    if (RollDice(1, 100) <= percent) break;
    --level;
    percent += kRetryBonus;
  }
  if (level < 1) level = -1;

  const ObjectId casterId = caster.GetObjectId();
  SpellTarget target;
  if (!PrepareSpellCastTarget(spell, target, casterId, owner, level)) {
    SendCast({.spell = spell, .player = owner, .caster = casterId, .level = level});
    return true;
  }
  pendingSpellCast = {
      .spell = spell, .player = owner, .caster = casterId, .level = level, .target = target};
  const SummonSpell* summon = FindSummonSpell(spell);
  switch (target.kind) {
    case SpellTargeting::kPlaceObject: {
      const UnitLogicObject* hero = GetHeroUnit(owner);
      const int range = hero != nullptr && hero->GetHitPoints() > 0
                            ? std::min(GetUnitCommand(*hero), kMaxSiteRadius)
                            : kPlacementRangeWithoutHero;
      SetPendingCommandMode(PointerMode::kAimSpell,
                            FourCc(static_cast<std::uint32_t>(target.value)),
                            {.radius = range, .centre = TileOf(caster)});
      if (book != nullptr) MarkSpellBookPlacementPending(*book);
      if (HasCommandPanel()) SetCommandPanelValue(PanelMode::kAwaitingTarget);
      return true;
    }
    case SpellTargeting::kCreateCreature:
      // A unit that is no hero pays for what it raises: the price of this spell's creature.
      if (!caster.IsHero() && summon != nullptr && !CanPlayerAddToArmy(owner, summon->code)) {
        return true;
      }
      SendCast(SummonOrder(spell, owner, casterId, level, target));
      return true;
    case SpellTargeting::kFirstChoice:
      pendingSpellCast.target.value = 0;
      CloseBook(book);
      OpenChoice(spell, PictureChoices({"EWTH"_cc, "EWTH"_cc, "EWTH"_cc, "EWTH"_cc}, 0, 0, 1, 0),
                 ChoiceCallbackTargetValue);
      return true;
    case SpellTargeting::kSecondChoice:
    case SpellTargeting::kPortalChoice: {
      const bool undead = target.kind == SpellTargeting::kPortalChoice;
      if (undead && !caster.IsHero() && !CanPlayerAddToArmy(owner, kUnitChoiceCode)) return true;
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
      pendingSpellCast = {
          .spell = spell,
          .player = owner,
          .caster = casterId,
          .level = level,
          .target = {.kind = SpellTargeting::kDirect, .player = owner, .value = level}};
      CloseBook(book);
      OfferSpellItems(level);
      return true;
    default: return true;
  }
}

void OfferSpellItems(int level) {
  level = std::clamp(level, 1, 5);
  IconChoiceRecord choices;
  for (int i = 0; i < kOfferedItemCount; ++i) {
    const int item = level + kFirstOfferedItem + kOfferFamilyStep * i;
    const auto index = static_cast<std::size_t>(i);
    offeredItems[index] = InitItemSlot(item);
    choices[index] = {.sprite = "IDLG"_cc,
                      .action = 0,
                      .row = GetItemIconRow(item),
                      .frame = 0,
                      .label = GetItemName(item),
                      .enabled = true};
  }
  chosenOffer = -1;
  if (HasMapView()) TheMapView().CloseMapViewPanel();
  OpenChoice(pendingSpellCast.spell, choices, ChoiceCallbackOfferedItem, kItemIconOffset);
}

ItemSlot GetChosenArtifactItem() {
  if (chosenOffer < 0 || chosenOffer >= kOfferedItemCount) return {};
  return offeredItems[static_cast<std::size_t>(chosenOffer)];
}

void CastPendingSpellAt(Cell cell) {
  pendingSpellCast.target.cell = cell;
  SendPendingCast();
}

const SpellCastOrder& GetPendingSpellCast() { return pendingSpellCast; }

}  // namespace kv
