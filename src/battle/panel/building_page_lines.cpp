// What the page of a building that is not one's own workshop adds below its name: what a mine has
// left and who works it, the mark of a site, and the word of a shop.
#include <algorithm>
#include <array>
#include <string>

#include "battle/panel/command_panel_state.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/types/building_table.h"
#include "display/display_system.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"

namespace kv {
namespace {

constexpr FontId kSmallFont{2};
constexpr SurfaceId kPanelMarks{321};
constexpr int kLinePitch = 18;
constexpr TextId kWorkedOut{272};
constexpr TextId kShopLine{1123};
constexpr Rect kWorkersIcon{202, 125, 16, 16};
constexpr Rect kSiteMark{260, 19, 18, 21};
constexpr Rect kSiteWithQuestMark{296, 19, 29, 21};

// The stock in the order that the page looks for the first one left: gold, metal, then stone
// before crystal, each with its own word.
struct DepositLine {
  std::int16_t ResourceAmounts::*amount;
  TextId word;
};
constexpr std::array kDepositLines{DepositLine{&ResourceAmounts::gold, TextId{250}},
                                   DepositLine{&ResourceAmounts::metal, TextId{251}},
                                   DepositLine{&ResourceAmounts::stone, TextId{252}},
                                   DepositLine{&ResourceAmounts::crystal, TextId{253}}};

}  // namespace

std::string FormatMineDepositLine(const ResourceAmounts& deposits) {
  for (const DepositLine& line : kDepositLines) {
    const int left = deposits.*line.amount;
    if (left > 0) return Format("%s: %d", GetGameString(line.word), left);
  }
  return GetGameString(kWorkedOut);
}

void DrawBuildingPageLines(const BuildingLogicObject& building, const PanelLayout& layout) {
  DisplaySystem& display = TheDisplay();
  const Rect info = layout.Absolute(layout.info);
  const Point label{layout.textAnchors[4].x, layout.panelTop + layout.textAnchors[4].y};
  const Point icon{info.x + 15, layout.panelTop + layout.textAnchors[1].y + 12};
  int y = label.y + 26 + kLinePitch;
  const auto line = [&](const std::string& text) {
    display.DrawTextLeft(kSmallFont, {label.x + 36, y}, text);
    y += kLinePitch;
  };
  if (IsResourceBuilding(building)) {
    line(FormatMineDepositLine(building.record.deposits));
    display.BlitSurfaceKeyed(kPanelMarks, kWorkersIcon, kScreen, icon);
    display.DrawTextLeft(kSmallFont, {icon.x + kWorkersIcon.width + 4, icon.y + 2},
                         Format("%d", std::max(building.garrison.count, 0)));
  }
  if (IsBuildingShop(building.typeIndex)) line(GetGameString(kShopLine));
  if (IsBuildingQuestSite(building)) {
    const Rect mark = HasQuestOnOffer(building) ? kSiteWithQuestMark : kSiteMark;
    display.BlitSurfaceKeyed(kPanelMarks, mark, kScreen, icon);
  }
}

}  // namespace kv
