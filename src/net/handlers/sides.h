// Carries out the messages about whole sides, and sends those that repeat a side's state.
#pragma once

#include "net/messages/sides.h"

namespace kv {

struct ChatMessage;
struct PlayerHeroRecordMessage;

// Each sends the side's present state.
void SendPlayerHeroRecord(PlayerId side);
void SendPlayerSummaryMessage(PlayerId side);
void SendPlayerResourcesMessage(PlayerId side);

// Does nothing except on the host of a network game.
void SendPlayerStatsMessage();

void HandleChatMessage(const ChatMessage& message);
void HandleGainResourcesMessage(const GainResourcesMessage& message);
void HandleSpendResourcesMessage(const SpendResourcesMessage& message);
void HandleTributeMessage(const TributeMessage& message);
void HandlePlayerResourcesMessage(const PlayerResourcesMessage& message);
void HandleResourceStatsMessage(const ResourceStatsMessage& message);
void HandlePlayerStatsMessage(const PlayerStatsMessage& message);
void HandlePlayerNameMessage(const PlayerNameMessage& message);
void HandlePlayerHeroRecordMessage(const PlayerHeroRecordMessage& message);
void HandlePlayerSummaryMessage(const PlayerSummaryMessage& message);
void HandleSideEndMessage(const SideEndMessage& message);
void HandleResignMessage(const ResignMessage& message);
void HandleComputerLevelMessage(const ComputerLevelMessage& message);
void HandleScoreBoxMessage(const ScoreBoxMessage& message);

}  // namespace kv
