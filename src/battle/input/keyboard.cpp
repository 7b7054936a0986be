#include "battle/input/keyboard.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>
#include <string_view>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/input/selection_keys.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "battle/panel/slot_actions.h"
#include "battle/pause.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/overlays/range_circles.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "data/rule_tables.h"
#include "frontend/help.h"
#include "heroes/hero_record.h"
#include "panels/game_panel.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "panels/menu_panels.h"
#include "panels/mission_panel.h"
#include "panels/spell_book.h"
#include "panels/trade_panels.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/victory.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/objects/logic_object.h"
#include "world/objects/player_totals.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kCommandKeyCount = 62;
// The spell schools past this one keep their keys in every panel; the book reads them itself.
constexpr int kLastBookOnlyEntry = 10;
// The behaviour profile that Ctrl + F gives the selection.
constexpr int kKeyedBehaviourProfile = 6;
constexpr std::string_view kKeyMapFile = "KeyMap.txt";
constexpr std::size_t kKeyMapPiece = 78;  // A longer line is taken as several.

// The panel that a command key needs open over the map, if any.
enum class KeyPanel : std::int16_t { kAny = 0, kSpellBook = 2, kRepair = 3 };

constexpr InterfaceKeyCode Ch(char c) { return CharacterKey(c); }
constexpr InterfaceKeyCode Alt(char upper) { return InterfaceKeyCode{kAltKeyOffset + upper}; }
constexpr InterfaceKeyCode Ctrl(char upper) { return InterfaceKeyCode{upper - 'A' + 1}; }

// The keys that a battle starts with, in entry order; the language's file may change any of them.
// clang-format off
constexpr std::array<InterfaceKeyCode, kCommandKeyCount> kDefaultCommandKeys{
    Ch('f'), Ch('s'),                                                                 // repair panel
    Ch('h'), Ch('s'), Ch('d'), Ch('i'), Ch('n'), Ch('p'), Ch('a'), Ch('r'), Ch('e'),  // spell book
    Ch('x'), Ch('z'), Ch('v'), Ch('c'),                                               // held back
    Ch('b'), Ch('o'), Ch('w'), Ch('k'), Ch('e'), Ch('a'), Ch('f'), Ch('h'), Ch('H'),  // 15..23
    InterfaceKeyCode::kBackspace, Ch('s'), Ch('i'), Ch('q'), Ch('`'),                 // 24..28
    Alt('S'), Alt('L'), Alt('Q'), Alt('R'), Ch('c'), Ch('r'), Ch('='), Ch('-'),       // 29..36
    Alt('G'), Ch('p'), Ctrl('C'), Ch('v'), Ch('x'), Alt('H'), FunctionKey(12),        // 37..43
    Ch('A'), Ch('g'), Ctrl('D'), Alt('O'), Ctrl('V'), Ctrl('A'), Ctrl('Z'),           // 44..50
    Ctrl('S'), Ctrl('T'), Ctrl('F'), Alt('D'), Ch('+'), Alt('V'), Ch('.'),            // 51..57
    InterfaceKeyCode::kPageUp, Ctrl('N'), Ch('m'), Ch('t'),                           // 58..61
};
// clang-format on

constexpr std::string_view kDefaultHotkeyLetters =
    "HLFIMPZNWYXUEVBKSTJOQIDBEZZDSBSPEPCFWPSCSENGFBWC";
static_assert(kDefaultHotkeyLetters.size() == kHotkeyActionCount);

