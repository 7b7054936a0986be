// What a trigger does when it fires: its count, and each of its four actions by kind.

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "battleview/tiles.h"
#include "campaign/story_panels.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "data/types/type_tables.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "platform/files.h"
#include "scenario/triggers/trigger_kind_table.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_names.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/combat/attack_resolution.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

using enum TriggerActionKind;

constexpr int kMostAreaDamageTargets = 1000;
constexpr int kSecondsPerMinute = 60;
constexpr int kLongestCountdownSeconds = 5940;
constexpr int kSoundWindowTiles = 25;
constexpr int kFarthestScenery = 10'000;  // In tiles; anything as far is not taken.
constexpr std::size_t kLongestHint = 255;
constexpr std::size_t kLongestHintEntry = 399;
constexpr int kPlacedSound = 1;
constexpr int kFullVolumeSound = 1;
constexpr int kWithChime = 1;
constexpr int kClearsFlag = 1;
constexpr std::string_view kNoName = "Null";
constexpr std::string_view kChime = "Bing.wav";
constexpr std::string_view kHighlightSound = "goodselect.wav";

// One action of one firing.
struct Firing {
  TriggerManager& manager;
  PlayerId side;  // The event's.
  int trigger;
  int slot;
  TriggerAction& action;

  int A() const { return action.value; }
  int B() const { return action.extra; }
  int C() const { return action.parameter; }
};

// The sides an action is for; those of mode 0 are all six, whatever their state.
std::vector<PlayerId> TargetSides(const TriggerAction& action) {
  std::vector<PlayerId> sides;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    switch (action.targetMode) {
      case TriggerTargetMode::kFirstSide:
      case TriggerTargetMode::kOneSide:
        if (side == action.targetSide) sides.push_back(side);
        break;
      case TriggerTargetMode::kAllButFirstSide:
      case TriggerTargetMode::kAllButOneSide:
        if (side != action.targetSide) sides.push_back(side);
        break;
      default: sides.push_back(side);
    }
  }
  return sides;
}

void AreaDamage(Firing& firing) {
  const int reach = firing.B();
  if (reach <= 0 || !HasObjectManager()) return;
  const DamageType type{static_cast<std::int16_t>(firing.C())};
  if (!IsDamageType(type)) return;
  const Cell corner{std::max(0, firing.action.tile.x - reach),
                    std::max(0, firing.action.tile.y - reach)};
  const CellRect square{corner.x, corner.y, 2 * reach + 1, 2 * reach};

  // Listed first: a blow can end an object's life, and with it its place in the lists.
  std::vector<ObjectId> struck;
  for (const PlayerId side : TargetSides(firing.action)) {
    for (const LogicObjectBase& object : ObjectsOf(side)) {
      if (struck.size() == kMostAreaDamageTargets) break;
      if (object.GetKind() != ObjectKind::kUnit && object.GetKind() != ObjectKind::kBuilding) {
        continue;
      }
      if (square.Contains(object.GetObjectCell())) struck.push_back(object.GetObjectId());
    }
  }
  for (const ObjectId id : struck) {
    LogicObjectBase* object = FindObjectById(id);
    if (!object) continue;
    const int damage = ScaleDamageByHitTier(firing.A(), HitTier::kNormal, type,
                                            object->GetCombatRecord(StatKind::kEffective));
    object->SetHitPoints(object->GetHitPoints() - damage, nullptr);
  }
}

void GiveResources(Firing& firing) {
  if (firing.C() < 0 || firing.C() >= kResourceCount) return;
  ResourceAmounts amounts;
  amounts[static_cast<Resource>(firing.C())] = static_cast<std::int16_t>(firing.A());
  for (const PlayerId side : TargetSides(firing.action)) {
    SendGameMessage(AddResourcesMessage{.side = side, .amounts = amounts});
  }
}

void SetFlag(Firing& firing) { firing.manager.ApplyTriggerFlagAction(firing.trigger, firing.slot); }

