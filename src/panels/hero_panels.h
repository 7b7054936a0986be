// The panels of the local player's hero: what it carries, buys, learns and is asked to do.
#pragma once

#include <cstdint>

#include "panels/game_panel.h"
#include "world/object_id.h"

namespace kv {

class BuildingLogicObject;
class PlacedItemLogicObject;
class UnitLogicObject;
struct QuestDefinition;

// With a bag, its items lie on the ground to be taken. The moves are sent when the panel closes.
GamePanelPtr CreateHeroInventoryPanel(PlacedItemLogicObject* bag = nullptr);
// When the bag that the open inventory shows has left the world, the panel closes.
void CloseHeroInventoryOnBag(ObjectId bag);
GamePanelPtr CreateItemExchangePanel(BuildingLogicObject& shop, UnitLogicObject& hero);

// After a level-up.
GamePanelPtr CreateHeroAttributePanel();
GamePanelPtr CreateHeroSkillPanel();

// Also the number of the quest's text that is shown.
enum class QuestPanelMode : std::int16_t {
  kOffer,
  kUnderWay,
  kFulfilled,
  kOfferAlreadyMet,
  kReminder = 5,  // Away from its site.
};

GamePanelPtr CreateQuestPanel(QuestPanelMode mode, const QuestDefinition& quest,
                              BuildingLogicObject* giver = nullptr);

}  // namespace kv
