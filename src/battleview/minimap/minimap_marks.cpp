// The minimap's marks of what stands on the map: units, buildings, sites and the editor's markers.
#include <algorithm>
#include <cctype>
#include <string_view>

#include "battle/battle_state.h"
#include "battleview/fog_of_war.h"
#include "battleview/minimap/minimap.h"
#include "battleview/minimap/minimap_state.h"
#include "data/codes.h"
#include "data/types/building_table.h"
#include "data/types/building_type.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "sprites/object_grid.h"
#include "world/buildings/building.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kUnitDot = 2;
constexpr int kMarkSize = 4;
constexpr int kLargeFootprint = 4;  // Tiles down, from which a building gets the largest square.
constexpr int kMediumFootprint = 2;

// The icons lie side by side in one row, firstKind at the left edge, and both ends of the range
// count. Kind 12, on the second sheet, begins at (12 - 10) * 10 = 20 pixels.
struct SiteIconSheet {
  SurfaceId sheet;
  Size icon;
  int firstKind;
  int lastKind;
};
constexpr std::array<SiteIconSheet, 2> kSiteIcons{{
    {SurfaceId{633}, {5, 5}, 1, 6},
    {SurfaceId{632}, {10, 8}, 10, 13},
}};

// The editor's colour markers, in the order of the side colours.
constexpr std::string_view kMarkerLetters = "rbgpky";
constexpr std::string_view kEditorMarkerPrefix = "EEE";

// Without an object grid nothing is visited, and the painters still return true, with a layer that
// holds the base alone.
void ForEachGridObject(auto visit) {
  if (HasObjectGrid()) TheObjectGrid().ForEachObject(visit);
}

// The result fits the colour arrays whatever the side's colour, which is clamped to 0 to 7. An
// absent side gets 7, whose value is 0.
int ColourIndexOf(PlayerId player) {
  if (player == kNeutralPlayer) return kNeutralColourIndex;
  if (!IsSide(player) || !IsSidePresent(player)) return kMinimapColourCount - 1;
  return std::clamp(GetSideSlot(player).colour, 0, kMinimapColourCount - 1);
}

// A unit that rests inside a building or a transport is shown only to its own side, and only
// while it hides there.
bool IsUnitShown(const UnitLogicObject& unit) {
  if (unit.IsDying() || IsCritterUnit(unit)) return false;
  const bool own = unit.GetObjectOwner() == GetLocalPlayer();
  if (unit.concealment.active && !own) return false;
  return !unit.IsObjectStowed() || (unit.concealment.active && own);
}

// A mine's corner tells what it yields.
Pixel MineCornerColour(const BuildingLogicObject& mine) {
  // The first yield above zero decides, so a mine of gold and stone shows gold. The array is
  // ordered gold, metal, crystal, stone, hence index 2 for crystal. With no yield the gold colour
  // is used.
  const auto& corners = TheMinimap().colours.mineCorner;
  const ResourceAmounts& yields = mine.record.rates;
  if (yields.gold > 0) return corners[0];
  if (yields.crystal > 0) return corners[2];
  if (yields.metal > 0) return corners[1];
  if (yields.stone > 0) return corners[3];
  return corners[0];
}

// The row found counts only if its own code is the one asked for, so another type's row cannot
// lend its mark.
bool HasBuildingTableMark(FourCc code) {
  const int row = FindBuildingIndex(code);
  return GetBuildingCode(row) == code && IsBuildingSpecialSite(row);
}

// Only the height matters: 5 tiles down give 4 pixels, 3 give 2 and 1 gives 1. An unknown code is
// taken as one tile.
int StructureSquareSize(FourCc code) {
  const BuildingType* type = GetBuildingType(code);
  const int height = type ? type->footprint.height : 1;
  if (height >= kLargeFootprint) return kMarkSize;
  return height >= kMediumFootprint ? kUnitDot : 1;
}

// A diagonal splits the square: from the top row down, the side colour takes 3, 2, 1 and 0 pixels,
// the corner colour the rest of the 4. Fill would cut the mark at the edge, so its corner is first
// moved back to 124 at most.
void DrawMineMark(const MinimapLayer& layer, Point at, Pixel side, Pixel corner) {
  const Point placed{std::clamp(at.x, 0, kMinimapSize.width - kMarkSize),
                     std::clamp(at.y, 0, kMinimapSize.height - kMarkSize)};
  for (int row = 0; row < kMarkSize; ++row) {
    const int sideWidth = kMarkSize - 1 - row;
    layer.Fill({placed.x, placed.y + row, sideWidth, 1}, side);
    layer.Fill({placed.x + sideWidth, placed.y + row, kMarkSize - sideWidth, 1}, corner);
  }
}

