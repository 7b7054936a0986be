// The command panel's own state, shared by the files that fill, lay out, draw and drive it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "battle/panel/command_panel.h"
#include "battle/panel/panel_tooltips.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "world/object_id.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;

namespace surface {
inline constexpr SurfaceId kHeroPortrait{14};
inline constexpr SurfaceId kFallenHeroPortrait{19};
inline constexpr SurfaceId kPortraitFrame{20};
inline constexpr SurfaceId kBarStrips{21};
inline constexpr SurfaceId kLevelUpPortrait{132};  // In the portrait's place while a level waits.
inline constexpr SurfaceId kPanelButtons{188};
inline constexpr SurfaceId kPanelIcons{189};
inline constexpr SurfaceId kPanelSmallButtons{461};
inline constexpr SurfaceId kPanelMarks{321};  // Small icons, badges, digits and marks.
}  // namespace surface

inline constexpr int kSlotCount = 9;
inline constexpr int kSectionCount = 6;

// Every slot's action takes the slot's index, which most ignore.
using SlotAction = void (*)(int slot);

// The two small buttons of the hero area and of the information area.
enum class SmallButtonState : std::uint8_t { kNormal, kReleased, kPressed };

// What a point of the information area names.
enum class InfoCode : std::int16_t {
  kNone = -1,
  kSelectedUnit = 32,
  kCombatPage = 33,
  kFirstQueueEntry = 34,  // Up to six, the running one first.
  kTribute = 40,
  kMenu = 41,
  kFirstGarrisonMember = 42,
  kRepeatSwitch = 54,
  kHeroPage = 55,
  kSkillPage = 56,
};

// What a shown tooltip describes: a slot's icon, or an element of one of the panel's areas.
enum class TooltipKind : std::int16_t {
  kSlot = 0,
  kHeroArea = 2,
  kInfoArea = 3,
  kRightArea = 4,
  kLeftArea = 5,
};

struct TooltipKey {
  TooltipKind kind = TooltipKind::kSlot;
  std::int16_t value = 0;
  std::int16_t sub = 0;  // For a slot, 1 when it is disabled.

  constexpr bool operator==(const TooltipKey&) const = default;
};

// The flashing box on the minimap where something has just happened.
struct MinimapEventMarker {
  bool active = false;
  int counter = 0;
  Point to;      // On the minimap's picture.
  Point offset;  // Into the marker's frame, where the minimap's edge cuts it.
  Size size;
};

struct InfoHit {
  InfoCode code = InfoCode::kNone;
  int index = 0;  // Of the queue entry or the garrison member.
};

// Two clicks closer than this are one double click.
inline constexpr std::uint32_t kDoubleClickMs = 250;

void NoCommand(int slot);

// One of the nine buttons. An empty one is neither drawn nor pressable.
struct CommandSlot {
  CommandIcon icon = CommandIcon::kEmpty;
  bool enabled = false;
  SlotAction action = NoCommand;
};
using CommandSlots = std::array<CommandSlot, kSlotCount>;

// The last three slots of a unit or a group, for its abilities. Fills them from the first and
// answers how many it used.
inline constexpr int kAbilitySlotCount = 3;
inline constexpr int kFirstAbilitySlot = kSlotCount - kAbilitySlotCount;
int FillAbilitySlots(PanelMode mode, std::span<CommandSlot, kAbilitySlotCount> slots);

// Whether a selected object of that type has the mana.
bool SelectionHasManaForCode(FourCc code, int mana);
bool IsUnitBrewable(const UnitLogicObject& unit);
// A unit already beside itself cannot be worked into a frenzy again.
bool IsUnitTransformBlocked(const UnitLogicObject& unit);

// Where everything lies on the screen, for one screen size. The side areas and the info area are
// held relative to the panel's top line.
struct PanelLayout {
  int panelTop = 0;
  Rect clip;
  Rect minimap;
  Rect hero;
  Rect portrait;
  Rect healthBar;
  Rect manaBar;
  Rect experienceBar;
  Rect inventoryButton;
  Rect spellBookButton;
  Rect info;                           // Relative.
  std::array<Point, 5> textAnchors{};  // Relative y.
  Rect smallIconA;
  Rect smallIconB;
  Rect menuButton;
  Rect tributeButton;
  Rect slots;
  bool sideAreas = false;
  Rect rightArea;  // Relative.
  Rect leftArea;   // Relative.
  std::array<Rect, 6> queueEntries{};
  Rect queueStrip;