enum CommandEntry : int {
  kBuildEntry = 15,
  kUnloadEntry,
  kDefencesEntry,
  kProductionEntry,
  kRepairEntry,
  kAttackEntry,
  kFormationsEntry,
  kPotionEntry,
  kHeroToggleEntry,
  kHeroOnlyEntry,
  kHeroSpellsEntry,
  kInventoryEntry,
  kQuestEntry,
  kCentreEntry,
  kQuickSaveEntry,
  kLoadEntry,
  kQuitEntry,
  kRestartEntry,
  kHeldBackEntry,
  kRangeEntry,
  kFasterEntry,
  kSlowerEntry,
  kMenuEntry,
  kWaypointsEntry,
  kConvertEntry,
  kMoveEntry,
  kRallyEntry,
  kHelpEntry,
  kPauseEntry,
  kShiftAttackEntry,
  kGuardEntry,
  kDeleteEntry,
  kOptionsEntry,
  kHeldBackCtrlEntry,
  kSelectNearEntry,
  kSelectNearTypeEntry,
  kSelectInViewEntry,
  kSelectInViewTypeEntry,
  kBehaviourEntry,
  kTributeEntry,
  kFasterPlusEntry,
  kGoalEntry,
  kIdleBuilderEntry,
  kEventJumpEntry,
  kNetStatsEntry,
  kManaPotionEntry,
  kBookKeyEntry,
};
static_assert(kBookKeyEntry == kSpellBookKeyEntry);

struct Keyboard {
  std::array<InterfaceKeyCode, kCommandKeyCount> commandKeys = kDefaultCommandKeys;
  std::array<KeyPanel, kCommandKeyCount> requiredPanels{};
  std::array<InterfaceKeyCode, kHotkeyActionCount> hotkeys{};
  bool chatOpen = false;
  ChatAudience chatTarget = ChatAudience::kAll;
};

Keyboard keyboard;

constexpr int kSpeedBannerLength = 3;
constexpr int kHelpBannerLength = 2;
constexpr int kFirstSpeedText = 88;
constexpr int kFirstHelpText = 67;
constexpr int kDefaultColour = -1;

bool StartsWithNoCase(std::string_view line, std::string_view word) {
  if (line.size() < word.size()) return false;
  return std::equal(word.begin(), word.end(), line.begin(), [](char a, char b) {
    return std::toupper(static_cast<unsigned char>(a)) ==
           std::toupper(static_cast<unsigned char>(b));
  });
}

int UpperCode(char c) { return std::toupper(static_cast<unsigned char>(c)); }

// One line of the key-map file. Page keys are known only to the command map.
InterfaceKeyCode ParseKeyLine(std::string_view line, bool commandSection) {
  if (line.empty()) return InterfaceKeyCode{'\n'};
  if (StartsWithNoCase(line, "CTRL ") && line.size() > 5)
    return InterfaceKeyCode{UpperCode(line[5]) - 64};
  if (StartsWithNoCase(line, "ALT ") && line.size() > 4)
    return InterfaceKeyCode{UpperCode(line[4]) + kAltKeyOffset};
  if (StartsWithNoCase(line, "F12")) return FunctionKey(12);
  if (StartsWithNoCase(line, "F11")) return FunctionKey(11);
  if (StartsWithNoCase(line, "SPACE")) return InterfaceKeyCode::kSpace;
  if (commandSection && StartsWithNoCase(line, "PAGEUP")) return InterfaceKeyCode::kPageUp;
  if (commandSection && StartsWithNoCase(line, "PAGEDOWN")) return InterfaceKeyCode::kPageDown;
  return CharacterKey(line.front());
}

bool IsMultiplayer() { return GetGameMode() == GameMode::kMultiplayer; }
bool IsTutorial() { return GetGameMode() == GameMode::kTutorial; }

GamePanel* PanelOverMap() { return HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr; }
bool NoPanel() { return IsBattlePlaying() && PanelOverMap() == nullptr; }

void OpenOverMap(GamePanelPtr panel) {
  if (panel != nullptr && HasMapView()) TheMapView().OpenMapViewPanel(std::move(panel));
}

void CloseAnyPanel() {
  if (PanelOverMap() != nullptr) TheMapView().CloseMapViewPanel();
}

void ShowBanner(TextId text, int length) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(GetGameString(text));
  overlays.ShowOverlayMessage(BannerKind::kCentred, length, kDefaultColour);
}

void CentreOn(Cell cell) {
  if (HasMapView() && cell != kNoCell) TheMapView().CentreMapViewOnTile(cell);
}

void ChangeSpeed(int step) {
  if (IsMultiplayer()) return;
  const int speed = static_cast<int>(GetGameSpeed());
  const int lowest = step > 0 ? 1 : 2;
  if (speed < lowest) return;
  const int next = std::min(speed + step, static_cast<int>(GameSpeed::kDouble));
  SetGameSpeed(GameSpeed{static_cast<std::int16_t>(next)});
  ShowBanner(TextId{kFirstSpeedText + next}, kSpeedBannerLength);
}

