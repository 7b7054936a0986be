// What happens when a spell leaves its caster: most spells are a row of the table, and these are
// the few that do something besides, or instead.
#include <algorithm>
#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/text/game_text.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/items/item_table.h"
#include "data/research/research.h"
#include "heroes/hero_rows.h"
#include "heroes/item_drops.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_rows.h"
#include "net/authority.h"
#include "net/messages/buildings.h"
#include "net/send.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr TextId kFarSightGained{1122};
constexpr int kFarSightBannerTime = 5;
constexpr int kExchangeBaseRate = 45;
constexpr int kFullRate = 100;
constexpr int kItemMakerFlashMs = 400;

// Whether the spells that the others call do anything lies with them.
void CastRow(SpellId spell, const SpellCast& cast) {
  // A spell without a row does nothing.
  if (const SpellRow* row = FindSpellRow(spell)) CastSpellRow(*row, cast);
}

// The weather turns fine and bright, and the light burns the evil ones nearby.
void CastSunshine(const SpellCast& cast) {
  // The order reaches every machine, but the request must be sent once, so only the machine that
  // runs the caster goes on. The other casts here that build a request check the same.
  if (!IsUnitRunHere(cast.caster)) return;
  SpellCastRequest weather = MakeSpellRequest(cast.caster, 5, 10);
  weather.kind = SpellRequestKind::kWeather;
  weather.casterEffect = "EZ19"_cc;
  SetValue(weather, 0, 0);
  SendSpellRequest(weather);

  // A request has a single kind, so the light needs a second one besides the weather.
  SpellCastRequest light = MakeSpellRequest(cast.caster, 255, 9);
  light.kind = SpellRequestKind::kMissile;
  const int radius = cast.Radius(0);
  // No targets are listed here: the radius makes the host search for them, with these filters.
  SetTargetSearch(light, {.radius = radius,
                          .sides = SideFilter::kOthers,
                          .classes = ClassFilter::kUnits,
                          .required = ArmyFlag::kEvil});
  light.objectCode = "EMM2"_cc;
  // 50 at level 1, and 20 more for each further level: 130 at level 5.
  SetValue(light, 0, 20 * cast.level + 30);
  SetValue(light, 1, 4);
  SetValue(light, 2, radius);
  SendSpellRequest(light);
}

// Within one radius of the caster, at least a tile from the edge of the map.
Cell RollCellAround(Cell centre, int radius) {
  // The path grid's size comes first, and the battle's map size stands in while there is no grid.
  const int width = HasPathGrid() ? ThePathGrid().GetPathGridWidth() : TheBattle().mapSize;
  const int height = HasPathGrid() ? ThePathGrid().GetPathGridHeight() : TheBattle().mapSize;
  const auto roll = [](int low, int high) {
    // One die with as many sides as there are cells, shifted to start at low: 6 to 14 is a die of
    // 9 plus 5. Near an edge the limits can cross, as with centre 0 and radius 0, where low is 1
    // and high is 0; low is then taken without a roll.
    return high < low ? low : RollDice(1, high - low + 1, low - 1);
  };
  // The axes are rolled apart, so the area is a square, and its corners lie farther off than the
  // radius. On a map 64 wide, x stays within 1 and 62.
  return {roll(std::max(1, centre.x - radius), std::min(width - 2, centre.x + radius)),
          roll(std::max(1, centre.y - radius), std::min(height - 2, centre.y + radius))};
}

// The caster is its own one target, and the host moves it to cell 0.
void SendTeleport(const SpellCast& cast, int effectNumber, int sound, Cell near) {
  SpellCastRequest request = MakeSpellRequest(cast.caster, effectNumber, sound);
  request.kind = SpellRequestKind::kTeleport;
  request.impactEffect = "EZ34"_cc;
  AddTargetObject(request, cast.caster);
  // A caster that is not a unit keeps the default mover for the search below.
  Mover mover;
  if (const UnitLogicObject* unit = AsUnit(&cast.caster)) mover = GetUnitMover(*unit);
  // Entry 0 exists because the caster was just added as the first target, and its cell now becomes
  // the destination. When no free cell is found, the wanted cell itself is sent.
  request.targets[0].cell = FindFreeCellNear(near, {.mover = mover}).value_or(near);
  SendSpellRequest(request);
}

// The roll is centred on the caster's own cell, so a caster without a display object does not
// blink.
void CastBlink(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster) || !cast.caster.HasDisplayObject()) return;
  SendTeleport(cast, 56, 39, RollCellAround(cast.caster.GetObjectCell(), cast.Radius(0)));
}

// The destination is the start of the owner's side, so the owner must be a player before the slot
// is looked up. Unlike kBlink, it needs no display object.
void CastHomePortal(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster) || !IsPlayer(cast.Owner())) return;
  SendTeleport(cast, 59, 38, GetSideSlot(cast.Owner()).start);
}

bool IsCorpse(const MapObjectBase& object) {
  // The inner call takes a code and so picks the other overload; this is no recursion.
  return object.kind == MapObjectKind::kEffect && IsCorpse(object.code);
}

