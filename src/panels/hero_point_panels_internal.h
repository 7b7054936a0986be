// The panel of a new level's points, shared by the one that spends them on the attributes and
// the one that spends them on the skills: its buttons, its figures and its tooltip's box.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "panels/game_panel.h"
#include "panels/panel_parts.h"
#include "sprites/graphics/sprite_index.h"

namespace kv {

class DisplaySystem;
struct HeroRecord;
struct HeroSkill;

namespace point_panels {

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

// A plus or minus button: at rest, under the pointer, held down, or not to be pressed.
enum PointButtonLook { kNormal, kHovered, kPressed, kDisabled };
// The close button and accept share one look.
enum ButtonLook { kNeither, kCloseHovered, kClosePressed, kAcceptHovered, kAcceptPressed };

class HeroPointPanel : public GamePanel {
 public:
  HeroPointPanel(PointKind kind, const PointPanelLayout& layout);

  bool OnMouseMove(const InterfaceEvent& event) override;
  bool OnButtonDown(const InterfaceEvent& event) override;
  bool OnButtonUp(const InterfaceEvent& event) override;
  bool OnTimer(const InterfaceEvent& event) override;
  bool OnKey(const InterfaceEvent& event) override;
  bool UpdateCursor(const InterfaceEvent& event) override;
  void OnObjectsChanged() override;
  void OnClosed() override;
  void Invalidate() override;
  void Draw(Rect clip) override;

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
  // A row of the skill panel is one of the hero's skill entries.
  static const HeroSkill& Skill(int row);

 private:
  void UpdateButtonStates() { (this->*layout_.operations.updateButtonStates)(); }
  int HitTestButton(Point pointer) const { return (this->*layout_.operations.hitTest)(pointer); }

  // The plus or minus button of the rows that have them; -1 off them.
  int ButtonAmong(Point pointer, bool skipEmptyRows) const;

  void SetLook(int button, bool disabled);

  // After the points have reached the hero's record and its row of this battle.
  void FinishCommit(HeroRecord& hero);

  bool OverClose(Point pointer) const;
  bool OverAccept(Point pointer) const;

  void FollowButton(bool over, bool pressed, int hovered);

  void RestLooks();

  void ShowTooltip(int row, Point pointer);

  void DrawFigures(DisplaySystem& display, Point corner) const;

  void DrawRows(DisplaySystem& display, Point corner) const;

  // The black box with its gold rule and outline; each line centred, in its font, below the last.
  void DrawTooltipBox(DisplaySystem& display, bool rule, std::span<const FontId> fonts,
                      std::span<const int> steps) const;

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

}  // namespace point_panels
}  // namespace kv
