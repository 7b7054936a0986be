// The panel's place on each screen size, and its picture.
#include <string>
#include <utility>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/power_up_sheets.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "display/display_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_looks.h"
#include "heroes/hero_record.h"
#include "panels/game_panel.h"
#include "scenario/game_options_block.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/colour_ramps.h"
#include "sprites/objects/selection_bracket.h"
#include "world/buildings/building.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The side areas' outline wears the light end of its owner's colour; the neutral side keeps grey.
Rgb SideOutlineColour(PlayerId owner) {
  constexpr Rgb kNeutralOutline{200, 200, 200};
  // The neutral grey also covers a side that is not in the battle; both checks come before its
  // slot is read for a colour.
  if (!IsSide(owner) || !IsSidePresent(owner)) return kNeutralOutline;
  const PixelFormat format = TheDisplay().GetPixelFormat();
  const ColourRamp* ramp = GetPlayerColourRamp(GetSideSlot(owner).colour, format);
  // The ramp was fetched for the display's pixel format, so its last entry has to be unpacked with
  // that same format.
  return ramp ? UnpackColour(format, ramp->back()) : kNeutralOutline;
}

// This is both the size of the slot area on the screen and the size of one whole grid picture in
// the button sheet, so DrawSlots can copy a grid in one piece.
constexpr int kSlotGridSize = 134;
constexpr int kSlotPitch = 43;  // Drawn on this grid; hit on a wider one.
constexpr int kSlotInset = 8;
constexpr int kIconSize = 32;
constexpr int kEmptySlotSize = 38;
constexpr int kEmptySlotTop = 142;  // Below the lit grids, in the sheet.
constexpr int kSmallButtonSize = 30;
constexpr int kMinimapCycle = 19;

// What the minimap repaints on a tick: units, and some of the cheaper layers in turn.
enum class MinimapStep : std::int16_t {
  // These numbers are stored as they stand in the minimap's section value, so the code that reads
  // that value must agree with them.
  kUnits = 5,
  kUnitsAndStructures = 6,
  kUnitsAndShroud = 7,
  kUnitsAndSight = 8,
  kAllLayers = 10,
  kFrameOnly = 17,
};

// The strips lie one under another in the sheet, each 7 pixels high: strip 3 starts at y = 21, and
// the last, strip 15, at y = 105.
constexpr int kHealthStripColumn = 97;
constexpr Size kHealthStrip{44, 7};
constexpr int kLastHealthStrip = 15;
constexpr Size kStarSize{12, 12};
constexpr Point kLargeStar{319, 108};
constexpr Point kSmallStar{306, 96};

// These values are pixel offsets into the icon sheet, one icon height apart. SmallButtonRow below
// holds plain row numbers, which DrawSmallButtons multiplies by the button size, so its order must
// follow the rows of the sheet.
enum class IconRow { kNormal = 0, kPressed = 32, kDisabled = 64 };
enum class SmallButtonRow { kTribute, kMenu, kInventory, kSpellBook };
constexpr int kDisabledColumn = 3;

// A width without a picture of its own falls back to the 800 one.
std::string PanelPictureName(int width) {
  switch (width) {
    case 1024:
    case 1280:
    case 1600: return "Panel_" + std::to_string(width) + ".bmp";
    default: return "Panel_800.bmp";
  }
}

}  // namespace

