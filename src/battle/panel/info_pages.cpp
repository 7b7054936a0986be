// The middle of the command panel: which page it shows, what it says of the side when nothing is
// selected, and the pieces that every page draws with.
#include <algorithm>
#include <string>

#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/info_page_style.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/buildings/building.h"
#include "world/combat/unit_statistics.h"
#include "world/units/unit.h"

namespace kv {
namespace {

namespace surface_id {
inline constexpr SurfaceId kProgressBox{191};
}  // namespace surface_id

constexpr FontId kSummaryFont{17};
constexpr int kPriceLineWidth = 300;
// The side summary stands a little left of the middle, its lines below the command's large figure.
constexpr int kSummaryLeftOfCentre = 15;
constexpr int kSummaryTop = 10;
constexpr int kBelowCommand = 32;
constexpr int kSummaryLinePitch = 18;
constexpr int kBelowUpkeep = 30;
// A price line too long for one row is split into two about where it would have stood.
constexpr int kFirstPriceRowUp = 5;
constexpr int kSecondPriceRowDown = 11;
// The upkeep factor falls from one and a half by a hundredth for each point of command, down to a
// half, with a ten-thousandth added as the figure has always been shown.
constexpr float kMostUpkeep = 1.5f;
constexpr float kUpkeepPerCommand = 0.01f;
constexpr float kLeastUpkeep = 0.5f;
constexpr float kUpkeepNudge = 0.0001f;

// The progress box: a picture whose inside is covered in black for what is still to come.
constexpr Size kProgressBoxSize{36, 36};
constexpr int kProgressBorder = 2;
constexpr int kProgressTextDown = 12;
constexpr int kFullPercent = 100;

// The text for which every figure of the side summary stands.
constexpr TextId kCommandLine{1097};
constexpr TextId kArmyLine{1098};
constexpr TextId kRangeLine{1099};
constexpr TextId kUpkeepLine{1100};
constexpr TextId kDearerLine{861};
constexpr TextId kCheaperLine{862};

}  // namespace

int GetPriceChangePercent(int discount) {
  // A discount of -100 or less would divide by nothing.
  if (discount == 0 || discount + 100 <= 0) return 0;
  return 100 - 100 * 100 / (discount + 100);
}

void DrawInterfacePicture(const LogicObjectBase& object, int frame, Point at, const Rect& clip) {
  const SpriteIndex sprite = TheSpriteBank().FindSpriteByTag(object.GetObjectCode());
  if (sprite == kNoSprite) return;
  const PlayerId owner = object.GetObjectOwner();
  DrawSprite({.sprite = sprite,
              .action = SpriteAction::kInterface,
              .frame = frame,
              .position = at,
              .clip = clip,
              .ramp = IsPlayer(owner) ? GetSideSlot(owner).colour : kNoColourRamp});
}

std::string FormatStatWithBonus(int base, int current) {
  if (current == base) return std::to_string(base);
  if (current > base) return Format("%d +%d", base, current - base);
  return Format("%d %d", base, current - base);
}

SideSummaryValues GetSideSummaryValues() {
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  return {.command = GetPlayerMorale(GetLocalPlayer()),
          .discount = hero ? GetHeroDiscount(*hero) : 0};
}

void CommandPanel::DrawInfoPage() {
  shownSummary_.reset();
  const LogicObjectBase* head = SelectionHead();
  switch (static_cast<InfoPage>(GetSectionValue(PanelSection::kInfo))) {
    case InfoPage::kUnit:
      if (head && AsUnit(head)) return DrawUnitPage(*head);
      break;
    case InfoPage::kGroup: return DrawGroupPage();
    case InfoPage::kBuilding:
      if (head && ObjectAs<BuildingLogicObject>(head)) return DrawBuildingPage(*head);
      break;
    case InfoPage::kCombatDetails:
      if (head && AsUnit(head)) return DrawCombatPage(*head);
      break;
    case InfoPage::kHeroDetails:
      if (head && AsUnit(head) && AsUnit(head)->IsHero()) return DrawHeroPage(*head);
      break;
    case InfoPage::kHeroSkills:
      if (head && AsUnit(head) && AsUnit(head)->IsHero()) return DrawSkillPage(*head);
      break;
    default: break;
  }
  DrawSideSummary();
}

// What the side's command is worth: the size of its army, how far its hero's word carries, the
// upkeep factor, and how much its prices change.
void CommandPanel::DrawSideSummary() {
  DisplaySystem& display = TheDisplay();
  const Rect info = layout_.Absolute(layout_.info);
  const SideSummaryValues values = GetSideSummaryValues();
  shownSummary_ = values;
  const int command = values.command;
  const int x = info.x + info.width / 2 - kSummaryLeftOfCentre;
  int y = info.y + kSummaryTop;
  display.DrawTextCentred(kSummaryFont, {x, y}, FormatGameString(kCommandLine, command));
  y += kBelowCommand;
  display.DrawTextCentred(kSmallFont, {x, y}, FormatGameString(kArmyLine, command / 2));
  y += kSummaryLinePitch;
  display.DrawTextCentred(kSmallFont, {x, y}, FormatGameString(kRangeLine, command));
  y += kSummaryLinePitch;
  const float factor = std::max(
      kLeastUpkeep, kMostUpkeep - kUpkeepPerCommand * static_cast<float>(command) + kUpkeepNudge);
  display.DrawTextCentred(kSmallFont, {x, y},
                          FormatGameString(kUpkeepLine, static_cast<double>(factor)));
  y += kBelowUpkeep;

  const int discount = values.discount;
  const int percent = GetPriceChangePercent(discount);
  const std::string price = discount < 0 ? FormatGameString(kDearerLine, -discount, -percent)
                                         : FormatGameString(kCheaperLine, discount, percent);
  if (display.MeasureTextWidth(kSmallFont, price) <= kPriceLineWidth) {
    display.DrawTextCentred(kSmallFont, {x, y}, price);
    return;
  }
  const WrappedLines lines = FormatWrappedText({price}, kSmallFont, kPriceLineWidth, 2);
  display.DrawTextCentred(kSmallFont, {x, y - kFirstPriceRowUp}, lines[0]);
  display.DrawTextCentred(kSmallFont, {x, y + kSecondPriceRowDown}, lines[1]);
}

void CommandPanel::DrawProgressBox(Point at, int percent) {
  DisplaySystem& display = TheDisplay();
  const Size box = kProgressBoxSize;
  display.BlitSurface(surface_id::kProgressBox, Rect::At({}, box), kScreen, at);
  const int shown = std::clamp(percent, 0, kFullPercent);
  const int inner = box.height - 2 * kProgressBorder;
  const int covered = inner * (kFullPercent - shown) / kFullPercent;
  display.FillRectRgb(
      kScreen,
      {at.x + kProgressBorder, at.y + kProgressBorder, box.width - 2 * kProgressBorder, covered},
      Rgb{0, 0, 0});
  display.DrawTextCentred(kSmallFont, {at.x + box.width / 2, at.y + kProgressTextDown},
                          Format("%d%%", shown));
}

}  // namespace kv