void StepHelpLevel() {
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
  std::vector<RangeCircleUnit> units;
  for (ObjectId id : ListLocalHeroes()) units.push_back({GetLocalPlayer(), id});
  TheGameViewOverlays().SetRangeCircleUnits(units);
}

void SelectLocalHero(bool toggle) {
  UnitLogicObject* hero = LivingLocalHero();
  if (hero == nullptr) return;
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
  if (std::optional<SpellBookList> list = FillSpellBookList(*hero)) {
    OpenOverMap(CreateSpellBookPanel(*list));
  }
}

void OpenHeroInventory() {
  if (LivingLocalHero() == nullptr) return;
  const GamePanel* open = PanelOverMap();
  if (open != nullptr && open->GetGameDialogKind() == GamePanelKind::kHeroInventory) return;
  CloseAnyPanel();
  OpenOverMap(CreateHeroInventoryPanel());
  RefreshCommandPanel(true);
}

void OpenQuestReminder() {
  if (!GetBattleOptions().sitesEnabled || LivingLocalHero() == nullptr) return;
  const QuestRecord& quest = GetSideQuest(GetLocalPlayer());
  if (!quest.active) return;
  CloseAnyPanel();
  OpenOverMap(CreateQuestPanel(QuestPanelMode::kReminder, quest.definition));
  RefreshCommandPanel(true);
}

void AskToQuit() {
  if (IsBattleDecided()) return;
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
    query.area = CellRect{origin.x - 1, origin.y - 1, view.GetViewWidthTiles() + 2,
                          view.GetViewHeightTiles() + 2};
  }
  const std::vector<UnitMapObject*> candidates =
      TheObjectGrid().ListObjectsForPlayer(GetLocalPlayer(), query);
  if (candidates.empty()) return;
  std::optional<FourCc> type;
  if (sameType) {
    const LogicObjectBase* head = AsUnit(GetSelectionHead());
    if (head != nullptr) type = head->GetObjectCode();
  }
  DeselectAll();
  if (sameType && !type) return;
  for (UnitMapObject* unit : candidates) {
    if (unit->logic == nullptr || (type && unit->code != *type)) continue;
    unit->logic->ToggleSelected(Voice::kSilent);
  }
}

