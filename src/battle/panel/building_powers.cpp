// The building powers of the command panel, and the purchases behind them. The price always goes
// first, as its own message; an effect that the host refuses later is not refunded.
#include "battle/panel/building_powers.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "ai/ai_players.h"
#include "audio/announcements.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/order_requests.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "data/research/research.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_bonuses.h"
#include "heroes/spells/abilities.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/creation.h"
#include "net/messages/sides.h"
#include "net/messages/status_effects.h"
#include "net/send.h"
#include "panels/trade_panels.h"
#include "platform/platform.h"
#include "world/buildings/building.h"
#include "world/buildings/building_footprint.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/mana.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

using CodeList = std::initializer_list<FourCc>;

constexpr int kBuildingSpell = 255;  // The effect number of what buildings cast.
constexpr FourCc kWeatherEffect = "EZ19"_cc;
constexpr TextId kTradeTitle{116};
constexpr int kBaseTradeRate = 50;
constexpr int kBestTradeRate = 90;
constexpr int kNextPressDelay = 1000;
constexpr int kCallUpDelay = 3000;
constexpr int kSummonDelay = 1000;

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

int LocalRace() { return static_cast<int>(GetSideRace(GetLocalPlayer())); }
bool IsLocalRace(std::initializer_list<int> races) {
  return std::ranges::find(races, LocalRace()) != races.end();
}
bool LocalHas(FourCc research) { return GetPlayerResearchLevel(GetLocalPlayer(), research) != 0; }

// The local player's own finished building at the head of the selection.
BuildingLogicObject* OwnFinishedHead() {
  BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectOwner() != GetLocalPlayer()) return nullptr;
  return building->construction.active ? nullptr : building;
}

bool HeadIsOneOf(CodeList codes) {
  const BuildingLogicObject* building = OwnFinishedHead();
  return building != nullptr && std::ranges::find(codes, building->GetObjectCode()) != codes.end();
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

struct CallUp {
  int batch = 1;
  int delay = 0;
  Resource resource = Resource::kGold;
  int price = 0;  // For each unit.
  CodeList buildings;
  FourCc unit;
  bool summoned = false;
};

// Units step out of the building's door, as many as the army has room for.
bool RunCallUp(const CallUp& callUp, std::uint32_t& stamp) {
  const int count = std::min(GetArmyStrength(GetLocalPlayer()).Room(), callUp.batch);
  if (count <= 0 || !PassesDelay(stamp, callUp.delay)) return false;
  if (!CanPay(callUp.resource, count * callUp.price)) return false;
  BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectOwner() != GetLocalPlayer()) return false;
  if (std::ranges::find(callUp.buildings, building->GetObjectCode()) == callUp.buildings.end())
    return false;
  const Cell exit = GetBuildingExitCell(*building);
  if (exit.x < 0) return false;
  const PlayerId owner = building->GetObjectOwner();
  Pay(owner, callUp.resource, count * callUp.price);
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

void PayAndCastTimedEffect(BuildingLogicObject& building) {
  Pay(building.GetObjectOwner(), Resource::kCrystal, 500);
  CastWeakenAbility(building, GetPlayerResearchLevel(building.GetObjectOwner(), "PFAX"_cc));
}

// The next-press times of the spell buttons.
struct SpellButtonStamps {
  std::uint32_t healing = 0;
  std::uint32_t missiles = 0;
  std::uint32_t plague = 0;
  std::uint32_t levelled = 0;
  std::uint32_t timedEffect = 0;
  std::uint32_t areaSpell = 0;
};

// Kept for the program's life; a new battle waits at most a few seconds for the old stamps.
SpellButtonStamps spellStamps;
std::uint32_t callUpStamp = 0;
std::uint32_t barracksStamp = 0;
std::uint32_t majorSummonStamp = 0;
std::uint32_t minorSummonStamp = 0;

}  // namespace

bool HasCallUpPower() { return HeadIsOneOf({"BPCG"_cc, "BAPR"_cc, "BPDU"_cc}); }
bool HasBarracksCallPower() { return HeadIsOneOf({"BAS0"_cc, "BAS1"_cc, "BAS2"_cc}); }

