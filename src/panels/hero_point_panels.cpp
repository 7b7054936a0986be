// Spending the points of a new level: first on the four attributes, then on the hero's skills.
// Nothing reaches the hero until the player accepts.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/handlers/sides.h"
#include "panels/game_panel.h"
#include "panels/hero_panels.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "world/units/unit.h"

namespace kv {
namespace {

enum class PointKind { kAttributes, kSkills };

class HeroPointPanel;

// What the two panels do differently.
struct PointPanelOperations {
  void (HeroPointPanel::*updateButtonStates)();
  void (HeroPointPanel::*commit)();
  int (HeroPointPanel::*hitTest)(Point pointer) const;
  void (HeroPointPanel::*setTooltip)(int row);
  void (HeroPointPanel::*drawTooltip)(DisplaySystem& display) const;
};

struct PointPanelLayout {
  Size size;
  FourCc background;
  int rows;
  PanelPlaces places;
  Point close;
  Point accept;
  Point acceptLabel;
  int subtitle;  // Of string table 5.
  PointPanelOperations operations;
};

constexpr Size kAcceptSize{180, 36};
constexpr Size kPointButton{32, 32};
constexpr int kPlusOffset = 32;
constexpr SurfaceId kPortraitSurface{14};
constexpr SurfaceId kAcceptSurface{16};
constexpr SurfaceId kPlusSurface{133};
constexpr SurfaceId kMinusSurface{134};
constexpr Point kPortrait{73, 42};
constexpr int kPortraitSize = 98;
constexpr FontId kAcceptFont{17};
constexpr TextId kAcceptText{300};
constexpr TextId kFirstAttributeName{38};
constexpr StringTableId kPanelStrings{5};
constexpr StringTableId kHeroStrings{6};
constexpr int kMaxSkillLevel = 18;  // Of the one skill that has a ceiling.
constexpr Rgb kTooltipBorder{210, 180, 100};

// A plus or minus button: at rest, under the pointer, held down, or not to be pressed.
enum PointButtonLook { kNormal, kHovered, kPressed, kDisabled };
// The close button and accept share one look.
enum ButtonLook { kNeither, kCloseHovered, kClosePressed, kAcceptHovered, kAcceptPressed };

std::string PanelString(StringTableId table, int index) {
  return Component<InterfaceSystem>::Exists() ? TheInterface().GetInterfaceString(table, index)
                                              : std::string();
}

class HeroPointPanel : public GamePanel {
 public:
  HeroPointPanel(PointKind kind, const PointPanelLayout& layout)
      : GamePanel(GamePanelKind::kLevelUp, layout.size), layout_(layout) {
    MoveTo(PlaceForScreen(layout.places));
    background_ = FindPanelSprite(layout.background);
    closeSprite_ = FindPanelSprite(kCloseButtonSprite);
    looks_.assign(2 * layout.rows, kNormal);
    pending_.assign(layout.rows, 0);
    const HeroRecord& hero = GetCurrentHero();
    remaining_ = kind == PointKind::kAttributes ? hero.attributePoints : hero.skillPoints;
    UpdateButtonStates();
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    const int before = look_;
    const bool overClose = OverClose(event.position);
    const bool overAccept = OverAccept(event.position);
    if (!acceptPressed_ && pressed_ < 0) FollowButton(overClose, closePressed_, kCloseHovered);
    if (!closePressed_ && pressed_ < 0) FollowButton(overAccept, acceptPressed_, kAcceptHovered);
    if (look_ != before) Invalidate();
    if (overClose || overAccept) return false;

    const int button = HitTestButton(event.position);
    if (button >= 0 && button % 2 == 1) {
      if (!tooltip_ || tooltipRow_ != button / 2) ShowTooltip(button / 2, event.position);
    } else if (tooltip_) {
      tooltip_ = false;
      Invalidate();
    }
    if (closePressed_ || acceptPressed_) return false;
    const std::vector<int> before2 = looks_;
    if (button < 0) {
      RestLooks();
      if (pressed_ >= 0 && looks_[pressed_] != kDisabled) looks_[pressed_] = kHovered;
    } else if (held_) {
      if (button == pressed_ && looks_[button] != kDisabled) looks_[button] = kPressed;
    } else {
      RestLooks();
      if (looks_[button] != kDisabled) looks_[button] = kHovered;
    }
    if (looks_ != before2) Invalidate();
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (OverClose(event.position)) {
      closePressed_ = held_ = true;
      look_ = kClosePressed;
      Invalidate();
      return true;
    }
    if (OverAccept(event.position)) {
      acceptPressed_ = held_ = true;
      look_ = kAcceptPressed;
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    held_ = true;
    const int button = HitTestButton(event.position);
    if (button >= 0 && looks_[button] != kDisabled) {
      pressed_ = button;
      RestLooks();
      looks_[button] = kPressed;
      RefreshCommandsUnderPanel();
      Invalidate();
    }
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (closePressed_ && OverClose(event.position)) {
      PlayPanelClick();
      held_ = closePressed_ = false;
      CloseGamePanel();
      if (HasMapView()) TheMapView().InvalidateEventNotice();
      return true;
    }
    if (acceptPressed_ && OverAccept(event.position)) {
      PlayPanelClick();
      held_ = acceptPressed_ = false;
      (this->*layout_.operations.commit)();
      return true;
    }
    held_ = closePressed_ = acceptPressed_ = false;
    if (look_ == kClosePressed || look_ == kAcceptPressed) look_ = kNeither;
    const int button = HitTestButton(event.position);
    if (button >= 0 && button == pressed_ && looks_[button] != kDisabled) {
      PlayPanelClick();
      const int row = button / 2;
      const int step = button % 2 == 1 ? 1 : -1;
      pending_[row] += step;
      remaining_ -= step;
      UpdateButtonStates();
    }
    RestLooks();
    pressed_ = -1;
    UpdateButtonStates();
    Invalidate();
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    Invalidate();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() != InterfaceKeyCode::kEscape) return false;
    CloseGamePanel();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    const bool active = OverClose(event.position) || HitTestButton(event.position) >= 0;
    SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void OnObjectsChanged() override {
    if (LivingLocalHero() == nullptr) CloseGamePanel();
  }

  void OnClosed() override {
    if (HasMapView()) TheMapView().InvalidateEventNotice();
  }

  void Invalidate() override {
    if (tooltip_ && HasMapView()) TheMapView().InvalidateMapView();
    GamePanel::Invalidate();
  }

  void Draw(Rect clip) override {
    if (!Component<DisplaySystem>::Exists()) return;
    const Rect whole = tooltip_ ? Area().Union(tooltipBox_) : Area();
    const Rect area = clip.x < 0 || clip.y < 0 || clip.width < 0 ? whole : clip.Intersection(whole);
    if (area.IsEmpty()) return;
    DisplaySystem& display = TheDisplay();
    const Point corner = Area().TopLeft();
    {
      const ScopedDrawClip scope(display, area.Intersection(Area()));
      DrawPanelSprite(background_, corner, area);
      const int closeLook = look_ == kCloseHovered ? 1 : look_ == kClosePressed ? 2 : 0;
      DrawPanelSprite(closeSprite_, corner + layout_.close, area, closeLook);
      const int acceptLook = look_ == kAcceptHovered ? 1 : look_ == kAcceptPressed ? 2 : 0;
      display.BlitSurfaceKeyed(kAcceptSurface, Rect::At({0, 36 * acceptLook}, kAcceptSize), kScreen,
                               corner + layout_.accept);
      display.DrawTextCentred(kAcceptFont, corner + layout_.acceptLabel,
                              GetGameString(kAcceptText));
      display.BlitSurface(kPortraitSurface, Rect::At({0, 0}, {kPortraitSize, kPortraitSize}),
                          kScreen, corner + kPortrait);
      DrawFigures(display, corner);
      DrawRows(display, corner);
    }
    if (tooltip_) (this->*layout_.operations.drawTooltip)(display);
  }

  // The attribute panel's operations.
  void CommitHeroAttributePoints();
  void UpdateAttributeButtonStates();
  int HitTestAttributeButton(Point pointer) const;
  void SetAttributeTooltip(int attribute);
  void DrawAttributeTooltip(DisplaySystem& display) const;

  // The skill panel's operations. A row of the skill panel is one of the hero's skill entries.
  void CommitHeroSkillPoints();
  void UpdateSkillButtonStates();
  int HitTestSkillButton(Point pointer) const;
  void SetSkillTooltip(int row);
  void DrawSkillTooltip(DisplaySystem& display) const;

 protected:
  virtual Point MinusAt(int row) const = 0;
  virtual bool HasRow(int) const { return true; }
  virtual void DrawRow(DisplaySystem& display, Point corner, int row) const = 0;
  int Pending(int row) const { return pending_[row]; }

 private:
  static const HeroSkill& Skill(int row) { return GetCurrentHero().skills[row]; }

  void UpdateButtonStates() { (this->*layout_.operations.updateButtonStates)(); }
  int HitTestButton(Point pointer) const { return (this->*layout_.operations.hitTest)(pointer); }

  // The plus or minus button of the rows that have them; -1 off them.
  int ButtonAmong(Point pointer, bool skipEmptyRows) const {
    const Point p = pointer - Area().TopLeft();
    for (int row = 0; row < layout_.rows; ++row) {
      if (skipEmptyRows && !HasRow(row)) continue;
      for (int plus = 0; plus < 2; ++plus) {
        const Rect square = Rect::At(MinusAt(row) + Point{kPlusOffset * plus, 0}, kPointButton);
        if (square.Contains(p)) return 2 * row + plus;
      }
    }
    return -1;
  }

  void SetLook(int button, bool disabled) {
    int& look = looks_[button];
    if (disabled) {
      look = kDisabled;
    } else if (look == kDisabled) {
      look = kNormal;
    }
  }

  // After the points have reached the hero's record and its row of this battle.
  void FinishCommit(HeroRecord& hero) {
    if (hero.attributePoints <= 0 && hero.skillPoints <= 0) hero.levelUpPending = false;
    std::ignore = SaveCurrentHero();
    CloseGamePanel();
    if (HasCommandPanel()) InvalidatePanelSection(PanelSection::kHero);
    if (HasMapView()) TheMapView().InvalidateEventNotice();
  }

  bool OverClose(Point pointer) const {
    return Rect::At(Area().TopLeft() + layout_.close, kCloseButtonSize).Contains(pointer);
  }
  bool OverAccept(Point pointer) const {
    return Rect::At(Area().TopLeft() + layout_.accept, kAcceptSize).Contains(pointer);
  }

  void FollowButton(bool over, bool pressed, int hovered) {
    const int held = hovered + 1;
    if (over) {
      if (held_ && pressed) {
        look_ = held;
      } else if (!held_) {
        look_ = hovered;
      }
    } else if (look_ == hovered && !pressed) {
      look_ = kNeither;
    } else if (look_ == held && pressed) {
      look_ = hovered;
    }
  }

  void RestLooks() {
    for (int& look : looks_) {
      if (look != kDisabled) look = kNormal;
    }
  }

  void ShowTooltip(int row, Point pointer) {
    tooltipRow_ = row;
    (this->*layout_.operations.setTooltip)(row);
    tooltip_ = true;
    const int screenWidth = TheDisplay().GetDisplayWidth();
    const int viewHeight = HasMapView() ? TheMapView().GetViewHeightPixels() : 0;
    Rect& box = tooltipBox_;
    box.x = pointer.x - 16 >= screenWidth ? pointer.x - box.width - 8 : pointer.x - box.width - 16;
    box.x = std::max(box.x, 8);
    box.y = pointer.y + box.height >= viewHeight - 30 ? pointer.y - box.height : pointer.y;
    Invalidate();
  }

  void DrawFigures(DisplaySystem& display, Point corner) const {
    const HeroRecord& hero = GetCurrentHero();
    display.DrawTextLeft(panel_font::kHeading, corner + Point{189, 34},
                         Format(PanelString(kPanelStrings, 4), hero.level));
    display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 80},
                         PanelString(kPanelStrings, layout_.subtitle));
    display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 95},
                         Format(PanelString(kPanelStrings, 7), remaining_));
    display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 110},
                         Format("%s %ld", PanelString(kHeroStrings, 6), hero.experience));
    display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 125},
                         Format("%s %ld", PanelString(kHeroStrings, 7), hero.nextLevelExperience));
  }

  void DrawRows(DisplaySystem& display, Point corner) const {
    for (int row = 0; row < layout_.rows; ++row) {
      if (!HasRow(row)) continue;
      for (int plus = 0; plus < 2; ++plus) {
        const int look = looks_[2 * row + plus];
        display.BlitSurfaceKeyed(plus ? kPlusSurface : kMinusSurface,
                                 Rect::At({0, 32 * look}, kPointButton), kScreen,
                                 corner + MinusAt(row) + Point{kPlusOffset * plus, 0});
      }
      DrawRow(display, corner, row);
    }
  }

  // The black box with its gold rule and outline; each line centred, in its font, below the last.
  void DrawTooltipBox(DisplaySystem& display, bool rule, std::span<const FontId> fonts,
                      std::span<const int> steps) const {
    const Rect& box = tooltipBox_;
    display.FillRectRgb(kScreen, box, {0, 0, 0});
    display.SetDrawColourRgb(kTooltipBorder);
    if (rule) {
      display.DrawClippedHLine(kScreen, {box.x + 8, box.y + box.height / 2}, box.x + box.width - 8);
    }
    display.DrawRectOutline(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2});
    int y = box.y + 6;
    const std::size_t count = std::min({tooltipLines_.size(), fonts.size(), steps.size()});
    for (std::size_t i = 0; i < count; ++i) {
      display.DrawTextCentred(fonts[i], {box.x + box.width / 2, y}, tooltipLines_[i]);
      y += steps[i];
    }
  }

  const PointPanelLayout& layout_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex closeSprite_ = kNoSprite;
  int look_ = kNeither;
  bool held_ = false;
  bool closePressed_ = false;
  bool acceptPressed_ = false;
  std::vector<int> looks_;
  int pressed_ = -1;
  std::vector<int> pending_;
  int remaining_ = 0;
  bool tooltip_ = false;
  int tooltipRow_ = -1;
  std::vector<std::string> tooltipLines_;
  Rect tooltipBox_;
  bool skillAvailable_ = false;  // The skill of the tooltip is open at the hero's level.
};

