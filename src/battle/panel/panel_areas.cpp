// The hero area, the information area and the minimap: what lies under the pointer there, and
// what a press on it does.
#include <tuple>
#include <utility>

#include "battle/battle_state.h"
#include "battle/input/game_command.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/panel_tooltips.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "display/interface/interface_event.h"
#include "heroes/battle_level_up.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "panels/spell_book.h"
#include "scenario/victory.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// MinimapPointToMap divides by this figure on both axes, so it must stay equal to the width and
// height that PanelLayout::ForScreen gives the minimap. Without a map view the default of 128
// tiles makes one pixel stand for one tile.
constexpr int kMinimapPixels = 128;
constexpr int kDefaultMapTiles = 128;
// Added to the time of the press that opened a page, for the hero area and the middle alike.
// Turning on to a further detail page starts the wait again.
constexpr std::uint32_t kDetailPageMs = 9000;
constexpr int kHeroPageCount = 3;
// CountQueueEntries stops at this number, and HitTestInfoArea uses its result as the bound for
// layout_.queueEntries, so that array needs at least as many rectangles.
constexpr int kQueueEntryCount = 6;
constexpr int kGarrisonCell = 29;
constexpr int kGroupCell = 29;
// Eight cells in each of four rows. A cell's number is also its InfoCode, and HandleInfoPress
// takes codes 0 to 31 as cells before it reaches its switch, so the named codes must lie outside
// that range.
constexpr int kGroupCells = 32;
// What the hero area's hit test gives over its buttons.
constexpr int kSpellBookCode = 1;
constexpr int kInventoryCode = 2;
constexpr int kQuestMarkCode = 3;
// Where the quest mark is hit, from the portrait's top left corner; it is drawn at (2, 76).
constexpr Rect kQuestMarkSpot{2, 76, 19, 22};

// The spots of the one-unit page, which the tooltips tell apart.
constexpr int kTextSpot = 1;
constexpr int kLevelSpot = 3;
constexpr int kProfileSpot = 5;
constexpr int kStatusSpot = 6;

// Points on the edge of these areas belong to what lies around them.
bool StrictlyInside(const Rect& area, Point point) {
  return area.x < point.x && point.x < area.Right() && area.y < point.y && point.y < area.Bottom();
}

// Points on all four edges count as hits. Where two such rectangles touch, both would claim the
// shared edge, and the one tested first wins.
bool InsideInclusive(const Rect& area, Point point) {
  return point.x >= area.x && point.x <= area.Right() && point.y >= area.y &&
         point.y <= area.Bottom();
}

// The points of a level taken in this battle are spent on the attributes first, then the skills.
// A level whose points are all gone is only noted as done.
void OpenHeroLevelUpPanel() {
  if (!HasMapView()) return;
  MapView& view = TheMapView();
  // Whatever is open gives way first, even when the hero turns out to have no points left and no
  // new panel follows.
  view.CloseMapViewPanel();
  HeroRecord& hero = EditCurrentHero();
  if (hero.attributePoints >= 1) {
    if (GamePanelPtr panel = CreateHeroAttributePanel()) view.OpenMapViewPanel(std::move(panel));
  } else if (hero.skillPoints < 1) {
    // Reached with no attribute points and no skill points. The flag belongs to the stored hero
    // record, so it is saved at once; the result of the save is dropped, and the hero area is
    // drawn again without waiting on it.
    hero.levelUpPending = false;
    std::ignore = SaveCurrentHero();
    InvalidatePanelSection(PanelSection::kHero);
  } else if (GamePanelPtr panel = CreateHeroSkillPanel()) {
    view.OpenMapViewPanel(std::move(panel));
  }
}

// Gives null unless the head of the selection is a building of the local player. The hit test and
// the press handler both ask here, so the queue, the repeat switch and the garrison answer for the
// player's own buildings alone.
BuildingLogicObject* OwnSelectedBuilding() {
  BuildingLogicObject* building = AsBuilding(SelectionHead());
  return building && building->GetObjectOwner() == GetLocalPlayer() ? building : nullptr;
}