bool HasTradePower() {
  struct Market {
    FourCc code;
    int race;
  };
  static constexpr std::array<Market, 7> kMarkets{{{"BPMA"_cc, 0},
                                                   {"BPQM"_cc, 12},
                                                   {"BPMI"_cc, 3},
                                                   {"BPTP"_cc, 1},
                                                   {"BPHS"_cc, 7},
                                                   {"BPTR"_cc, 10},
                                                   {"BPME"_cc, 6}}};
  const BuildingLogicObject* building = OwnFinishedHead();
  if (building == nullptr) return false;
  const bool trading = LocalHas("PTRA"_cc);
  return std::ranges::any_of(kMarkets, [&](const Market& market) {
    return building->GetObjectCode() == market.code && (trading || LocalRace() == market.race);
  });
}

bool HasClearSkyPower() {
  return HeadIsOneOf(
             {"BPCA"_cc, "BPMT"_cc, "BKL0"_cc, "BKL1"_cc, "BKL2"_cc, "BKL3"_cc, "BKL4"_cc}) &&
         IsLocalRace({0, 6, 13});
}
bool HasNightPower() {
  return HeadIsOneOf({"BKU0"_cc, "BKU1"_cc, "BKU2"_cc, "BKU3"_cc, "BKU4"_cc}) && IsLocalRace({2});
}
bool HasStormPower() { return HeadIsOneOf({"BWL0"_cc, "BWL1"_cc}) && IsLocalRace({11}); }
bool HasHealingPower() {
  return HeadIsOneOf({"BPHE"_cc, "BPHO"_cc}) && (IsLocalRace({6, 7}) || LocalHas("PELC"_cc));
}
bool HasSummonPower() { return HeadIsOneOf({"BPAH"_cc}) && IsLocalRace({10}); }
bool HasTimedEffectPower() {
  return HeadIsOneOf({"BKR0"_cc, "BKR1"_cc, "BKR2"_cc, "BKR3"_cc, "BKR4"_cc}) &&
         IsLocalRace({14}) && LocalHas("PFAX"_cc);
}
bool HasMissilePower() {
  return HeadIsOneOf({"BPCA"_cc, "BPMT"_cc}) && (IsLocalRace({0, 6}) || LocalHas("PHOL"_cc));
}
bool HasPlaguePower() {
  return HeadIsOneOf({"BKG0"_cc, "BKG1"_cc, "BKG2"_cc, "BKG3"_cc, "BKG4"_cc}) &&
         (IsLocalRace({15}) || LocalHas("PCNX"_cc));
}
bool HasAreaSpellPower() {
  return HeadIsOneOf({"BPSS"_cc}) && (IsLocalRace({0}) || LocalHas("PSWS"_cc));
}
bool HasLevelledPower() {
  return HeadIsOneOf({"BKL0"_cc, "BKL1"_cc, "BKL2"_cc, "BKL3"_cc, "BKL4"_cc}) && IsLocalRace({13});
}

void CallUpUnits(int) {
  RunCallUp({.batch = 10,
             .delay = kCallUpDelay,
             .price = 25,
             .buildings = {"BPDU"_cc, "BPCG"_cc, "BAPR"_cc},
             .unit = "ABBX"_cc},
            callUpStamp);
}

void CallUpBarracksUnits(int) {
  RunCallUp({.batch = 8,
             .delay = kCallUpDelay,
             .price = 30,
             .buildings = {"BAS0"_cc, "BAS1"_cc, "BAS2"_cc},
             .unit = "AVBX"_cc},
            barracksStamp);
}

void SummonMajorUnit(int) {
  const bool summoned = RunCallUp({.delay = kSummonDelay,
                                   .resource = Resource::kCrystal,
                                   .price = 250,
                                   .buildings = {"BPAH"_cc},
                                   .unit = "AUXX"_cc,
                                   .summoned = true},
                                  majorSummonStamp);
  if (summoned) BackToBuildingPage();
}

void SummonMinorUnit(int) {
  const bool summoned = RunCallUp({.delay = kSummonDelay,
                                   .resource = Resource::kCrystal,
                                   .price = 125,
                                   .buildings = {"BPAH"_cc},
                                   .unit = "AUKX"_cc,
                                   .summoned = true},
                                  minorSummonStamp);
  if (summoned) BackToBuildingPage();
}

void CastClearSky(int) { CastWeather(40, 0); }
void CastNightfall(int) { CastWeather(100, IsRaining() ? 3 : 2); }
void CastStorm(int) { CastWeather(80, IsNighttime() ? 5 : 4); }