// A building is remembered once it has been seen, in the colour of the owner it had then.
void DrawStructure(const MinimapLayer& layer, MapObjectBase& object,
                   BuildingLogicObject& building) {
  const MinimapColours& colours = TheMinimap().colours;
  const bool seen =
      object.visible || !HasFogOfWar() || TheFogOfWar().IsFogTileClearShown(object.tile);
  const PlayerId owner = building.record.owner;
  // This must come before the colour is read below. A building that passes to another side out of
  // sight keeps its old colour until it is seen again, or belongs to the local player.
  if (seen || owner == GetLocalPlayer()) building.SetObjectColourOwner(owner);
  const int colour = ColourIndexOf(building.GetObjectColourOwner());
  // The painter sets this flag and does not clear it, so later repaints show the building out of
  // sight too.
  if (seen) object.shownRegardlessOfFog = true;
  if (!object.shownRegardlessOfFog) return;

  const Point at = MinimapPixelOf(object.tile);
  if (IsMine(object.code)) {
    DrawMineMark(layer, at, colours.side[colour], MineCornerColour(building));
  } else if (HasBuildingTableMark(object.code)) {
    layer.Square(at, kMarkSize, colours.markedBuilding);
  } else {
    layer.Square(at, StructureSquareSize(object.code), colours.side[colour]);
  }
}

bool PaintDecorations(SurfaceId surface, auto colourOf) {
  const MinimapLayer layer(surface);
  if (!layer) return false;
  ForEachGridObject([&](MapObjectBase& object) {
    if (object.kind != MapObjectKind::kDecoration) return;
    if (const std::optional<Pixel> colour = colourOf(object.code)) {
      layer.Square(MinimapPixelOf(object.tile), kMarkSize, *colour);
    }
  });
  return true;
}

}  // namespace

bool DrawMinimapUnits() {
  const MinimapLayer layer(surface::kMinimapUnits);
  if (!layer) return false;
  const MinimapColours& colours = TheMinimap().colours;
  ForEachGridObject([&](MapObjectBase& object) {
    if (object.logic == nullptr || object.logic->GetKind() != ObjectKind::kUnit) return;
    const auto& unit = static_cast<const UnitLogicObject&>(*object.logic);
    if (!IsUnitShown(unit)) return;
    const int colour = ColourIndexOf(unit.GetObjectOwner());
    Pixel shown = unit.IsHero() ? colours.lightSide[colour] : colours.side[colour];
    const int timer = GetUnitConversionPercent(unit);
    // Values 2, 4 and 6 give the busy colour, 1, 3 and 5 the usual one, so the dot blinks from
    // repaint to repaint as the timer moves. The lower bound keeps out 0, which is even too.
    if (timer >= 2 && timer % 2 == 0) shown = colours.busyUnit;
    layer.Square(MinimapPixelOf(object.tile), kUnitDot, shown);
  });
  return true;
}

bool DrawMinimapStructures() {
  const MinimapLayer layer(surface::kMinimapStructures);
  if (!layer) return false;
  ForEachGridObject([&](MapObjectBase& object) {
    if (object.logic == nullptr || object.logic->GetKind() != ObjectKind::kBuilding) return;
    DrawStructure(layer, object, static_cast<BuildingLogicObject&>(*object.logic));
  });
  return true;
}

bool DrawMinimapSiteIcons() {
  {
    // The layer lives for this block only: it resets the surface to the base, and is gone before
    // the blits below write to that surface.
    const MinimapLayer layer(surface::kMinimapSiteIcons);
    if (!layer) return false;
  }
  ForEachGridObject([&](MapObjectBase& object) {
    if (object.logic == nullptr || object.logic->GetKind() != ObjectKind::kScenery) return;
    const int kind = GetFeatureTypeValue(object.code);
    for (const SiteIconSheet& sheet : kSiteIcons) {
      if (kind < sheet.firstKind || kind > sheet.lastKind) continue;
      // An icon at the edge keeps its right and lower part.
      const Point at = MinimapPixelOf(object.tile);
      const int lastPixel = kMinimapSize.width - 1;
      // What would pass the edge is cut from the icon's left and top. Kind 12 at x = 120 has an
      // excess of 120 + 10 - 127 = 3, so it is read from 20 + 3 = 23, 7 pixels wide.
      const Point excess{std::max(0, at.x + sheet.icon.width - lastPixel),
                         std::max(0, at.y + sheet.icon.height - lastPixel)};
      const Rect from{(kind - sheet.firstKind) * sheet.icon.width + excess.x, excess.y,
                      sheet.icon.width - excess.x, sheet.icon.height - excess.y};
      TheDisplay().BlitSurfaceKeyedAt(sheet.sheet, from, surface::kMinimapSiteIcons, at);
    }
  });
  return true;
}

bool DrawMinimapEditorMarkers() {
  const Pixel colour = TheMinimap().colours.editorMarker;
  return PaintDecorations(surface::kMinimapEditorMarkers, [&](FourCc code) -> std::optional<Pixel> {
    if (code.Text().starts_with(kEditorMarkerPrefix)) return colour;
    return std::nullopt;
  });
}

bool DrawMinimapColourMarkers() {
  const MinimapColours& colours = TheMinimap().colours;
  return PaintDecorations(surface::kMinimapColourMarkers, [&](FourCc code) -> std::optional<Pixel> {
    // The fourth character alone decides, in either case. The cast to unsigned char is needed
    // because tolower is undefined for negative values other than EOF.
    const auto letter = static_cast<char>(std::tolower(static_cast<unsigned char>(code[3])));
    // The letter's place is the colour index, so "g" gives 2.
    const std::size_t colour = kMarkerLetters.find(letter);
    if (letter == '\0' || colour == std::string_view::npos) return std::nullopt;
    return colours.side[colour];
  });
}

}  // namespace kv