// The running production, then each waiting request, up to six in all.
int CountQueueEntries(const BuildingLogicObject& building) {
  // The running production is counted without a check, so the result is at least 1 and the caller
  // must know that something is being produced. A queue of produce, another kind, produce gives 3:
  // entry 0 is the running one, and the other kind takes no place.
  int count = 1;
  for (const UnitOrder& order : building.productionQueue) {
    if (count >= kQueueEntryCount) break;
    if (order.kind == OrderKind::kProduce) ++count;
  }
  return count;
}

// Another side's object that the side area still shows may stand where the player sees nothing.
bool IsInLocalPlayersSight(const LogicObjectBase& object) {
  if (IsLocalPlayer(object.GetObjectOwner()) || !HasFogOfWar()) return true;
  const FogOfWar& fog = TheFogOfWar();
  const Cell tile = object.GetObjectCell();
  // Two layers decide, and each counts only while it is switched on. Ground that was explored but
  // is not revealed now fails when the shroud is on and passes when it is off.
  if (fog.IsFogLayerEnabled() && !fog.IsFogTileExplored(tile)) return false;
  return !fog.IsShroudEnabled() || fog.IsFogTileRevealed(tile);
}

}  // namespace

// Gives nothing without a panel or for a point off the minimap. Multiplying before dividing keeps
// the fraction: 64 pixels in from the left on a map 256 tiles wide is 64 * 256 / 128 = column 128.
// Both axes scale by the map's width in tiles.
std::optional<Cell> MinimapPointToMap(Point screenPoint) {
  const CommandPanel* panel = FindCommandPanel();
  if (!panel) return {};
  const Rect& minimap = panel->Layout().minimap;
  if (!minimap.Contains(screenPoint)) return {};
  const int tiles = HasMapView() ? TheMapView().GetMapWidthTiles() : kDefaultMapTiles;
  return Cell{(screenPoint.x - minimap.x) * tiles / kMinimapPixels,
              (screenPoint.y - minimap.y) * tiles / kMinimapPixels};
}

InfoHit CommandPanel::HitTestInfoArea(Point point) const {
  const Rect info = layout_.Absolute(layout_.info);
  if (!StrictlyInside(info, point)) return {};
  // These two buttons overlap the right end of the information area, 620 to 650 against 304 to 646
  // before centring, so they are tested ahead of the page, whichever page is showing.
  if (InsideInclusive(layout_.tributeButton, point)) return {InfoCode::kTribute};
  if (InsideInclusive(layout_.menuButton, point)) return {InfoCode::kMenu};
  switch (static_cast<InfoPage>(values_[Index(PanelSection::kInfo)])) {
    case InfoPage::kUnit: return {InfoCode::kSelectedUnit, UnitPageSpot(point)};
    case InfoPage::kGroup: return HitTestGroupPage(point);
    case InfoPage::kCombatDetails: return {InfoCode::kCombatPage};
    case InfoPage::kHeroDetails: return {InfoCode::kHeroPage};
    case InfoPage::kHeroSkills: return {InfoCode::kSkillPage};
    // The building page alone goes on below the switch, because what can be hit there depends on
    // which of its own pages the building shows.
    case InfoPage::kBuilding: break;
    default: return {};
  }
  const BuildingLogicObject* building = OwnSelectedBuilding();
  if (!building) return {};
  if (ChooseBuildingPage(*building) == BuildingPageKind::kGarrison) {
    for (int i = 0; i < building->garrison.count && i < kMaxGarrison; ++i) {
      // The first row holds two members and the later rows four, so from the third member on two
      // places are skipped. Member 2 gets k = 4, which is column 0 of row 1, at info.x + 112 and
      // info.y + 79. The drawing of the garrison has to use the same arrangement.
      const int k = i < 2 ? i : i + 2;
      const Rect cell{info.x + 2 + (k % 4) * kGarrisonCell + 110,
                      info.y + (k / 4) * kGarrisonCell + 50, kGarrisonCell, kGarrisonCell};
      if (cell.Contains(point)) return {InfoCode::kFirstGarrisonMember, i};
    }
    return {};
  }
  if (ChooseBuildingPage(*building) != BuildingPageKind::kProduction ||
      !building->record.production.code) {
    return {};
  }
  if (InsideInclusive(layout_.queueStrip, point)) return {InfoCode::kRepeatSwitch};
  const int entries = CountQueueEntries(*building);
  for (int i = 0; i < entries; ++i) {
    if (InsideInclusive(layout_.queueEntries[i], point)) return {InfoCode::kFirstQueueEntry, i};
  }
  return {};
}

