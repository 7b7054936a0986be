#include "net/message_routes.h"

#include <algorithm>
#include <array>
#include <functional>

#include "battle/battle_end.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "data/research/special_units.h"
#include "frontend/game_setup.h"
#include "frontend/setup_protocol.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/handlers/buildings.h"
#include "net/handlers/combat.h"
#include "net/handlers/garrisons.h"
#include "net/handlers/items.h"
#include "net/handlers/sides.h"
#include "net/handlers/spell_effects.h"
#include "net/handlers/status_effects.h"
#include "net/handlers/transformations.h"
#include "net/handlers/triggers.h"
#include "net/messages/creation.h"
#include "net/messages/hero_row.h"
#include "net/messages/session.h"
#include "net/messages/setup.h"
#include "net/object_sync.h"
#include "net/session/departures.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "net/session/start_barrier.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

using enum MessageRoute::When;
using Outcome = MessageRoute::Outcome;

// Who may send a message. Most are open to all, since a machine's own blows, gifts and spells
// change the objects and the stocks of other sides.

constexpr auto kAnyone = [](const auto&, PeerId) { return true; };

constexpr auto kHost = [](const auto&, PeerId sender) {
  return sender == TheNetSession().GetHostId();
};

constexpr auto kHostOnceNumbered = [](const auto& request, PeerId sender) {
  return request.id == kNoObject || kHost(request, sender);
};

// A spell is asked for by the machine that runs the caster's side, and names a caster of that
// side; only the host, which rolls its dice, sends the result.
constexpr auto kCasterOnceResolved = [](const SpellCastRequest& request, PeerId sender) {
  if (!request.unresolved) return kHost(request, sender);
  if (!IsPlayerRunBy(request.casterOwner, sender)) return false;
  const LogicObjectBase* caster = FindObjectById(request.caster);
  return caster == nullptr || caster->GetObjectOwner() == request.casterOwner;
};

constexpr auto kHostOrFirstPosition = [](const auto& message, PeerId sender) {
  return kHost(message, sender) || TheNetSession().GetPositionOf(sender) == 0;
};

constexpr auto kRunnerOfSide = [](const auto& message, PeerId sender) {
  return IsPlayerRunBy(message.side, sender);
};

// A chat line names the side that speaks; only its own machine may speak for it.
constexpr auto kSpeakerOfSide = [](const auto& message, PeerId sender) {
  return IsPlayerRunBy(message.sender, sender);
};

// Only the machine that runs a side gives its casters their spells.
constexpr auto kRunnerOfCaster = [](const auto& order, PeerId sender) {
  return IsPlayerRunBy(order.player, sender);
};

constexpr auto kHolderOfPosition = [](const auto& message, PeerId sender) {
  return TheNetSession().GetPositionOf(sender) == message.position;
};

constexpr auto kAsker = [](const auto& request, PeerId sender) { return request.asker == sender; };

// A set-up message to the host comes from a machine that the host has seated.
constexpr auto kSeated = [](const auto&, PeerId sender) {
  return TheNetSession().GetPositionOf(sender).has_value();
};

// A unit or building leaves the battle at the word of the host, or of the machine that runs its
// side; and every machine reports the objects of a side that is out of the game. Those are all who
// send it, whether asking the host to decide or telling every machine what it decided, and the
// side named must be the object's own.
constexpr auto kRemoverOfObject = [](const RemoveRequest& request, PeerId sender) {
  if (kHost(request, sender)) return true;
  const LogicObjectBase* object = FindObjectById(request.object);
  if (object != nullptr && object->GetObjectOwner() != request.owner) return false;
  return IsPlayerRunBy(request.owner, sender) || IsSideOut(request.owner);
};

constexpr auto kLoaderOfSide = [](const auto& message, PeerId sender) {
  return IsPlayerRunBy(message.player, sender);
};

