// The page of a selected group: a tile for each unit, coloured by the health it has left.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "battle/battle_display.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "display/display_system.h"
#include "sprites/sprite_bank.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/experience.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The health tiles start at this row of the battle marks, a column of them for each size of unit.
constexpr int kHealthTilesTop = 491;
// Health is told in this many steps, two to a shade of the tile.
constexpr int kHealthSteps = 15;
// From this level on a unit's tile is lighter, as a hero's is.
constexpr int kVeteranLevel = 4;

constexpr int kGroupCells = 32;
constexpr int kGroupColumns = 8;

}  // namespace

// Large units take two by two cells, tall ones one by two and the rest one cell, in that order;
// each pass fills the first free cells that fit, until none is left.
std::vector<GroupTile> PlaceGroupTiles(std::span<const int> sizeClasses) {
  std::array<bool, kGroupCells> taken{};
  const auto fits = [&](int cell, Size tile) {
    if (cell % kGroupColumns + tile.width > kGroupColumns ||
        cell / kGroupColumns + tile.height > kGroupCells / kGroupColumns) {
      return false;
    }
    for (int r = 0; r < tile.height; ++r) {
      for (int c = 0; c < tile.width; ++c) {
        if (taken[cell + r * kGroupColumns + c]) return false;
      }
    }
    return true;
  };
  struct Pass {
    int first;
    int second;
    Size tile;
  };
  std::vector<GroupTile> placed;
  for (const Pass& pass : {Pass{4, 4, {2, 2}}, Pass{2, 2, {1, 2}}, Pass{0, 1, {1, 1}}}) {
    for (int index = 0; index < std::ssize(sizeClasses); ++index) {
      const int size = sizeClasses[index];
      if (size != pass.first && size != pass.second) continue;
      int cell = 0;
      while (cell < kGroupCells && !fits(cell, pass.tile)) ++cell;
      if (cell == kGroupCells) break;
      for (int r = 0; r < pass.tile.height; ++r) {
        for (int c = 0; c < pass.tile.width; ++c) taken[cell + r * kGroupColumns + c] = true;
      }
      placed.push_back({index, cell, pass.tile});
    }
  }
  return placed;
}

void CommandPanel::DrawGroupPage() {
  const int ew = GetBattleScreenSize().width - kMenuScreenSize.width;
  std::vector<const UnitLogicObject*> units;
  std::vector<int> sizes;
  for (const LogicObjectBase& object : SelectedObjects()) {
    if (const UnitLogicObject* unit = AsUnit(&object)) {
      units.push_back(unit);
      sizes.push_back(unit->record.size);
    }
  }
  for (const GroupTile& tile : PlaceGroupTiles(sizes)) {
    const Point at{310 + ew / 2 + kGroupPitch * (tile.cell % kGroupColumns),
                   layout_.panelTop + 12 + kGroupPitch * (tile.cell / kGroupColumns)};
    DrawUnitHealthTile(*units[tile.unit], at,
                       {tile.cells.width * kHealthCell, tile.cells.height * kHealthCell});
  }
  // The behaviour that the whole group shares; a mixed group shows none.
  if (const int profile = GetSelectionMode(); profile >= 0) {
    DrawBehaviourMark(profile, layout_.smallIconB);
  }
}

// A tile coloured by how much health is left, lighter for heroes and veterans.
void CommandPanel::DrawUnitHealthTile(const UnitLogicObject& unit, Point at, Size tile) {
  const int maximum = std::max(unit.GetMaxHitPoints(), 1);
  const int health =
      std::clamp(kHealthSteps - unit.GetHitPoints() * kHealthSteps / maximum, 0, kHealthSteps) / 2;
  const int veteran = unit.IsHero() || GetUnitLevel(unit) >= kVeteranLevel ? 1 : 0;
  constexpr int kCell = kHealthCell;
  constexpr int kDouble = 2 * kHealthCell;
  Rect from;
  if (tile.width == kCell && tile.height == kCell) {
    from = {kCell * veteran, kHealthTilesTop + kCell * health, kCell, kCell};
  } else if (tile.width == kCell) {
    from = {kDouble * veteran + kCell * (health / 4) + kDouble,
            kHealthTilesTop + kDouble * (health % 4), kCell, kDouble};
  } else {
    from = {2 * kDouble * veteran + kDouble * (health / 4) + 3 * kDouble,
            kHealthTilesTop + kDouble * (health % 4), kDouble, kDouble};
  }
  TheDisplay().BlitSurfaceKeyed(surface::kBattleMarks, from, kScreen, at);
  DrawInterfacePicture(unit, interface_frame::kBadge, at + Point{3, 3}, layout_.clip);
}

}  // namespace kv