  static PanelLayout ForScreen(Size screen);
  Rect Absolute(const Rect& relative) const { return relative.Moved({0, panelTop}); }
};

// What the side summary is drawn from. Nothing reports a change of these (a hero taking the field
// or falling, an inspiring unit coming or going), so the panel compares them with what it shows.
struct SideSummaryValues {
  int command = 0;
  int discount = 0;

  constexpr bool operator==(const SideSummaryValues&) const = default;
};
SideSummaryValues GetSideSummaryValues();

// Likewise for the hero area: which hero it shows, whether alive, and whether its spell book has
// anything in it.
struct ShownHero {
  ObjectId id = kNoObject;
  bool alive = false;
  bool hasSpells = false;

  constexpr bool operator==(const ShownHero&) const = default;
};
ShownHero GetLocalHeroShown();

class CommandPanel {
 public:
  CommandPanel();
  CommandPanel(const CommandPanel&) = delete;

  void InitCommandPanelLayout();
  bool IsLayoutDone() const { return layoutDone_; }
  const PanelLayout& Layout() const { return layout_; }

  std::int16_t GetSectionValue(PanelSection section) const { return values_[Index(section)]; }
  PanelMode GetMode() const { return static_cast<PanelMode>(values_[0]); }
  void SetSectionValue(PanelSection section, std::int16_t value);
  void InvalidateSection(PanelSection section);
  void InvalidateAll();
  bool IsSectionDirty(PanelSection section) const { return dirty_[Index(section)]; }

  void Refresh(bool reset);
  // Keeps the hovered slot.
  void RebuildCommandSlots() { Refresh(false); }
  const CommandSlots& Slots() const { return slots_; }
  bool Press(int slot);
  bool PressByIcon(CommandIcon icon);

  // The per-tick hand-over of dirty sections, and the owner-drawn picture.
  void UpdateTick();
  void Draw();

  // Pointer and buttons; each returns whether a slot took the event.
  void UpdateHover(const InterfaceEvent& event);
  bool HandlePress(const InterfaceEvent& event);
  bool HandleRelease(const InterfaceEvent& event);
  bool HandleKey(const InterfaceEvent& event);
  void HandleTimer(const InterfaceEvent& event);
  int HitTestCommandSlot(Point point, bool includeDisabled) const;
  InfoHit HitTestInfoArea(Point point) const;
  // -1 outside; 0 the portrait, 1 the spell book, 2 the inventory.
  int HitTestHeroArea(Point point) const;
  // Inside the left side area, off its edges, while it shows an object.
  bool HitTestSideObject(Point point) const;
  int UnitPageSpot(Point point) const;
  InfoHit HitTestGroupPage(Point point) const;

  int GetHoverSlot() const { return hoverSlot_; }
  bool IsSlotPressed() const { return slotPressed_; }

  // Which button last pressed the minimap.
  void SetMinimapLeftButton(bool left) { minimapLeftButton_ = left; }
  bool IsMinimapLeftButton() const { return minimapLeftButton_; }

  void SetRightObject(const LogicObjectBase* object);
  void SetLeftObject(const LogicObjectBase* object);
  ObjectId GetRightObject() const { return rightObject_; }
  ObjectId GetLeftObject() const { return leftObject_; }

  // The pointer is at `cursor`; a box the same as the one shown is left alone.
  void ShowCommandTooltip(TooltipKey key, Point cursor);
  void HideCommandTooltip();
  // With `draw` paints the shown box, without restores the picture under the old and new boxes.
  void DrawCommandTooltip(bool draw);
  void InvalidateSectionsInRect(const Rect& area);
  bool IsTooltipShown() const { return tooltipShown_; }
  const PanelTooltipBox& Tooltip() const { return tooltip_; }