void EndLocally(Firing& firing, void (*end)()) {
  if (IsSideOut(firing.action.targetSide)) return;
  if (HasCommandPanel()) {
    SetCommandPanelValue(GetSelectionKind());
    RefreshCommandPanel();
  }
  end();
}

void Victory(Firing& firing) { EndLocally(firing, TriggerVictory); }
void Defeat(Firing& firing) { EndLocally(firing, TriggerDefeat); }

void CreateUnitAt(PlayerId side, FourCc code, Cell near, std::string_view name = {}) {
  const std::optional<Cell> spot = FindFreeMapSpot(near);
  if (!spot) return;
  UnitRecord record = InitUnitFromType(side, code);
  if (!name.empty()) {
    record.name = name;
    record.ownValues = true;
  }
  record.owner = side;
  RequestCreateUnit(code, TileToWorldPixelCentre(*spot), record);
}

void CreateUnits(Firing& firing) {
  const FourCc code = firing.action.ParameterCode();
  for (const PlayerId side : TargetSides(firing.action)) {
    if (!IsSideInPlay(side)) continue;
    for (int n = 0; n < firing.A(); ++n) CreateUnitAt(side, code, firing.action.tile);
  }
  if (HasMapView()) TheMapView().InvalidateMapView();
}

void CreateNamedUnit(Firing& firing) {
  if (!IsSide(firing.action.targetSide)) return;
  CreateUnitAt(firing.action.targetSide, firing.action.ParameterCode(), firing.action.tile,
               firing.action.name.View());
}

struct EffectPreset {
  int spell;
  int sound;
  FourCc casterEffect;
  bool onePoint;  // A target of owner 0; otherwise living enemies about the point.
};

constexpr std::array<EffectPreset, 6> kEffectPresets{{
    {27, 47, "EZ06"_cc, false},
    {21, 23, "EZ07"_cc, false},
    {39, 9, "EZ09"_cc, false},
    {63, 2, "EZ00"_cc, true},
    {63, 9, "EZ11"_cc, true},
    {63, 2, "EZ02"_cc, true},
}};

void CastEffect(Firing& firing) {
  if (firing.C() < 0 || firing.C() >= static_cast<int>(kEffectPresets.size())) return;
  const EffectPreset& preset = kEffectPresets[firing.C()];
  SpellCastRequest request;
  request.caster = kNoObject;
  request.casterOwner = firing.side;
  request.unresolved = true;
  request.effectNumber = preset.spell;
  request.sound = preset.sound;
  request.casterEffect = preset.casterEffect;
  request.point = firing.action.tile;
  if (preset.onePoint) {
    request.targetCount = 1;
    request.targets[0].owner = 0;
  } else {
    request.sideFilter = SideFilter::kOthers;
    request.healthFilter = HealthFilter::kLiving;
  }
  SendGameMessage(request, kToHost);
}

void PlaySound(Firing& firing) {
  firing.manager.PlayTriggerSoundAction(firing.side, firing.trigger, firing.slot);
}

void PlaceScenery(Firing& firing) {
  const std::optional<int> type = FindSceneryTypeIndex(firing.action.ParameterCode());
  if (!type) return;
  const CreateSceneryMessage message{.typeIndex = *type, .cell = firing.action.tile};
  if (message.IsValid()) SendGameMessage(message);
}

int TileDistance(Cell from, Cell to) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  return static_cast<int>(std::sqrt(dx * dx + dy * dy));
}

// Only in a game on one machine, since nothing tells the others.
void RemoveScenery(Firing& firing) {
  if (GetGameMode() == GameMode::kMultiplayer || !HasObjectGrid()) return;
  const FourCc code = firing.action.ParameterCode();
  MapObjectBase* nearest = nullptr;
  int nearestDistance = kFarthestScenery;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    if (object.kind != MapObjectKind::kScenery || object.code != code) return;
    const int distance = TileDistance(firing.action.tile, object.tile);
    if (distance < nearestDistance) {
      nearest = &object;
      nearestDistance = distance;
    }
  });
  if (!nearest) return;
  if (nearest->logic) nearest->logic->RemoveFromOwnerList();
  TheObjectGrid().UnlinkObjectFromGridRow(*nearest);
  RemarkAllFootprints();
  if (!HasMapView()) return;
  TheMapView().InvalidateMapView();
  std::ignore = DrawMinimapSiteIcons();
  RefreshMinimapOnScreen();
}

