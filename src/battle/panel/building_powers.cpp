// The building powers of the command panel: which one the selected building offers, as the
// building rules say, and the buttons that pay for them. The price always goes first, as its own
// message; an effect that the host refuses later is not refunded.
#include "battle/panel/building_powers.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "ai/ai_players.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/order_requests.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "heroes/spells/building_casts.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/creation.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "panels/trade_panels.h"
#include "platform/platform.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_powers.h"
#include "world/events/announcements.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kBuildingSpell = 255;  // The effect number of what buildings cast.
constexpr FourCc kWeatherEffect = "EZ19"_cc;
constexpr TextId kTradeTitle{116};
constexpr int kNextPressDelay = 1000;
constexpr int kCallUpDelay = 3000;
constexpr int kSummonDelay = 1000;

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

// The local player's own finished building at the head of the selection.
BuildingLogicObject* OwnFinishedHead() {
  BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectOwner() != GetLocalPlayer()) return nullptr;
  return building->construction.active ? nullptr : building;
}

bool HeadOffers(BuildingPower power) {
  const BuildingLogicObject* building = OwnFinishedHead();
  return building != nullptr &&
         OffersBuildingPower(power, building->GetObjectCode(), building->GetObjectOwner());
}

int Stock(Resource resource) { return GetSideSlot(GetLocalPlayer()).stock[resource]; }

Announcement ShortOf(Resource resource) {
  return resource == Resource::kGold ? Announcement::kNeedGold : Announcement::kNeedCrystal;
}

// Plays the announcement when the local side cannot pay.
bool CanPay(Resource resource, int price) {
  if (Stock(resource) >= price) return true;
  PlaySystemAnnouncement(ShortOf(resource));
  return false;
}

void Pay(PlayerId owner, Resource resource, int price) {
  SpendResourcesMessage payment{.side = owner};
  payment.amounts[resource] = ToResourceAmount(price);
  SendGameMessage(payment);
}

void RedrawMap() {
  if (HasMapView()) TheMapView().InvalidateMapView();
}

void BackToBuildingPage() {
  PlayClickSound();
  SetCommandPanelValue(PanelMode::kBuilding);
}

// Whether the press comes long enough after the last one that passed; either way it now counts.
bool PassesDelay(std::uint32_t& stamp, int delay) {
  const std::uint32_t now = Now();
  if (stamp != 0 && now <= stamp + static_cast<std::uint32_t>(delay)) return false;
  stamp = now;
  return true;
}

// Units step out of the building's door, as many as the army has room for.
bool RunCallUp(const CallUpRule& callUp, int delay, std::uint32_t& stamp) {
  const int count = std::min(GetArmyStrength(GetLocalPlayer()).Room(), callUp.batch);
  if (count <= 0 || !PassesDelay(stamp, delay)) return false;
  const int price = count * callUp.price.amount;
  if (!CanPay(callUp.price.resource, price)) return false;
  BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectOwner() != GetLocalPlayer()) return false;
  const FourCc code = building->GetObjectCode();
  if (code == FourCc{} || std::ranges::find(callUp.buildings, code) == callUp.buildings.end()) {
    return false;
  }
  const Cell exit = GetBuildingExitCell(*building);
  if (exit.x < 0) return false;
  const PlayerId owner = building->GetObjectOwner();
  Pay(owner, callUp.price.resource, price);
  for (int k = 0; k < count; ++k) {
    SendGameMessage(
        CreateUnitMessage{
            .owner = owner, .code = callUp.unit, .cell = exit, .summoned = callUp.summoned},
        kToHost);
  }
  RedrawMap();
  return true;
}

SpellCastRequest BuildingRequest(const LogicObjectBase& caster, SpellRequestKind kind) {
  SpellCastRequest request;
  request.caster = caster.GetObjectId();
  request.casterOwner = caster.GetObjectOwner();
  request.effectNumber = kBuildingSpell;
  request.kind = kind;
  request.targetAnimation = -1;
  return request;
}

void CastWeather(int price, int mode) {
  LogicObjectBase* head = GetSelectionHead();
  if (head == nullptr || !CanPay(Resource::kCrystal, price)) return;
  Pay(GetLocalPlayer(), Resource::kCrystal, price);
  SpellCastRequest request = BuildingRequest(*head, SpellRequestKind::kWeather);
  request.casterEffect = kWeatherEffect;
  request.values[0] = static_cast<std::int16_t>(mode);
  SendGameMessage(request, kToHost);
  BackToBuildingPage();
}