// The spots of the one-unit page that have tooltips of their own.
int CommandPanel::UnitPageSpot(Point point) const {
  // This icon's rectangle is in screen coordinates, while the spots below are measured from the
  // corner of the information area.
  if (InsideInclusive(layout_.smallIconA, point)) return kProfileSpot;
  const Rect info = layout_.Absolute(layout_.info);
  const int dx = point.x - info.x;
  const int dy = point.y - info.y;
  const UnitLogicObject* unit = AsUnit(SelectionHead());
  // This spot overlaps the text spot and must be tested before it. At (30, 100) an ordinary unit
  // gives kLevelSpot, but a hero falls through to kTextSpot.
  if (dx >= 0 && dx <= 39 && dy >= 85 && dy <= 144 && unit && !unit->IsHero()) return kLevelSpot;
  const bool status =
      unit && (IsUnitDiseased(*unit) || IsUnitPoisoned(*unit) || IsUnitModeBit1(*unit) ||
               IsUnitModeBit2(*unit) || IsUnitModeBit4(*unit) || IsUnitModeBit8(*unit));
  if (dx >= 10 && dx <= 25 && dy >= 10 && dy <= 25 && status) return kStatusSpot;
  if (dx > 26 && dx <= 154 && dy > 2 && dy <= 136) return kTextSpot;
  return 0;
}

// The anchor's x is a screen position and its y is counted from the panel's top. Cell 10 is column
// 2 of row 1, so it starts at anchor.x + 2 * 29 + 6 = anchor.x + 64, one cell below the first row.
// Cells without an object give no hit. The small icon answers as the profile spot, which
// HandleInfoPress takes without acting on it.
InfoHit CommandPanel::HitTestGroupPage(Point point) const {
  if (InsideInclusive(layout_.smallIconB, point)) return {InfoCode::kSelectedUnit, kProfileSpot};
  const Point anchor = layout_.textAnchors[2];
  for (int n = 0; n < kGroupCells; ++n) {
    const Rect cell{anchor.x + (n % 8) * kGroupCell + 6,
                    layout_.panelTop + anchor.y + (n / 8) * kGroupCell, kGroupCell, kGroupCell};
    if (cell.Contains(point) && GetSelectionGridObject(n)) return {static_cast<InfoCode>(n)};
  }
  return {};
}

namespace {

// A member of the group: picked out alone, added or taken away, or with all of its kind.
void PressGroupMember(LogicObjectBase& member, const InterfaceEvent& event) {
  const bool left = event.flags.Has(EventFlag::kLeftButton);
  const bool ctrl = event.flags.Has(EventFlag::kCtrl);
  const bool shift = event.flags.Has(EventFlag::kShift);
  if (ctrl) {
    const FourCc code = member.GetObjectCode();
    // Toggling changes the selection, so the objects are gathered first and toggled once the walk
    // over it has ended.
    std::vector<LogicObjectBase*> out;
    for (LogicObjectBase& object : SelectedObjects()) {
      // With the left button the objects of other types go; with another button those of the
      // member's own type go. For three of type A and two of type B, Ctrl and left on an A drops
      // both B, and Ctrl with another button drops the three A.
      if ((object.GetObjectCode() == code) != left) out.push_back(&object);
    }
    for (LogicObjectBase* object : out) object->ToggleSelected(Voice::kSilent);
  } else if (shift || !left) {
    member.ToggleSelected(Voice::kSilent);
  } else {
    // The order matters: clearing after the Select would drop the member that was just picked.
    DeselectAll();
    member.Select(Voice::kSpeak);
  }
  RefreshPanelForSelection(true);
}

}  // namespace

