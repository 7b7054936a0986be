// Carries out the messages about items. One for a chest that does not exist yet waits for it.
#pragma once

#include "net/messages/items.h"

namespace kv {

// A battle holds only so many chests; check before anything is paid for or given up.
bool CanCreateChest();

// Restarts the count of chests and the numbering of items, and forgets the messages that wait.
void ResetPlacedItems();
// Only the messages that wait for a chest; for the end of the battle's world.
void ClearWaitingChestMessages();

void HandleCreateChestMessage(const CreateChestMessage& message);
void HandlePutItemMessage(const PutItemMessage& message);
void HandleEmptySlotMessage(const EmptySlotMessage& message);
void HandleChestEmptyMessage(const ChestEmptyMessage& message);
void HandleChestInUseMessage(const ChestInUseMessage& message);
void HandleChestCountMessage(const ChestCountMessage& message);
void HandleDropItemsMessage(const DropItemsMessage& message);
void HandleClearCarriedSlotsMessage(const ClearCarriedSlotsMessage& message);

}  // namespace kv
