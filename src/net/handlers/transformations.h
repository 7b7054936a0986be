// Carries out the messages that turn units into others.
#pragma once

#include "net/messages/transformations.h"

namespace kv {

void HandleTransformMessage(const TransformMessage& message);
void HandleReplaceUnitMessage(const ReplaceUnitMessage& message);
void HandleGroupTransformMessage(const GroupTransformMessage& message);

}  // namespace kv
