// What each entry of the battle's command map does when its key is pressed: most press a button
// of the command panel, the others open a panel, select, save or change the game's pace.
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/input/keyboard_internal.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/pause.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/overlays/range_circles.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "frontend/help.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/menu_panels.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/objects/logic_object.h"
#include "world/objects/player_totals.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv::battle_keys {
namespace {

// The behaviour profile that Ctrl + F gives the selection.
constexpr int kKeyedBehaviourProfile = 6;
constexpr int kSpeedBannerLength = 3;
constexpr int kHelpBannerLength = 2;
constexpr int kFirstSpeedText = 88;
// The three help levels use the texts 67, 68 and 69.
constexpr int kFirstHelpText = 67;
constexpr int kDefaultColour = -1;

bool IsTutorial() { return GetGameMode() == GameMode::kTutorial; }

GamePanel* PanelOverMap() { return HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr; }
// Needs a running battle as well as a free map, so it is also false when no panel is open but the
// battle is not playing.
bool NoPanel() { return IsBattlePlaying() && PanelOverMap() == nullptr; }

void CloseAnyPanel() {
  if (PanelOverMap() != nullptr) TheMapView().CloseMapViewPanel();
}

void ShowBanner(TextId text, int length) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(GetGameString(text));
  overlays.ShowOverlayMessage(BannerKind::kCentred, length, kDefaultColour);
}

void ChangeSpeed(int step) {
  if (IsMultiplayer()) return;
  const int speed = static_cast<int>(GetGameSpeed());
  // Speed 0 cannot be left by either key, and slowing stops at 1. From speed 2 a step of -1 gives
  // 1 and shows text 88 + 1 = 89; from 1 the same key does nothing.
  const int lowest = step > 0 ? 1 : 2;
  if (speed < lowest) return;
  // At double speed the faster key sets the same speed again, and the banner still confirms it.
  const int next = std::min(speed + step, static_cast<int>(GameSpeed::kDouble));
  SetGameSpeed(GameSpeed{static_cast<std::int16_t>(next)});
  ShowBanner(TextId{kFirstSpeedText + next}, kSpeedBannerLength);
}

void StepHelpLevel() {
  // Goes round: level 2 becomes (2 + 1) % 3 = 0.
  const int level = (static_cast<int>(GetHelpLevel()) + 1) % 3;
  SetHelpLevel(HelpLevel{static_cast<std::int16_t>(level)});
  ShowBanner(TextId{kFirstHelpText + level}, kHelpBannerLength);
  if (HasMapView()) TheMapView().InvalidateMapView();
}

void ToggleRangeCircles() {
  if (!HasGameViewOverlays()) return;
  if (AreRangeCirclesShown()) {
    SetRangeCirclesShown(false);
    TheGameViewOverlays().HideRangeCircles();
    return;
  }
  SetRangeCirclesShown(true);
  // The heroes are listed at the moment of switching on; this function does not add one that
  // arrives later until the circles are switched off and on again.
  std::vector<RangeCircleUnit> units;
  for (ObjectId id : ListLocalHeroes()) units.push_back({GetLocalPlayer(), id});
  TheGameViewOverlays().SetRangeCircleUnits(units);
}

void SelectLocalHero(bool toggle) {
  UnitLogicObject* hero = LivingLocalHero();
  if (hero == nullptr) return;
  // Toggling makes sense only among units. With a building or nothing selected, the hero replaces
  // the selection in either case.
  if (toggle && AsUnit(GetSelectionHead()) != nullptr) {
    hero->ToggleSelected(Voice::kSilent);
  } else {
    DeselectAll();
    hero->Select(Voice::kSilent);
  }
}

void OpenHeroSpellBook() {
  UnitLogicObject* hero = LivingLocalHero();
  if (hero == nullptr) return;
  // No list means no panel, and whatever is open stays as it was.
  if (std::optional<SpellBookList> list = FillSpellBookList(*hero)) {
    OpenOverMap(CreateSpellBookPanel(*list));
  }
}

void OpenHeroInventory() {
  if (LivingLocalHero() == nullptr) return;
  const GamePanel* open = PanelOverMap();
  // A second press leaves the open inventory alone instead of building it anew; any other panel
  // gives way to it.
  if (open != nullptr && open->GetGameDialogKind() == GamePanelKind::kHeroInventory) return;
  CloseAnyPanel();
  OpenOverMap(CreateHeroInventoryPanel());
  RefreshCommandPanel(true);
}

void OpenQuestReminder() {
  // Quests come from sites, so without sites there is nothing to remind of. A living hero and an
  // active quest are needed too.
  if (!GetBattleOptions().sitesEnabled || LivingLocalHero() == nullptr) return;
  const QuestRecord& quest = GetSideQuest(GetLocalPlayer());
  if (!quest.active) return;
  CloseAnyPanel();
  OpenOverMap(CreateQuestPanel(QuestPanelMode::kReminder, quest.definition));
  RefreshCommandPanel(true);
}