void GiveHeroMana(Firing& firing) {
  for (const PlayerId side : TargetSides(firing.action)) {
    if (GetHeroUnit(side)) SendGameMessage(AddManaMessage{.side = side, .amount = firing.A()});
  }
}

void StartRain(Firing& firing) {
  if (!HasGameViewOverlays()) return;
  const StartRainMessage message{.withLightning = firing.C() == 1, .strength = firing.A()};
  if (message.IsValid()) SendGameMessage(message);
}

void StopRain(Firing&) {
  if (HasGameViewOverlays()) SendGameMessage(StopRainMessage{});
}

void ChangeDaylight(Firing& firing) {
  if (!HasGameViewOverlays()) return;
  SendGameMessage(DayNightMessage{.toNight = firing.C() == 0, .stepLength = firing.A()});
}

void EndScenario(Firing&) { EndScenarioAndReset(); }

void ShowText(Firing& firing, bool question) {
  SendGameMessage(TextBoxMessage{.reportsClosing = question,
                                 .action = question ? firing.slot : -1,
                                 .trigger = question ? firing.trigger : -1,
                                 .parameter = firing.C(),
                                 .kind = firing.action.kind,
                                 .textName = firing.action.name.View(),
                                 .side = firing.side});
}

void ShowTutorialPanel(Firing& firing) { ShowText(firing, false); }
void AskTutorialQuestion(Firing& firing) { ShowText(firing, true); }

void MoveView(Firing& firing) {
  const MoveViewMessage message{
      .cell = firing.action.tile, .smooth = firing.C() != 0, .side = firing.side};
  if (message.IsValid()) SendGameMessage(message);
}

// The name a unit or building carries, for those that the map shows.
std::optional<std::string_view> CarriedName(const MapObjectBase& object) {
  if (object.kind == MapObjectKind::kUnit) {
    if (const UnitLogicObject* unit = AsUnit(object.logic)) return unit->record.name.View();
  } else if (object.kind == MapObjectKind::kBuilding) {
    if (const BuildingLogicObject* building = AsBuilding(object.logic)) {
      return building->record.name.View();
    }
  }
  return std::nullopt;
}

// Draws each named object of another side than a afresh, and says so with a chime.
void HighlightNamed(Firing& firing) {
  const std::string_view name = firing.action.name;
  if (name == kNoName || !HasObjectGrid()) return;
  bool matched = false;
  TheObjectGrid().ForEachObject([&](MapObjectBase& object) {
    if (!object.logic || object.logic->GetObjectOwner() == firing.A()) return;
    if (CarriedName(object) != name) return;
    object.InvalidateRect();
    matched = true;
  });
  if (!matched || !Component<SoundSystem>::Exists()) return;
  std::ignore =
      TheSoundSystem().PlaySoundFile(kHighlightSound, {.volume = TheOptions().overallVolume});
}

void RevealArea(Firing& firing) {
  if (firing.action.targetSide >= 0 && firing.action.targetSide != firing.side) return;
  const RevealAreaMessage message{
      .centre = firing.action.tile, .radius = firing.A(), .side = firing.side};
  if (message.IsValid()) SendGameMessage(message);
}

void StartConversation(Firing& firing) {
  if (!firing.action.name.IsEmpty()) StartConversationScript(firing.action.name);
}

void StartCountdown(Firing& firing) {
  if (!HasMapView()) return;
  const int seconds = std::clamp(firing.B() * kSecondsPerMinute, 0, kLongestCountdownSeconds);
  const int flag = firing.A() < 0 ? CountdownBox::kNoCountdownEvent : firing.A();
  TheMapView().StartCountdownTimer(seconds, flag);
}

