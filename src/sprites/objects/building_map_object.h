// The picture of a building, with its stages of construction, its smoke, its fires and its fall.
#pragma once

#include <array>
#include <optional>

#include "sprites/objects/building_overlay.h"
#include "sprites/objects/frame_cycle.h"
#include "sprites/objects/map_object.h"

namespace kv {

struct BuildingType;
struct SavedBuildingDisplay;
struct SavedBuildingFire;

class BuildingMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kBuilding;
  static constexpr int kFireSlots = 3;

  BuildingMapObject() : MapObjectBase(kKind) {}

  void Init(const MapObjectStart& start) override;
  void Destroy() override;
  void Place(Point worldPixel,
             LogicObjectBase* partner) override;  // Also lays the foundation.
  bool Update(int now) override;
  void UpdateSound() override;
  void Die() override;
  void StopAnimation() override;

  void Draw(const Rect& clip) override;
  void ComputeScreenRect() override;
  int DepthKey() override;
  Point GetLaunchOffset(std::optional<Direction> facing) const override;

  // After an upgrade or at the end of construction. Also counts it for its owner.
  void ChangeBuildingDisplayType(FourCc newCode);
  void SetBuildingStandAnimation();
  void SetBuildingAltAnimation();
  // Ignored far from the view, or with ambient animation off.
  void SetBuildingOverlayLayers(const BuildingOverlay& overlay);

  // A slot out of range is ignored.
  void AddBuildingFireEffect(int slot);
  void RemoveBuildingFireEffect(int slot);
  void RemoveBuildingFireEffects();

  Cell GetCentreTile() const { return centreTile_; }

  [[nodiscard]] bool WriteScenarioRecord(BinaryFile& file) const override;
  [[nodiscard]] bool WriteSaveRecord(BinaryFile& file) const override;
  void RestoreBuildingDisplayState(const SavedBuildingDisplay& saved);
  void RestoreBuildingFire(const SavedBuildingFire& saved);

 private:
  const BuildingType& Type() const;
  void LayFoundation();
  static bool Cycles(SpriteAction shown);
  void RestartAnimation();  // Of the present action; the frame stays.
  void RefreshSmoke();
  int FrameTime(SpriteAction shown) const;  // In milliseconds.
  void ShowAction(SpriteAction shown);
  void AdvanceOverlay();
  std::optional<LightingPalette> ShownPalette() const;
  void DrawSelectionFrame(const Rect& clip) const;
  void PuffSmoke();
  void LeaveRubble() const;
  void AddBuildingExplosionEffect(int slot);
  void LightFire(int slot, FourCc fire, int displayId);

  FrameCycle cycle_;
  bool hasSmoke_ = false;
  int smokeCounter_ = 0;
  int smokeInterval_ = 0;  // In frames.
  FourCc rubbleCode_;
  std::array<EffectMapObject*, kFireSlots> fires_{};
  bool collapsing_ = false;
  int overlayStepTime_ = 0;  // The game time of the cross-fade's or collapse's last step.
  Cell centreTile_;
  BuildingOverlay overlay_;
  bool fogged_ = false;  // Its tile is out of sight.
};

}  // namespace kv