  // Starts the marker at a place on the minimap unless one is still flashing.
  void StartEventMarker(Point minimapPixel);
  bool IsEventMarkerRunning() const;
  const MinimapEventMarker& EventMarker() const { return marker_; }

 private:
  static int Index(PanelSection section) { return static_cast<int>(section); }
  bool HasSection(PanelSection section) const;
  Rect SectionRect(PanelSection section) const;

  void FillUnitSlots(bool group);
  void FillBuildingSlots();
  void FillWaitingSlots();
  void FillFormationSlots();
  void FillDefaultSlots();
  void SetSlot(int slot, CommandIcon icon, SlotAction action, bool enabled);
  void ClearSlots(bool keepEnabled);

  void FollowWithTooltip(Point point);
  void FollowSlotsWithTooltip();
  bool HandleInfoPress(const InterfaceEvent& event);
  void HandleHeroPress(const InterfaceEvent& event);
  bool HandleHeroButtonPress(int code);
  void HandleHeroButtonRelease(Point point);
  void HandleSideObjectPress(const InterfaceEvent& event);
  void ExpirePages(std::uint32_t now);

  void DrawBackground(PanelSection section);
  Rect WholePanelRect() const;
  void DrawHeroArea();
  void DrawPortrait();
  void DrawHeroFiguresPage(int page);
  void DrawBar(const Rect& bar, int value, int maximum, int fullRow);
  void DrawSlots();
  void DrawCommandSlotButton(CommandIcon icon, int slot, bool pressed, bool enabled);
  void DrawSmallButtons();
  void DrawSideArea(PanelSection section, ObjectId object);
  void AdvanceEventMarker();
  void DrawMinimap();
  bool DescribeTooltip(TooltipKey key, PanelTooltipText& text) const;

  void DrawInfoPage();
  void DrawSideSummary();
  void DrawUnitPage(const LogicObjectBase& head);
  void DrawGroupPage();
  void DrawBuildingPage(const LogicObjectBase& head);
  void DrawProductionPage(const BuildingLogicObject& building);
  void DrawGarrisonPage(const BuildingLogicObject& building);
  void DrawCombatPage(const LogicObjectBase& head);
  void DrawHeroPage(const LogicObjectBase& head);
  void DrawSkillPage(const LogicObjectBase& head);
  void DrawProgressBox(Point at, int percent);
  void DrawUnitHealthTile(const UnitLogicObject& unit, Point at, Size tile);

  bool layoutDone_ = false;
  PanelLayout layout_;
  std::array<std::int16_t, kSectionCount> values_{};
  std::array<bool, kSectionCount> draw_{};
  std::array<bool, kSectionCount> dirty_{};
  // The panel's picture under all of it, for a whole redraw: the sections cover only their parts.
  bool backgroundDirty_ = false;
  bool backgroundDraw_ = false;
  CommandSlots slots_;
  int hoverSlot_ = -1;
  Point hoverPoint_{-1, -1};  // Where the pointer last moved over the panel.
  bool slotPressed_ = false;
  bool buttonHeld_ = false;
  SmallButtonState tributeButton_ = SmallButtonState::kNormal;
  SmallButtonState menuButton_ = SmallButtonState::kNormal;
  SmallButtonState spellBookButton_ = SmallButtonState::kNormal;
  SmallButtonState inventoryButton_ = SmallButtonState::kNormal;
  ObjectId rightObject_ = kNoObject;
  ObjectId leftObject_ = kNoObject;
  int minimapCounter_ = 0;
  bool minimapBuilt_ = false;
  int timerEvents_ = 0;
  int frameCounter_ = 0;
  bool minimapLeftButton_ = true;
  bool minimapGlow_ = false;
  std::uint32_t heroClickTime_ = 0;
  std::uint32_t selectionClickTime_ = 0;
  std::uint32_t sideObjectClickTime_ = 0;
  std::uint32_t heroPageTimeout_ = 0;
  std::uint32_t infoPageTimeout_ = 0;

  // What the side summary showed when it was last drawn; none while another page is shown.
  std::optional<SideSummaryValues> shownSummary_;
  ShownHero shownHero_;