bool SameNameIgnoringCase(std::string_view one, std::string_view other) {
  return std::ranges::equal(one, other, [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  });
}

void DeselectNamedUnit(Firing& firing) {
  if (!HasObjectManager()) return;
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.record.name.IsEmpty() || unit.GetObjectOwner() != side || unit.IsHero() ||
          !unit.IsObjectAlive() || !SameNameIgnoringCase(unit.record.name, firing.action.name)) {
        continue;
      }
      RemoveUnitFromBattle(unit, RetinueLoss::kNone);
      return;
    }
  }
}

std::string ReadHintText(std::string_view name) {
  if (const std::optional<std::string> path = LooseTriggerFilePath(name)) {
    if (const std::optional<std::string> text = ReadTextFile(*path + ".txt")) {
      return text->substr(0, kLongestHint);
    }
  }
  const std::optional<std::string> cfg = ReadTextFile(LanguageFolder() + "Tutorial.cfg");
  if (!cfg) return {};
  const std::string key = "[" + std::string(name) + "_TEXT]";
  const std::optional<std::string> text = FindCfgKeyText(*cfg, key, kLongestHintEntry);
  return text ? text->substr(0, kLongestHint) : std::string();
}

void ShowHintCallout(Firing& firing) {
  if (!HasMapView() || !IsSafeTriggerName(firing.action.name)) return;
  GamePanel* panel = TheMapView().GetOpenGameDialog();
  if (!panel) return;
  const std::string text = ReadHintText(firing.action.name);
  if (text.empty()) return;
  panel->ShowPanelHintCallout(text);
  if (firing.C() == kWithChime) {
    std::ignore = TheSoundSystem().PlaySoundFile(kChime, {.volume = TheOptions().overallVolume});
  }
}

void SetComputerLevel(Firing& firing) {
  const ComputerLevelMessage message{.side = firing.B(), .level = firing.A()};
  if (message.IsValid()) SendGameMessage(message);
}

void SendScore(Firing& firing, ScoreBoxMessage::Operation operation, int value) {
  const ScoreBoxMessage message{.side = firing.B(), .operation = operation, .value = value};
  if (message.IsValid()) SendGameMessage(message);
}

void ShowScore(Firing& firing) { SendScore(firing, ScoreBoxMessage::Operation::kShow, 0); }
void HideScore(Firing& firing) { SendScore(firing, ScoreBoxMessage::Operation::kHide, 0); }
void SetScore(Firing& firing) { SendScore(firing, ScoreBoxMessage::Operation::kSet, firing.A()); }
void AddScore(Firing& firing) { SendScore(firing, ScoreBoxMessage::Operation::kAdd, firing.A()); }

using ActionRow = TriggerKindRow<TriggerActionKind, void (*)(Firing& firing)>;
constexpr bool kHeldByPause = true;  // Waits while the game is paused.

constexpr std::array<ActionRow, 30> kActionRows{{
    {kAreaDamage, AreaDamage},
    {kGiveResources, GiveResources},
    {kSetFlag, SetFlag},
    {kVictory, Victory, kHeldByPause},
    {kDefeat, Defeat, kHeldByPause},
    {kCreateUnits, CreateUnits},
    {kCastEffect, CastEffect},
    {kPlaySound, PlaySound},
    {kPlaceScenery, PlaceScenery},
    {kRemoveScenery, RemoveScenery},
    {kGiveHeroMana, GiveHeroMana},
    {kStartRain, StartRain},
    {kStopRain, StopRain},
    {kChangeDaylight, ChangeDaylight},
    {kEndScenario, EndScenario, kHeldByPause},
    {kCreateNamedUnit, CreateNamedUnit},
    {kShowTutorialPanel, ShowTutorialPanel},
    {kAskTutorialQuestion, AskTutorialQuestion},
    {kMoveView, MoveView},
    {kHighlightNamed, HighlightNamed},
    {kRevealArea, RevealArea},
    {kStartConversation, StartConversation, kHeldByPause},
    {kStartCountdown, StartCountdown},
    {kDeselectNamedUnit, DeselectNamedUnit},
    {kShowHintCallout, ShowHintCallout},
    {kSetComputerLevel, SetComputerLevel},
    {kShowScore, ShowScore},
    {kHideScore, HideScore},
    {kSetScore, SetScore},
    {kAddScore, AddScore},
}};

