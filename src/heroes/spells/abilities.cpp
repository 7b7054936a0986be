// The abilities that some units have beside spells: they cost no mana, and each sends one request
// to the host just as a spell does.
#include "heroes/spells/abilities.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "core/dice.h"
#include "core/text/game_text.h"
#include "data/codes.h"
#include "heroes/hero_bonuses.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_request.h"
#include "net/authority.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/objects/logic_object.h"

namespace kv {
namespace {

// One radius serves both harvests, counted in tiles from the caster's cell. The clearing that goes
// out with the request reaches one tile further, as it does for the raising below.
constexpr int kHarvestRadius = 6;
constexpr int kHarvestClearing = 7;  // What every machine then clears around the unit.
constexpr int kRaisingRadius = 20;
constexpr int kRaisingClearing = 21;
constexpr int kGainBannerTime = 3;  // In units of 18 frames.

// The formats of what a harvest yields, one for each resource.
constexpr TextId kGoldGained{119};
constexpr TextId kMetalGained{120};
constexpr TextId kStoneGained{121};
constexpr TextId kCrystalGained{122};

// The inner call goes to the overload that takes a code, so this does not call itself. The kind is
// tested first, which keeps units out whatever their code.
bool IsCorpse(const MapObjectBase& object) {
  return object.kind == MapObjectKind::kEffect && IsCorpse(object.code);
}

// Corpses and wrecks are both effects, while a body must be a unit, so neither can also count as a
// body.
bool IsWreck(const MapObjectBase& object) {
  return object.kind == MapObjectKind::kEffect && IsWreck(object.code);
}

// A unit that has died and still lies on the map.
bool IsBody(const MapObjectBase& object) {
  // The pointer is tested before the hit points are read through it. A stowed object does not
  // count, even with no hit points left.
  return object.kind == MapObjectKind::kUnit && object.logic != nullptr &&
         object.logic->GetHitPoints() <= 0 && !object.logic->IsObjectStowed();
}

// Everything within the radius of the centre, row by row as the grid lists it.
template <class Visit>
void ForEachWithin(Cell centre, int radius, Visit visit) {
  // Without a grid nothing is visited, so a caller's totals stay at their starting values.
  if (!HasObjectGrid()) return;
  const ObjectGrid& grid = TheObjectGrid();
  // The rows are a coarse cut, held within the grid: in a tall enough grid, a centre in row 10
  // with radius 6 takes rows 3 to 16. The circle test below makes the exact choice.
  const int first = std::max(0, centre.y - radius - 1);
  const int end = std::min(grid.GetObjectGridRowCount() - 1, centre.y + radius + 1);
  for (int row = first; row < end; ++row) {
    grid.ForEachObjectInRow(row, [&](const MapObjectBase& object) {
      const int dx = object.tile.x - centre.x;
      const int dy = object.tile.y - centre.y;
      // Squares are compared, so no root is needed. With radius 6 an offset of (4, 4) gives 32
      // against 36 and counts, while (5, 4) gives 41 and does not.
      if (dx * dx + dy * dy <= radius * radius) visit(object);
    });
  }
}

// In the order of the request's values from the second on.
struct Gains {
  int gold = 0;
  int metal = 0;
  int stone = 0;
  int crystal = 0;
};

// One roll sets the amount and a second picks the single resource that gets it: gold and metal
// come up two times in six, stone and crystal once each. At level 3 the amount lies between 3 and
// 60.
void AddBodyGain(Gains& gains, int level) {
  const int amount = RollDice(level, 20);
  switch (RollDice(1, 6)) {
    case 1:
    case 2: gains.gold += amount; break;
    case 3:
    case 4: gains.metal += amount; break;
    case 5: gains.stone += amount; break;
    default: gains.crystal += amount; break;
  }
}

// A wreck may pay several resources at once. Each call of the lambda rolls afresh, with one die
// more than the level and 20 on top: at level 1, roll(20) gives 22 to 60 and roll(40) gives 22 to
// 100. The default case is a roll of 8, the one case that yields crystal.
void AddWreckGain(Gains& gains, int level) {
  const int n = level + 1;
  const auto roll = [n](int sides) { return RollDice(n, sides) + 20; };
  switch (RollDice(1, 8)) {
    case 1:
    case 2:
      gains.metal += roll(20);
      gains.stone += roll(20);
      break;
    case 3:
    case 4: gains.metal += roll(40); break;
    case 5:
    case 6: gains.stone += roll(40); break;
    case 7:
      gains.gold += roll(20);
      gains.metal += roll(20);
      break;
    default:
      gains.gold += roll(20);
      gains.metal += roll(20);
      gains.stone += roll(20);
      gains.crystal += roll(20);
      break;
  }
}

// The line appears only on the machine of the player who gains. A resource with nothing gained is
// left out, and when all four are zero there is no banner.
void TellGains(PlayerId player, const Gains& gains) {
  if (!IsLocalPlayer(player) || !HasGameViewOverlays()) return;
  std::string line;
  for (const auto& [amount, text] :
       {std::pair{gains.gold, kGoldGained}, std::pair{gains.metal, kMetalGained},
        std::pair{gains.stone, kStoneGained}, std::pair{gains.crystal, kCrystalGained}}) {
    if (amount != 0) line += FormatGameString(text, amount) + "   ";
  }
  if (line.empty()) return;
  TheGameViewOverlays().SetOverlayMessageText(line);
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kLower, kGainBannerTime, -1);
}

// The request goes out even when every gain is zero, and still carries the clearing.
void SendGains(const LogicObjectBase& unit, SpellRequestKind kind, const Gains& gains) {
  TellGains(unit.GetObjectOwner(), gains);
  SpellCastRequest request = MakeSpellRequest(unit, 0, 6);
  request.kind = kind;
  request.casterEffect = "EZ44"_cc;
  // Value 0 is the clearing and values 1 to 4 are the gains. Only the position tells what a number
  // means, so the order here must stay in step with the readers of the request.
  const std::array values{kHarvestClearing, gains.gold, gains.metal, gains.stone, gains.crystal};
  for (std::size_t i = 0; i < values.size(); ++i) SetValue(request, static_cast<int>(i), values[i]);
  SendSpellRequest(request);
}

// What differs from one summoning ability to the next. A caller that leaves out the count and the
// experience gets one creature with none.
struct AbilitySummon {
  FourCc code;
  int count = 1;
  int experience = 0;
  FourCc impact;
  int effectNumber = 0;
};

void SendAbilitySummon(const LogicObjectBase& unit, Cell cell, const AbilitySummon& summon) {
  // Where the unit is run is tested first, because CanPlayerAddToArmy may play the announcement of
  // a full army. The room it asks for is that of one creature, whatever the count, and a code
  // without an army type stops the cast too.
  if (!IsUnitRunHere(unit) || !CanPlayerAddToArmy(unit.GetObjectOwner(), summon.code)) return;
  SpellCastRequest request = MakeSpellRequest(unit, summon.effectNumber, 5);
  request.kind = SpellRequestKind::kSummon;
  request.impactEffect = summon.impact;
  SetSummon(request, unit.GetObjectOwner(), cell,
            {.code = summon.code, .count = summon.count, .experience = summon.experience});
  SendSpellRequest(request);
}

// The bonus depends on the owner and on the type called, not on the caster's own type. It is
// passed on as experience of what is raised.
int TypeBonus(const LogicObjectBase& unit, FourCc code) {
  return GetUnitTypeHeroBonus(unit.GetObjectOwner(), code);
}

}  // namespace