void HeroPointPanel::CommitHeroAttributePoints() {
  HeroRecord& hero = EditCurrentHero();
  hero.attributePoints = remaining_;
  for (int row = 0; row < 4; ++row)
    hero.attributes[static_cast<HeroAttribute>(row)] += pending_[row];
  EditPlayerHeroRow(GetLocalPlayer()).attributes = hero.attributes;
  FinishCommit(hero);
  if (hero.skillPoints > 0 && HasMapView()) {
    TheMapView().OpenMapViewPanel(CreateHeroSkillPanel());
    RefreshCommandsUnderPanel();
  }
  SendPlayerSummaryMessage(GetLocalPlayer());
}

void HeroPointPanel::UpdateAttributeButtonStates() {
  for (int row = 0; row < 4; ++row) {
    SetLook(2 * row, pending_[row] < 1);
    SetLook(2 * row + 1, remaining_ <= 0);
  }
}

int HeroPointPanel::HitTestAttributeButton(Point pointer) const {
  return ButtonAmong(pointer, false);
}

void HeroPointPanel::SetAttributeTooltip(int row) {
  const auto attribute = static_cast<HeroAttribute>(row);
  const AttributeTooltip tooltip =
      BuildAttributeTooltip(attribute, GetCurrentHero().attributes[attribute]);
  tooltipLines_.assign(tooltip.lines.begin(), tooltip.lines.end());
  tooltipBox_.width = tooltip.width + 16;
  tooltipBox_.height = 202;
}