void AskToQuit() {
  if (IsBattleDecided()) return;
  // Unlike the menu and resign entries, which refuse while a panel is open, this one closes the
  // panel and asks anyway.
  CloseAnyPanel();
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel(true);
  OpenOverMap(CreateMessageBoxPanel(MessageBoxMode::kQuit));
}

// Own living units, the nearest to the middle of the view first; only those of the head's type
// when `sameType`, and none at all when the head is not a unit.
void SelectOwnUnits(bool inView, bool sameType) {
  if (!HasObjectGrid() || !HasMapView()) return;
  PlayerUnitQuery query{.maximum = kMaxSelectionSize};
  if (inView) {
    const MapView& view = TheMapView();
    const Cell origin = view.GetViewOrigin();
    // One tile more on every side, to catch units at the edge of the view. With the origin at 10,
    // 20 and a view of 25 by 14 tiles, the area starts at 9, 19 and measures 27 by 16.
    query.area = CellRect{origin.x - 1, origin.y - 1, view.GetViewWidthTiles() + 2,
                          view.GetViewHeightTiles() + 2};
  }
  const std::vector<UnitMapObject*> candidates =
      TheObjectGrid().ListObjectsForPlayer(GetLocalPlayer(), query);
  // Finding nobody leaves the present selection untouched.
  if (candidates.empty()) return;
  std::optional<FourCc> type;
  if (sameType) {
    // The type must be taken before DeselectAll, which empties the selection that it is read from.
    const LogicObjectBase* head = AsUnit(GetSelectionHead());
    if (head != nullptr) type = head->GetObjectCode();
  }
  DeselectAll();
  if (sameType && !type) return;
  for (UnitMapObject* unit : candidates) {
    // A map object can be without its logic object, and then there is nothing to select.
    if (unit->logic == nullptr || (type && unit->code != *type)) continue;
    // Everything was deselected above, so toggling adds the unit.
    unit->logic->ToggleSelected(Voice::kSilent);
  }
}

void QuickSave() {
  // Refused silently, without a banner, while a panel is open or where saving is not allowed. The
  // banner for a failed save is kept for an attempt that was really made.
  if (IsBattleDecided() || TheAdvancedOptions().tournamentMode || IsTutorial() || IsMultiplayer() ||
      !NoPanel())
    return;
  // Asked before saving, since afterwards the file exists in either case and the two messages
  // could not be told apart.
  const bool existed = SavedGameExists();
  constexpr TextId kOverwritten{753};
  constexpr TextId kSaved{304};
  constexpr TextId kNotSaved{305};
  if (SaveGameToFile()) {
    ShowBanner(existed ? kOverwritten : kSaved, kSpeedBannerLength);
  } else {
    ShowBanner(kNotSaved, kSpeedBannerLength);
  }
}

// The panel's first enabled slot with that icon; a key that finds none is still used.
void PressIcon(CommandIcon icon) { PressCommandSlotByIcon(icon); }

// A build level of zero turns off the keys for building and for defences alike.
bool CanBuild() { return GetBattleOptions().buildLevel > 0; }