// Gives -1 outside the area, 0 on its plain ground and a button's code above 0. HandleHeroPress
// depends on these three cases being distinct.
int CommandPanel::HitTestHeroArea(Point point) const {
  if (!StrictlyInside(layout_.hero, point)) return -1;
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  // With no living hero, or while a detail page is showing, the buttons cannot be hit. The whole
  // area then counts as plain ground, which lets a press turn the page.
  if (!hero || hero->GetHitPoints() < 1 || values_[Index(PanelSection::kHero)] != 0) return 0;
  int code = 0;
  if (layout_.spellBookButton.Contains(point)) code = kSpellBookCode;
  if (layout_.inventoryButton.Contains(point)) code = kInventoryCode;
  // The quest mark in the portrait's lower left corner.
  if (GetSideQuest(GetLocalPlayer()).active &&
      kQuestMarkSpot.Contains(point - layout_.portrait.TopLeft())) {
    code = kQuestMarkCode;
  }
  return code;
}

// The spell book and inventory buttons act when let go; the quest mark at once.
bool CommandPanel::HandleHeroButtonPress(int code) {
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  if (!hero || !hero->IsObjectAlive()) return false;
  if (code == kSpellBookCode && !FillSpellBookList(*hero)) return true;  // Greyed: nothing in it.
  if (code == kSpellBookCode || code == kInventoryCode) {
    // Pressing one button sets the other back to normal, so at most one is held.
    // HandleHeroButtonRelease acts only on a button that it finds in the pressed state.
    spellBookButton_ =
        code == kSpellBookCode ? SmallButtonState::kPressed : SmallButtonState::kNormal;
    inventoryButton_ =
        code == kInventoryCode ? SmallButtonState::kPressed : SmallButtonState::kNormal;
    buttonHeld_ = true;
    InvalidateSection(PanelSection::kHero);
    return true;
  }
  if (code != kQuestMarkCode) return false;
  // Once the battle is decided no quest panel opens, yet the press still counts as handled.
  if (!IsBattleDecided() && HasMapView()) {
    MapView& view = TheMapView();
    view.CloseMapViewPanel();
    if (GamePanelPtr panel = CreateQuestPanel(QuestPanelMode::kReminder,
                                              GetSideQuest(GetLocalPlayer()).definition)) {
      view.OpenMapViewPanel(std::move(panel));
    }
  }
  return true;
}

void CommandPanel::HandleHeroButtonRelease(Point point) {
  // A button acts if the press began on it and the pointer is still over it, so sliding off before
  // letting go cancels it. Both answers must be taken before the states are overwritten below.
  const bool overSpellBook =
      spellBookButton_ == SmallButtonState::kPressed && layout_.spellBookButton.Contains(point);
  const bool overInventory =
      inventoryButton_ == SmallButtonState::kPressed && layout_.inventoryButton.Contains(point);
  spellBookButton_ = overSpellBook ? SmallButtonState::kReleased : SmallButtonState::kNormal;
  inventoryButton_ = overInventory ? SmallButtonState::kReleased : SmallButtonState::kNormal;
  // The new states and the redraw come before the hero is checked, so a button does not stay
  // pressed if the hero died while it was held.
  InvalidateSection(PanelSection::kHero);
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  if (!hero || !hero->IsObjectAlive() || !HasMapView()) return;
  MapView& view = TheMapView();
  if (overSpellBook) {
    if (std::optional<SpellBookList> list = FillSpellBookList(*hero)) {
      if (GamePanelPtr panel = CreateSpellBookPanel(*list)) {
        view.OpenMapViewPanel(std::move(panel));
      }
    }
    Refresh(true);
  } else if (overInventory) {
    // An inventory already open, or one beside a shop, stays as it is.
    const GamePanel* open = view.GetOpenGameDialog();
    if (open && open->GetGameDialogKind() == GamePanelKind::kHeroInventory) return;
    if (open) view.CloseMapViewPanel();
    if (GamePanelPtr panel = CreateHeroInventoryPanel()) view.OpenMapViewPanel(std::move(panel));
    Refresh(true);
  }
}