  PanelTooltipBox tooltip_;
  TooltipKey tooltipKey_;
  bool tooltipShown_ = false;
  Rect previousTooltip_;
  bool tooltipDrawPending_ = false;
  bool tooltipRestorePending_ = false;
  MinimapEventMarker marker_;
};

// How much of a bar's width its value fills; none when the maximum is nothing.
int FilledBarWidth(int width, int value, int maximum);

// The hero area's experience bar runs from the threshold of the level the hero has reached to that
// of the next, and moves with the experience the battle brings.
struct PlayerHeroRow;
struct BarFill {
  int value = 0;
  int maximum = 0;

  constexpr bool operator==(const BarFill&) const = default;
};
BarFill GetHeroExperienceBar(const PlayerHeroRow& row);

// The figures of the hero area's second page: the level (counted from one, as the hero keeps it),
// the experience and the experience of the next level.
std::array<std::string, 3> FormatHeroExperienceFigures(const PlayerHeroRow& row);
// The hero details page's line of the level.
std::string FormatHeroLevelLine(const PlayerHeroRow& row);

void OpenPanelMinimapScreen(const PanelLayout& layout);
// The minimap's frame lights while the pointer rests on it.
void ShowMinimapGlow(bool lit);
// Lets go of the minimap and its screen.
void CloseCommandPanel();

// Where a unit of the selection stands on the group page: its first cell of the eight by four, and
// how many cells it takes across and down.
struct GroupTile {
  int unit = 0;  // Its place in the list given.
  int cell = 0;
  Size cells;

  constexpr bool operator==(const GroupTile&) const = default;
};
std::vector<GroupTile> PlaceGroupTiles(std::span<const int> sizeClasses);

// One of the pictures of the object's sheet that the panels show, in its side's colour.
void DrawInterfacePicture(const LogicObjectBase& object, int frame, Point at, const Rect& clip);

// "5" when nothing changes a value, "5 +2" with a gain and "5 -2" with a loss.
std::string FormatStatWithBonus(int base, int current);

// How much dearer or cheaper prices are, in per cent, for the hero's discount: 0 for none.
int GetPriceChangePercent(int discount);

// Where the icon of a kind of damage lies in the help box's row of icons; none for a kind that no
// table gives.
enum class DamageType : std::int16_t;
std::optional<Rect> GetDamageKindIcon(DamageType type);
// The icon of a kind of damage, 15 pixels behind a figure drawn in the pages' small font, but not
// beyond the furthest x.
void DrawDamageKindAfter(DamageType type, Point figure, const std::string& text, int furthest);
// The mark of a behaviour profile, drawn into a 16-pixel square.
void DrawBehaviourMark(int profile, const Rect& at);

// The lines of a building's page below its name: a mine's stock and workers, a site's mark, a
// shop's word. The first stock left, as "Gold: 2400", or the word for a mine that is worked out.
struct ResourceAmounts;
std::string FormatMineDepositLine(const ResourceAmounts& deposits);
void DrawBuildingPageLines(const BuildingLogicObject& building, const PanelLayout& layout);

// Which page a building shows under its name. A building that both trains and holds a garrison
// shows what it makes while something is in hand or nobody is inside, and its garrison otherwise.
enum class BuildingPageKind : std::int8_t { kGarrison, kProduction, kPlain };
BuildingPageKind ChooseBuildingPage(const BuildingLogicObject& building);

// Which of the side areas' sixteen health strips an object shows, if any.
std::optional<int> SideAreaHealthStrip(int hitPoints, int maximum);

// The side areas show an object's hidden picture when the fog keeps its ground from the local
// player: a building on ground out of sight, and, in the left area, another side's unit there.
int SideAreaPictureFrame(const LogicObjectBase& object, PanelSection section);
// Stars of rank go to the trained units: heroes and the wild animals have none.
bool ShowsSideAreaStars(const LogicObjectBase& object);

// Null outside a battle.
CommandPanel* FindCommandPanel();

// The local player's selection, as the object manager holds it; empty without one.
LogicObjectBase* SelectionHead();
int CountSelection();

// The slot actions that more than one file names.
void CancelPanelCommandSlot(int slot);
void SelectNextIdleBuilder(int slot);

}  // namespace kv
