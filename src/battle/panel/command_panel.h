// The bar below the map: minimap, hero, information and nine buttons. The rules may call it at any
// time; while there is no panel, nothing happens.
#pragma once

#include <cstdint>
#include <optional>

#include "core/content_ids.h"
#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
struct InterfaceEvent;

namespace surface {
inline constexpr SurfaceId kPanelBackground{85};
}

// The rows of that picture that reach up into the map view.
inline constexpr int kPanelOverhang = 45;

enum class PanelSection : std::int16_t {
  kSlots,
  kMinimap,
  kHero,
  kInfo,
  kRightArea,  // These two only on screens wider than 800.
  kLeftArea,
};

// Which buttons the slots show.
enum class PanelMode : std::int16_t {
  kNoSelection = 0,
  kUnit = 3,
  kGroup = 4,
  kBuilding = 5,
  kAwaitingTarget = 6,
  kFormations = 7,
};

enum class InfoPage : std::int16_t {
  kSideSummary = 0,
  kUnit = 3,
  kGroup = 4,
  kBuilding = 5,
  kCombatDetails = 8,
  kHeroDetails = 9,
  kHeroSkills = 10,
};

// Laid out for the battle's screen size. It replaces any earlier one.
void CreateCommandPanel();
void DeleteCommandPanel();
bool HasCommandPanel();

// The mode that suits the selection; never one of the last two.
PanelMode GetSelectionKind();

// A new mode also rebuilds the slots.
void SetCommandPanelValue(PanelMode mode);
void SetCommandPanelValue(InfoPage page);

// Rebuilds the slots. A reset also lets go of the hovered one.
void RefreshCommandPanel(bool reset = true);
void RefreshPanelForSelection(bool setMode);

void InvalidatePanelSection(PanelSection section);
void InvalidateCommandPanel();

enum class PanelObjectEvent : std::int16_t { kUnitChanged, kBuildingChanged };

// Redraws whatever shows the object, and tells the panel over the map.
void NotifyCommandPanelObjectEvent(PanelObjectEvent event, PlayerId owner, ObjectId object);

// Flashes a place on the minimap. A remembered one can be jumped to by key.
void SetMinimapViewBox(Cell cell, bool remember = true);
std::optional<Cell> MinimapPointToMap(Point screenPoint);
void CreatePanelMinimap();

// Null empties the area.
void SetRightSideObject(const LogicObjectBase* object);
void SetLeftSideObject(const LogicObjectBase* object);

// The numbers of the buttons' pictures and tooltips, which triggers also wait for.
enum class CommandIcon : std::int16_t {
  kEmpty = 0,
  kStop = 1,
  kMove = 2,
  kAttack = 3,
  kWaypoints = 4,
  kGuard = 5,
  kConvert = 6,
  kProduction = 7,
  kSpellBook = 8,
  kHarvestCorpses = 10,
  kMerge = 13,
  kRaiseUndead = 14,
  kCancel = 16,
  kRepair = 17,
  kFormations = 18,
  kRallyPoint = 19,
  kBehaviour = 21,
  kBrew = 22,
  kSacrifice = 26,
  kSelectWorker = 27,
  kIdleBuilder = 28,
  kBuild = 31,
  kUnload = 32,
  kBuildDefences = 33,
  kFirstFormation = 34,
  kTurnRight = 42,
  kTurnLeft = 43,
  kUpgradeToAUKX = 44,
  kUpgradeToAUXX = 45,
  kUpgradeToAUJX = 46,
  kUpgradeToAULX = 47,
  kUpgradeToAUMX = 48,
  kTransform = 50,
  kUpgradeToAUAX = 55,
  kSalvageRuins = 76,

  // The powers of buildings.
  kClearSky = 9,
  kCallUp = 20,
  kNightfall = 23,
  kHealing = 24,
  kTrade = 29,
  kMissiles = 51,
  kCallUpBrood = 68,
  kStorm = 71,
  kSummonMinor = 73,
  kSummonMajor = 74,
  kPlague = 84,
  kLevelledPower = 91,
  kWeakenFromAfar = 95,
  kAreaSpell = 96,
};

// False when the slot is disabled, or no enabled slot shows the icon.
bool PressCommandSlot(int slot);
bool PressCommandSlotByIcon(CommandIcon icon);

void HandleCommandPanelEvent(const InterfaceEvent& event);
void HandleMinimapEvent(const InterfaceEvent& event);
void UpdatePanelHover(const InterfaceEvent& event);
void UpdateCommandPanelTick();
void DrawCommandPanel();

}  // namespace kv