template <GameMessage Message, void (*Handler)(const Message&), const auto& MaySend = kAnyone>
Outcome Run(ByteSpan payload, PeerId sender) {
  Message message;
  if (!ReadRecord(payload, message)) return Outcome::kOutOfRange;
  if constexpr (requires { message.IsValid(); }) {
    if (!message.IsValid()) return Outcome::kOutOfRange;
  }
  if (sender != TheNetSession().GetLocalPlayerId() && !MaySend(message, sender)) {
    return Outcome::kForbidden;
  }
  Handler(message);
  return Outcome::kHandled;
}

template <GameMessage Message, void (*Handler)(const Message&), const auto& MaySend = kAnyone>
constexpr MessageRoute Route(MessageRoute::When when = kInBattle) {
  return {Message::kId, when, Message::kStoredSize, Run<Message, Handler, MaySend>};
}

// The messages whose meaning depends on how far the game has come, or that go to a component.

void DropPlayer(const PlayerDroppedMessage& message) {
  const PlayerId side = TheNetSession().GetSideAtPosition(message.position);
  if (!TheNetSession().IsGameInProgress() || !IsSide(side)) return;
  if (IsBattleStartComplete()) {
    HandlePlayerDroppedMessage(side);
  } else {
    RemovePlayerFromGame(side);
  }
}

// The new host says so, possibly before this machine has noticed that the old one is gone; the
// machine next in line after the host is the one that takes over.
Outcome ChangeHost(ByteSpan payload, PeerId sender) {
  const NetSession& session = TheNetSession();
  if (sender != session.GetHostId() && session.GetPositionOf(sender) != 1) {
    return Outcome::kForbidden;
  }
  if (!TheNetSession().IsGameInProgress()) {
    HandleLeaveSetupMessage();
  } else if (!IsBattleStartComplete()) {
    RequestStartAbort(true);
  } else {
    return Run<NewHostMessage, HandleNewHostMessage>(payload, sender);
  }
  return Outcome::kHandled;
}

// A network game starts from the set-up screen's next event, not from inside a pump.
void StartGame(const StartGameMessage&) {
  const GameMode mode = GetGameMode();
  if (mode == GameMode::kMultiplayer) {
    SetSetupStartPending();
  } else if (mode != GameMode::kTutorial && mode != GameMode::kEditor) {
    HandleStartGameMessage();
  }
}

void TakePlayerOrder(const PlayerOrderListMessage& list) {
  TheNetSession().ApplyPlayerOrderList(list);
}

void TellPlayerOrder(const PlayerOrderRequest& request) {
  TheNetSession().SendPlayerOrderList(request);
}