bool CommandPanel::HandleInfoPress(const InterfaceEvent& event) {
  const InfoHit hit = HitTestInfoArea(event.position);
  const bool left = event.flags.Has(EventFlag::kLeftButton);
  // Group cells come back as bare numbers and not as named codes, so they are sorted out before
  // the switch. The press is used up even if the cell has lost its object since the hit test.
  if (static_cast<int>(hit.code) >= 0 && static_cast<int>(hit.code) < kGroupCells) {
    if (LogicObjectBase* member = GetSelectionGridObject(static_cast<int>(hit.code))) {
      PressGroupMember(*member, event);
    }
    return true;
  }
  switch (hit.code) {
    case InfoCode::kNone: return false;
    case InfoCode::kSelectedUnit:
      if (hit.index == kProfileSpot) return true;
      if (left) {
        const LogicObjectBase* head = SelectionHead();
        // A stored time of 0 means no click so far. The second click inside the double-click time
        // centres the map and leaves the stored time alone, so a quick third click centres it
        // again.
        if (selectionClickTime_ != 0 && event.time < selectionClickTime_ + kDoubleClickMs) {
          if (head && head->HasDisplayObject() && HasMapView()) {
            TheMapView().CentreMapViewOnTile(head->GetObjectCell());
          }
        } else {
          selectionClickTime_ = event.time;
        }
      } else {
        const UnitLogicObject* unit = AsUnit(SelectionHead());
        const bool hero = unit && unit->IsHero();
        SetSectionValue(
            PanelSection::kInfo,
            static_cast<std::int16_t>(hero ? InfoPage::kHeroDetails : InfoPage::kCombatDetails));
        infoPageTimeout_ = event.time + kDetailPageMs;
      }
      return true;
    case InfoCode::kHeroPage:
    case InfoCode::kSkillPage: {
      // Further presses lead a hero from the details to the skills, then to the combat page and
      // back to the unit page. Other units start at the combat page and so have one detail page.
      const InfoPage next =
          hit.code == InfoCode::kHeroPage ? InfoPage::kHeroSkills : InfoPage::kCombatDetails;
      SetSectionValue(PanelSection::kInfo, static_cast<std::int16_t>(next));
      infoPageTimeout_ = event.time + kDetailPageMs;
      return true;
    }
    case InfoCode::kCombatPage:
      // The timeout may stay set here, because ExpirePages acts on it only while a detail page is
      // showing.
      SetSectionValue(PanelSection::kInfo, static_cast<std::int16_t>(InfoPage::kUnit));
      return true;
    case InfoCode::kFirstQueueEntry:
      if (BuildingLogicObject* building = OwnSelectedBuilding()) {
        // Index 0 is the running production; higher ones count the waiting kProduce requests as
        // CountQueueEntries does, passing over other kinds of order.
        RemoveBuildingQueueEntry(*building, hit.index);
      }
      InvalidateSection(PanelSection::kInfo);
      return true;
    case InfoCode::kRepeatSwitch:
      if (BuildingLogicObject* building = OwnSelectedBuilding()) {
        building->repeatProduction = !building->repeatProduction;
      }
      InvalidateSection(PanelSection::kInfo);
      return true;
    case InfoCode::kFirstGarrisonMember:
      if (BuildingLogicObject* building = OwnSelectedBuilding()) {
        RequestUngarrison(*building, hit.index);
      }
      return true;
    case InfoCode::kTribute:
    case InfoCode::kMenu: return false;  // The small buttons' own handling.
  }
  return false;
}

