// Models, rigs and their animations, as the text under content/art describes them. A model is
// put together from pieces of the shared kit, in the materials of its own colours, on a rig.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/art/rig.h"
#include "content/frame/source.h"
#include "core/four_cc.h"

namespace kv::content::art {

// Each channel of a pose runs through its own keys, at times from 0 to 1.
class Animation {
 public:
  static Animation Read(const Source& source);

  int Frames() const { return frames_; }
  int HitFrame() const { return hitFrame_; }
  // `stride` lengthens or shortens the steps of feet and hooves along the way they go.
  Pose At(int frame, float stride = 1) const;

 private:
  struct Key {
    float at = 0;
    vec3 value{0};
  };

  int frames_ = 1;
  bool loops_ = false;
  float rolls_ = 0;  // How far its wheels roll over the whole of it, before the stride.
  int hitFrame_ = 0;
  std::map<int, std::vector<Key>> channels_;  // By channel, sorted by time.
};

struct Rig {
  Skeleton skeleton;
  std::optional<BeastSkeleton> beast;  // For a beast, or a rider and its mount.
  std::map<std::string, Animation> animations;

  BoneMoves Posed(const Pose& pose) const;
};

struct Model {
  FourCc tag;
  std::vector<Part> parts;  // In the rest pose.
  std::vector<Material> materials;
  float height = 30;  // Before it is scaled.
  float scale = 1;    // Pixels of the sprite for each unit of the description.
  // A figure drawn larger or smaller than its file's others shortens or lengthens its steps by
  // this, so that a walk still covers its tile without sliding.
  float stride = 1;
  std::shared_ptr<const Rig> rig;
  std::map<std::string, std::string> animations;  // By action, when not the action's own name.
  // What the model took from the kit, the pieces that it names and the materials that its parts
  // wear, so that a render is made again when one of those changes and not when another does.
  std::string kitPrint;

  const Animation* FindAnimation(const std::string& action) const;
};

// The shared materials and pieces.
struct Kit {
  std::map<std::string, Material> materials;
  std::map<std::string, Source> pieces;
  std::map<std::string, std::string> materialPrints;  // All that each material says.
  std::map<std::string, std::string> remainsPrints;   // What it leaves, where not stone.
};

Kit ReadKit(const std::vector<Source>& files);
Rig ReadRig(const Source& source);
// The parts of a model, from its `pieces` of the kit, in its own `colours`, and its own `parts`.
// Those of a `rigged` model must each name the bone that moves it.
Model ReadModelParts(const Source& source, const Kit& kit, bool rigged);
// `scale` applies unless the model gives its own.
Model ReadModel(const Source& source, const Kit& kit, float scale,
                const std::map<std::string, std::shared_ptr<const Rig>>& rigs);

}  // namespace kv::content::art
