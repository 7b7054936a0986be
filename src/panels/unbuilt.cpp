// Neutral bodies for what other folders already call here and is still to be written.

#include "panels/game_panel.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/icon_choice_panel.h"
#include "panels/menu_panels.h"
#include "panels/picture_panel.h"
#include "panels/selection_panels.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"

namespace kv {

bool IsItemAllowedInSlot(int, int) { return false; }
GamePanelPtr CreateItemExchangePanel(BuildingLogicObject&, UnitLogicObject&) { return {}; }
GamePanelPtr CreateIconChoicePanel(std::string_view, const IconChoiceRecord&, IconChoiceCallback,
                                   Point) {
  return {};
}
GamePanelPtr CreateHeroInventoryPanel(PlacedItemLogicObject*) { return {}; }
GamePanelPtr CreateRepairPanel(BuildingLogicObject&) { return {}; }
GamePanelPtr CreateTributePanel() { return {}; }
void SendPendingItemGifts(ObjectId) {}
GamePanelPtr CreateSpellBookPanel(const SpellBookList&) { return {}; }
bool CastSpellFromBook(UnitLogicObject&, SpellId, GamePanel*) { return false; }
GamePanelPtr CreateNetworkStatsPanel() { return {}; }
bool UseHeroStockedConsumable(PlayerId) { return false; }
GamePanelPtr CreateQuestPanel(QuestPanelMode, const QuestDefinition&, BuildingLogicObject*) {
  return {};
}

}  // namespace kv