// Positions are written for the menu screen and then moved: down by all the extra height, so the
// panel stays at the bottom, and right by half the extra width, so it stays centred. On a screen
// 224 pixels wider cx is 112 and the hero area starts at x = 262.
PanelLayout PanelLayout::ForScreen(Size screen) {
  const int ew = screen.width - kMenuScreenSize.width;
  const int eh = screen.height - kMenuScreenSize.height;
  const int cx = ew / 2;
  PanelLayout l;
  l.panelTop = 456 + eh;
  // Drawing may reach 6 pixels above panelTop, which leaves room for what the panel's picture
  // shows over its top line.
  l.clip = {0, 450 + eh, screen.width, 150};
  l.minimap = {20 + cx, 456 + eh, 128, 128};
  l.hero = {150 + cx, 456 + eh, 133, 128};
  l.portrait = {185 + cx, 456 + eh, 98, 98};
  l.healthBar = {185 + cx, 555 + eh, 98, 11};
  l.manaBar = {185 + cx, 567 + eh, 98, 11};
  l.experienceBar = {185 + cx, 579 + eh, 98, 4};
  l.inventoryButton = {150 + cx, 507 + eh, 30, 30};
  l.spellBookButton = {150 + cx, 547 + eh, 30, 30};
  // The y of this area, of the text anchors and of the side areas is counted from panelTop, so -4
  // means four pixels above it. The other rectangles hold screen coordinates, which is why the
  // small icons below add panelTop themselves.
  l.info = {304 + cx, -4, 342, 144};
  l.textAnchors = {
      {{403 + cx, 69}, {460 + cx, 35}, {304 + cx, 19}, {403 + cx, 69}, {460 + cx, 35}}};
  l.smallIconA = {l.info.x + 267, l.panelTop + l.info.y + 108, 16, 16};
  l.smallIconB = {l.textAnchors[1].x + 120, l.panelTop + l.textAnchors[1].y + 32, 16, 16};
  l.menuButton = {620 + cx, 507 + eh, 30, 30};
  l.tributeButton = {620 + cx, 545 + eh, 30, 30};
  l.slots = {649 + cx, 453 + eh, kSlotGridSize, kSlotGridSize};
  for (int i = 0; i < static_cast<int>(l.queueEntries.size()); ++i) {
    l.queueEntries[i] = {315 + 41 * i + cx, 523 + eh, 32, 50};
  }
  l.queueStrip = {390 + cx, 478 + eh, 128, 14};
  // The side areas sit in the margins that a wider screen leaves.
  l.sideAreas = ew > 0;
  if (l.sideAreas) {
    // These columns are fixed for each width and do not use cx. A 1280 screen puts the left area
    // at 136 and the right one at 1043; a 1024 screen uses 8 and 915.
    const int right = screen.width >= 1600 ? 1203 : screen.width >= 1280 ? 1043 : 915;
    const int left = screen.width >= 1600 ? 296 : screen.width >= 1280 ? 136 : 8;
    l.rightArea = {right, -2, 101, 132};
    l.leftArea = {left, -2, 101, 132};
  } else {
    l.rightArea = l.leftArea = {-1, -1, -1, -1};
  }
  return l;
}

void CommandPanel::InitCommandPanelLayout() {
  DisplaySystem& display = TheDisplay();
  // File names have to be set before the loop below asks for the surfaces to be loaded.
  display.SetSurfaceImageFile(surface::kPanelBackground, PanelPictureName(GetScreenWidthSetting()));
  NamePowerUpSheets(display, GetSideRace(GetLocalPlayer()));
  for (SurfaceId picture : {surface::kPanelBackground, surface::kPanelButtons, surface::kPanelIcons,
                            surface::kPanelSmallButtons, kPowerUpSheet, kSmallPowerUpSheet,
                            surface::kFallenHeroPortrait, surface::kPortraitFrame,
                            surface::kBarStrips, surface::kLevelUpPortrait}) {
    // A missing picture leaves its part of the panel undrawn; the battle goes on.
    (void)display.EnsureSurfaceLoaded(picture);
  }
  // The hero's own face, whether or not a hero screen came before the battle.
  display.SetSurfaceArchiveName(surface::kHeroPortrait, kPortraitArchive);
  display.SetSurfaceImageFile(surface::kHeroPortrait, PortraitFileName(GetCurrentHero().portrait));
  (void)display.EnsureSurfaceLoaded(surface::kHeroPortrait);
  layout_ = PanelLayout::ForScreen(GetBattleScreenSize());
  // Values and pending redraws from an earlier battle are dropped, then the slots and the hero
  // area are asked for afresh.
  values_ = {};
  draw_ = {};
  dirty_ = {};
  dirty_[Index(PanelSection::kSlots)] = true;
  SetSectionValue(PanelSection::kHero, 0);
  InvalidateSection(PanelSection::kHero);
  layoutDone_ = true;
}

Rect CommandPanel::SectionRect(PanelSection section) const {
  switch (section) {
    case PanelSection::kSlots: return layout_.slots;
    case PanelSection::kMinimap: return layout_.minimap;
    case PanelSection::kHero: return layout_.hero;
    case PanelSection::kInfo: return layout_.Absolute(layout_.info);
    case PanelSection::kRightArea: return layout_.Absolute(layout_.rightArea);
    case PanelSection::kLeftArea: return layout_.Absolute(layout_.leftArea);
  }
  return {};
}