void QuickSave() {
  if (IsBattleDecided() || TheAdvancedOptions().tournamentMode || IsTutorial() || IsMultiplayer() ||
      !NoPanel())
    return;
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
      if (!IsBattleDecided() && NoPanel() && !IsMultiplayer() && !IsTutorial() && SavedGameExists())
        OpenOverMap(CreateLoadGamePanel());
      return;
    case kQuestEntry: OpenQuestReminder(); return;
    case kQuitEntry: AskToQuit(); return;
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

bool RunCommandMap(InterfaceKeyCode key) {
  const GamePanel* open = PanelOverMap();
  for (int entry = 0; entry < kCommandKeyCount; ++entry) {
    if (keyboard.commandKeys[entry] != key) continue;
    const KeyPanel needed = keyboard.requiredPanels[entry];
    if (needed != KeyPanel::kAny &&
        (open == nullptr ||
         static_cast<int>(open->GetGameDialogKind()) != static_cast<int>(needed)))
      continue;
    RunCommandEntry(entry);
    return true;
  }
  return false;
}

// A key whose spell the hero no longer knows, as when the item that taught it is gone, casts
// nothing and is left to the keys after it.
bool CastFromSlot(int slot) {
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const SpellId spell = GetHotkeySpell(slot);
  if (hero == nullptr || static_cast<int>(spell) < 0) return false;
  if (GetHeroSpellLevel(GetLocalPlayer(), spell) == 0) return false;
  CastSpellFromBook(*hero, spell);
  return true;
}

// The keypad's rows lie over the panel's rows: 7 8 9 on top.
constexpr std::array<int, 9> kKeypadSlots{6, 7, 8, 3, 4, 5, 0, 1, 2};

bool OpenChat(ChatAudience target) {
  if (keyboard.chatOpen || !HasGameViewOverlays()) return true;
  keyboard.chatOpen = true;
  keyboard.chatTarget = target;
  TheGameViewOverlays().TypeChatCharacter(ChatLine::kOpenChat);
  return true;
}

bool HandleChatKey(InterfaceKeyCode key) {
  if (!HasGameViewOverlays()) {
    keyboard.chatOpen = false;
    return true;
  }
  if (key == InterfaceKeyCode::kEnter) {
    keyboard.chatOpen = false;
    TheGameViewOverlays().SendChatMessage(keyboard.chatTarget);
  } else {
    TheGameViewOverlays().TypeChatCharacter(static_cast<int>(key));
  }
  return true;
}

// Orders waiting behind the current one, for Esc and End.
template <typename Edit>
bool EditQueuedOrders(Edit edit) {
  bool changed = false;
  for (int index = 0; index < CountSelectedObjects(); ++index) {
    UnitLogicObject* unit = AsUnit(GetSelectedByIndex(index));
    if (unit == nullptr || unit->orders.Count() < 2) continue;
    edit(unit->orders);
    changed = true;
  }
  if (changed && HasMapView()) TheMapView().InvalidateMapView();
  return changed;
}

void TurnSelectedFormation(bool right) {
  if (AsUnit(GetSelectionHead()) == nullptr || CountSelectedObjects() < 2) return;
  if (right) {
    TurnFormationRight();
  } else {
    TurnFormationLeft();
  }
}

constexpr FourCc kGraveyardCode = "BAGR"_cc;

void RaiseUndeadIfRoom() {
  const BuildingLogicObject* building = AsBuilding(GetSelectionHead());
  if (building == nullptr || building->GetObjectCode() != kGraveyardCode) return;
  RefreshArmySize(GetLocalPlayer());
  if (GetArmyStrength(GetLocalPlayer()).Room() > 0) RaiseUndeadAtBuilding();
}

bool IsShiftHeld() { return ThePlatform().Modifiers().shift; }

}  // namespace

bool DropQueuedOrdersOfSelection() {
  return EditQueuedOrders([](OrderQueue& orders) { orders.ClearOrdersAfterFirst(); });
}

bool UndoLastQueuedOrder() {
  return EditQueuedOrders(
      [](OrderQueue& orders) { orders.RemoveOrder(orders.GetOrderQueueTail()); });
}

void LoadKeyMapFile() {
  const std::optional<std::string> text = ReadTextFile(LanguageFolder() + std::string(kKeyMapFile));
  if (!text) return;
  std::string_view rest = *text;
  int line = 0;
  while (!rest.empty() && line < kCommandKeyCount + kHotkeyActionCount) {
    std::size_t length = std::min(rest.find('\n'), kKeyMapPiece);
    length = std::min(length, rest.size());
    std::string_view piece = rest.substr(0, length);
    // A line's own end is consumed with it; a piece cut short leaves the rest for the next.
    const bool endsLine = length < rest.size() && rest[length] == '\n' && length < kKeyMapPiece;
    rest.remove_prefix(length + (endsLine ? 1 : 0));
    if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (line < kCommandKeyCount) {
      keyboard.commandKeys[line] = ParseKeyLine(piece, true);
    } else {
      keyboard.hotkeys[line - kCommandKeyCount] = ParseKeyLine(piece, false);
    }
    ++line;
  }
}

void SetDefaultKeyMap() {
  keyboard = {};
  keyboard.requiredPanels[kFastRepairKeyEntry] = KeyPanel::kRepair;
  keyboard.requiredPanels[kSlowRepairKeyEntry] = KeyPanel::kRepair;
  for (int entry = kFirstSpellSchoolKeyEntry; entry <= kLastBookOnlyEntry; ++entry)
    keyboard.requiredPanels[entry] = KeyPanel::kSpellBook;
  for (int action = 0; action < kHotkeyActionCount; ++action)
    keyboard.hotkeys[action] = CharacterKey(kDefaultHotkeyLetters[action]);
  LoadKeyMapFile();
  ResetControlGroups();
}