// The tiles of the corpses around the caster, in the order of the grid.
std::vector<Cell> FindCorpseCells(Cell centre, int radius) {
  std::vector<Cell> cells;
  if (!HasObjectGrid()) return cells;
  const ObjectGrid& grid = TheObjectGrid();
  constexpr int kMargin = 4;
  // Rows are taken with a margin of 4, and the distance test below decides. For y 20 and radius 5
  // they run from 11 to 28, as the end is exclusive. When the difference is 3 or less the search
  // starts at row 0, so the first row is never negative.
  const int first = centre.y - radius <= 3 ? 0 : centre.y - radius - kMargin;
  const int end = std::min(grid.GetObjectGridRowCount() - 1, centre.y + radius + kMargin);
  for (int row = first; row < end; ++row) {
    grid.ForEachObjectInRow(row, [&](const MapObjectBase& object) {
      // A request has room for 24 targets. Beyond that further corpses are passed over, so the
      // first in the grid's order count, not the nearest.
      if (std::ssize(cells) >= SpellCastRequest::kMaxTargets || !IsCorpse(object)) return;
      const Cell tile = WorldPixelToTile(object.position);
      const int dx = tile.x - centre.x;
      const int dy = tile.y - centre.y;
      // Squares avoid a root, and the rim counts: with radius 5 an offset of 3 and 4 gives 25 and
      // is in, while 4 and 4 gives 32 and is out.
      if (dx * dx + dy * dy <= radius * radius) cells.push_back(tile);
    });
  }
  return cells;
}

void CastCallTheDead(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster) || !cast.caster.HasDisplayObject()) return;
  constexpr FourCc kSkeleton = "AUIX"_cc;
  const int radius = cast.Radius(0);
  const std::vector<Cell> cells = FindCorpseCells(cast.caster.GetObjectCell(), radius);
  const UnitLogicObject* unit = AsUnit(&cast.caster);
  // Only a unit that is no hero is stopped by a full army, and only when there are corpses to
  // raise. Without corpses the request still goes out, with a count of 0.
  if (!cells.empty() && unit != nullptr && !unit->IsHero() && !CanPlayerAddToArmy(cast.Owner())) {
    return;
  }
  SpellCastRequest request = MakeSpellRequest(cast.caster, 20, 9);
  request.kind = SpellRequestKind::kSummonFromCorpses;
  request.casterEffect = "EZ78"_cc;
  request.impactEffect = "EZ08"_cc;
  request.objectCode = kSkeleton;
  for (const Cell cell : cells) AddTargetCells(request, cast.Owner(), cell, 1);
  // Set after the targets are added, so that the count agrees with the list.
  // SpellCastRequest::IsValid checks this value against kMaxTargets.
  SetValue(request, 0, request.targetCount);
  SetValue(request, 1, cast.TypeBonus(kSkeleton) + 20 * cast.Step());
  SetValue(request, 2, 1);
  SetValue(request, 3, radius);
  SendSpellRequest(request);
}

// Better items come with the higher levels.
AllowedRarities LesserItemRarities(int level) {
  // Levels below 1 count as 1 and those above 4 as 4, so the default case is level 4.
  switch (std::clamp(level, 1, 4)) {
    case 1: return {true, true, false, false, false};
    case 2: return {true, true, true, false, false};
    case 3: return {false, true, true, true, false};
    default: return {false, false, true, true, true};
  }
}

// The caster lights up as the item that it made falls at its feet.
void FlashItemMaker(LogicObjectBase& caster) {
  if (!caster.HasDisplayObject()) return;
  // The override takes a moment on the game clock, not a length, hence the sum.
  caster.GetDisplayObject().SetObjectPaletteOverride(LightingPalette::kFlash,
                                                     GetGameClock() + kItemMakerFlashMs);
}

void CastLesserItem(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster)) return;
  // The item is picked at random after the check above, so only the machine that runs the caster
  // makes the choice.
  PlaceItemAtUnit(cast.caster, InitItemSlot(PickRandomItem(LesserItemRarities(cast.level))));
  FlashItemMaker(cast.caster);
}

void GiveChosenArtifact(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster)) return;
  PlaceItemAtUnit(cast.caster, GetChosenArtifactItem());
  FlashItemMaker(cast.caster);
}

// The market opens at the spell's own rate, for the local player alone.
void OpenExchange(const SpellCast& cast, SpellId spell, int rate) {
  if (!IsUnitRunHere(cast.caster) || !IsLocalPlayer(cast.Owner()) || !HasMapView()) return;
  // The rate is capped at 100 here, so callers may pass more.
  TheMapView().OpenMapViewPanel(
      CreateSpellTargetPanel(GetSpellName(spell), std::min(rate, kFullRate), true));
  RefreshCommandPanel();
}

