// The pop-up menu of a place on the campaign map, and the two actions that it carries out itself.
#pragma once

#include "core/geometry.h"

namespace kv {

struct InterfaceEvent;

// Opens nothing for a place that is hidden or offers nothing.
void OpenLocationMenu(int location, Point click);
void CloseLocationMenu();
void HandleLocationMenuEvent(const InterfaceEvent& event);

void RunLocationMenuEntry(int row);
void RunMessageAction(int location, int row);
void RunChoiceAction(int location, int row);

void SetPendingCampaignAction(int action);
void SetPendingActionLocation(int location);

}  // namespace kv
