// The unit's blows, its strikes and its casts, and the items that the local hero walks up to.

#include <algorithm>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/effects/effect_spawning.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/sides/side_resources.h"
#include "data/types/army_type.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/authority.h"
#include "net/messages/combat.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/sprite_bank.h"
#include "world/combat/attack_resolution.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/placed_item_data.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kStrikeStepTime = 100;
constexpr int kCastStepTime = 50;
constexpr int kFramelessAttack = 16;
constexpr FourCc kStrikeEffect = "EZ56"_cc;
constexpr std::string_view kPickupSound = "goodselect.wav";
constexpr int kPickupVolume = 64;  // Before the effects' own volume.
// Frames of the object grid since the inventory last heard from the player.
constexpr int kQuietFramesBeforeTheBagOpens = 200;

// The gesture of a conversion. A figure drawn without one stands while it works, rather than
// vanish.
SpriteAction ConversionGesture(SpriteIndex sprite) {
  return TheSpriteBank().IsSpriteActionPresent(sprite, SpriteAction::kStrike)
             ? SpriteAction::kStrike
             : SpriteAction::kStand;
}

int ScriptFrames(SpriteIndex sprite, SpriteAction action) {
  return std::min(TheSpriteBank().GetSpriteActionFrameCount(sprite, action),
                  AnimationScript::kHighestLastStep);
}

// The hero's own skill at quick blows, from the local player's record, whoever owns the hero.
int HeroAttackSpeedSkill() {
  const HeroRecord& hero = GetCurrentHero();
  const auto found = std::ranges::find(hero.skills, BonusType::kAttackSpeed, &HeroSkill::type);
  return found == hero.skills.end() ? 0 : found->level;
}

int BaseAttackDuration(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  if (unit.IsHero()) {
    const int bonus = GetPlayerAttributeBonus(owner, AttributeFormula::kAttackSpeed);
    const int skill = 100 + 4 * HeroAttackSpeedSkill();
    return 1000 - bonus * 10 * skill / 100;
  }
  return std::max(1500 - 10 * GetPlayerMorale(owner), 500);
}

}  // namespace

void UnitMapObject::SendUnitStrikeMessage() {
  if (logic == nullptr) return;
  SendGameMessage(StrikeMessage{.unit = logic->GetObjectId(), .cell = tile});
}

void UnitMapObject::SendUnitAttackMessage(Direction facing) {
  UnitLogicObject* unit = Unit();
  if (unit == nullptr || unit->currentTarget == nullptr) return;
  LogicObjectBase& target = *unit->currentTarget;
  const AttackValues attack = unit->GetAttackValues(StatKind::kEffective);
  AttackStartMessage message{.attacker = unit->GetObjectId(),
                             .target = target.GetObjectId(),
                             .attackerOwner = unit->GetObjectOwner(),
                             .targetOwner = target.GetObjectOwner(),
                             .attackerCell = tile,
                             .targetCell = target.GetObjectCell(),
                             .facing = facing,
                             .damage = attack.damage,
                             .damageType = attack.damageType,
                             .range = attack.range,
                             .attackSpeed = GetUnitAttackSpeed(*unit),
                             .roll = RollDice(1, 100),
                             .counter = NextCounter()};
  // Blows at close quarters are settled here, once; missiles are settled where they land.
  if (attack.range <= 1) {
    const AttackResult result = ResolveAttack(*unit, target);
    message.damage = result.blow.damage;
    message.hitKind = result.blow.hitKind;
    message.hitValue = result.blow.hitValue;
  }
  SendGameMessage(message);
}

void UnitMapObject::StartUnitAttackAnimation(std::optional<Direction> facing,
                                             std::optional<int> speed) {
  if (!IsAlive()) return;
  RevealIfConcealed();
  UnitLogicObject* unit = Unit();
  // Whoever runs the computer players asks, as when the unit is hurt: in single play too.
  if (unit != nullptr && IsComputerPlayer(unit->GetObjectOwner()) && IsSessionHost() &&
      unit->transformation.capable && !unit->transformation.active &&
      GetPlayerResearchLevel(unit->GetObjectOwner(), research::kDrunkenRage) != 0) {
    unit->transformation.requested = true;
    unit->autoAbility = true;
  }

  const int facingRow = facing ? static_cast<int>(*facing) : row;
  const bool noFrames = Type().displayFlags.Has(UnitDisplayFlag::kNoFrames);
  const bool castsFromItems = unit != nullptr && unit->IsHero() && HasGrantedRangedAttack(*unit);
  const SpriteAction attack = castsFromItems ? SpriteAction::kCast : SpriteAction::kAttack;
  if (castsFromItems) unit->cast.spell = SpellId{-1};
  const int frames = ScriptFrames(spriteIndex, attack);
  if (frames == 0 && !noFrames) return;
  BeginScript(attack);
  script_.lastStep = noFrames ? kFramelessAttack : frames;

  const int now = GetGameClock();
  const int pace = std::max(speed.value_or(unit != nullptr ? GetUnitAttackSpeed(*unit) : 10), 1);
  const int duration = (unit != nullptr ? BaseAttackDuration(*unit) : 1000) * 10 / pace;
  const int stepTime = std::max(duration / script_.lastStep, 0);
  const AttackDelay delay = unit != nullptr ? unit->attackDelay : AttackDelay{};

  int due = now;
  for (int i = 0; i <= script_.lastStep; ++i) {
    const int shownFrame = i < script_.lastStep ? i : 0;
    if (noFrames) {
      SetStep(i, now + i * stepTime, facingRow, 0, SpriteAction::kStand);
      continue;
    }
    if (i > 0) due += stepTime + (i < delay.frames ? delay.time : 0);
    SetStep(i, delay.frames > 0 ? due : now + i * stepTime, facingRow, shownFrame, std::nullopt);
  }
  row = facingRow;
  RunScript(now);
}

