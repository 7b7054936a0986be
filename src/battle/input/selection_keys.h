// Finding something to select, and tidying up what is selected.
#pragma once

namespace kv {

void SelectNextProductionBuilding(bool withRallyPointOnly);
void SelectPreviousProductionBuilding(bool withRallyPointOnly);
void SelectNextIdleBuilder();

// Heroes, characters, flags and the like are spared.
void DeleteSelectedObjects();

// True when any selected unit had orders waiting.
bool DropQueuedOrdersOfSelection();
bool UndoLastQueuedOrder();

}  // namespace kv