void HeroPointPanel::DrawAttributeTooltip(DisplaySystem& display) const {
  // A heading and four lines for the value as it stands, then the same for one point more.
  constexpr FontId kHeading{6};
  constexpr FontId kLine{20};
  constexpr std::array kFonts{kHeading, kLine, kLine, kLine, kLine,
                              kHeading, kLine, kLine, kLine, kLine};
  constexpr std::array kSteps{20, 16, 16, 16, 36, 20, 16, 16, 16, 16};
  DrawTooltipBox(display, true, kFonts, kSteps);
}

void HeroPointPanel::CommitHeroSkillPoints() {
  HeroRecord& hero = EditCurrentHero();
  PlayerHeroRow& row = EditPlayerHeroRow(GetLocalPlayer());
  hero.skillPoints = remaining_;
  for (int k = 0; k < kHeroSkillCount; ++k) {
    if (hero.skills[k].type == BonusType::kNone) continue;
    hero.skills[k].level += pending_[k];
    row.skills[k].level += pending_[k];
  }
  FinishCommit(hero);
  SendPlayerSummaryMessage(GetLocalPlayer());
}

// A skill that opens at a later level needs enough points in the earlier ones first, and can rise
// by one for each level since it opened.
void HeroPointPanel::UpdateSkillButtonStates() {
  const HeroRecord& hero = GetCurrentHero();
  const int level = hero.level;
  int base = level - hero.skillPoints;
  for (const HeroSkill& skill : hero.skills) base -= skill.level;
  for (int k = 0; k < kHeroSkillCount; ++k) {
    const HeroSkill& skill = hero.skills[k];
    const int opens = skill.openingLevel;
    const bool capped = opens >= 2;
    const int cap = std::max(level - opens + 1, 0);
    bool locked = false;
    if (opens >= 2) {
      int earlier = base;
      for (int j = 0; j < kHeroSkillCount; ++j) {
        if (hero.skills[j].openingLevel < opens) earlier += pending_[j] + hero.skills[j].level;
      }
      if (opens % 5 == 0 && opens <= 30 && earlier < opens - 1) {
        locked = true;
        remaining_ += pending_[k];
        pending_[k] = 0;
      }
    }
    const bool ceiling =
        skill.type == BonusType{105} && skill.level + pending_[k] >= kMaxSkillLevel;
    SetLook(2 * k, pending_[k] <= 0 || opens > level);
    const bool plusOff = remaining_ <= 0 || opens > level || ceiling ||
                         (capped && cap <= skill.level + pending_[k]) || locked;
    if (plusOff) {
      SetLook(2 * k + 1, true);
    } else if (!capped) {
      looks_[2 * k + 1] = kNormal;
    } else {
      SetLook(2 * k + 1, false);
    }
  }
}