void PayAndCastMajorHealingButton(int) {
  RunSpellButton({.price = 400, .cast = PayAndCastMajorHealing, .whileBuilt = false},
                 spellStamps.healing);
}
void CastBuildingMissiles(int) {
  RunSpellButton({.price = 200, .ownTest = IsEvilEnemyNearUnit, .cast = PayAndCastEmm2Effect},
                 spellStamps.missiles);
}
void CastBuildingPlague(int) {
  RunSpellButton({.price = 500, .ownTest = IsEnemyUnitNearUnit, .cast = PayAndCastChaosPlague},
                 spellStamps.plague);
}
void CastBuildingAreaSpell(int) {
  RunSpellButton({.price = 350, .cast = PayAndCastAreaSpell}, spellStamps.areaSpell);
}
void CastBuildingTimedEffect(int) {
  RunSpellButton({.price = 500, .cast = PayAndCastTimedEffect}, spellStamps.timedEffect);
}
void CastBuildingLevelledAbility(int) {
  RunSpellButton({.resource = Resource::kGold, .price = 500, .cast = PayAndCastLevelledAbility},
                 spellStamps.levelled);
}

void OpenTradeChooser(int) {
  BackToBuildingPage();
  if (GetSelectionHead() == nullptr || !HasMapView()) return;
  MapView& view = TheMapView();
  const GamePanel* open = view.GetOpenGameDialog();
  if (open != nullptr && open->GetGameDialogKind() == GamePanelKind::kTutorialText)
    view.CloseMapViewPanel();
  int rate = kBaseTradeRate;
  const int level = GetPlayerHeroBonusLevel(GetLocalPlayer(), BonusType::kTrade);
  if (level != 0)
    rate =
        std::min(kBestTradeRate, kBaseTradeRate + ComputeBonusTypeValue(BonusType::kTrade, level));
  if (GamePanelPtr chooser = CreateSpellTargetPanel(GetGameString(kTradeTitle), rate, false))
    view.OpenMapViewPanel(std::move(chooser));
  RefreshCommandPanel();
}

void PayAndCastEmm2Effect(BuildingLogicObject& building) {
  Pay(building.GetObjectOwner(), Resource::kCrystal, 200);
  SpellCastRequest request = BuildingRequest(building, SpellRequestKind::kMissile);
  request.sound = 9;
  request.radius = 15;
  request.sideFilter = SideFilter::kOthers;
  request.classFilter = ClassFilter::kUnits;
  request.healthFilter = HealthFilter::kLiving;
  request.values[0] = 50;  // Damage,
  request.values[1] = static_cast<std::int16_t>(DamageType::kMagic);
  request.values[2] = 15;
  request.objectCode = "EMM2"_cc;
  request.requiredStatus = ArmyFlags::FromBits(0x0800'0000);
  SendGameMessage(request, kToHost);
}

void PayAndCastMajorHealing(BuildingLogicObject& building) {
  const PlayerId owner = building.GetObjectOwner();
  Pay(owner, Resource::kCrystal, IsComputerPlayer(owner) ? 300 : 400);
  ReleaseSpell(building, SpellId::kMajorHealing, 1);
}

void PayAndCastChaosPlague(BuildingLogicObject& building) {
  const PlayerId owner = building.GetObjectOwner();
  Pay(owner, Resource::kCrystal, 500);
  ReleaseSpell(building, SpellId::kChaosPlague, GetPlayerResearchLevel(owner, "PCNX"_cc));
}

void PayAndCastAreaSpell(BuildingLogicObject& building) {
  Pay(building.GetObjectOwner(), Resource::kCrystal, 350);
  CastAbilityAhlxArea(building);
}

void PayAndCastLevelledAbility(BuildingLogicObject& building) {
  const PlayerId owner = building.GetObjectOwner();
  Pay(owner, Resource::kGold, 500);
  CastAbilityLevelled(building, GetPlayerResearchLevel(owner, "PCWR"_cc));
}

// The walk round the local player's objects starts after the one selected builder, or else at the
// second object of the list, and so passes the first one by unless it stands alone.
void SelectNextIdleBuilder() {
  static std::uint32_t lastError = 0;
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
  if (lastError != 0 && now - lastError <= static_cast<std::uint32_t>(kNextPressDelay)) return;
  lastError = now;
  PlayInterfaceSound(ErrorChannel());
}

void SendUnitManaMessage(const UnitLogicObject& unit) {
  SendGameMessage(UnitManaMessage{
      .unit = unit.GetObjectId(), .owner = unit.GetObjectOwner(), .mana = GetUnitMana(unit)});
}

}  // namespace kv
