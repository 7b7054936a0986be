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
#include "net/message_senders.h"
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

using namespace senders;

// The rules that only one or two messages need.

// A spell is asked for by the machine that runs the caster's side, and names a caster of that
// side; only the host, which rolls its dice, sends the result.
constexpr auto kCasterOnceResolved = [](const SpellCastRequest& request, PeerId sender) {
  if (!request.unresolved) return IsSenderHost(sender);
  return IsObjectOfSideRunBy(request.caster, request.casterOwner, sender);
};

constexpr auto kHostOrFirstPosition = [](const auto&, PeerId sender) {
  return IsSenderHost(sender) || TheNetSession().GetPositionOf(sender) == 0;
};

// A chat line names the side that speaks; only its own machine may speak for it.
constexpr auto kSpeakerOfSide = [](const auto& message, PeerId sender) {
  return IsPlayerRunBy(message.sender, sender);
};

constexpr auto kHolderOfPosition = [](const auto& message, PeerId sender) {
  return TheNetSession().GetPositionOf(sender) == message.position;
};

constexpr auto kAsker = [](const auto& request, PeerId sender) { return request.asker == sender; };

// A set-up message to the host comes from a machine that the host has seated.
constexpr auto kSeated = [](const auto&, PeerId sender) {
  return TheNetSession().GetPositionOf(sender).has_value();
};

// A machine may report its loading, or a stage of the start, before this one has begun its own,
// and so before the sides of the positions are known here: its start came first, this one's was
// lost on the way and sent again. Until then the set-up's rows say whose side it is.
template <auto Side>
constexpr auto kStarterOfSide = [](const auto& message, PeerId sender) {
  const PlayerId side = message.*Side;
  if (IsPlayerRunBy(side, sender)) return true;
  const std::optional<int> position = TheNetSession().GetPositionOf(sender);
  if (TheNetSession().IsGameInProgress() || !position || !IsSide(side)) return false;
  const GameSetupSlot& slot = TheGameSetup().slots[side];
  return slot.IsPlaying() && slot.kind == SetupSlotKind::kHuman && slot.playerId == *position;
};

// A unit or building leaves the battle at the word of the host, or of the machine that runs its
// side; and every machine reports the objects of a side that is out of the game. Those are all who
// send it, whether asking the host to decide or telling every machine what it decided, and the
// side named must be the object's own.
constexpr auto kRemoverOfObject = [](const RemoveRequest& request, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  const LogicObjectBase* object = FindObjectById(request.object);
  if (object != nullptr && object->GetObjectOwner() != request.owner) return false;
  return IsPlayerRunBy(request.owner, sender) || IsSideOut(request.owner);
};

template <GameMessage Message, void (*Handler)(const Message&), const auto& MaySend>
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

template <GameMessage Message, void (*Handler)(const Message&), const auto& MaySend>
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
    return Run<NewHostMessage, HandleNewHostMessage, kAnyone>(payload, sender);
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

