// The list of what a building can make, or of what a builder can put up.

#include <array>
#include <optional>

#include "battle/battle_state.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/build_lists.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/power_up_sheets.h"
#include "battleview/map_view.h"
#include "data/research/research.h"
#include "data/research/research_costs.h"
#include "data/sides/availability_table.h"
#include "data/texts/help_texts.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "panels/panel_parts.h"
#include "panels/selection_panels.h"
#include "scenario/side_slot.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"
#include "world/objects/selection.h"
#include "world/objects/world_counters.h"

namespace kv {
namespace {

constexpr Size kPanelSize{610, 450};
constexpr PanelPlaces kPlaces{{880, 290}, {600, 190}, {390, 90}, {95, 6}};

constexpr FourCc kBackgroundSprite = "EMDP"_cc;
constexpr FourCc kStatusSprite = "EMDT"_cc;
constexpr FourCc kResourceIconSprite = "ERIX"_cc;
constexpr FourCc kDigitSprite = "ERNX"_cc;
constexpr SpriteAction kForeground = SpriteAction::kAlternate;  // Laid over everything.

// Measured from the panel's top left corner, as are the other points here. Cells are 107 apart, so
// entry 5 (second column, second row) starts at 95+107, 58+107, which is (202, 165).
constexpr Point kFirstCell{95, 58};
constexpr int kCellStep = 107;
constexpr Point kCloseButton{285, 386};
constexpr Point kTitle{212, 278};
constexpr Point kFirstHelpLine{222, 299};
constexpr int kHelpLineStep = 14;
// Bottom cost line of the first cell. Further costs climb by 21, so four of them sit at y 127,
// 106, 85 and 64, all inside a cell that spans 58 to 165.
constexpr Point kFirstCostLine{96, 127};
constexpr int kCostLineStep = 21;
constexpr Point kDigitsOffset{16, 5};
constexpr int kDigitStep = 8;
// Both the column width and the row height in the power-up sheet.
constexpr int kResearchIconSize = 90;
constexpr int kShiftedCount = 5;
constexpr std::uint32_t kRefreshPeriodMs = 1000;

// Entry sprites use this frame when orderable and the next one, 4, when dimmed.
constexpr int kAvailableFrame = 3;
constexpr int kStatusResearchedFrame = 0;
constexpr int kStatusInProductionFrame = 2;

// Why an entry can or cannot be ordered. Value 1 is not used.
enum class ProductionEntryStatus : std::uint8_t {
  kReady = 0,
  kResearched = 2,
  kUnaffordable = 3,
  kRequirementsMissing = 4,
  kInProduction = 5,
};

// The rows of the resource icons, and the order in which costs are stacked from the bottom.
struct CostLine {
  Resource resource;
  int iconRow;
};
constexpr std::array kCostLines{CostLine{Resource::kCrystal, 7}, CostLine{Resource::kStone, 5},
                                CostLine{Resource::kMetal, 6}, CostLine{Resource::kGold, 4}};

// Research is told apart by the first letter of the code alone, so a new family of codes has to
// start with R or P to get the research rules below.
bool IsResearchCode(FourCc code) {
  const char first = code.Text()[0];
  return first == 'R' || first == 'P';
}

// Relative to the panel's corner, four cells to a row. The cells touch without overlapping, so a
// point lies in at most one of them.
Rect CellRect(int entry) {
  const Point at = kFirstCell + Point{kCellStep * (entry % 4), kCellStep * (entry / 4)};
  return Rect::At(at, {kCellStep, kCellStep});
}

const ResourceAmounts& LocalStock() { return GetSideSlot(GetLocalPlayer()).stock; }

// A code without an availability record counts as met here, while IsProductionEntryOrderable
// refuses it. Such an entry is dimmed but still shows its cost.
bool RequirementsMet(FourCc code) {
  const AvailabilityRecord* record = GetAvailabilityRecord(code);
  if (record == nullptr) return true;
  const PlayerId player = GetLocalPlayer();
  // The list depends on the race of the local side and ends at the first empty code. One unmet
  // need is enough to fail.
  for (const FourCc need : record->requirements[GetSideRace(player)]) {
    if (!need) break;
    if (!MeetsRequirement(player, need)) return false;
  }
  return true;
}

// Looks at the item being made now and at the waiting orders. Queued orders of another kind are
// passed over even if they carry the same code.
bool IsBusyWith(const BuildingLogicObject& building, FourCc code) {
  if (building.record.production.code == code) return true;
  for (const UnitOrder& order : building.productionQueue) {
    if (order.kind == OrderKind::kProduce && order.code == code) return true;
  }
  return false;
}

BuildingLogicObject* FindBuilding(ObjectId id) {
  return HasObjectManager() ? AsBuilding(TheObjectManager().FindObjectById(id)) : nullptr;
}

LogicObjectBase* FindObject(ObjectId id) {
  return HasObjectManager() ? TheObjectManager().FindObjectById(id) : nullptr;
}

// Shows the entries of a build list in a grid and turns clicks and hotkeys into orders. Recompute
// caches whether each entry can be ordered and why not; drawing, hit tests and hotkeys read that
// cache, and OnTimer renews it about once a second or soon after an order. In produce mode a click
// sends requests for the producer and the panel stays open. In build mode it sets the pointer to
// place a building, and the panel closes when the button comes up.
class ProductionPanel final : public GamePanel {
 public:
  ProductionPanel(const BuildMenuList& list, ProductionPanelMode mode)
      : GamePanel(GamePanelKind::kProduction, kPanelSize), list_(list), mode_(mode) {
    MoveTo(PlaceForScreen(kPlaces));
    background_ = FindPanelSprite(kBackgroundSprite);
    closeSprite_ = FindPanelSprite(kCloseButtonSprite);
    statusSprite_ = FindPanelSprite(kStatusSprite);
    resourceSprite_ = FindPanelSprite(kResourceIconSprite);
    digitSprite_ = FindPanelSprite(kDigitSprite);
    // Remembered so that OnTimer can notice that the owner has turned into another type while the
    // panel is open.
    if (const LogicObjectBase* owner = FindObject(OwnerId())) typeCode_ = owner->GetObjectCode();
    for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
      // Slots may be empty, also between filled ones, so every loop over the entries has to test
      // for this.
      if (!list_.entries[i]) continue;
      entrySprites_[i] = FindPanelSprite(list_.entries[i]->code);
      // Zero stands for no hotkey, and OnKey skips it.
      hotkeys_[i] = GetHelpHotkey(list_.entries[i]->code).value_or(0);
    }
    (void)Recompute();
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    // In build mode the pointer may leave the panel with the button still down. The release closes
    // the panel, so nothing here may do it earlier.
    if (buildChosen_) return false;
    // Once something has been ordered by click, moving the pointer off the panel closes it.
    // Without such a click the pointer can come and go.
    if (entryClicked_ && !Area().Contains(event.position)) {
      CloseGamePanel();
      return false;
    }
    const bool over = OnCloseButton(event.position);
    int look = closeLook_;
    // A press begun on the button shows 2 while over it, falls to 1 when dragged off and returns
    // to 2 when dragged back. Without a press it goes between 0 and 1. A press begun elsewhere on
    // the panel does not light the button.
    if (over) {
      if (pressedInside_ && closeArmed_) {
        look = 2;
      } else if (!pressedInside_) {
        look = 1;
      }
    } else if (look == 1 && !closeArmed_) {
      look = 0;
    } else if (look == 2 && closeArmed_) {
      look = 1;
    }
    if (look != closeLook_) {
      closeLook_ = look;
      Invalidate();
    }
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // Tested before the entries, and it only arms the button. The panel closes in OnButtonUp if
    // the release is on the button too.
    if (OnCloseButton(event.position)) {
      closeArmed_ = pressedInside_ = true;
      closeLook_ = 2;
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    pressedInside_ = true;
    const std::optional<int> entry = HitTestProductionEntry(event.position, false);
    // A press on the panel's bare parts, or on an entry that cannot be ordered, still returns
    // true.
    if (!entry) return true;
    entryClicked_ = true;
    const FourCc code = list_.entries[*entry]->code;
    if (mode_ == ProductionPanelMode::kProduce) {
      PlayPanelClick();
      // Shift orders five at once, but only for codes starting with A. A shifted click on a code
      // starting with B sends one request.
      const bool five = code.Text()[0] == 'A' && event.flags.Has(EventFlag::kShift);
      for (int i = 0; i < (five ? kShiftedCount : 1); ++i) Produce(code);
      // Lets the next OnTimer recompute at once, so the new state shows without waiting out the
      // rest of the second.
      refreshNow_ = true;
    } else {
      // Puts off closing until the button comes up, where OnButtonUp tests this flag first.
      buildChosen_ = true;
      PlayPanelClick();
      SetPendingCommandMode(PointerMode::kPlaceBuilding, code);
    }
    RefreshCommandsUnderPanel();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    // Comes before the input hold test, so a building choice already made is finished even while
    // panel input is held.
    if (buildChosen_) {
      ClearPress();
      if (HasCommandPanel()) {
        SetCommandPanelValue(PanelMode::kAwaitingTarget);
        RefreshCommandPanel(true);
      }
      if (HasMapView()) TheMapView().CloseMapViewPanel();
      return true;
    }
    if (IsPanelInputHeld()) return false;
    // Closing needs both the press and the release on the button. Dragging off before letting go
    // cancels it.
    if (closeArmed_ && OnCloseButton(event.position)) {
      ClearPress();
      CloseGamePanel();
      return true;
    }
    ClearPress();
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    // The first call only sets the due time. If it comes at 5000, the next refresh is due at 6000,
    // unless refreshNow_ asks for one sooner.
    if (!refreshAt_) refreshAt_ = event.time + kRefreshPeriodMs;
    if (!refreshNow_ && event.time < *refreshAt_) return false;
    refreshNow_ = false;
    refreshAt_ = event.time + kRefreshPeriodMs;
    const LogicObjectBase* owner = FindObject(OwnerId());
    // The cached list belongs to the old type, so it is replaced or dropped before any
    // recomputing, and this call goes no further.
    if (owner == nullptr || owner->GetObjectCode() != typeCode_) {
      ReopenOrClose();
      return false;
    }
    if (Recompute()) Invalidate();
    if (mode_ == ProductionPanelMode::kProduce) {
      const LogicObjectBase* head = GetSelectionHead();
      // Closes when another building heads the selection. An empty selection, or one headed by
      // something else, leaves the panel open here.
      if (head != nullptr && head->GetKind() == ObjectKind::kBuilding &&
          head->GetObjectId() != list_.producer && HasMapView()) {
        TheMapView().CloseMapViewPanel();
      }
    }
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() == InterfaceKeyCode::kEscape) {
      CloseGamePanel();
      return true;
    }
    const int key = static_cast<int>(event.Key());
    for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
      // The first slot with a matching key takes it, so for two orderable entries with the same
      // hotkey the order of the list decides.
      if (!list_.entries[i] || !orderable_[i] || hotkeys_[i] == 0) continue;
      // The cast keeps letters above 127 from turning negative where char is signed. Such a value
      // would never equal the low byte of the key.
      if (static_cast<unsigned char>(hotkeys_[i]) != (key & 0xFF)) continue;
      const FourCc code = list_.entries[i]->code;
      PlayPanelClick();
      // No button release follows a key, so the panel closes right here instead of through
      // buildChosen_.
      if (mode_ == ProductionPanelMode::kBuild) {
        SetPendingCommandMode(PointerMode::kPlaceBuilding, code);
        CloseGamePanel();
        return true;
      }
      // A side raises one titan in a battle, and a hotkey must not queue a second.
      if (code.Text()[1] == 'T' && (TheWorldCounters().uniqueUnitFlag[GetLocalPlayer()] ||
                                    status_[i] == ProductionEntryStatus::kInProduction)) {
        return false;
      }
      Produce(code);
      refreshNow_ = true;
      return true;
    }
    return false;
  }