// Redrawing takes two stages. Other code marks a section dirty; this tick turns the mark into a
// draw flag and reports the rectangle to the display, and Draw later paints what is flagged.
void CommandPanel::UpdateTick() {
  // The minimap's layers take turns, so that no one tick redraws them all.
  minimapCounter_ = (minimapCounter_ + 1) % kMinimapCycle;
  const int c = minimapCounter_;
  // The grey layer over ground out of sight, and the black one over unexplored ground.
  const bool shroud = GetBattleOptions().fogMode != FogMode::kOff;
  const bool fog = GetBattleOptions().hiddenMap;
  const bool odd = c % 2 == 1;
  MinimapStep step = MinimapStep::kFrameOnly;
  // In a cycle of 19 ticks, ticks 0 and 8 repaint the ground layers, the nine odd ticks repaint
  // units, and the other eight draw the frame only.
  if (c == 0 || c == 8) {
    if (shroud && fog) {
      step = c == 0 ? MinimapStep::kAllLayers : MinimapStep::kUnitsAndShroud;
    } else {
      // With one layer in use, both of these ticks repaint that layer; with neither, the units are
      // enough.
      step = shroud ? MinimapStep::kUnitsAndShroud
             : fog  ? MinimapStep::kUnitsAndSight
                    : MinimapStep::kUnits;
    }
  } else if (odd) {
    step = shroud && fog ? MinimapStep::kUnits : MinimapStep::kUnitsAndStructures;
  }
  SetSectionValue(PanelSection::kMinimap, static_cast<std::int16_t>(step));
  AdvanceEventMarker();

  static constexpr PanelSection kOrder[] = {PanelSection::kMinimap,   PanelSection::kHero,
                                            PanelSection::kInfo,      PanelSection::kSlots,
                                            PanelSection::kRightArea, PanelSection::kLeftArea};
  // The whole panel's background has a flag of its own, apart from the sections, and passes
  // through the same two stages.
  if (std::exchange(backgroundDirty_, false)) {
    backgroundDraw_ = true;
    TheDisplay().InvalidateDisplayRect(WholePanelRect());
  }
  for (PanelSection section : kOrder) {
    if (!dirty_[Index(section)]) continue;
    dirty_[Index(section)] = false;
    draw_[Index(section)] = true;
    TheDisplay().InvalidateDisplayRect(SectionRect(section));
  }
  if (tooltipShown_ && tooltipDrawPending_) TheDisplay().InvalidateDisplayRect(tooltip_.area);
  if (tooltipRestorePending_) TheDisplay().InvalidateDisplayRect(previousTooltip_);
}

void CommandPanel::Draw() {
  DisplaySystem& display = TheDisplay();
  // Leaving before any flag is cleared keeps the pending redraws for the first Draw after the
  // display is back.
  if (display.IsDisplayBlanked()) return;
  const ScopedDrawClip clip(display, layout_.clip);
  if (tooltipShown_ || tooltipRestorePending_) DrawCommandTooltip(false);
  if (std::exchange(backgroundDraw_, false)) {
    const Rect whole = WholePanelRect();
    // The source row works out as kPanelOverhang, because the part of the picture above it belongs
    // over the panel's top line.
    display.BlitSurface(surface::kPanelBackground, whole.Moved({0, kPanelOverhang - whole.y}),
                        kScreen, whole.TopLeft());
  }
  for (PanelSection section :
       {PanelSection::kInfo, PanelSection::kRightArea, PanelSection::kLeftArea}) {
    // The flags are only read here; the steps below clear them as they draw the contents over
    // these backgrounds.
    if (draw_[Index(section)]) DrawBackground(section);
  }
  // The flag is cleared before the drawing starts, so a new request raised during the call is kept
  // and not wiped afterwards.
  if (std::exchange(draw_[Index(PanelSection::kRightArea)], false)) {
    DrawSideArea(PanelSection::kRightArea, rightObject_);
  }
  if (std::exchange(draw_[Index(PanelSection::kLeftArea)], false)) {
    DrawSideArea(PanelSection::kLeftArea, leftObject_);
  }
  if (std::exchange(draw_[Index(PanelSection::kSlots)], false)) DrawSlots();
  if (std::exchange(draw_[Index(PanelSection::kMinimap)], false)) DrawMinimap();
  if (std::exchange(draw_[Index(PanelSection::kHero)], false)) DrawHeroArea();
  if (std::exchange(draw_[Index(PanelSection::kInfo)], false)) {
    DrawInfoPage();
    // The small buttons overlap the right end of the information area, so painting its background
    // covers part of them. They must be drawn again with each info page.
    DrawSmallButtons();
  }
  // Last of all, so that the tooltip lies over whatever the sections have just painted.
  if (tooltipShown_) DrawCommandTooltip(true);
}

Rect CommandPanel::WholePanelRect() const {
  return {0, layout_.panelTop, layout_.clip.width, kCommandPanelHeight};
}