void UnitMapObject::PlayUnitStrikeAnimation() {
  if (!IsAlive()) return;
  RevealIfConcealed();
  BeginScript(ConversionGesture(spriteIndex));
  // The gesture takes as long as its own pictures, none at all for a figure drawn without them.
  script_.lastStep = ScriptFrames(spriteIndex, SpriteAction::kStrike);
  const int now = GetGameClock();
  for (int i = 0; i <= script_.lastStep; ++i) {
    SetStep(i, now + kStrikeStepTime * i, 0, i < script_.lastStep ? i : 0, std::nullopt);
  }
  // It ends facing the viewer, standing.
  constexpr int kSouth = static_cast<int>(Direction::kSouth);
  for (int i = std::max(script_.lastStep - 1, 0); i <= script_.lastStep; ++i) {
    script_.steps[i].row = kSouth;
    script_.steps[i].frame = 0;
    script_.steps[i].drawAction = SpriteAction::kStand;
  }
  // Without pictures of its own the gesture is a single step that ends as soon as it is due, and
  // while the conversion runs it starts again each time: no step is ever shown. Stand at once,
  // or the figure keeps the row and frame of whatever it did before, a walk's or a flourish's
  // frame that its standing sheet may not have, and is drawn as nothing.
  if (script_.lastStep == 0) {
    PassStep(0);
    script_.currentStep = AnimationScript::kNotBegun;  // The step still ends it when it is due.
  }
  RunScript(now);
  if (logic != nullptr) {
    SpawnEffectAtUnit(*logic, kStrikeEffect, {.atFeet = false, .rowOffset = 2});
  }
}

void UnitMapObject::PlayUnitSpecialAnimation(std::optional<Direction> facing) {
  if (!IsAlive()) return;
  RevealIfConcealed();
  const int facingRow = facing ? static_cast<int>(*facing) : row;
  BeginScript(SpriteAction::kCast);
  script_.lastStep = ScriptFrames(spriteIndex, SpriteAction::kCast);
  const int now = GetGameClock();
  for (int i = 0; i <= script_.lastStep; ++i) {
    SetStep(i, now + kCastStepTime * i, facingRow, i < script_.lastStep ? i : 0, std::nullopt);
  }
  RunScript(now);
}

bool UnitMapObject::VisitAdjacentSite(Cell cell) {
  if (!HasPathGrid() || !HasMapView()) return false;
  const CellRect map = TheMapView().GetMapTiles();
  for (int y = cell.y - 1; y <= cell.y + 1; ++y) {
    for (int x = cell.x - 1; x <= cell.x + 1; ++x) {
      if (!map.Contains({x, y})) continue;
      PlacedItemLogicObject* item = ThePathGrid().GetPathCell({x, y}).droppedItems;
      if (item == nullptr) continue;
      const PlacedItemData contents = item->CopyPlacedItemData();
      // Kept as it always was: a chest that is closed or bare ends the look along its row.
      if (contents.empty || contents.inUse || contents.count == 0) break;

      if (contents.isTreasure) {
        if (const auto resource = TreasureResource(contents.slots[0].value)) {
          ResourceAmounts found;
          found[*resource] = kTreasureAmount;
          AddSideResources(GetLocalPlayer(), found);
        }
        TheSoundSystem().PlaySoundFile(kPickupSound, {.volume = kPickupVolume});
        SendGameMessage(ChestEmptyMessage{.empty = true, .chest = item->GetObjectId()});
        return true;
      }

      MapView& view = TheMapView();
      if (const GamePanel* open = view.GetOpenGameDialog();
          open != nullptr && open->GetGameDialogKind() == GamePanelKind::kTutorialText) {
        view.CloseMapViewPanel();
      }
      if (view.GetOpenGameDialog() != nullptr) return false;
      // Only once the player has left the inventory alone for a while: a hero that stays by a
      // bag would otherwise have it open again as soon as it is closed.
      if (TheObjectGrid().GetFrameCounter() <= kQuietFramesBeforeTheBagOpens) return false;
      view.OpenMapViewPanel(CreateHeroInventoryPanel(item));
      RefreshCommandPanel(true);
      return true;
    }
  }
  return false;
}

}  // namespace kv
