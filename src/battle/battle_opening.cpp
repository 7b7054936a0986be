// The second half of a start: the heroes take the field, and the player takes over.
#include <algorithm>
#include <vector>

#include "ai/ai_players.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "battle/battle_display.h"
#include "battle/battle_rules.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/map_analysis.h"
#include "battle/panel/command_panel.h"
#include "battle/sprite_preload.h"
#include "battle/start_positions.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/system/process_state.h"
#include "data/placement.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "heroes/retinue/retinue.h"
#include "heroes/spells/spell_id.h"
#include "scenario/triggers/trigger_manager.h"
#include "sprites/sprite_bank.h"
#include "world/orders/group_orders.h"

namespace kv {
namespace {

// Each hero fills its row again when it is placed.
void ForgetEarlierHeroes() {
  // Has to run before the heroes are placed, or their fresh rows would be emptied again.
  for (PlayerId side = 0; side < kSideCount; ++side) {
    SetSideOut(side, false);
    EditPlayerHeroRow(side).items = {};
  }
}

void StartPlay() {
  SetBattleRunning(true);
  SetBattleInputEnabled(true);
  // EndBattle later adds the time since this moment to elapsedTime, so the two are set together.
  EditBattle().startTime = GetGameClock();
  EditBattle().elapsedTime = 0;
}

void ResetRules() {
  ResetSideResourceState();
  ResetResearch();
  ClearGroupOrders();
  RollAiTargetPreferences();
  ResetAutomaticAbilityTimers();
}

void PlaceHeroes() {
  const std::vector<PlayerId> sides = GetPresentSides();
  for (const PlayerId side : sides) {
    // A random map has had its starts prepared by InitBattle and keeps them. Elsewhere a side that
    // asked for a random start gets one here. All starts are settled in this loop before the next
    // one places the first hero.
    if (!TheBattle().randomMap && GetSideSlot(side).randomStart) {
      EditSideSlot(side).start = FindStartPosition(side, StartDice::kCommon);
    }
  }
  for (const PlayerId side : sides) PlaceHeroForBattle(side);
}

void PlaceRetinues() {
  if (GetGameMode() == GameMode::kMultiplayer) {
    PlaceMultiplayerRetinues();
  } else {
    PlaceLocalRetinue();
  }
}

void DrawFirstFrame() {
  // Whatever was not preloaded is loaded when it is first drawn.
  static_cast<void>(PreloadBattleSprites());
  TheMapView().InvalidateMapView();
  TheMapView().DrawMapViewFrame();
}

void ChooseAmbience() {
  // The terrain is analysed even without 3D sound; only the use of the resulting room depends on
  // it.
  const EaxRoom room = AnalyseMapTerrain();
  if (TheSoundSystem().Is3DSoundEnabled()) {
    TheSoundSystem().SetEaxEnvironment(room);
  }
}

void BindSpellKeys() {
  const auto spells = GetCurrentHero().spellHotkeys;
  for (int slot = 0; slot < kSpellHotkeyCount; ++slot) {
    const auto spell = static_cast<SpellId>(spells[slot]);
    // A hotkey that holds no book spell is passed over and its group stays unassigned.
    if (IsBookSpell(spell)) AssignHotkeyGroup(slot, spell);
  }
}

}  // namespace

// Scrolling never brings the last column and row of the map into view, and neither does the first
// view: from one tile further the first push to the right or down would move the view back.
Cell GetOpeningViewOrigin(Cell start, Size view, int mapSize) {
  const auto along = [mapSize](int tile, int viewPixels, int tilePixels) {
    // Half the tiles that fit in the view are taken off, to put the start in the middle. With 32
    // tiles across a map of 128, a start at 120 gives 104, which is held at 128 - 32 - 1 = 95; a
    // start at 10 gives -6, which becomes 0.
    const int centred = tile - viewPixels / (2 * tilePixels);
    // The lower bound is applied last, so a map smaller than the view opens at 0 and not at a
    // negative tile.
    return std::max(0, std::min(centred, mapSize - viewPixels / tilePixels - 1));
  };
  return {along(start.x, view.width, kTileSize.width),
          along(start.y, view.height, kTileSize.height)};
}

void ShowBattleWorld() {
  TheMapView().SetMapViewBottomPanel(surface::kPanelBackground,
                                     {GetScreenWidthSetting(), kPanelOverhang});
  TheSpriteBank().SetSpriteBankScreenMode(false);
  // The display takes on the battle's size before the panel is opened and filled.
  EnterBattleDisplay();
  OpenCommandPanelScreen();
  CreateCommandPanel();
}

void InitBattle() {
  UnloadInterfaceSoundSet();
  UnloadSliderSound();
  // The blank picture is put up first, so that the building of the battle goes on behind it.
  ShowBlankBattleScreen();
  TheDisplay().RunScreenTransition();
  ForgetEarlierHeroes();
  if (TheBattle().randomMap) PrepareRandomMapStarts();

  StartPlay();
  ShowBattleWorld();
  ResetRules();
  PlaceHeroes();
  // Waits for PlaceHeroes, which may only then have chosen the local player's start.
  TheMapView().SetViewOrigin(GetOpeningViewOrigin(GetSideSlot(GetLocalPlayer()).start,
                                                  GetBattleViewSize(), TheBattle().mapSize));
  PlaceRetinues();
  DrawFirstFrame();

  // The manager must exist before SetUpGameTypeRules writes the victory trigger, and it is made
  // active only after that, so no trigger is stepped while the rules are incomplete.
  TriggerManager& triggers = Component<TriggerManager>::Create();
  ChooseAmbience();
  SetUpGameTypeRules();
  triggers.SetTriggerManagerActive();
  triggers.RestoreTriggerClockBase();
  BindSpellKeys();
}

}  // namespace kv