constexpr std::array kRoutes{
    Route<PlayerDroppedMessage, DropPlayer, kHost>(kAnyTime),
    Route<PlayerOrderListMessage, TakePlayerOrder, kHost>(kAtOnce),
    MessageRoute{MessageId::kNewHost, kAnyTime, HostLostMessage::kStoredSize, ChangeHost},
    Route<PlayerOrderRequest, TellPlayerOrder, kAsker>(kAnyTime),

    Route<CreateUnitMessage, HandleCreateUnitMessage>(),
    Route<GrantResearchMessage, GrantResearchFromRecord>(),
    Route<BuildingUpgradeMessage, HandleBuildingUpgradeMessage>(),
    Route<UnitCreationRequest, HandleCreateUnitRequest, kHostOnceNumbered>(),
    Route<UnitRecordMessage, HandleUnitRecordMessage, kHost>(),
    Route<SpecialUnitChoiceMessage, HandleSpecialUnitChoiceMessage, kRunnerOfSide>(),
    Route<BuildingTransferMessage, HandleBuildingTransferMessage>(),
    Route<StrikeMessage, HandleStrikeMessage>(),
    Route<ConstructionSiteMessage, HandleConstructionSiteMessage>(),
    Route<BuildingCreationRequest, HandleCreateBuildingRequest, kHostOnceNumbered>(),
    Route<BuildingWorkMessage, HandleBuildingWorkMessage>(),
    Route<ConstructionCompleteMessage, HandleConstructionCompleteMessage>(),
    Route<RepairBuildingMessage, HandleRepairBuildingMessage>(),
    Route<BuildingRecordMessage, HandleBuildingRecordMessage, kHost>(),
    Route<ManBuildingMessage, HandleManBuildingMessage>(),
    Route<SpellCastOrder, ApplySpellCastOrder, kRunnerOfCaster>(),
    Route<ChatMessage, HandleChatMessage, kSpeakerOfSide>(),
    Route<TributeMessage, HandleTributeMessage>(),
    Route<PlayerHeroRecordMessage, HandlePlayerHeroRecordMessage, kRunnerOfSide>(kAnyTime),
    Route<UnitStepMessage, HandleUnitStepMessage>(),
    Route<AttackStartMessage, HandleAttackStartMessage>(),
    Route<HitMessage, HandleHitMessage>(),
    Route<ObjectQuery, HandleObjectQuery>(),
    Route<ObjectGoneMessage, HandleObjectGoneMessage, kHost>(),
    Route<BuildingOwnerMessage, HandleBuildingOwnerMessage>(),

    Route<CreateChestMessage, HandleCreateChestMessage>(),
    Route<PutItemMessage, HandlePutItemMessage>(),
    Route<EmptySlotMessage, HandleEmptySlotMessage>(),
    Route<ChestEmptyMessage, HandleChestEmptyMessage>(),
    Route<ChestInUseMessage, HandleChestInUseMessage>(),
    Route<ChestCountMessage, HandleChestCountMessage>(),
    Route<DropItemsMessage, HandleDropItemsMessage>(),
    Route<ClearCarriedSlotsMessage, HandleClearCarriedSlotsMessage>(),

    Route<SideEndMessage, HandleSideEndMessage>(),
    Route<AddResourcesMessage, HandleAddResourcesMessage>(),
    Route<SetTriggerFlagsMessage, HandleSetTriggerFlagsMessage>(),
    Route<TriggerSoundMessage, HandleTriggerSoundMessage>(),
    Route<CreateSceneryMessage, HandleCreateSceneryMessage>(),
    Route<AddManaMessage, HandleAddManaMessage>(),
    Route<StartRainMessage, HandleStartRainMessage>(),
    Route<StopRainMessage, HandleStopRainMessage>(),
    Route<DayNightMessage, HandleDayNightMessage>(),
    Route<TextBoxMessage, HandleTextBoxMessage>(),
    Route<TriggerFlagActionMessage, HandleTriggerFlagActionMessage>(),
    Route<MoveViewMessage, HandleMoveViewMessage>(),
    Route<RevealAreaMessage, HandleRevealAreaMessage>(),
    Route<TriggerCountMessage, HandleTriggerCountMessage>(),
    Route<OvertimeMessage, HandleOvertimeMessage>(),

    Route<TransformMessage, HandleTransformMessage>(),
    Route<ReplaceUnitMessage, HandleReplaceUnitMessage>(),
    Route<GroupTransformMessage, HandleGroupTransformMessage>(),
    Route<SpellCastRequest, ApplySpellEffectMessage, kCasterOnceResolved>(),
    Route<ClearSpellEffectsMessage, HandleClearSpellEffectsMessage>(),
    Route<BuildingSpawnMessage, HandleBuildingSpawnMessage>(),
    Route<HitPointsMessage, HandleHitPointsMessage>(),
    Route<RemoveRequest, HandleRemoveRequest, kRemoverOfObject>(),
    Route<CureMessage, HandleCureMessage>(),
    Route<GainResourcesMessage, HandleGainResourcesMessage>(),
    Route<SpendResourcesMessage, HandleSpendResourcesMessage>(),
    Route<WeatherMessage, HandleWeatherMessage, kHost>(),
    Route<BattleReadyMessage, HandleBattleReadyMessage, kHolderOfPosition>(kAnyTime),
    Route<BattleStartMessage, HandleBattleStartMessage, kHostOrFirstPosition>(),
    Route<MorphEffectListMessage, HandleMorphEffectListMessage>(),
    Route<StunListMessage, HandleStunListMessage>(),
    Route<UnitManaMessage, HandleRestoreMessage>(),
    Route<ConditionMessage, HandleConditionMessage>(),
    Route<EmbarkMessage, HandleEmbarkMessage>(),
    Route<DisembarkRequest, HandleDisembarkRequest>(),
    Route<DisembarkMessage, HandleDisembarkMessage>(),
    Route<GarrisonMessage, HandleGarrisonMessage>(),
    Route<UngarrisonRequest, HandleUngarrisonRequest>(),
    Route<UngarrisonMessage, HandleUngarrisonMessage>(),
    Route<PlaceUnitMessage, HandlePlaceUnitMessage>(),
    Route<PetrifyListMessage, HandlePetrifyListMessage>(),
    Route<AssassinationMessage, HandleAssassinationMessage>(),
    Route<UnitStowMessage, HandleUnitStowMessage>(),
    Route<PassengerLimitMessage, HandlePassengerLimitMessage>(),
    Route<PlayerResourcesMessage, HandlePlayerResourcesMessage, kRunnerOfSide>(),
    Route<MineDepositsMessage, HandleMineDepositsMessage>(),
    Route<CrystallizeListMessage, HandleCrystallizeListMessage>(),
    Route<PlayerStatsMessage, HandlePlayerStatsMessage, kHost>(),
    Route<ResignMessage, HandleResignMessage, kRunnerOfSide>(),
    Route<BuildingThreatMessage, HandleBuildingThreatMessage>(),
    Route<IceCriticalMessage, HandleCriticalMessage>(),
    Route<ElectricCriticalMessage, HandleCriticalMessage>(),
    Route<CriticalWithAttackerMessage, HandleCriticalWithAttackerMessage>(),
    Route<CrushCriticalMessage, HandleCriticalMessage>(),
    Route<ResistedNotice, HandleResistedNotice>(),
    Route<DrainCriticalMessage, HandleCriticalMessage>(),
    Route<ArmourCriticalMessage, HandleCriticalMessage>(),

    Route<ResourceStatsMessage, HandleResourceStatsMessage>(),
    Route<PlayerNameMessage, HandlePlayerNameMessage>(kAtOnce),
    Route<KillOrCaptureMessage, HandleKillOrCaptureMessage>(),
    Route<ComputerLevelMessage, HandleComputerLevelMessage>(),
    Route<ScoreBoxMessage, HandleScoreBoxMessage>(),
    Route<PlayerSummaryMessage, HandlePlayerSummaryMessage, kRunnerOfSide>(kAnyTime),

    Route<PlayerRowUpdate, HandlePlayerRowUpdate, kHost>(kAnyTime),
    Route<JoinRequestMessage, HandleJoinRequest, kSeated>(kAnyTime),
    Route<JoinSettingsMessage, HandleJoinSettings, kHost>(kAnyTime),
    Route<JoinerIdentityMessage, HandleJoinerIdentity, kSeated>(kAnyTime),
    Route<SlotTableMessage, HandleSlotTableMessage, kHost>(kAnyTime),
    Route<SetupOptionMessage, HandleSetupOptionMessage, kHost>(kAnyTime),
    Route<JoinStartMessage, HandleJoinStartMessage, kSeated>(kAnyTime),
    Route<SlotKindsMessage, HandleSlotKindsMessage, kHost>(kAnyTime),
    Route<SetupSignal<MessageId{3009}>, IgnoreSetupMessage3009>(kAnyTime),
    Route<SetupSignal<MessageId{3010}>, IgnoreSetupMessage3010>(kAnyTime),
    Route<JoinRefusedMessage, HandleJoinRefusedMessage, kHost>(kAnyTime),
    Route<ChatLineMessage, HandleChatLineMessage, kHolderOfPosition>(kAnyTime),
    Route<LeaveSetupMessage, HandleLeaveSetupMessage, kHost>(kAnyTime),
    Route<StartGameMessage, StartGame, kHost>(kAnyTime),
    Route<ScenarioChosenMessage, HandleScenarioChosenMessage, kHost>(kAnyTime),
    Route<ScenarioInfoMessage, HandleScenarioInfoMessage, kHost>(kAnyTime),
    Route<ScenarioInfoRequest, HandleScenarioInfoRequest, kSeated>(kAnyTime),
    Route<ScenarioFileNeeded, HandleScenarioFileNeeded, kSeated>(kAnyTime),
    Route<ScenarioPresentMessage, HandleScenarioPresentMessage, kSeated>(kAnyTime),
    Route<ScenarioReadyMessage, HandleScenarioReadyMessage, kHost>(kAnyTime),
    Route<ScenarioFilePart, HandleScenarioFilePart, kHost>(kAnyTime),
    Route<ScenarioProposalMessage, HandleScenarioProposalMessage, kHost>(kAnyTime),
    Route<ScenarioProposalAnswer, HandleScenarioProposalAnswer, kHolderOfPosition>(kAnyTime),
    Route<ScenarioFileRequest, HandleScenarioFileRequest, kSeated>(kAnyTime),
    Route<BusyStartMessage, HandleBusyStartMessage, kSeated>(kAnyTime),
    Route<BusyEndMessage, HandleBusyEndMessage, kSeated>(kAnyTime),
    Route<PlayerReadyMessage, HandlePlayerReadyMessage, kHolderOfPosition>(kAnyTime),
    Route<RandomMapParamsMessage, HandleRandomMapParamsMessage, kHost>(kAnyTime),
    Route<BusyQueryMessage, HandleBusyQuery, kSeated>(kAnyTime),
    Route<BusyAnswerMessage, HandleBusyAnswer, kSeated>(kAnyTime),
    Route<KickMessage, HandleKickMessage, kHost>(kAnyTime),
    Route<AllianceTableRequest, HandleAllianceTableRequest, kSeated>(kAnyTime),
    Route<AllianceTableMessage, HandleAllianceTableMessage, kHost>(kAnyTime),
    Route<PlayerInfoRequest, HandlePlayerInfoRequest, kAsker>(kAnyTime),
    Route<PlayerInfoMessage, HandlePlayerInfoMessage, kHolderOfPosition>(kAnyTime),
    Route<SlotClaimRequest, HandleSlotClaimRequest, kSeated>(kAnyTime),
    Route<ComputerSlotSettings, HandleComputerSlotSettings, kHost>(kAnyTime),
    Route<SlotRequestMessage, HandleSlotRequestMessage, kHost>(kAnyTime),
    Route<SlotRequestAnswer, HandleSlotRequestAnswer, kSeated>(kAnyTime),
    Route<GameReadyMessage, HandleGameReadyMessage, kHost>(kAnyTime),
    Route<SlotClaimRefused, HandleSlotClaimRefused, kHost>(kAnyTime),
    Route<SlotQueryMessage, HandleSlotQuery, kHost>(kAnyTime),
    Route<SlotQueryAnswer, HandleSlotQueryAnswer, kSeated>(kAnyTime),
    Route<SlotValuesMessage, HandleSlotValuesMessage, kHost>(kAnyTime),
    Route<SettingsBlockMessage, HandleSettingsBlockMessage, kHost>(kAnyTime),
    Route<SetupFlagsMessage, HandleSetupFlagsMessage, kHost>(kAnyTime),

    Route<LoadProgressMessage, HandleLoadProgressMessage, kLoaderOfSide>(kAtOnce),
    Route<LoadDoneMessage, HandleLoadDoneMessage, kLoaderOfSide>(kAtOnce),
    Route<StartStage1Message, HandleStartStage1, kRunnerOfSide>(kAnyTime),
    Route<StartStage2Message, HandleStartStage2, kRunnerOfSide>(kAnyTime),
    Route<StartStage3Message, HandleStartStage3, kRunnerOfSide>(kAnyTime),
};
static_assert(std::ranges::adjacent_find(kRoutes, std::greater_equal{}, &MessageRoute::id) ==
                  kRoutes.end(),
              "the routes must be in the order of their ids");

}  // namespace

std::span<const MessageRoute> AllMessageRoutes() { return kRoutes; }

const MessageRoute* FindMessageRoute(MessageId id) {
  const auto route = std::ranges::lower_bound(kRoutes, id, {}, &MessageRoute::id);
  return route != kRoutes.end() && route->id == id ? &*route : nullptr;
}

}  // namespace kv
