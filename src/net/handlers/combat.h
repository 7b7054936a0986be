// Carries out the messages of a fight.
#pragma once

#include "net/messages/combat.h"

namespace kv {

// The host announces a building's fall. A fall that this message causes must not send it again.
void SendMessage600(ObjectId building, ObjectId victor);

// The host's side of a removal: kills the object, or has it vanish everywhere. Heroes are spared.
void HostRemoveObject(const RemoveRequest& request);

void HandleAttackStartMessage(const AttackStartMessage& message);
void HandleStrikeMessage(const StrikeMessage& message);
void HandleHitMessage(const HitMessage& message);
void HandleHitPointsMessage(const HitPointsMessage& message);
void HandleCureMessage(const CureMessage& message);
void HandleRemoveRequest(const RemoveRequest& message);
void HandleKillOrCaptureMessage(const KillOrCaptureMessage& message);

}  // namespace kv