// An empty code marks a body that leaves nothing, and CastAbilityAhlxArea passes over such bodies.
bool HasCorpseCode(const UnitMapObject& body) { return body.deathEffectCode != FourCc{}; }

// A corpse pays 1 to 20 gold whatever the level, while a body pays by level through AddBodyGain.
void CastHarvestCorpsesAbility(LogicObjectBase& caster, int level) {
  if (!IsUnitRunHere(caster) || !caster.HasDisplayObject()) return;
  Gains gains;
  ForEachWithin(caster.GetObjectCell(), kHarvestRadius, [&](const MapObjectBase& object) {
    if (IsCorpse(object)) gains.gold += RollDice(1, 20);
    if (IsBody(object)) AddBodyGain(gains, level);
  });
  SendGains(caster, SpellRequestKind::kHarvestCorpses, gains);
}

void CastSalvageRuinsAbility(LogicObjectBase& caster, int level) {
  if (!IsUnitRunHere(caster) || !caster.HasDisplayObject()) return;
  Gains gains;
  ForEachWithin(caster.GetObjectCell(), kHarvestRadius, [&](const MapObjectBase& object) {
    if (IsWreck(object)) AddWreckGain(gains, level);
  });
  SendGains(caster, SpellRequestKind::kSalvageWrecks, gains);
}

