// The picture of a unit or a hero. It sets the unit's pace: when a script ends it asks the rules
// for the next step, they send a message, and the handler starts the next script on every machine.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "sprites/objects/animation_script.h"
#include "sprites/objects/frame_cycle.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/spray_points.h"
#include "world/objects/floating_text.h"

namespace kv {

class UnitLogicObject;
struct ArmyType;
struct SavedUnitDisplay;
struct WalkPlan;

enum class TurnDirection { kAnticlockwise = -1, kClockwise = 1 };

// The elementals and their like look the same from every side, and have only one row.
constexpr bool HasNoFacings(FourCc code) {
  return code.IsAnyOf("AAEA"_cc, "AAEF"_cc, "AAEW"_cc, "ACSO"_cc);
}

class UnitMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kUnit;

  UnitMapObject() : MapObjectBase(kKind) {}

  void Init(const MapObjectStart& start) override;
  void Destroy() override;
  bool Update(int now) override;
  void UpdateSound() override;
  void StopAnimation() override;

  // Drawing.
  void Draw(const Rect& clip) override;
  void InvalidateRect() override;
  void ComputeScreenRect() override;
  int DepthKey() override;
  bool HitTest(Point inBounds) const override;
  Point GetPosition(Direction facing) const override;
  Point GetLaunchOffset(std::optional<Direction> facing) const override;
  void SetUnitSelectionMarker(int markerKind);  // The ring on the ground, 1 to 6, or none.

  // Two at a time; a third is dropped. The duration is in milliseconds.
  void ShowObjectFloatingText(std::string_view text, FloatingTextKind textKind, int duration);
  void ShowTextAtObject();  // That a spell has left it as it was.
  const std::array<std::optional<FloatingText>, 2>& GetObjectFloatingTexts() const {
    return floatingTexts_;
  }

  // On the machine that runs the unit.
  void SendUnitMoveMessage(Cell next);
  void SendUnitAttackMessage(Direction facing);
  void SendUnitStrikeMessage();
  bool VisitAdjacentSite(Cell cell);  // The local hero takes or opens what lies beside him.

  // Scripts. None starts for a dead unit. Without a facing or a speed it uses its own.
  void StepUnitMovement(Cell next, std::optional<int> speed = {});
  void StartUnitAttackAnimation(std::optional<Direction> facing, std::optional<int> speed = {});
  void PlayUnitStrikeAnimation();
  void PlayUnitSpecialAnimation(std::optional<Direction> facing = {});

  bool IdleAction() override;
  void PlayUnitIdleAnimation();
  void PlayUnitTurnAnimation(TurnDirection turn);
  void PlayUnitLookAroundAnimation(TurnDirection turn);

  void Die() override { PlayUnitDeathAnimation(); }
  void PlayUnitDeathAnimation(std::optional<Direction> facing = {});
  void RestartDeathAnimationSteps();  // Hurries the corpse away.

  [[nodiscard]] bool WriteScenarioRecord(BinaryFile& file) const override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;
  void RestoreUnitDisplayState(const SavedUnitDisplay& saved);

  // Why the grid may have to update it while it rests.
  bool IsStandAnimated() const { return stand_.running; }
  bool HasSprayPoints() const { return spray_.HasLivePoints(); }

  UnitMapObject& SetMapObjectDeathEffect(FourCc code) {
    deathEffectCode = code;
    return *this;
  }

  FourCc deathEffectCode;  // The remains that its corpse leaves, if any.
  int soundTicks = 100;    // Counted by its sounds.

 private:
  struct GroundMarker {
    SpriteIndex sprite = kNoSprite;
    int frameCount = 1;
    bool perFacing = false;
  };

  UnitLogicObject* Unit() const;  // Null while it has no partner.
  const ArmyType& Type() const;
  bool IsAlive() const;
  SpriteAction ShownAction() const;  // Standing, for a type that has no other frames.
  bool IsCorpse() const;             // In the last two steps of its death.
  int StandFrameTime() const;
  int ShownRow() const { return noFacings_ ? 0 : row; }
  void RestartStandCycle(int now);
  void RevealIfConcealed();
  void PlayTurnInPlace(TurnDirection turn, bool lookAround);
  void MarkTurnSight(int margin) const;

  // Around the writing of every script. The second passes its first step at once.
  void BeginScript(SpriteAction scripted);
  void SetStep(int index, int due, int stepRow, int stepFrame,
               std::optional<SpriteAction> drawAction, Point offset = {});
  void RunScript(int now);
  void EndScript(int now);  // Back at rest.

  // The parts of an update.
  void AdvanceStandFrame(int now);
  // Asks the rules for the next step once a script is over. False when the unit is to go.
  bool FinishScript(int now);
  void RaiseHitEvent();
  void LeaveSpray();
  void PassStep(int index);
  void MoveByOffsets(Point sum);
  void UpdateUnitFloatingTexts(int now);

  // The parts of a movement step.
  void LeaveGroundMarks(Cell from) const;
  int WalkStepCount(int walkFrames) const;
  int WriteTurningSteps(int oldRow, int now, int stepTime);
  void WriteWalkSteps(int first, const WalkPlan& plan);

  // The parts of drawing.
  void DrawBracketAndBars(const Rect& clip) const;
  void DrawStatusIcon(const Rect& clip) const;
  void DrawLifetimeBar(const Rect& clip) const;
  std::optional<int> StatusIconFrame() const;

  AnimationScript script_;
  std::optional<SpriteAction> drawActionOverride_;
  bool hitEventDone_ = false;
  Cell targetTile_;
  int footprintExtent_ = -1;  // Known from its first step.
  bool noFacings_ = false;
  bool bobs_ = false;  // It bobs up and down as it walks.
  bool slowStand_ = false;
  bool sprayCapable_ = false;
  FrameCycle stand_;
  GroundMarker marker_;
  SprayPoints spray_;
  SpriteIndex statusIconSprite_ = kNoSprite;
  std::array<std::optional<FloatingText>, 2> floatingTexts_;  // From Init until Destroy.
};

}  // namespace kv