bool IsRaining() { return HasGameViewOverlays() && TheGameViewOverlays().IsRaining(); }
bool IsNighttime() { return HasGameViewOverlays() && TheGameViewOverlays().IsNighttime(); }

struct SpellButton {
  Resource resource = Resource::kCrystal;
  int price = 0;
  bool (*ownTest)(const LogicObjectBase&) = nullptr;
  void (*cast)(BuildingLogicObject&) = nullptr;
  bool whileBuilt = true;  // Refused while the building is still being put up.
};

void RunSpellButton(const SpellButton& button, std::uint32_t& nextPress) {
  BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr) return;
  if (button.whileBuilt && building->construction.active) return;
  const std::uint32_t now = Now();
  if (now < nextPress) return;
  nextPress = now + kNextPressDelay;
  if (!CanPay(button.resource, button.price)) return;
  if (button.ownTest != nullptr && !button.ownTest(*building)) {
    PlayInterfaceSound(ErrorChannel());
    return;
  }
  button.cast(*building);
  if (!button.whileBuilt) return BackToBuildingPage();
  SetCommandPanelValue(PanelMode::kBuilding);
  RefreshCommandPanel();
}

// When each button last let a press through (the call-ups and summons), or when it next will (the
// spell buttons), on the platform's clock. They keep a player from paying twice with one
// impatient double click, so they belong to the panel, not to a battle: kept for the program's
// life, a new battle waits at most a few seconds for the old ones.
struct PressStamps {
  std::uint32_t callUp = 0;
  std::uint32_t barracks = 0;
  std::uint32_t majorSummons = 0;
  std::uint32_t minorSummons = 0;
  std::uint32_t healing = 0;
  std::uint32_t missiles = 0;
  std::uint32_t plague = 0;
  std::uint32_t levelled = 0;
  std::uint32_t timedEffect = 0;
  std::uint32_t areaSpell = 0;
  std::uint32_t idleBuilderError = 0;
};
PressStamps stamps;

}  // namespace

bool HasCallUpPower() { return HeadOffers(BuildingPower::kCallUp); }
bool HasBarracksCallPower() { return HeadOffers(BuildingPower::kBarracksCall); }
bool HasTradePower() { return HeadOffers(BuildingPower::kTrade); }
bool HasClearSkyPower() { return HeadOffers(BuildingPower::kClearSky); }
bool HasNightPower() { return HeadOffers(BuildingPower::kNightfall); }
bool HasStormPower() { return HeadOffers(BuildingPower::kStorm); }
bool HasHealingPower() { return HeadOffers(BuildingPower::kHealing); }
bool HasSummonPower() { return HeadOffers(BuildingPower::kSummon); }
bool HasTimedEffectPower() { return HeadOffers(BuildingPower::kTimedEffect); }
bool HasMissilePower() { return HeadOffers(BuildingPower::kMissiles); }
bool HasPlaguePower() { return HeadOffers(BuildingPower::kPlague); }
bool HasAreaSpellPower() { return HeadOffers(BuildingPower::kAreaSpell); }
bool HasLevelledPower() { return HeadOffers(BuildingPower::kLevelled); }

void CallUpUnits(int) { RunCallUp(kCallUp, kCallUpDelay, stamps.callUp); }

void CallUpBarracksUnits(int) { RunCallUp(kBarracksCall, kCallUpDelay, stamps.barracks); }

void SummonMajorUnit(int) {
  if (RunCallUp(kMajorSummons, kSummonDelay, stamps.majorSummons)) {
    BackToBuildingPage();
  }
}

void SummonMinorUnit(int) {
  if (RunCallUp(kMinorSummons, kSummonDelay, stamps.minorSummons)) {
    BackToBuildingPage();
  }
}

void CastClearSky(int) { CastWeather(kClearSkyPrice, 0); }
void CastNightfall(int) { CastWeather(kNightfallPrice, IsRaining() ? 3 : 2); }
void CastStorm(int) { CastWeather(kStormPrice, IsNighttime() ? 5 : 4); }