// A room of exactly one calls two creatures, and anything else four. An owner that is no player
// gets a default strength instead of a lookup. Each level above the first adds 20 experience to
// the bonus: nothing at level 1, 40 at level 3.
void CastAbilityAaba(LogicObjectBase& caster, int level, Cell cell) {
  constexpr FourCc kCode = "AABA"_cc;
  const ArmyStrength army =
      IsPlayer(caster.GetObjectOwner()) ? GetArmyStrength(caster.GetObjectOwner()) : ArmyStrength{};
  const int count = army.Room() == 1 ? 2 : 4;
  SendAbilitySummon(caster, cell,
                    {.code = kCode,
                     .count = count,
                     .experience = TypeBonus(caster, kCode) + 20 * level - 20,
                     .impact = "EZ08"_cc,
                     .effectNumber = 13});
}

// One creature comes at every level, by the default count. The level shows only in the experience,
// again 20 for each step above the first.
void CastAbilityAklx(LogicObjectBase& caster, int level, Cell cell) {
  constexpr FourCc kCode = "AKLX"_cc;
  SendAbilitySummon(caster, cell,
                    {.code = kCode,
                     .experience = TypeBonus(caster, kCode) + 20 * level - 20,
                     .impact = "EZ08"_cc,
                     .effectNumber = 53});
}

// Here the level buys numbers instead of experience: level 3 calls seven.
void CastAbilityAosx(LogicObjectBase& caster, int level, Cell cell) {
  constexpr FourCc kCode = "AOSX"_cc;
  SendAbilitySummon(caster, cell,
                    {.code = kCode,
                     .count = level + 4,
                     .experience = TypeBonus(caster, kCode),
                     .impact = "EZ18"_cc,
                     .effectNumber = 53});
}

// The level counts as in the ability above, but with two creatures fewer: level 3 calls five.
void CastAbilityAhlx(LogicObjectBase& caster, int level, Cell cell) {
  constexpr FourCc kCode = "AHLX"_cc;
  SendAbilitySummon(caster, cell,
                    {.code = kCode,
                     .count = level + 2,
                     .experience = TypeBonus(caster, kCode),
                     .impact = "EZ18"_cc,
                     .effectNumber = 53});
}

void CastAbilityAasx(LogicObjectBase& caster, int count, Cell cell) {
  constexpr FourCc kCode = "AASX"_cc;
  SendAbilitySummon(caster, cell,
                    {.code = kCode,
                     .count = count,
                     .experience = TypeBonus(caster, kCode),
                     .impact = "EZ08"_cc,
                     .effectNumber = 13});
}