constexpr TriggerKindIndex<ActionRow, 35> kActionsByKind(kActionRows);

const ActionRow* FindActionRow(TriggerActionKind kind) { return kActionsByKind.Find(kind); }

bool IsHeldByPause(const TriggerRecord& record) {
  return std::ranges::any_of(record.actions, [](const TriggerAction& action) {
    const ActionRow* row = FindActionRow(action.kind);
    return action.inUse && row && row->marked;
  });
}

}  // namespace

void TriggerManager::RunTriggerActions(PlayerId side, int trigger) {
  TriggerTable& table = TheTriggerTable();
  if (!active_ || !IsTriggerIndex(trigger)) return;
  TriggerRecord& record = table.records[trigger];
  if (record.done) return;
  if (GetGameSpeed() == GameSpeed::kPaused && IsHeldByPause(record)) return;

  ++record.fireCount;
  record.done = record.fireCount == record.fireLimit;
  SendGameMessage(
      TriggerCountMessage{.trigger = trigger, .done = record.done, .fireCount = record.fireCount});

  for (int slot = 0; slot < kActionsPerTrigger; ++slot) {
    TriggerAction& action = record.actions[slot];
    if (!action.inUse) continue;
    if (const ActionRow* row = FindActionRow(action.kind)) {
      Firing firing{*this, side, trigger, slot, action};
      row->rule(firing);
    }
    // The battle may have ended under this action; what is left of the record waits for nobody.
    if (HasBattleEnded()) return;
  }
}

void TriggerManager::ApplyTriggerFlagAction(int trigger, int action) {
  if (!IsTriggerIndex(trigger) || !IsTriggerActionIndex(action)) return;
  const TriggerAction& flagAction = TheTriggerTable().records[trigger].actions[action];
  const int flag = flagAction.value;
  if (flag != kAllFlags && (flag < 0 || flag >= kTriggerFlagCount)) return;
  SetTriggerConditionFlag(flag, flagAction.parameter != kClearsFlag);
}

void TriggerManager::PlayTriggerSoundAction(PlayerId side, int trigger, int action) {
  if (!IsTriggerIndex(trigger) || !IsTriggerActionIndex(action)) return;
  const TriggerAction& sound = TheTriggerTable().records[trigger].actions[action];
  if (IsLocalPlayer(side) && HasMapView()) {
    const Cell centre = TheMapView().GetViewCentreTile();
    Cell heard = centre;
    bool audible = true;
    if (sound.parameter == kPlacedSound) {
      heard = sound.tile;
      audible = std::abs(sound.tile.x - centre.x) < kSoundWindowTiles &&
                std::abs(sound.tile.y - centre.y) < kSoundWindowTiles;
    }
    SoundFileOptions options;
    options.source = static_cast<SoundSource>(sound.extra);
    const ChannelId channel = TheSoundSystem().PlaySoundFile(sound.name.Text() + ".wav", options);
    // A placed sound far from the view is still heard, as it was started.
    if (audible) {
      if (sound.value != kFullVolumeSound) {
        TheSoundSystem().SetChannelVolume(channel, GetVolumeAtTile(heard));
      }
      TheSoundSystem().SetChannelPan(channel, GetPanAtColumn(heard.x));
    }
  }
  if (IsSessionHost()) {
    SendGameMessage(TriggerSoundMessage{.action = action, .side = side, .trigger = trigger});
  }
}

}  // namespace kv