  // Besides the cursor, this decides which entry's help text is shown, so each way out has to set
  // or clear the hover.
  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) {
      // Through the setter, so that the words of the entry left behind are wiped as well.
      SetHoveredProductionEntry(FourCc{});
      return false;
    }
    if (OnCloseButton(event.position)) {
      SetPanelCursor(cursor::kOverControl);
      SetHoveredProductionEntry(FourCc{});
      return true;
    }
    if (const std::optional<int> ready = HitTestProductionEntry(event.position, false)) {
      SetPanelCursor(cursor::kOverControl);
      SetHoveredProductionEntry(CodeOf(ready));
      return true;
    }
    SetPanelCursor(cursor::kMenu);
    // Entries that cannot be ordered still show their help, but under the plain menu cursor.
    SetHoveredProductionEntry(CodeOf(HitTestProductionEntry(event.position, true)));
    return true;
  }

  void OnObjectsChanged() override {
    const LogicObjectBase* owner = FindObject(OwnerId());
    // An owner that no longer exists is left to OnTimer, which handles it through ReopenOrClose.
    if (owner != nullptr && !IsSelectionHead(*owner) && HasMapView()) {
      TheMapView().CloseMapViewPanel();
    }
  }

  // The background sprite is drawn twice: first as the base, and last with its foreground action
  // so that it covers the edges of the entries.
  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    DrawPanelSprite(closeSprite_, corner + kCloseButton, area, closeLook_);
    {
      // Text and sheet icons take no clip rectangle of their own, so this scope confines them to
      // the panel. It ends before the foreground is drawn.
      const ScopedDrawClip scope(TheDisplay(), area);
      if (hovered_) DrawHovered(corner);
      for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
        if (list_.entries[i]) DrawEntry(i, corner, area);
      }
    }
    DrawPanelSprite(background_, corner, area, 0, 0, kForeground);
    DrawPanelHintCallout(clip);
  }

 private:
  // The producer wins if the list names both. In build mode the list may have only a builder.
  ObjectId OwnerId() const { return list_.producer != kNoObject ? list_.producer : list_.builder; }

  bool OnCloseButton(Point pointer) const {
    return Rect::At(Area().TopLeft() + kCloseButton, kCloseButtonSize).Contains(pointer);
  }

  void ClearPress() { pressedInside_ = closeArmed_ = false; }

  // Reached only in produce mode, as both callers deal with build mode first.
  void Produce(FourCc code) const {
    ApplyConversionRequest({.kind = ConversionRequestKind::kProduce,
                            .player = GetLocalPlayer(),
                            .id = list_.producer,
                            .code = code});
  }

  // With any set, each filled slot counts. Without it the entry must be orderable and have the
  // status kReady, so researched items or ones in production cannot be clicked.
  std::optional<int> HitTestProductionEntry(Point pointer, bool any) const {
    const Point relative = pointer - Area().TopLeft();
    for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
      if (!list_.entries[i] || !CellRect(i).Contains(relative)) continue;
      if (any || (orderable_[i] && status_[i] == ProductionEntryStatus::kReady)) return i;
    }
    return std::nullopt;
  }

  // Needs the stock to cover the cost, the earlier levels of a research family, an availability
  // record and the requirements. It does not ask whether the item is already researched or being
  // made; that is left to the status.
  bool IsProductionEntryOrderable(int i) const {
    if (!list_.entries[i]) return false;
    const BuildListEntry& entry = *list_.entries[i];
    if (!LocalStock().Covers(entry.cost)) return false;
    const std::string text = entry.code.Text();
    if (text[0] == 'P' && text[3] >= '0' && text[3] <= '9') {
      // The levels of a research family are bought in order.
      const FourCc family = FourCc::FromText(std::string(text.substr(0, 3)) + "X");
      // The digit is the level the side must already have. For a code such as PAB2 the family is
      // PABX: level 1 refuses it, since 2 > 1, and level 2 allows it. A digit of 0 asks for
      // nothing.
      if (text[3] - '0' > GetPlayerResearchLevel(GetLocalPlayer(), family)) return false;
    }
    return GetAvailabilityRecord(entry.code) != nullptr && RequirementsMet(entry.code);
  }

  // The first reason that applies wins, so the order matters. An item in production that the stock
  // could no longer pay for again is shown as in production, not as unaffordable.
  ProductionEntryStatus GetProductionEntryStatus(int i) const {
    if (!list_.entries[i]) return ProductionEntryStatus::kReady;
    const BuildListEntry& entry = *list_.entries[i];
    const FourCc code = entry.code;
    const std::string text = code.Text();
    const PlayerId player = GetLocalPlayer();
    if (IsResearchCode(code) && GetPlayerResearchLevel(player, code) != 0) {
      return ProductionEntryStatus::kResearched;
    }
    if (!RequirementsMet(code)) return ProductionEntryStatus::kRequirementsMissing;
    if (mode_ == ProductionPanelMode::kProduce) {
      // Codes starting with B are checked against this producer only, so another building making
      // the same thing does not block it.
      if (text[0] == 'B') {
        if (const BuildingLogicObject* producer = FindBuilding(list_.producer);
            producer != nullptr && IsBusyWith(*producer, code)) {
          return ProductionEntryStatus::kInProduction;
        }
      }
      // These are checked across all buildings of the side, so an item under way in one building
      // shows as in production in the others too.
      if (IsResearchCode(code) || (text[0] == 'A' && text[1] == 'T' && text[3] == 'X')) {
        for (const BuildingLogicObject& building : BuildingsOf(player)) {
          if (IsBusyWith(building, code)) return ProductionEntryStatus::kInProduction;
        }
      }
    }
    if (!LocalStock().Covers(entry.cost)) return ProductionEntryStatus::kUnaffordable;
    return ProductionEntryStatus::kReady;
  }

  // True when anything that is drawn changed.
  bool Recompute() {
    bool changed = false;
    // Runs through every slot even after a change is found, since the loop also stores the new
    // values.
    for (int i = 0; i < BuildMenuList::kEntryCount; ++i) {
      const bool orderable = IsProductionEntryOrderable(i);
      const ProductionEntryStatus status = GetProductionEntryStatus(i);
      changed = changed || orderable != orderable_[i] || status != status_[i];
      orderable_[i] = orderable;
      status_[i] = status;
    }
    return changed;
  }

  // The building was upgraded or converted, or is gone.
  void ReopenOrClose() {
    if (!HasMapView()) return;
    BuildingLogicObject* producer = FindBuilding(list_.producer);
    if (mode_ == ProductionPanelMode::kBuild || producer == nullptr) {
      TheMapView().CloseMapViewPanel();
      return;
    }
    // Read before the old panel is closed and kept in a local, so that opening the new one relies
    // on no member of the closed one.
    const BuildMenuList list = GetUnitTypeCommands(*producer);
    TheMapView().CloseMapViewPanel();
    TheMapView().OpenMapViewPanel(CreateProductionPanel(list, ProductionPanelMode::kProduce));
    RefreshCommandsUnderPanel();
  }

  // An empty code hovers nothing.
  void SetHoveredProductionEntry(FourCc code) {
    // Does nothing if the hover stays the same. UpdateCursor can therefore call this at every
    // pointer position without fetching the texts or redrawing each time.
    if (hovered_ ? hovered_->code == code : !code) return;
    if (code) {
      hovered_ = Hovered{code, GetHelpTooltipLines(code)};
    } else {
      hovered_.reset();
    }
    Invalidate();
  }

  FourCc CodeOf(std::optional<int> entry) const {
    return entry ? list_.entries[*entry]->code : FourCc{};
  }

  // Call only while hovered_ holds a value, as Draw does. The three lines stand at y 299, 313 and
  // 327 from the panel's corner.
  void DrawHovered(Point corner) const {
    DisplaySystem& display = TheDisplay();
    display.DrawTextLeft(panel_font::kLabel, corner + kTitle, hovered_->texts.title);
    for (int k = 0; k < 3; ++k) {
      display.DrawTextLeft(panel_font::kSmall,
                           corner + kFirstHelpLine + Point{0, kHelpLineStep * k},
                           hovered_->texts.lines[k]);
    }
  }

  // The slot must be filled. In produce mode, anything but a unit is cut from the shared power-up
  // sheet; the rest uses the entry's own sprite.
  void DrawEntry(int i, Point corner, const Rect& area) const {
    const BuildListEntry& entry = *list_.entries[i];
    const Point cell = corner + CellRect(i).TopLeft();
    const bool dim = !orderable_[i];
    const bool asIcon =
        mode_ == ProductionPanelMode::kProduce && entry.kind != BuildEntryKind::kUnit;
    if (!asIcon) {
      SpriteDraw draw{.sprite = entrySprites_[i],
                      .action = SpriteAction::kInterface,
                      .frame = kAvailableFrame + (dim ? 1 : 0),
                      .position = cell,
                      .clip = area,
                      .palette = LightingPalette::kDay};
      if (status_[i] == ProductionEntryStatus::kRequirementsMissing)
        draw.shadowMode = EffectMode::kSpriteHalf;
      if (draw.sprite != kNoSprite) DrawSprite(draw);
    } else {
      // One column per upgrade, with the normal icons in the upper row and the dimmed ones below.
      // Index 3 dimmed is cut from (270, 90).
      const Rect from{FindUpgradeCodeIndex(entry.code) * kResearchIconSize,
                      dim ? kResearchIconSize : 0, kResearchIconSize, kResearchIconSize};
      TheDisplay().BlitSurfaceKeyed(kPowerUpSheet, from, kScreen, cell);
    }
    // The cost is left out while requirements are missing, as the stock is not what holds the
    // entry back.
    if (status_[i] != ProductionEntryStatus::kRequirementsMissing)
      DrawCosts(entry.cost, i, corner, area);
    if (status_[i] == ProductionEntryStatus::kResearched) {
      DrawPanelSprite(statusSprite_, cell, area, 0, kStatusResearchedFrame);
    } else if (status_[i] == ProductionEntryStatus::kInProduction) {
      DrawPanelSprite(statusSprite_, cell, area, 0, kStatusInProductionFrame);
    }
  }

  void DrawCosts(const ResourceAmounts& cost, int i, Point corner, const Rect& area) const {
    const Point first = corner + kFirstCostLine + Point{kCellStep * (i % 4), kCellStep * (i / 4)};
    int line = 0;
    for (const CostLine& kind : kCostLines) {
      const int amount = cost[kind.resource];
      if (amount <= 0) continue;
      // Only costs above zero take a line, so no gaps appear. For stone and gold, stone stands at
      // the bottom and gold 21 above it.
      const Point at = first - Point{0, kCostLineStep * line++};
      DrawPanelSprite(resourceSprite_, at, area, kind.iconRow);
      const std::string digits = std::to_string(amount);
      for (int d = 0; d < std::ssize(digits); ++d) {
        // Digits run left to right, 8 apart. For 250 they start 16, 24 and 32 to the right of the
        // icon.
        DrawPanelSprite(digitSprite_, at + kDigitsOffset + Point{kDigitStep * d, 0}, area, 0,
                        digits[d] - '0');
      }
    }
  }

  // Code and texts are kept together, so one reset forgets both.
  struct Hovered {
    FourCc code;
    HelpTooltip texts;
  };

  BuildMenuList list_;
  ProductionPanelMode mode_;
  FourCc typeCode_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex closeSprite_ = kNoSprite;
  SpriteIndex statusSprite_ = kNoSprite;
  SpriteIndex resourceSprite_ = kNoSprite;
  SpriteIndex digitSprite_ = kNoSprite;
  // This and the next three arrays share the slot index of list_.entries. Values at empty slots
  // mean nothing.
  std::array<SpriteIndex, BuildMenuList::kEntryCount> entrySprites_{};
  std::array<char, BuildMenuList::kEntryCount> hotkeys_{};
  std::array<bool, BuildMenuList::kEntryCount> orderable_{};
  std::array<ProductionEntryStatus, BuildMenuList::kEntryCount> status_{};
  std::optional<Hovered> hovered_;
  std::optional<std::uint32_t> refreshAt_;
  // Frame of the close button: 0 at rest, 1 under the pointer, 2 held down.
  int closeLook_ = 0;
  // Set by a press anywhere on the panel, while closeArmed_ is set only by one on the close
  // button.
  bool pressedInside_ = false;
  bool closeArmed_ = false;
  bool entryClicked_ = false;
  bool buildChosen_ = false;
  bool refreshNow_ = false;
};

}  // namespace

GamePanelPtr CreateProductionPanel(const BuildMenuList& list, ProductionPanelMode mode) {
  return std::make_unique<ProductionPanel>(list, mode);
}

}  // namespace kv
