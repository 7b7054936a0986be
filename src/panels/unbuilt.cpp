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
#include "panels/tutorial_panel.h"

namespace kv {

GamePanel::~GamePanel() {}
bool GamePanel::OnMouseMove(const InterfaceEvent&) { return false; }
bool GamePanel::OnButtonDown(const InterfaceEvent&) { return false; }
bool GamePanel::OnButtonUp(const InterfaceEvent&) { return false; }
bool GamePanel::OnTimer(const InterfaceEvent&) { return false; }
bool GamePanel::OnKey(const InterfaceEvent&) { return false; }
bool GamePanel::UpdateCursor(const InterfaceEvent&) { return false; }
void GamePanel::Draw(Rect) {}
void GamePanel::OnObjectsChanged() {}
void GamePanel::Invalidate() {}
void GamePanel::OnClosed() {}
bool IsGamePanelOpen(GamePanelKind) { return false; }
bool IsItemAllowedInSlot(int, int) { return false; }
GamePanelPtr CreateItemExchangePanel(BuildingLogicObject&, UnitLogicObject&) { return {}; }
GamePanelPtr CreateIconChoicePanel(std::string_view, const IconChoiceRecord&, IconChoiceCallback,
                                   Point) {
  return {};
}
void InitOptionsPanelStrings() {}
GamePanelPtr CreateHeroInventoryPanel(PlacedItemLogicObject*) { return {}; }
GamePanelPtr CreateSpritePicturePanel(FourCc, bool) { return nullptr; }
void GamePanel::ShowPanelHintCallout(std::string_view) {}
GamePanelPtr CreatePicturePanel(FourCc, bool, Size) { return nullptr; }
GamePanelPtr CreateProductionPanel(const BuildMenuList&, ProductionPanelMode) { return {}; }
GamePanelPtr CreateRepairPanel(BuildingLogicObject&) { return {}; }
GamePanelPtr CreateGameMenuPanel() { return {}; }
GamePanelPtr CreateTributePanel() { return {}; }
void SendPendingItemGifts(ObjectId) {}
GamePanelPtr CreateTutorialPanel(std::string_view, std::optional<WaitingTriggerAction>) {
  return {};
}

GamePanelPtr CreateSpellBookPanel(const SpellBookList&) { return {}; }
bool CastSpellFromBook(UnitLogicObject&, SpellId, GamePanel*) { return false; }
GamePanelPtr CreateLoadGamePanel() { return {}; }
GamePanelPtr CreateGameOptionsPanel() { return {}; }
GamePanelPtr CreateNetworkStatsPanel() { return {}; }
bool UseHeroStockedConsumable(PlayerId) { return false; }

GamePanelPtr CreateQuestPanel(QuestPanelMode, const QuestDefinition&, BuildingLogicObject*) {
  return {};
}
GamePanelPtr CreateMessageBoxPanel(MessageBoxMode) { return {}; }
GamePanelPtr CreateWidePromptPanel(std::string_view, std::span<const std::string>) { return {}; }

}  // namespace kv