int HeroPointPanel::HitTestSkillButton(Point pointer) const { return ButtonAmong(pointer, true); }

void HeroPointPanel::SetSkillTooltip(int row) {
  const HeroSkill& skill = Skill(row);
  const int level = GetPlayerHeroBonusLevel(GetLocalPlayer(), skill.type, ValuePart::kBase);
  skillAvailable_ = skill.openingLevel <= GetCurrentHero().level;
  const BonusTooltip tooltip =
      skillAvailable_ ? BuildBonusTooltip(skill.type, level)
                      : BuildSkillUpgradeTooltip(skill.type, level, skill.openingLevel);
  tooltipLines_.assign(tooltip.lines.begin(), tooltip.lines.end());
  if (!skillAvailable_) {
    tooltipBox_.height = 76;
  } else {
    tooltipBox_.height = tooltip.lines[2].empty() ? 70 : 106;
  }
  tooltipBox_.width = tooltip.width + 16;
}

void HeroPointPanel::DrawSkillTooltip(DisplaySystem& display) const {
  // An open skill: its name, what it does now, and what the next level brings. A closed one: its
  // name, the level that opens it, and what it will do.
  constexpr std::array kOpenFonts{FontId{6}, FontId{20}, FontId{6}, FontId{20}};
  constexpr std::array kOpenSteps{20, 36, 20, 16};
  constexpr std::array kClosedFonts{FontId{6}, FontId{2}, FontId{20}, FontId{20}};
  constexpr std::array kClosedSteps{20, 20, 16, 16};
  if (skillAvailable_) {
    const bool rule = tooltipLines_.size() > 2 && !tooltipLines_[2].empty();
    DrawTooltipBox(display, rule, kOpenFonts, kOpenSteps);
  } else {
    DrawTooltipBox(display, false, kClosedFonts, kClosedSteps);
  }
}