// The panel's picture reaches above its top line by the overhang.
void CommandPanel::DrawBackground(PanelSection section) {
  const Rect area = SectionRect(section);
  // Screen and picture share their x, and only y is shifted. The information area starts 4 pixels
  // above panelTop, so its background is taken from row kPanelOverhang - 4.
  const Rect from = area.Moved({0, kPanelOverhang - layout_.panelTop});
  TheDisplay().BlitSurfaceKeyed(surface::kPanelBackground, from, kScreen, area.TopLeft());
}

void CommandPanel::DrawSideArea(PanelSection section, ObjectId id) {
  const LogicObjectBase* object = FindObjectById(id);
  if (id == kNoObject) return;
  if (!object || object->GetHitPoints() < 1) {
    // An object that has died or gone is dropped from its area. Draw has already painted the
    // background, so nothing of it remains there.
    return section == PanelSection::kRightArea ? SetRightObject(nullptr) : SetLeftObject(nullptr);
  }
  DisplaySystem& display = TheDisplay();
  const Rect area = SectionRect(section);
  const Rect outline{area.x + 27, area.y + 109, 46, 8};
  display.DrawRectOutlineRgb(kScreen, outline, SideOutlineColour(object->GetObjectOwner()));
  DrawInterfacePicture(*object, SideAreaPictureFrame(*object, section),
                       area.TopLeft() + Point{5, 15}, layout_.clip);
  if (ShowsSideAreaStars(*object)) {
    // No null check is needed: ShowsSideAreaStars has just confirmed that the object is a unit.
    const UnitLogicObject* unit = ObjectAs<UnitLogicObject>(object);
    // A large star for every five levels, then a small one for each of the rest and one more.
    const int level = GetUnitLevel(*unit);
    Point star{area.x + 5, area.y + 118};
    // Level 7 gives 7 / 5 = 1 large star and 7 % 5 + 1 = 3 small ones, four in all. Level 0 still
    // shows one small star.
    for (int i = 0; i < level / 5 + level % 5 + 1; ++i, star.x += kStarSize.width) {
      const Point from = i < level / 5 ? kLargeStar : kSmallStar;
      display.BlitSurfaceKeyed(surface::kPanelMarks, Rect::At(from, kStarSize), kScreen, star);
    }
  }
  if (const std::optional<int> strip =
          SideAreaHealthStrip(object->GetHitPoints(), object->GetMaxHitPoints())) {
    display.BlitSurface(
        surface::kBracketsAndBars,
        {kHealthStripColumn, *strip * kHealthStrip.height, kHealthStrip.width, kHealthStrip.height},
        kScreen, {area.x + 28, area.y + 110});
  }
}

// Out of sight, a building shows its hidden picture in either area. A unit does so only in the
// left area and only if it is another side's, and for it unexplored ground counts too. Other
// objects keep their plain picture, as does everything when there is no fog of war.
int SideAreaPictureFrame(const LogicObjectBase& object, PanelSection section) {
  if (!HasFogOfWar()) return interface_frame::kPicture;
  const FogOfWar& fog = TheFogOfWar();
  const Cell tile = object.GetObjectCell();
  const bool outOfSight = fog.IsShroudEnabled() && !fog.IsFogTileRevealed(tile);
  if (ObjectAs<BuildingLogicObject>(&object)) {
    return outOfSight ? interface_frame::kHiddenPicture : interface_frame::kPicture;
  }
  const bool unexplored = fog.IsFogLayerEnabled() && !fog.IsFogTileExplored(tile);
  const bool hidden = section == PanelSection::kLeftArea && ObjectAs<UnitLogicObject>(&object) &&
                      object.GetObjectOwner() != GetLocalPlayer() && (outOfSight || unexplored);
  return hidden ? interface_frame::kHiddenPicture : interface_frame::kPicture;
}

bool ShowsSideAreaStars(const LogicObjectBase& object) {
  const UnitLogicObject* unit = ObjectAs<UnitLogicObject>(&object);
  return unit && !unit->IsHero() && !IsCritterUnit(*unit);
}

// Strip 0 is whole health and 15 nearly none. An object without a maximum shows none.
std::optional<int> SideAreaHealthStrip(int hitPoints, int maximum) {
  if (maximum <= 0) return {};
  // Multiplying first keeps the division from losing the fraction: 50 of 100 gives 50 * 15 / 100 =
  // 7, so strip 8, and 5 of 100 gives strip 15. Hit points above the maximum are held at strip 0;
  // well below zero the result passes 15 and no strip is given.
  const int strip = std::max(0, kLastHealthStrip - hitPoints * kLastHealthStrip / maximum);
  if (strip > kLastHealthStrip) return {};
  return strip;
}

