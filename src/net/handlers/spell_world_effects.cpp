// What spells do to the battle around their targets: the weather, missiles and meteors, a side's
// research and stores, and the deposits of its mines.

#include <algorithm>
#include <array>
#include <optional>

#include "battle/battle_state.h"

#include "battleview/game_view_overlays.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/effects/effect_looks.h"
#include "data/research/research.h"
#include "net/authority.h"
#include "net/handlers/spell_application.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/combat/critical_effects.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

using Target = SpellApplication::Target;

// Carries out the parts of a spell that reach past the units it was cast on. Apart from the
// weather, which takes a bare mode, the functions read their figures from a SpellApplication, and
// V(0) to V(4) mean something different in each of them. Missiles and meteors are built one by one
// and handed to the object grid's active list, so both need a grid and a caster with a display
// object. Sabotage writes straight into the mines' records and then tells one side of the loss.
// Nothing here is kept between calls.
constexpr FourCc kSpellPoints = "PSPR"_cc;
constexpr int kNightfallPace = 3;
constexpr FourCc kDefaultMissile = "EDUM"_cc;
constexpr FourCc kMeteor = "EMTF"_cc;
constexpr int kSpellMissileRange = 20;  // In tiles.
constexpr TextId kSabotageCasterText{900};
constexpr TextId kSabotageVictimText{901};

// The weather that a spell calls, by the request's first value.
enum class WeatherMode { kClearDay, kRainyDay, kClearNight, kRainyNight, kStormyDay, kStormyNight };

}  // namespace

// Light and rain are settled one after the other. Mode 3, kRainyNight, on a dry day first begins
// nightfall and then starts light rain; mode 0 on a wet night begins daybreak and stops the rain.
void ChangeWeather(int mode) {
  // The range check has to come before the cast below. It relies on kClearDay staying first and
  // kStormyNight last in the enum, so a new weather belongs between them.
  if (!HasGameViewOverlays() || mode < static_cast<int>(WeatherMode::kClearDay) ||
      mode > static_cast<int>(WeatherMode::kStormyNight))
    return;
  const auto wanted = static_cast<WeatherMode>(mode);
  Weather& weather = TheGameViewOverlays();
  const bool night = wanted == WeatherMode::kClearNight || wanted == WeatherMode::kRainyNight ||
                     wanted == WeatherMode::kStormyNight;
  if (night) {
    // Nightfall begins only from daytime and daybreak only from night, so calling for the light
    // that already holds does not start the change again.
    if (weather.IsDaytime()) weather.BeginNightfall(kNightfallPace);
  } else if (weather.IsNighttime()) {
    weather.BeginDaybreak(kNightfallPace);
  }
  switch (wanted) {
    case WeatherMode::kClearDay:
    case WeatherMode::kClearNight:
      if (weather.IsRaining()) weather.StopRain();
      break;
    case WeatherMode::kRainyDay:
    case WeatherMode::kRainyNight:
      // Rain that is already falling is left as it is.
      if (!weather.IsRaining()) weather.StartLightRain();
      break;
    default:  // A storm comes with more rain than a shower, and with its lightning.
      if (!weather.IsRaining()) weather.StartMediumStorm();
      break;
  }
}

// Each living target gets a missile from the caster, which deals the damage on arrival.
void LaunchMissiles(SpellApplication& apply) {
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject() || !HasObjectGrid()) return;
  // The look is picked in three steps: the code in the request, then the one that follows from the
  // caster's effective attack values, then the default.
  FourCc code = apply.request.objectCode;
  if (!code) {
    code = GetObjectEffectCode(caster->GetAttackValues(StatKind::kEffective),
                               caster->GetObjectCode(), caster->GetObjectOwner());
  }
  if (!code) code = kDefaultMissile;
  const MissileLook look = GetMissileAnimation(code);
  // Only the low byte of the value counts as the damage type, and the same goes for the roll
  // below.
  const auto type = static_cast<DamageType>(apply.V(1) & 0xFF);
  const int roll = apply.V(3) & 0xFF;
  // The roll is stored on the caster and not on the missiles, so it is set once before the loop
  // and holds for every missile of this cast.
  if (UnitLogicObject* unit = AsUnit(caster)) unit->SetUnitMissileRoll(roll);
  if (BuildingLogicObject* building = AsBuilding(caster)) building->SetBuildingMissileRoll(roll);
  apply.ForEachLiving([&](int, Target& target) {
    // Marked before the checks below, so a living target counts as affected even when it gets no
    // missile.
    target.affected = true;
    if (!target.object->HasDisplayObject()) return;
    const MissileLaunch launch{.graphic = look.graphic,
                               .flightCode = look.flightCode,
                               .shooter = &caster->GetDisplayObject(),
                               .owner = caster->GetObjectOwner(),
                               .range = kSpellMissileRange};
    MissileMapObject* missile = AllocLargeEffectObject(launch, target.object->GetDisplayObject());
    // A return here leaves only this target's turn; the remaining targets still get their
    // missiles.
    if (missile == nullptr) return;
    if (look.emitter != nullptr) missile->SetMissileTrail(*look.emitter);
    missile->ResetMissilePosition();
    // A byte that is no known damage type falls back to magic, so the missile still carries the
    // damage of V(0).
    missile->SetMissileDamage(IsDamageType(type) ? type : DamageType::kMagic, apply.V(0));
    // The missile joins the active list last, when its trail, position and damage are set.
    TheObjectGrid().AddObjectToActiveList(*missile);
  });
}

