#include "battle/battle_world.h"

#include "ai/ai_players.h"
#include "ai/unit_ai_profile_store.h"
#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "core/system/heap.h"
#include "data/game_data.h"
#include "data/sides/availability_table.h"
#include "data/texts/help_texts.h"
#include "display/display_system.h"
#include "heroes/hero_rows.h"
#include "net/creation.h"
#include "net/handlers/items.h"
#include "panels/hero_items.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/object_grid.h"
#include "sprites/sprite_bank.h"
#include "world/objects/auras.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

constexpr Size kEditorViewSize{800, 448};

bool CreateView(Size mapSize) {
  const bool battle = IsBattleMode();
  const Size screen = battle ? GetBattleScreenSize() : kMenuScreenSize;
  const Size view = battle ? GetBattleViewSize() : kEditorViewSize;
  MapView& mapView = Component<MapView>::Create(screen, Rect::At({}, view), mapSize);
  if (!mapView.IsMapViewReady()) {
    Component<MapView>::Destroy();
    return false;
  }
  mapView.SetMapViewOption(TheOptions().waterAnimation);

  const GameOptionsBlock& options = GetBattleOptions();
  Component<FogOfWar>::Create(battle && options.fogMode != FogMode::kOff,
                              battle && options.hiddenMap);
  Component<GameViewOverlays>::Create();
  return true;
}

bool LoadTypesAndGraphics() {
  Component<SpriteBank>::Create(TheMemoryBudget().spriteImages);
  TheDisplay().SetSurfaceMemoryBudget(TheMemoryBudget().displayCacheInBattle);
  if (!LoadGameData()) return false;
  BuildRaceDependencies();
  LoadHelpTexts(GetSideRace(GetLocalPlayer()));
  return true;
}

bool CreateEmptyWorld(Size mapSize, WorldPurpose purpose) {
  DeleteBattleWorld(SpriteBankFate::kDelete);
  SetBattleMode(purpose == WorldPurpose::kBattle);
  SetBattleMapSize(mapSize.width);
  if (!CreateView(mapSize) || !LoadTypesAndGraphics()) return false;
  Component<ObjectGrid>::Create(mapSize.height);
  Component<ObjectManager>::Create();
  // Nothing of the battle before may carry over: not its blows, nor its unanswered gifts, nor the
  // frame on which auras were last weighed, which sets when every unit gains a hero's command.
  GetUnitAiProfileStore().ForgetUnitAiEvents();
  ResetPendingItemGifts();
  ResetAuraEvaluation();
  Component<PathGrid>::Create(mapSize);
  return true;
}

}  // namespace

bool CreateBattleWorld(Size mapSize, WorldPurpose purpose) {
  if (!CreateEmptyWorld(mapSize, purpose)) return false;
  // The heroes of the last battle are gone. A side that brings none must not inherit one's row,
  // with its bonuses and the id of a unit that this battle may give to another. The rows live on
  // after a battle for its results, and a saved game brings back its own.
  ClearPlayerHeroRows();
  CreateAiPlayersSet();
  ApplyCustomAiFiles();
  if (purpose == WorldPurpose::kEditor) TheMapView().SetResourceCounterLayout(CounterLayout::kNone);
  return true;
}

bool CreateWorldForSavedGame() {
  const int size = TheBattle().mapSize;
  return CreateEmptyWorld({size, size}, WorldPurpose::kBattle);
}

void DeleteBattleWorld(SpriteBankFate spriteBank) {
  FreeSectorGraph();
  ClearCreationQueues();
  ClearWaitingChestMessages();
  DeleteCommandPanel();
  Component<MapView>::Destroy();
  DeleteAiPlayerSet();
  Component<TriggerManager>::Destroy();
  Component<GameViewOverlays>::Destroy();
  if (HasBattleWorld()) TheObjectManager().DestroyAllObjects();
  Component<ObjectManager>::Destroy();
  if (HasObjectGrid()) TheObjectGrid().ShutdownObjectGrid();
  Component<ObjectGrid>::Destroy();
  if (spriteBank == SpriteBankFate::kDelete) Component<SpriteBank>::Destroy();
  Component<FogOfWar>::Destroy();
  Component<PathGrid>::Destroy();
  ClearHeroUnits();
}

bool HasBattleWorld() { return Component<ObjectManager>::Exists(); }

}  // namespace kv
