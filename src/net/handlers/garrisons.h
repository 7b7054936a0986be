// Carries out the messages about mines' workers, garrisons and passengers.
#pragma once

#include "net/messages/garrisons.h"

namespace kv {

// Splits each exit into two steps: the host alone answers a request, finds a free cell for each
// unit and sends a message with it, and the handler of that message then moves the unit to its
// place.
void HandleManBuildingMessage(const ManBuildingMessage& message);
void HandleGarrisonMessage(const GarrisonMessage& message);
void HandleUngarrisonRequest(const UngarrisonRequest& message);
void HandleUngarrisonMessage(const UngarrisonMessage& message);
void HandlePlaceUnitMessage(const PlaceUnitMessage& message);
void HandleEmbarkMessage(const EmbarkMessage& message);
void HandleDisembarkRequest(const DisembarkRequest& message);
void HandleDisembarkMessage(const DisembarkMessage& message);
void HandleUnitStowMessage(const UnitStowMessage& message);
void HandlePassengerLimitMessage(const PassengerLimitMessage& message);

}  // namespace kv
