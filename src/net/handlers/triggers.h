// Carries out the messages of triggers and of the weather.
#pragma once

#include "net/messages/triggers.h"

namespace kv {

// Gives the route table its handlers for trigger and weather messages, all of the shape void(const
// Message&). The table takes them as template arguments, so a changed signature fails to compile
// there. A handler runs only after its record has been read, validated where it has IsValid, and
// its sender accepted.
void HandleAddResourcesMessage(const AddResourcesMessage& message);
void HandleSetTriggerFlagsMessage(const SetTriggerFlagsMessage& message);
void HandleTriggerSoundMessage(const TriggerSoundMessage& message);
void HandleCreateSceneryMessage(const CreateSceneryMessage& message);
void HandleAddManaMessage(const AddManaMessage& message);
void HandleStartRainMessage(const StartRainMessage& message);
void HandleStopRainMessage(const StopRainMessage& message);
void HandleDayNightMessage(const DayNightMessage& message);
void HandleWeatherMessage(const WeatherMessage& message);
void HandleTextBoxMessage(const TextBoxMessage& message);
void HandleTriggerFlagActionMessage(const TriggerFlagActionMessage& message);
void HandleMoveViewMessage(const MoveViewMessage& message);
void HandleRevealAreaMessage(const RevealAreaMessage& message);
void HandleTriggerCountMessage(const TriggerCountMessage& message);
void HandleOvertimeMessage(const OvertimeMessage& message);

}  // namespace kv
