// The words in the box that appears when the pointer rests on a part of the command panel.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "battle/panel/command_panel.h"
#include "core/geometry.h"
#include "data/resources.h"

namespace kv {

class UnitLogicObject;

// The states that the portraits show a picture for. The four numbered ones are the unit's
// conditions of fear, terror, awe and chaos.
bool IsUnitDiseased(const UnitLogicObject& unit);
bool IsUnitPoisoned(const UnitLogicObject& unit);
bool IsUnitModeBit1(const UnitLogicObject& unit);
bool IsUnitModeBit2(const UnitLogicObject& unit);
bool IsUnitModeBit4(const UnitLogicObject& unit);
bool IsUnitModeBit8(const UnitLogicObject& unit);

struct PanelTooltipText {
  static constexpr std::size_t kMaxTitleLength = 79;
  static constexpr std::size_t kMaxLine1Length = 79;
  static constexpr std::size_t kMaxLine2Length = 77;

  std::string title;
  ResourceAmounts cost;  // A figure of 0 is not shown.
  std::int16_t mana = 0;
  std::string line1;
  std::string line2;
};

// A shown figure: a resource, or mana when there is none.
struct TooltipFigure {
  std::optional<Resource> resource;
  int amount = 0;

  constexpr bool operator==(const TooltipFigure&) const = default;
};

// The figures as the cost row shows them: the resources in the order of the counters, then mana.
std::vector<TooltipFigure> GetTooltipFigures(const PanelTooltipText& tooltip);

struct PanelTooltipBox {
  Rect area;  // In screen pixels.
  PanelTooltipText text;
};

// False when the icon has no tooltip here, or the help level hides them all.
bool DescribeBuildButton(CommandIcon icon, PanelTooltipText& tooltip, bool enabled);
bool DescribeRightAreaTooltip(PanelTooltipText& tooltip);
// The hero area's regions: 0 the portrait and the hero page's spots, 1 the spell book button,
// 2 the inventory button, 3 the quest mark.
bool DescribeHeroAreaTooltip(int region, int sub, PanelTooltipText& tooltip);
// By the information area's hit codes.
bool DescribeInfoAreaTooltip(int code, int sub, PanelTooltipText& tooltip);
bool DescribeLeftAreaTooltip(PanelTooltipText& tooltip);

// Near the cursor, kept off the panel's sides and inside the screen. False for an empty tooltip.
bool LayoutPanelTooltip(const PanelTooltipText& tooltip, Point cursor, Size screen,
                        PanelTooltipBox& box);

}  // namespace kv