// Unlike the summons to a cell, this does not ask CanPlayerAddToArmy. The remains are looked up
// here, and their cells travel in the request.
void CastAbilityAhlxArea(LogicObjectBase& caster) {
  if (!IsUnitRunHere(caster) || !caster.HasDisplayObject()) return;
  constexpr FourCc kCode = "AHLX"_cc;
  SpellCastRequest request = MakeSpellRequest(caster, 255, 22);
  request.kind = SpellRequestKind::kSummonFromRemains;
  request.objectCode = kCode;
  request.casterEffect = "EZ02"_cc;
  request.impactEffect = "EZ08"_cc;
  ForEachWithin(caster.GetObjectCell(), kRaisingRadius, [&](const MapObjectBase& object) {
    const auto* body = MapObjectAs<UnitMapObject>(&object);
    // A corpse qualifies at once; a body must also be a unit object with a corpse code. The null
    // test has to stand before the dereference.
    if (IsCorpse(object) || (IsBody(object) && body != nullptr && HasCorpseCode(*body))) {
      AddTargetCells(request, caster.GetObjectOwner(), object.tile, 1);
    }
  });
  // The count is read only now, because the loop above is what fills it.
  SetValue(request, 0, request.targetCount);
  SetValue(request, 1, TypeBonus(caster, kCode));
  SetValue(request, 2, 1);
  SetValue(request, 3, kRaisingClearing);
  SendSpellRequest(request);
}

void CastDiseaseAbility(LogicObjectBase& caster, int level) {
  if (!IsUnitRunHere(caster)) return;
  // The living kinds and the saurians; a daemon catches no disease.
  constexpr ArmyFlags kCatchesDisease{ArmyFlag::kHuman,    ArmyFlag::kDwarf,   ArmyFlag::kHighElf,
                                      ArmyFlag::kWoodElf,  ArmyFlag::kDarkElf, ArmyFlag::kBarbarian,
                                      ArmyFlag::kMinotaur, ArmyFlag::kSwarm,   ArmyFlag::kMonster,
                                      ArmyFlag::kDragon,   ArmyFlag::kSaurian};
  SpellCastRequest request = MakeSpellRequest(caster, 15, 18);
  request.kind = SpellRequestKind::kCondition;
  request.casterEffect = "ECHC"_cc;
  request.impactEffect = "EZ29"_cc;
  // The request carries the terms of a search, not a list of cells. The radius counts levels from
  // zero, so level 1 passes 0.
  SetTargetSearch(request, {.radius = GetCasterRadius(caster, level - 1),
                            .sides = SideFilter::kOthers,
                            .classes = ClassFilter::kUnits,
                            .required = kCatchesDisease});
  SetValue(request, 0, 5);
  SendSpellRequest(request);
}

void CastAbilityLevelled(LogicObjectBase& caster, int level) {
  if (!IsUnitRunHere(caster)) return;
  SpellCastRequest request = MakeSpellRequest(caster, 15, 18);
  request.kind = SpellRequestKind::kMeteors;
  SetTargetSearch(request,
                  {.radius = GetCasterRadius(caster, level - 1), .sides = SideFilter::kOthers});
  // Level 3 asks for 8 meteors. The cap holds high levels to the most that a request may ask for.
  SetValue(request, 0, std::min(level + 5, SpellCastRequest::kMaxMeteors));
  SendSpellRequest(request);
}

// Neither a cell nor a search is set here; the request carries just the loss, 6000 at level 3, and
// the effect on the caster.
void CastWeakenAbility(LogicObjectBase& caster, int level) {
  if (!IsUnitRunHere(caster)) return;
  constexpr int kLossPerLevel = 2000;  // An amount of the struck value, however large it looks.
  SpellCastRequest request = MakeSpellRequest(caster, 0, 27);
  request.kind = SpellRequestKind::kSabotage;
  request.casterEffect = "EZ30"_cc;
  SetValue(request, 0, kLossPerLevel * level);
  SendSpellRequest(request);
}

}  // namespace kv