void CommandPanel::DrawSlots() {
  DisplaySystem& display = TheDisplay();
  // The sheet holds one grid without a lit slot, then one for each slot lit, with the pressed
  // versions a row below. Slot 4 hovered and pressed copies from x = 5 * 134 = 670, y = 134. The
  // grid is laid down first and the icons go over it.
  const int image = hoverSlot_ >= 0 ? hoverSlot_ + 1 : 0;
  const int row = hoverSlot_ >= 0 && slotPressed_ ? 1 : 0;
  const Rect from{image * kSlotGridSize, row * kSlotGridSize, kSlotGridSize, kSlotGridSize};
  display.BlitSurface(surface::kPanelButtons, from, kScreen, layout_.slots.TopLeft());
  for (int slot = 0; slot < kSlotCount; ++slot) {
    const bool enabled = slots_[slot].enabled;
    // A disabled slot is passed as pressed too, but DrawCommandSlotButton then replaces the
    // pressed row with the disabled one.
    const bool pressed = !enabled || (slot == hoverSlot_ && slotPressed_);
    DrawCommandSlotButton(slots_[slot].icon, slot, pressed, enabled);
  }
}

void CommandPanel::DrawCommandSlotButton(CommandIcon icon, int slot, bool pressed, bool enabled) {
  DisplaySystem& display = TheDisplay();
  // Slots are numbered along the rows, three to a row. Slot 5 is column 2 of row 1, so its icon
  // goes 2 * 43 + 8 = 94 pixels right of the grid's corner and 51 below it.
  const int col = slot % 3;
  const int row = slot / 3;
  const Point to{layout_.slots.x + kSlotPitch * col + kSlotInset,
                 layout_.slots.y + kSlotPitch * row + kSlotInset};
  // The top of 142 is 134 + 8, inside the first grid of the pressed row. DrawSlots uses that row
  // only with a slot hovered, and so from the second grid on, which leaves this place free for the
  // empty slots.
  const Rect empty{col * kSlotPitch + kSlotInset, row * kSlotPitch + kEmptySlotTop, kEmptySlotSize,
                   kEmptySlotSize};
  const int number = static_cast<int>(icon);
  // Icon numbers start at 1, and anything lower means that the slot holds no command. Icon 1
  // therefore sits at x = 0 of the icon sheet, and icon n at (n - 1) * 32.
  if (number < 1) {
    display.BlitSurfaceKeyed(surface::kPanelButtons, empty, kScreen, to);
    return;
  }
  IconRow iconRow = pressed ? IconRow::kPressed : IconRow::kNormal;
  if (!enabled) {
    // The empty slot is painted under a disabled icon first, so that a lit or pressed grid picture
    // does not show around it.
    display.BlitSurfaceKeyed(surface::kPanelButtons, empty, kScreen, to);
    iconRow = IconRow::kDisabled;
  }
  const Rect from{(number - 1) * kIconSize, static_cast<int>(iconRow), kIconSize, kIconSize};
  display.BlitSurfaceKeyed(surface::kPanelIcons, from, kScreen, to);
}

void CommandPanel::DrawSmallButtons() {
  DisplaySystem& display = TheDisplay();
  const bool noTribute =
      TheBattle().gameMode == GameMode::kCampaign || TheBattle().gameMode == GameMode::kTutorial;
  const auto draw = [&](SmallButtonRow row, SmallButtonState state, bool disabled, Rect at) {
    // Being disabled overrides the button's state: a disabled menu button is copied from x = 3 *
    // 30 = 90, y = 30, even while it is held.
    const int column = disabled ? kDisabledColumn : static_cast<int>(state);
    const Rect from{column * kSmallButtonSize, static_cast<int>(row) * kSmallButtonSize,
                    kSmallButtonSize, kSmallButtonSize};
    display.BlitSurface(surface::kPanelSmallButtons, from, kScreen, at.TopLeft());
  };
  draw(SmallButtonRow::kTribute, tributeButton_, noTribute, layout_.tributeButton);
  // Whether the tutorial text is open is asked only at the moment of drawing, so the menu button
  // changes its look when the information area is next redrawn.
  draw(SmallButtonRow::kMenu, menuButton_, IsGamePanelOpen(GamePanelKind::kTutorialText),
       layout_.menuButton);
}

}  // namespace kv