constexpr PointPanelLayout kAttributeLayout{
    {430, 417},
    "EMD1"_cc,
    4,
    {{585, 360}, {425, 200}, {297, 100}, {185, 20}},
    {80, 348},
    {161, 344},
    {251, 355},
    5,
    {&HeroPointPanel::UpdateAttributeButtonStates, &HeroPointPanel::CommitHeroAttributePoints,
     &HeroPointPanel::HitTestAttributeButton, &HeroPointPanel::SetAttributeTooltip,
     &HeroPointPanel::DrawAttributeTooltip}};
constexpr PointPanelLayout kSkillLayout{
    {640, 440},
    "EMD2"_cc,
    kHeroSkillCount,
    {{480, 305}, {320, 217}, {192, 89}, {80, 2}},
    {104, 370},
    {318, 366},
    {408, 377},
    6,
    {&HeroPointPanel::UpdateSkillButtonStates, &HeroPointPanel::CommitHeroSkillPoints,
     &HeroPointPanel::HitTestSkillButton, &HeroPointPanel::SetSkillTooltip,
     &HeroPointPanel::DrawSkillTooltip}};

class HeroAttributePanel final : public HeroPointPanel {
 public:
  HeroAttributePanel() : HeroPointPanel(PointKind::kAttributes, kAttributeLayout) {}