void PayAndCastMajorHealingButton(int) {
  RunSpellButton({.price = kMajorHealingPrice, .cast = PayAndCastMajorHealing, .whileBuilt = false},
                 stamps.healing);
}
void CastBuildingMissiles(int) {
  RunSpellButton({.price = kBuildingMissilesPrice,
                  .ownTest = IsEvilEnemyNearUnit,
                  .cast = PayAndCastEmm2Effect},
                 stamps.missiles);
}
void CastBuildingPlague(int) {
  RunSpellButton(
      {.price = kChaosPlaguePrice, .ownTest = IsEnemyUnitNearUnit, .cast = PayAndCastChaosPlague},
      stamps.plague);
}
void CastBuildingAreaSpell(int) {
  RunSpellButton({.price = kAreaSpellPrice, .cast = PayAndCastAreaSpell}, stamps.areaSpell);
}
void CastBuildingTimedEffect(int) {
  RunSpellButton({.price = kTimedEffectPrice, .cast = PayAndCastTimedEffect}, stamps.timedEffect);
}
void CastBuildingLevelledAbility(int) {
  RunSpellButton({.resource = Resource::kGold,
                  .price = kLevelledAbilityPrice,
                  .cast = PayAndCastLevelledAbility},
                 stamps.levelled);
}

void OpenTradeChooser(int) {
  BackToBuildingPage();
  if (GetSelectionHead() == nullptr || !HasMapView()) return;
  MapView& view = TheMapView();
  const GamePanel* open = view.GetOpenGameDialog();
  if (open != nullptr && open->GetGameDialogKind() == GamePanelKind::kTutorialText)
    view.CloseMapViewPanel();
  const int rate = GetMarketTradeRate(GetLocalPlayer());
  if (GamePanelPtr chooser = CreateSpellTargetPanel(GetGameString(kTradeTitle), rate, false))
    view.OpenMapViewPanel(std::move(chooser));
  RefreshCommandPanel();
}

// The walk round the local player's objects starts after the one selected builder, or else at the
// second object of the list, and so passes the first one by unless it stands alone.
void SelectNextIdleBuilder() {
  const PlayerId local = GetLocalPlayer();
  LogicObjectBase* const head = TheObjectManager().GetOwnerListHead(local);
  const auto isBuilder = [](const LogicObjectBase* object) {
    const UnitLogicObject* unit = AsUnit(const_cast<LogicObjectBase*>(object));
    return unit != nullptr && GetUnitBuildRate(*unit) != 0;
  };
  LogicObjectBase* start = nullptr;
  LogicObjectBase* selected = GetSelectionHead();
  if (CountSelectedObjects() == 1 && selected->GetObjectOwner() == local && isBuilder(selected))
    start = selected;
  LogicObjectBase* walk = nullptr;
  if (start != nullptr) {
    walk = start->GetNextInOwnerList() != nullptr ? start->GetNextInOwnerList() : head;
  } else if (head != nullptr) {
    walk = head->GetNextInOwnerList() != nullptr ? head->GetNextInOwnerList() : head;
  }
  LogicObjectBase* found = nullptr;
  if (walk != start) {
    int steps = kObjectIdsPerPlayer;  // However the list may change under a voice or a sound.
    for (LogicObjectBase* object = walk; object != nullptr && object != start && steps-- > 0;) {
      if (isBuilder(object) && !object->IsObjectStowed() &&
          object->GetObjectState() == ObjectState::kReady) {
        found = object;
        break;
      }
      object = object->GetNextInOwnerList();
      if (object == nullptr && start != nullptr) object = head;
    }
  }
  if (found != nullptr) {
    DeselectAll();
    found->Select(Voice::kSpeak);
    if (HasMapView()) TheMapView().CentreMapViewOnTile(found->GetObjectCell());
    return;
  }
  const std::uint32_t now = Now();
  if (stamps.idleBuilderError != 0 &&
      now - stamps.idleBuilderError <= static_cast<std::uint32_t>(kNextPressDelay)) {
    return;
  }
  stamps.idleBuilderError = now;
  PlayInterfaceSound(ErrorChannel());
}

void SendUnitManaMessage(const UnitLogicObject& unit) {
  SendGameMessage(UnitManaMessage{
      .unit = unit.GetObjectId(), .owner = unit.GetObjectOwner(), .mana = GetUnitMana(unit)});
}

}  // namespace kv
