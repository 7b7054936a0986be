// Neutral bodies for what other folders already call here and is still to be written.

#include "net/handlers/combat.h"
#include "net/handlers/garrisons.h"
#include "net/handlers/items.h"
#include "net/handlers/sides.h"
#include "net/handlers/spell_effects.h"
#include "net/handlers/status_effects.h"
#include "net/handlers/transformations.h"
#include "net/handlers/triggers.h"
#include "net/session/departures.h"
#include "net/session/lobby.h"
#include "net/session/ping_service.h"
#include "net/session/ready_marks.h"
#include "net/session/start_barrier.h"

namespace kv {

void HandleResourceStatsMessage(const ResourceStatsMessage&) {}
void HandlePlayerNameMessage(const PlayerNameMessage&) {}
void HandlePlayerLeft(const DepartedPlayer&) {}
void HandlePlayerDroppedMessage(PlayerId) {}
void AnnounceNewHost() {}
void HandleNewHostMessage(const NewHostMessage&) {}
void StartLobbyConnection() {}
bool IsLobbyLaunched() { return false; }
bool ApplyLobbySettings() { return false; }
void PollPingResults(std::uint32_t) {}
void ShowWaitForPlayers() {}
void CompleteSlotHandshake(PlayerId) {}
void RequestStartAbort(bool) {}
void HandleStartStage1(const StartStage1Message&) {}
void HandleStartStage2(const StartStage2Message&) {}
void HandleStartStage3(const StartStage3Message&) {}

}  // namespace kv