 private:
  Point MinusAt(int row) const override { return {69, 172 + 37 * row}; }

  void DrawRow(DisplaySystem& display, Point corner, int row) const override {
    const auto attribute = static_cast<HeroAttribute>(row);
    const int value = GetCurrentHero().attributes[attribute] + Pending(row);
    display.DrawTextLeft(panel_font::kLabel, corner + Point{151, 180 + 37 * row},
                         std::to_string(value));
    display.DrawTextLeft(panel_font::kLabel, corner + Point{188, 180 + 37 * row},
                         GetGameString(TextId{ToIndex(kFirstAttributeName) + row}));
  }
};

class HeroSkillPanel final : public HeroPointPanel {
 public:
  HeroSkillPanel() : HeroPointPanel(PointKind::kSkills, kSkillLayout) {}

 private:
  static const HeroSkill& Skill(int row) { return GetCurrentHero().skills[row]; }

  Point MinusAt(int row) const override { return {row % 2 == 0 ? 75 : 312, 166 + 37 * (row / 2)}; }
  bool HasRow(int row) const override { return Skill(row).type != BonusType::kNone; }

  void DrawRow(DisplaySystem& display, Point corner, int row) const override {
    const int y = 174 + 37 * (row / 2);
    display.DrawTextLeft(panel_font::kLabel, corner + Point{row % 2 == 0 ? 151 : 388, y},
                         Format("%+d", Skill(row).level + Pending(row)));
    display.DrawTextLeft(panel_font::kLabel, corner + Point{row % 2 == 0 ? 181 : 418, y},
                         GetBonusTypeName(Skill(row).type));
  }
};

}  // namespace

GamePanelPtr CreateHeroAttributePanel() { return std::make_unique<HeroAttributePanel>(); }
GamePanelPtr CreateHeroSkillPanel() { return std::make_unique<HeroSkillPanel>(); }

}  // namespace kv