// What a matched entry of the command map does. Every matched entry uses the key.
void RunCommandEntry(int entry) {
  switch (entry) {
    case kBuildEntry:
      if (CanBuild()) PressIcon(CommandIcon::kBuild);
      return;
    case kUnloadEntry: PressIcon(CommandIcon::kUnload); return;
    case kDefencesEntry: {
      const auto& rules = GetBattleOptions().rules;
      // Only both rules together bar the key: with towers forbidden and walls allowed, there is
      // still something to build.
      const bool barred = rules[BattleRule::kNoTowers] && rules[BattleRule::kNoWalls];
      if (CanBuild() && !barred) PressIcon(CommandIcon::kBuildDefences);
      return;
    }
    case kProductionEntry: PressIcon(CommandIcon::kProduction); return;
    case kRepairEntry: PressIcon(CommandIcon::kRepair); return;
    case kAttackEntry:
    case kShiftAttackEntry: PressIcon(CommandIcon::kAttack); return;
    case kFormationsEntry: PressIcon(CommandIcon::kFormations); return;
    case kPotionEntry: UseHeroStockedConsumable(GetLocalPlayer()); return;
    case kManaPotionEntry: UseHeroManaPotion(GetLocalPlayer()); return;
    case kHeroToggleEntry: SelectLocalHero(true); return;
    case kHeroOnlyEntry: SelectLocalHero(false); return;
    case kHeroSpellsEntry: OpenHeroSpellBook(); return;
    case kInventoryEntry: OpenHeroInventory(); return;
    case kCentreEntry:
      if (const LogicObjectBase* head = GetSelectionHead()) CentreOn(head->GetObjectCell());
      return;
    case kQuickSaveEntry: QuickSave(); return;
    case kLoadEntry:
      // Besides the usual checks a saved game must exist, or the panel would have nothing to load.
      if (!IsBattleDecided() && NoPanel() && !IsMultiplayer() && !IsTutorial() && SavedGameExists())
        OpenOverMap(CreateLoadGamePanel());
      return;
    case kQuestEntry: OpenQuestReminder(); return;
    case kQuitEntry: AskToQuit(); return;
    // Opens the question about resigning; nothing happens to the battle until that panel is
    // answered.
    case kRestartEntry:
      if (!IsBattleDecided() && NoPanel())
        OpenOverMap(CreateMessageBoxPanel(MessageBoxMode::kResign));
      return;
    case kRangeEntry: ToggleRangeCircles(); return;
    case kFasterEntry:
    case kFasterPlusEntry: ChangeSpeed(1); return;
    case kSlowerEntry: ChangeSpeed(-1); return;
    case kMenuEntry:
      if (!IsBattleDecided() && NoPanel()) OpenOverMap(CreateGameMenuPanel());
      return;
    case kWaypointsEntry: PressIcon(CommandIcon::kWaypoints); return;
    case kConvertEntry: PressIcon(CommandIcon::kConvert); return;
    case kMoveEntry: PressIcon(CommandIcon::kMove); return;
    case kRallyEntry: PressIcon(CommandIcon::kRallyPoint); return;
    case kHelpEntry: StepHelpLevel(); return;
    case kPauseEntry:
      // A network game cannot be paused from here, since one player would stop the clock for the
      // others.
      if (!IsBattleDecided() && IsBattlePlaying() && !IsMultiplayer()) TogglePauseWithNotice();
      return;
    case kGuardEntry: PressIcon(CommandIcon::kGuard); return;
    case kDeleteEntry: DeleteSelectedObjects(); return;
    case kOptionsEntry:
      if (NoPanel()) OpenOverMap(CreateGameOptionsPanel());
      return;
    case kSelectNearEntry: SelectOwnUnits(false, false); return;
    case kSelectNearTypeEntry: SelectOwnUnits(false, true); return;
    case kSelectInViewEntry: SelectOwnUnits(true, false); return;
    case kSelectInViewTypeEntry: SelectOwnUnits(true, true); return;
    case kBehaviourEntry: {
      const LogicObjectBase* head = GetSelectionHead();
      // The head stands for the whole selection: another player's units keep their behaviour.
      if (head != nullptr && IsLocalPlayer(head->GetObjectOwner()))
        SetSelectionMode(kKeyedBehaviourProfile);
      return;
    }
    case kTributeEntry:
      if (!IsBattleDecided() && !IsTutorial() && NoPanel()) OpenOverMap(CreateTributePanel());
      return;
    case kGoalEntry:
      if (NoPanel() && !IsTutorial()) ShowBattleGoalPopup();
      return;
    case kIdleBuilderEntry: SelectNextIdleBuilder(); return;
    case kNetStatsEntry:
      if (!IsTutorial() && NoPanel()) OpenOverMap(CreateNetworkStatsPanel());
      return;
    default: return;  // Held back, or read by a panel of its own.
  }
}

}  // namespace

bool IsMultiplayer() { return GetGameMode() == GameMode::kMultiplayer; }
// Takes the panel over and hands it to the map view. Callers may pass on a null panel unchecked,
// and without a map view nothing is opened.
void OpenOverMap(GamePanelPtr panel) {
  if (panel != nullptr && HasMapView()) TheMapView().OpenMapViewPanel(std::move(panel));
}

void CentreOn(Cell cell) {
  // kNoCell stands for an object that is nowhere on the map, and the view then stays where it is.
  if (HasMapView() && cell != kNoCell) TheMapView().CentreMapViewOnTile(cell);
}

bool RunCommandMap(InterfaceKeyCode key) {
  const GamePanel* open = PanelOverMap();
  // The first entry that fits both the key and the open panel wins, so one key can serve several
  // entries that need different panels, and the order of the entries decides between those that
  // overlap.
  for (int entry = 0; entry < kCommandKeyCount; ++entry) {
    if (keyboard.commandKeys[entry] != key) continue;
    const KeyPanel needed = keyboard.requiredPanels[entry];
    // The two enumerations are compared by number, so a panel's value in KeyPanel must equal its
    // value in GamePanelKind. An entry that needs a panel is passed over when none or another is
    // open, and the search goes on.
    if (needed != KeyPanel::kAny &&
        (open == nullptr ||
         static_cast<int>(open->GetGameDialogKind()) != static_cast<int>(needed)))
      continue;
    RunCommandEntry(entry);
    // The key counts as used even if the entry declined to act, such as a quick save in the
    // tutorial. False tells the caller that no entry wanted it.
    return true;
  }
  return false;
}

}  // namespace kv::battle_keys