void CastMinorItem(const SpellCast& cast) {
  // A caster whose owner is no player gets no potions, but the spell's row is still cast.
  if (IsPlayer(cast.Owner())) EditPlayerHeroRow(cast.Owner()).healingPotions += cast.level;
  CastRow(SpellId::kMinorItem, cast);
}

// The grid's search gives a person its allies' buildings too, and those the spell must spare.
void SendAcquiredBuildings(PlayerId player, Cell centre, int radius) {
  constexpr int kLookedAt = 64;
  if (!HasObjectGrid() || !IsPlayer(player)) return;
  BuildingTransferMessage message{.newOwner = player};
  for (const BuildingMapObject* display : TheObjectGrid().FindEnemyBuildingsInRadius(
           centre, radius, player, kLookedAt, BuildingSearch::kAny)) {
    const LogicObjectBase* building = display->logic;
    // A display object may have no logic object behind it, and such a building is passed over.
    if (building == nullptr || AreAllied(player, building->GetObjectOwner())) continue;
    message.buildings.Add(building->GetObjectId());
  }
  // With nothing to hand over, no message is sent.
  if (message.buildings.count > 0) SendGameMessage(message);
}

void CastAcquire(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster)) return;
  // The search for buildings needs the caster's cell. Without a display object only the row is
  // cast.
  if (cast.caster.HasDisplayObject()) {
    SendAcquiredBuildings(cast.Owner(), cast.caster.GetObjectCell(), cast.Radius(cast.Step()) / 2);
  }
  CastRow(SpellId::kAcquire, cast);
}

void CastFarSight(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster)) return;
  AddPlayerSightBonus(cast.Owner(), cast.level);
  // The sight bonus above goes to the owner in any case; only the banner is kept to the local
  // player.
  if (IsLocalPlayer(cast.Owner()) && HasGameViewOverlays()) {
    TheGameViewOverlays().SetOverlayMessageText(FormatGameString(kFarSightGained, cast.level));
    TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentred, kFarSightBannerTime, -1);
  }
  // The kind stays kRecordsOnly and no record is added, so this request only brings the effect and
  // the sound.
  SpellCastRequest request = MakeSpellRequest(cast.caster, 118, 13);
  request.casterEffect = "EDVC"_cc;
  SendSpellRequest(request);
}

// Two packs of eight, one of each kind.
void CastTwinSummoning(const SpellCast& cast) {
  if (!IsUnitRunHere(cast.caster)) return;
  // A request names one object code, so each kind of creature needs its own. Both are sent to the
  // same target cell.
  for (const FourCc code : {"AKLX"_cc, "AKKX"_cc}) {
    SpellCastRequest request = MakeSpellRequest(cast.caster, 109, 34);
    request.kind = SpellRequestKind::kSummon;
    request.impactEffect = "EZ18"_cc;
    request.duration = cast.DurationOfLevel(5);
    SetSummon(request, cast.Owner(), cast.target.cell,
              {.code = code, .count = 8, .experience = cast.TypeBonus(code) + 20 * cast.Step()});
    SendSpellRequest(request);
  }
}

}  // namespace

// Sorts the spells that need code of their own from the rest, which go to their table row by id.
// The level is passed on unchecked, since the fizzling below level 1 belongs to CastSpell.
void ReleaseSpell(LogicObjectBase& caster, SpellId spell, int level, const SpellTarget& target) {
  const SpellCast cast{.caster = caster, .level = level, .target = target};
  switch (spell) {
    case SpellId::kSunshine: return CastSunshine(cast);
    case SpellId::kBlink: return CastBlink(cast);
    case SpellId::kHomePortal: return CastHomePortal(cast);
    case SpellId::kCallTheDead: return CastCallTheDead(cast);
    case SpellId::kLesserItem: return CastLesserItem(cast);
    // 50 at level 1 and 5 more for each level, which reaches the cap of 100 at level 11.
    case SpellId::kTransmute: return OpenExchange(cast, spell, 5 * level + kExchangeBaseRate);
    case SpellId::kMinorItem: return CastMinorItem(cast);
    case SpellId::kAcquire: return CastAcquire(cast);
    case SpellId::kRuneItem: return GiveChosenArtifact(cast);
    // Borrows the row of another id, as kDrainMana and kDivinationBanish do below, so a change to
    // that row alters both spells.
    case SpellId::kIceRingOfIce: return CastRow(SpellId::kRingOfIce, cast);
    case SpellId::kDrainMana: return CastRow(SpellId::kManaLeech, cast);
    case SpellId::kMorphResources:
      // The die of 21 less 11 gives -10 to 10 around the rate of kTransmute: 40 to 60 at level 1,
      // 50 to 70 at level 3.
      return OpenExchange(cast, spell, RollDice(1, 21) - 11 + 5 * level + kExchangeBaseRate);
    case SpellId::kTwinSummoning: return CastTwinSummoning(cast);
    case SpellId::kDivinationBanish: return CastRow(SpellId::kBanish, cast);
    case SpellId::kFarSight: return CastFarSight(cast);
    default: return CastRow(spell, cast);
  }
}

}  // namespace kv