InterfaceKeyCode GetKeyMapKey(int entry) {
  if (entry < 0 || entry >= kCommandKeyCount) return InterfaceKeyCode::kNone;
  return keyboard.commandKeys[entry];
}

InterfaceKeyCode GetHotkeyMapKey(int action) {
  if (action < 0 || action >= kHotkeyActionCount) return InterfaceKeyCode::kNone;
  return keyboard.hotkeys[action];
}

bool HandleHotkeyKey(InterfaceKeyCode key) {
  for (int action = 0; action < kHotkeyActionCount; ++action) {
    if (keyboard.hotkeys[action] == key && HotkeyAction(action)) return true;
  }
  return false;
}

bool HandleBattleKey(InterfaceKeyCode key) {
  if (!IsBattleInputEnabled() || IsBattleDecided()) return false;
  const bool shift = IsShiftHeld();
  if (keyboard.chatOpen) return HandleChatKey(key);
  if (HandleHotkeyKey(key)) return true;
  const int code = static_cast<int>(key);
  constexpr int kCtrlDigit = static_cast<int>(InterfaceKeyCode::kCtrl0);
  if (code >= kCtrlDigit && code < kCtrlDigit + kControlGroupCount) {
    AssignControlGroup(code - kCtrlDigit);
    return true;
  }
  if (code >= '0' && code <= '9') {
    SelectOrCentreControlGroup(code - '0');
    return true;
  }
  constexpr int kF1 = static_cast<int>(InterfaceKeyCode::kF1);
  if (code >= kF1 && code < kF1 + kSpellHotkeyCount && CastFromSlot(code - kF1)) return true;
  constexpr int kKeypad0 = static_cast<int>(InterfaceKeyCode::kKeypad0);
  if (code > kKeypad0 && code <= kKeypad0 + 9) {
    PressCommandSlot(kKeypadSlots[code - kKeypad0 - 1]);
    return true;
  }
  if (key == InterfaceKeyCode::kEscape) {
    const bool acted = shift ? UndoLastQueuedOrder()
                             : PressCommandSlotByIcon(CommandIcon::kStop) ||
                                   PressCommandSlotByIcon(CommandIcon::kCancel);
    if (acted) return true;
  }
  if (key == InterfaceKeyCode::kEnd && DropQueuedOrdersOfSelection()) return true;
  switch (key) {
    case InterfaceKeyCode::kTab: SelectNextProductionBuilding(false); return true;
    case InterfaceKeyCode::kShiftTab: SelectPreviousProductionBuilding(false); return true;
    case InterfaceKeyCode::kCtrlTab: SelectNextProductionBuilding(true); return true;
    case InterfaceKeyCode::kCtrlShiftTab: SelectPreviousProductionBuilding(true); return true;
    default: break;
  }
  const bool spacePauses = TheOptions().spacebarPauses;
  if (key == keyboard.commandKeys[kEventJumpEntry] ||
      (key == InterfaceKeyCode::kSpace && !spacePauses)) {
    JumpToRecentEvent();
    return true;
  }
  if (key == InterfaceKeyCode::kSpace) {
    if (IsBattlePlaying() && !IsMultiplayer()) TogglePauseWithNotice();
    return true;
  }
  switch (key) {
    case InterfaceKeyCode::kEnter: return OpenChat(ChatAudience::kAll);
    case InterfaceKeyCode::kCtrlEnter:
      if (IsMultiplayer()) OpenChat(ChatAudience::kAllies);
      return true;
    case InterfaceKeyCode::kShiftEnter:
      if (IsMultiplayer()) OpenChat(ChatAudience::kEnemies);
      return true;
    case InterfaceKeyCode::kHome: CentreOn(GetSideSlot(GetLocalPlayer()).start); return true;
    default: break;
  }
  if (key == Ch('[') || key == Ch(']')) TurnSelectedFormation(key == Ch('['));
  if (key == Alt('I')) {
    GamePanelPtr mission = CreateMissionPanel();
    if (mission != nullptr) OpenOverMap(std::move(mission));
    return true;
  }
  if (key == Ch('g')) RaiseUndeadIfRoom();
  return RunCommandMap(key);
}

}  // namespace kv