// Meteors fall on fixed places around the caster.
void RainMeteors(const SpellApplication& apply) {
  struct Offset {
    int dx, dy;
  };
  // The offsets are used from the front and without any random draw, so V(0) = 3 takes the first
  // three, and the same caster cell gives the same places each time.
  static constexpr std::array<Offset, SpellCastRequest::kMaxMeteors> kMeteorOffsets{{{-5, 5},
                                                                                     {-3, -11},
                                                                                     {7, 4},
                                                                                     {1, -4},
                                                                                     {-6, 12},
                                                                                     {11, -8},
                                                                                     {1, -12},
                                                                                     {-11, -4},
                                                                                     {2, 8},
                                                                                     {4, -3}}};
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject() || !HasObjectGrid()) return;
  const Cell tile = caster->GetObjectCell();
  PlaySoundAtTile("STEZ47.wav", tile);
  PlaySoundAtTile("STEZ27.wav", tile);
  const int mapSize = TheObjectGrid().GetObjectGridRowCount();  // Maps are square.
  const MissileLook look = GetMissileAnimation(kMeteor);
  // The clamp keeps k inside the offset table; zero or a negative value drops nothing, though both
  // sounds have been played by then.
  const int count = std::clamp(apply.V(0), 0, SpellCastRequest::kMaxMeteors);
  for (int k = 0; k < count; ++k) {
    const Cell cell{tile.x + kMeteorOffsets[k].dx, tile.y + kMeteorOffsets[k].dy};
    // A place off the map is skipped and not replaced. With the caster at (3, 20) the first offset
    // gives (-2, 25), which is left out, so fewer meteors than V(0) may fall.
    if (cell.x < 0 || cell.y < 0 || cell.x >= mapSize || cell.y >= mapSize) continue;
    const MissileLaunch launch{
        .graphic = look.graphic, .flightCode = look.flightCode, .from = tile};
    MissileMapObject* meteor = AllocLargeEffectObjectAlt(launch, cell);
    if (meteor == nullptr) continue;
    if (look.emitter != nullptr) meteor->SetMissileTrail(*look.emitter);
    meteor->ResetMissilePosition();
    TheObjectGrid().AddObjectToActiveList(*meteor);
  }
}

// The order of the values is gold, metal, crystal, stone, which differs from the order in which
// Sabotage goes through the deposits.
ResourceAmounts ResourcesFromValues(const SpellApplication& apply) {
  ResourceAmounts amounts;
  amounts.gold = ToResourceAmount(apply.V(1));
  amounts.metal = ToResourceAmount(apply.V(2));
  amounts.crystal = ToResourceAmount(apply.V(3));
  amounts.stone = ToResourceAmount(apply.V(4));
  return amounts;
}

void GrantSpellPoints(const SpellApplication& apply) {
  const PlayerId player = apply.request.casterOwner;
  // Only the machine of the casting player grants the points; the others leave at once.
  if (!IsLocalPlayer(player)) return;
  // Each pass grants one point, so V(0) = 3 grants three, and zero or less grants none.
  for (int k = 0; k < apply.V(0); ++k) GrantResearch(player, kSpellPoints);
}

// A mine's deposits, in the order in which the sabotage looks at them; the last one above 1 loses.
void Sabotage(SpellApplication& apply) {
  static constexpr std::array kOrder{Resource::kGold, Resource::kStone, Resource::kMetal,
                                     Resource::kCrystal};
  int loss = 0;
  PlayerId victim = kNoPlayer;
  bool visited = false;
  for (int i = 0; i < apply.Count(); ++i) {
    BuildingLogicObject* mine = AsBuilding(apply.targets[i].object);
    if (mine == nullptr) continue;
    visited = true;
    victim = mine->GetObjectOwner();
    // A reference, so that the loss below is written into the mine's own record.
    ResourceAmounts& deposits = mine->record.deposits;
    std::optional<Resource> chosen;
    for (const Resource resource : kOrder) {
      // Later resources overwrite earlier ones. With gold 500, stone 1, metal 40 and crystal 1 the
      // choice ends on metal.
      if (deposits[resource] > 1) chosen = resource;
    }
    if (!chosen) continue;
    const int before = deposits[*chosen];
    // A deposit is never brought below 1. With V(0) = 200, a deposit of 500 falls to 300 and adds
    // 200 to the loss, while one of 100 falls to 1 and adds 99.
    deposits[*chosen] = ToResourceAmount(std::max(1, before - apply.V(0)));
    loss += before - deposits[*chosen];
  }
  // Without a single mine among the targets there is no banner; mines that had nothing to lose
  // still bring one, with a loss of 0.
  if (!visited) return;
  const PlayerId caster = apply.request.casterOwner;
  // The caster is asked first, so a player who sabotages his own mine reads the caster's text
  // only. Both banners take the caster's colour.
  if (IsLocalPlayer(caster)) {
    ShowBanner(FormatGameString(kSabotageCasterText, loss), caster);
  } else if (IsLocalPlayer(victim)) {
    ShowBanner(FormatGameString(kSabotageVictimText, loss), caster);
  }
}

}  // namespace kv