void CommandPanel::HandleHeroPress(const InterfaceEvent& event) {
  const int code = HitTestHeroArea(event.position);
  if (code > 0 && HandleHeroButtonPress(code)) return;
  // A button whose handler refused the press, and a point outside the area with -1, both end here.
  // What follows is for the plain ground alone.
  if (code != 0) return;
  UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const bool alive = hero && hero->GetHitPoints() > 0;
  if (alive && event.flags.Has(EventFlag::kLeftButton) &&
      values_[Index(PanelSection::kHero)] == 0) {
    if (heroClickTime_ != 0 && event.time < heroClickTime_ + kDoubleClickMs) {
      if (HasMapView()) TheMapView().CentreMapViewOnTile(hero->GetObjectCell());
    } else {
      heroClickTime_ = event.time;
      const bool add = event.flags.Has(EventFlag::kShift);
      ExecuteGameCommand({.kind = add ? CommandKind::kToggleSelect : CommandKind::kSelect,
                          .object = hero,
                          .cell = hero->GetObjectCell()});
    }
    return;
  }
  // Reached with another button than the left, with no living hero, or while a detail page is
  // open. A waiting level comes before turning pages, until the battle is decided.
  if (IsHeroLevelUpPending() && !IsBattleDecided()) return OpenHeroLevelUpPanel();
  // Pages run 0, 1, 2 and back to 0: from page 2 the sum is 3, which is not below kHeroPageCount,
  // so the first page returns and its timer is cleared.
  const int page = values_[Index(PanelSection::kHero)] + 1;
  if (page < kHeroPageCount) {
    heroPageTimeout_ = event.time + kDetailPageMs;
    SetSectionValue(PanelSection::kHero, static_cast<std::int16_t>(page));
  } else {
    heroPageTimeout_ = 0;
    SetSectionValue(PanelSection::kHero, 0);
  }
  InvalidateSection(PanelSection::kHero);
}

bool CommandPanel::HitTestSideObject(Point point) const {
  return HasSection(PanelSection::kLeftArea) && leftObject_ != kNoObject &&
         StrictlyInside(SectionRect(PanelSection::kLeftArea), point);
}

// A click selects what the left side area keeps; a double click, or another button, goes to it.
void CommandPanel::HandleSideObjectPress(const InterfaceEvent& event) {
  if (!HitTestSideObject(event.position)) return;
  LogicObjectBase* object = FindObjectById(leftObject_);
  // The area keeps an id, not a pointer, so an object that has gone is noticed here and the area
  // is emptied.
  if (object == nullptr) return SetLeftObject(nullptr);
  if (!IsInLocalPlayersSight(*object)) return;
  const bool doubleClick =
      sideObjectClickTime_ != 0 && event.time < sideObjectClickTime_ + kDoubleClickMs;
  if (event.flags.Has(EventFlag::kLeftButton) && !doubleClick) {
    // Shift adds or removes only the player's own units. For a building or another side's object
    // it is ignored, and the click selects as usual.
    const bool toggle = event.flags.Has(EventFlag::kShift) && AsUnit(object) != nullptr &&
                        IsLocalPlayer(object->GetObjectOwner());
    ExecuteGameCommand({.kind = toggle ? CommandKind::kToggleSelect : CommandKind::kSelect,
                        .object = object,
                        .cell = object->GetObjectCell()});
    sideObjectClickTime_ = event.time;
    return;
  }
  if (HasMapView()) TheMapView().CentreMapViewOnTile(object->GetObjectCell());
}

// Detail pages fall back by themselves after a while.
void CommandPanel::ExpirePages(std::uint32_t now) {
  // A timeout of 0 means that none is running. A page opened at 5000 falls back on the first call
  // at 14000 or later.
  if (heroPageTimeout_ != 0 && now >= heroPageTimeout_ &&
      values_[Index(PanelSection::kHero)] != 0) {
    SetSectionValue(PanelSection::kHero, 0);
    heroPageTimeout_ = 0;
  }
  const auto page = static_cast<InfoPage>(values_[Index(PanelSection::kInfo)]);
  if (infoPageTimeout_ != 0 && now >= infoPageTimeout_ &&
      (page == InfoPage::kCombatDetails || page == InfoPage::kHeroDetails ||
       page == InfoPage::kHeroSkills)) {
    SetSectionValue(PanelSection::kInfo, static_cast<std::int16_t>(InfoPage::kUnit));
    infoPageTimeout_ = 0;
  }
}

}  // namespace kv