// Each message, what may send it, and when it runs. The sender column says whose act the message
// is: that machine alone may send it. Where a message does not name whose act it is, the act is
// read from what it does; the notes beside them say so.
constexpr std::array kRoutes{
    Route<PlayerDroppedMessage, DropPlayer, kHost>(kAnyTime),
    Route<PlayerOrderListMessage, TakePlayerOrder, kHost>(kAtOnce),
    MessageRoute{MessageId::kNewHost, kAnyTime, HostLostMessage::kStoredSize, ChangeHost},
    Route<PlayerOrderRequest, TellPlayerOrder, kAsker>(kAnyTime),

    Route<CreateUnitMessage, HandleCreateUnitMessage, kCreatorOfUnit>(),
    Route<GrantResearchMessage, GrantResearchFromRecord,
          kRunnerOfSide<&GrantResearchMessage::player>>(),
    Route<
        BuildingUpgradeMessage, HandleBuildingUpgradeMessage,
        kRunnerOfOwnedObject<&BuildingUpgradeMessage::building, &BuildingUpgradeMessage::owner>>(),
    Route<UnitCreationRequest, HandleCreateUnitRequest, kHostOnceNumbered>(),
    Route<UnitRecordMessage, HandleUnitRecordMessage, kHost>(),
    Route<SpecialUnitChoiceMessage, HandleSpecialUnitChoiceMessage,
          kRunnerOfSide<&SpecialUnitChoiceMessage::side>>(),
    Route<BuildingTransferMessage, HandleBuildingTransferMessage, kTransferrer>(),
    Route<StrikeMessage, HandleStrikeMessage, kRunnerOfObject<&StrikeMessage::unit>>(),
    Route<ConstructionSiteMessage, HandleConstructionSiteMessage,
          kAskerOfSideThenHost<&ConstructionSiteMessage::building,
                               &ConstructionSiteMessage::owner>>(),
    Route<BuildingCreationRequest, HandleCreateBuildingRequest, kHostOnceNumbered>(),
    Route<BuildingWorkMessage, HandleBuildingWorkMessage, kSiteWorker>(),
    Route<ConstructionCompleteMessage, HandleConstructionCompleteMessage, kHost>(),
    Route<RepairBuildingMessage, HandleRepairBuildingMessage,
          kRunnerOfSide<&RepairBuildingMessage::payer>>(),
    Route<BuildingRecordMessage, HandleBuildingRecordMessage, kHost>(),
    Route<ManBuildingMessage, HandleManBuildingMessage,
          kRunnerOfOwnedObject<&ManBuildingMessage::unit, &ManBuildingMessage::owner>>(),
    Route<SpellCastOrder, ApplySpellCastOrder, kRunnerOfSide<&SpellCastOrder::player>>(),
    Route<ChatMessage, HandleChatMessage, kSpeakerOfSide>(),
    Route<TributeMessage, HandleTributeMessage, kGiver>(),
    Route<PlayerHeroRecordMessage, HandlePlayerHeroRecordMessage,
          kRunnerOfSide<&PlayerHeroRecordMessage::side>>(kAnyTime),
    Route<UnitStepMessage, HandleUnitStepMessage, kStepper>(),
    Route<AttackStartMessage, HandleAttackStartMessage, kAttacker>(),
    // The host works out what every blow does.
    Route<HitMessage, HandleHitMessage, kHost>(),
    // A question to the host about an unknown id.
    Route<ObjectQuery, HandleObjectQuery, kAnyone>(),
    Route<ObjectGoneMessage, HandleObjectGoneMessage, kHost>(),
    Route<BuildingOwnerMessage, HandleBuildingOwnerMessage, kNewOwnerGiver>(),

    Route<CreateChestMessage, HandleCreateChestMessage, kChestMaker>(),
    Route<PutItemMessage, HandlePutItemMessage, kItemPlacer>(),
    Route<EmptySlotMessage, HandleEmptySlotMessage, kItemTaker>(),
    Route<ChestEmptyMessage, HandleChestEmptyMessage, kPlaying>(),
    Route<ChestInUseMessage, HandleChestInUseMessage, kPlaying>(),
    Route<ChestCountMessage, HandleChestCountMessage, kPlaying>(),
    Route<DropItemsMessage, HandleDropItemsMessage, kItemDropper>(),
    Route<ClearCarriedSlotsMessage, HandleClearCarriedSlotsMessage, kHost>(),

    // The host runs the triggers; a text box is closed on the machine of the side that reads it.
    Route<SideEndMessage, HandleSideEndMessage, kJudgeOfSide>(),
    Route<AddResourcesMessage, HandleAddResourcesMessage, kHost>(),
    Route<SetTriggerFlagsMessage, HandleSetTriggerFlagsMessage, kHost>(),
    Route<TriggerSoundMessage, HandleTriggerSoundMessage, kHost>(),
    Route<CreateSceneryMessage, HandleCreateSceneryMessage, kHost>(),
    Route<AddManaMessage, HandleAddManaMessage, kHost>(),
    Route<StartRainMessage, HandleStartRainMessage, kHost>(),
    Route<StopRainMessage, HandleStopRainMessage, kHost>(),
    Route<DayNightMessage, HandleDayNightMessage, kHost>(),
    Route<TextBoxMessage, HandleTextBoxMessage, kHost>(),
    Route<TriggerFlagActionMessage, HandleTriggerFlagActionMessage, kPlaying>(),
    Route<MoveViewMessage, HandleMoveViewMessage, kHost>(),
    Route<RevealAreaMessage, HandleRevealAreaMessage, kHost>(),
    Route<TriggerCountMessage, HandleTriggerCountMessage, kHost>(),
    Route<OvertimeMessage, HandleOvertimeMessage, kHost>(),

    Route<TransformMessage, HandleTransformMessage, kTransformer>(),
    Route<ReplaceUnitMessage, HandleReplaceUnitMessage, kTransformer>(),
    Route<GroupTransformMessage, HandleGroupTransformMessage, kGroupTransformer>(),
    Route<SpellCastRequest, ApplySpellEffectMessage, kCasterOnceResolved>(),
    Route<ClearSpellEffectsMessage, HandleClearSpellEffectsMessage,
          kHostOrRunnerOfOwnedObject<&ClearSpellEffectsMessage::unit,
                                     &ClearSpellEffectsMessage::owner>>(),
    Route<BuildingSpawnMessage, HandleBuildingSpawnMessage, kHost>(),
    Route<HitPointsMessage, HandleHitPointsMessage,
          kHostOrRunnerOfOwnedObject<&HitPointsMessage::unit, &HitPointsMessage::owner>>(),
    Route<RemoveRequest, HandleRemoveRequest, kRemoverOfObject>(),
    Route<CureMessage, HandleCureMessage, kHost>(),
    Route<GainResourcesMessage, HandleGainResourcesMessage,
          kRunnerOfSide<&GainResourcesMessage::side>>(),
    Route<SpendResourcesMessage, HandleSpendResourcesMessage,
          kRunnerOfSide<&SpendResourcesMessage::side>>(),
    Route<WeatherMessage, HandleWeatherMessage, kHost>(),
    Route<BattleReadyMessage, HandleBattleReadyMessage, kHolderOfPosition>(kAnyTime),
    Route<BattleStartMessage, HandleBattleStartMessage, kHostOrFirstPosition>(),
    Route<MorphEffectListMessage, HandleMorphEffectListMessage, kHostOrRunnerOfUnits>(),
    Route<StunListMessage, HandleStunListMessage, kHostOrRunnerOfUnits>(),
    Route<UnitManaMessage, HandleRestoreMessage,
          kHostOrRunnerOfOwnedObject<&UnitManaMessage::unit, &UnitManaMessage::owner>>(),
    Route<ConditionMessage, HandleConditionMessage,
          kHostOrRunnerOfOwnedObject<&ConditionMessage::unit, &ConditionMessage::owner>>(),
    Route<EmbarkMessage, HandleEmbarkMessage,
          kRunnerOfOwnedObject<&EmbarkMessage::unit, &EmbarkMessage::unitOwner>>(),
    Route<DisembarkRequest, HandleDisembarkRequest,
          kRunnerOfOwnedObject<&DisembarkRequest::carrier, &DisembarkRequest::carrierOwner>>(),
    Route<DisembarkMessage, HandleDisembarkMessage, kHost>(),
    Route<GarrisonMessage, HandleGarrisonMessage,
          kRunnerOfOwnedObject<&GarrisonMessage::unit, &GarrisonMessage::owner>>(),
    Route<UngarrisonRequest, HandleUngarrisonRequest,
          kHostOrRunnerOfOwnedObject<&UngarrisonRequest::building, &UngarrisonRequest::owner>>(),
    Route<UngarrisonMessage, HandleUngarrisonMessage, kHost>(),
    Route<PlaceUnitMessage, HandlePlaceUnitMessage, kHost>(),
    Route<PetrifyListMessage, HandlePetrifyListMessage, kHost>(),
    Route<AssassinationMessage, HandleAssassinationMessage, kHost>(),
    // Nothing in the game sends these two; only the host could.
    Route<UnitStowMessage, HandleUnitStowMessage, kHost>(),
    Route<PassengerLimitMessage, HandlePassengerLimitMessage, kHost>(),
    Route<PlayerResourcesMessage, HandlePlayerResourcesMessage,
          kRunnerOfSide<&PlayerResourcesMessage::side>>(),
    Route<MineDepositsMessage, HandleMineDepositsMessage,
          kRunnerOfSide<&MineDepositsMessage::sender>>(),
    Route<CrystallizeListMessage, HandleCrystallizeListMessage, kHost>(),
    Route<PlayerStatsMessage, HandlePlayerStatsMessage, kHost>(),
    Route<ResignMessage, HandleResignMessage, kRunnerOfSide<&ResignMessage::side>>(),
    // The keep's machine starts its conversion.
    Route<BuildingThreatMessage, HandleBuildingThreatMessage,
          kRunnerOfObject<&BuildingThreatMessage::building>>(),
    // What a critical blow does besides its damage: the host resolves every blow.
    Route<IceCriticalMessage, HandleCriticalMessage, kHost>(),
    Route<ElectricCriticalMessage, HandleCriticalMessage, kHost>(),
    Route<CriticalWithAttackerMessage, HandleCriticalWithAttackerMessage, kHost>(),
    Route<CrushCriticalMessage, HandleCriticalMessage, kHost>(),
    Route<ResistedNotice, HandleResistedNotice, kHost>(),
    Route<DrainCriticalMessage, HandleCriticalMessage, kHost>(),
    Route<ArmourCriticalMessage, HandleCriticalMessage, kHost>(),

    Route<ResourceStatsMessage, HandleResourceStatsMessage,
          kRunnerOfSide<&ResourceStatsMessage::side>>(),
    Route<PlayerNameMessage, HandlePlayerNameMessage, kJudgeOfSide>(kAtOnce),
    // The host decides every death and capture.
    Route<KillOrCaptureMessage, HandleKillOrCaptureMessage, kHost>(),
    Route<ComputerLevelMessage, HandleComputerLevelMessage, kHost>(),
    Route<ScoreBoxMessage, HandleScoreBoxMessage, kHost>(),
    Route<PlayerSummaryMessage, HandlePlayerSummaryMessage,
          kRunnerOfSide<&PlayerSummaryMessage::side>>(kAnyTime),

    Route<PlayerRowUpdate, HandlePlayerRowUpdate, kHost>(kAnyTime),
    Route<JoinRequestMessage, HandleJoinRequest, kSeated>(kAnyTime),
    Route<JoinSettingsMessage, HandleJoinSettings, kHost>(kAnyTime),
    Route<JoinerIdentityMessage, HandleJoinerIdentity, kSeated>(kAnyTime),
    Route<SlotTableMessage, HandleSlotTableMessage, kHost>(kAnyTime),
    Route<SetupOptionMessage, HandleSetupOptionMessage, kHost>(kAnyTime),
    Route<JoinStartMessage, HandleJoinStartMessage, kSeated>(kAnyTime),
    Route<SlotKindsMessage, HandleSlotKindsMessage, kHost>(kAnyTime),
    Route<SetupSignal<MessageId{3009}>, IgnoreSetupMessage3009, kAnyone>(kAnyTime),
    Route<SetupSignal<MessageId{3010}>, IgnoreSetupMessage3010, kAnyone>(kAnyTime),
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

    Route<LoadProgressMessage, HandleLoadProgressMessage,
          kStarterOfSide<&LoadProgressMessage::player>>(kAtOnce),
    Route<LoadDoneMessage, HandleLoadDoneMessage, kStarterOfSide<&LoadDoneMessage::player>>(
        kAtOnce),
    Route<StartStage1Message, HandleStartStage1, kStarterOfSide<&StartStage1Message::side>>(
        kAnyTime),
    Route<StartStage2Message, HandleStartStage2, kStarterOfSide<&StartStage2Message::side>>(
        kAnyTime),
    Route<StartStage3Message, HandleStartStage3, kStarterOfSide<&StartStage3Message::side>>(
        kAnyTime),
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
