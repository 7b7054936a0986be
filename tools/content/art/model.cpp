/*
 * Turns descriptions of models, rigs and the shared kit into parts, materials and poses. The kit
 * and the rigs are read before any model, which looks up its pieces, materials and rig in them by
 * name. A model's parts go through one builder that places, scales and mirrors them and gathers
 * the materials they ask for. Animations keep a separate list of keys for each channel, and one
 * table ties the channel names to the floats of a pose, both for reading keys and for working out
 * a frame. After a complaint about a description the readers go on with a default or leave the
 * entry out.
 */
#include "content/art/model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv::content::art {
namespace {

// One thing that a key can move: the name it has in the files, and how to reach its floats in a
// pose.
struct Channel {
  std::string_view name;
  // 1 for a plain number or 3 for a point. A key's value is held as a vec3 either way, so it
  // cannot be more than 3.
  int size;
  bool straight;  // Feet go straight from key to key, so that one on the ground keeps its pace.
  // Gives a reference to the float itself, so that the caller writes through it. The index counts
  // within the channel, and those of size 1 ignore it.
  float& (*in)(Pose&, int);
};

// Animations hold their keys by position in this table, so it has to stay the same between reading
// and posing. The array's length is written out: an entry removed without lowering it would leave
// an empty one at the end, with no function to call.
const std::array<Channel, 25> kChannels{{
    {"pelvis", 3, false, [](Pose& p, int i) -> float& { return p.pelvis[i]; }},
    {"lean", 1, false, [](Pose& p, int) -> float& { return p.lean; }},
    {"twist", 1, false, [](Pose& p, int) -> float& { return p.twist; }},
    {"nod", 1, false, [](Pose& p, int) -> float& { return p.nod; }},
    {"fall", 1, false, [](Pose& p, int) -> float& { return p.fall; }},
    {"shift", 3, false, [](Pose& p, int i) -> float& { return p.shift[i]; }},
    {"hand_l", 3, false, [](Pose& p, int i) -> float& { return p.hands[0][i]; }},
    {"hand_r", 3, false, [](Pose& p, int i) -> float& { return p.hands[1][i]; }},
    {"foot_l", 3, true, [](Pose& p, int i) -> float& { return p.feet[0][i]; }},
    {"foot_r", 3, true, [](Pose& p, int i) -> float& { return p.feet[1][i]; }},
    {"grip_l", 1, false, [](Pose& p, int) -> float& { return p.grips[0]; }},
    {"grip_r", 1, false, [](Pose& p, int) -> float& { return p.grips[1]; }},
    {"toe_l", 1, false, [](Pose& p, int) -> float& { return p.toes[0]; }},
    {"toe_r", 1, false, [](Pose& p, int) -> float& { return p.toes[1]; }},
    {"body", 3, false, [](Pose& p, int i) -> float& { return p.body[i]; }},
    {"pitch", 1, false, [](Pose& p, int) -> float& { return p.pitch; }},
    {"bow", 1, false, [](Pose& p, int) -> float& { return p.bow; }},
    {"roll", 1, false, [](Pose& p, int) -> float& { return p.roll; }},
    {"hoof_fl", 3, true, [](Pose& p, int i) -> float& { return p.hooves[0][i]; }},
    {"hoof_fr", 3, true, [](Pose& p, int i) -> float& { return p.hooves[1][i]; }},
    {"hoof_hl", 3, true, [](Pose& p, int i) -> float& { return p.hooves[2][i]; }},
    {"hoof_hr", 3, true, [](Pose& p, int i) -> float& { return p.hooves[3][i]; }},
    {"wings", 1, false, [](Pose& p, int) -> float& { return p.wings; }},
    {"wing_tips", 1, false, [](Pose& p, int) -> float& { return p.wingTips; }},
    {"tail", 1, false, [](Pose& p, int) -> float& { return p.tail; }},
}};

// A list of the wrong length is complained of but still read, with 0 for whatever is absent.
vec3 ReadPoint(const Source& source) {
  if (source.Items().size() != 3) source.Complain("this should be [x, y, z]");
  return {source[0].Real(0), source[1].Real(0), source[2].Real(0)};
}

// Two numbers, or one that serves for both: 2 gives (2, 2) and [2, 1] gives (2, 1). A value with
// no first item is taken as the single number, and the fallback is for when nothing is given at
// all.
vec2 ReadPair(const Source& source, vec2 fallback) {
  if (!source) return fallback;
  if (!source[0]) return vec2(source.Real());
  return {source[0].Real(), source[1].Real()};
}

// Angles in degrees, in the order yaw, pitch, roll. In the product the roll acts on a vector first
// and the yaw last, so swapping the factors would turn every part that has more than one angle
// differently.
mat3 ReadTurn(const Source& source) {
  if (!source) return mat3(1);
  const vec3 degrees = ReadPoint(source);
  return Yaw(degrees.x) * Pitch(degrees.y) * Roll(degrees.z);
}

// Where on the way from `from` to `to` the value lies, eased unless it goes straight.
float Ease(float through, bool straight) {
  // The eased curve starts and ends with no speed, so that a movement settles at each key: 0.25 of
  // the way in time is about 0.16 of the way in distance, and 0.5 is still 0.5.
  return straight ? through : through * through * (3 - 2 * through);
}

// The place of a material in the model's own list, to which it is copied when first asked for, so
// that the list holds what is used and each name once. As it is a copy, any change to the colours
// must be made before the parts are read.
int MaterialIndex(const Source& source, const std::map<std::string, Material>& materials,
                  std::map<std::string, int>& indexes, std::vector<Material>& list) {
  const std::string name = source.Text();
  if (const auto known = indexes.find(name); known != indexes.end()) return known->second;
  const auto material = materials.find(name);
  if (material == materials.end()) {
    source.Complain("there is no material '" + name + "'");
    // The plain material that the builder puts first. The name is not remembered, so each part
    // that asks for it complains again.
    return 0;
  }
  list.push_back(material->second);
  return indexes[name] = static_cast<int>(list.size()) - 1;
}

// Gathers the parts of one model from any number of lists, sharing one list of materials among
// them. It keeps a reference to the materials it is given, so they must outlive it.
class ModelBuilder {
 public:
  // Parts of a model without a rig need no bones.
  ModelBuilder(const std::map<std::string, Material>& materials, bool rigged)
      : materials_(materials), rigged_(rigged) {
    // Index 0 is a default material, which must be there before any part is read, because an
    // unknown name falls back to it.
    model_.materials.push_back({});
  }

  // Points are scaled first and then moved, so `offset` is in the model's units and not the
  // piece's: with a scale of 1.2 and an offset of [10, 0, 0], the point [2, 0, 5] comes to [12.4,
  // 0, 6].
  void AddParts(const Source& list, vec3 offset, float scale) {
    for (const Source& source : list.Items()) {
      if (source["leaves"]) {
        AddLeaves(source, offset, scale);
      } else {
        AddPart(source, offset, scale);
      }
    }
  }

  // Moves the model out, so this comes last and once. The names of the used materials are kept
  // apart from it and are not moved.
  Model Take() { return std::move(model_); }
  // By name, every material that a part has asked for, whether the kit had it or not.
  const std::map<std::string, int>& UsedMaterials() const { return indexes_; }

 private:
  // The kind is told by which shape key is there, tried in the order below, and the first one
  // found wins. Positions take the scale and the offset, while lengths such as radii and sizes
  // take the scale alone.
  void AddPart(const Source& source, vec3 offset, float scale) {
    source.AllowOnly({"capsule", "ellipsoid", "box", "cone", "roof", "torus", "triangle", "radii",
                      "size", "round", "turn", "thickness", "blend", "material", "bone", "mirror",
                      "stain", "pattern", "wheel"});
    Part part;
    const auto point = [&](const Source& at) { return ReadPoint(at) * scale + offset; };
    if (const Source capsule = source["capsule"]) {
      part.kind = PartKind::kCapsule;
      part.a = point(capsule[0]);
      part.b = point(capsule[1]);
      part.radii = ReadPair(source["radii"], vec2(1)) * scale;
    } else if (const Source cone = source["cone"]) {
      part.kind = PartKind::kCone;
      part.a = point(cone[0]);
      part.b = point(cone[1]);
      // Without radii a cone narrows to nothing at its second point.
      part.radii = ReadPair(source["radii"], vec2(1, 0)) * scale;
    } else if (const Source triangle = source["triangle"]) {
      part.kind = PartKind::kTriangle;
      part.a = point(triangle[0]);
      part.b = point(triangle[1]);
      part.c = point(triangle[2]);
      part.radii = vec2(source["thickness"].Real(0.3f) * scale);
    } else {
      // These are given by a middle, a size and a turn. The kinds above get their direction from
      // their points, so the turn is read here alone.
      const std::array<std::pair<std::string_view, PartKind>, 4> centred{
          {{"ellipsoid", PartKind::kEllipsoid},
           {"box", PartKind::kBox},
           {"roof", PartKind::kRoof},
           {"torus", PartKind::kTorus}}};
      const auto found =
          std::ranges::find_if(centred, [&](const auto& kind) { return bool(source[kind.first]); });
      if (found == centred.end()) {
        source.Complain(
            "a part should be a capsule, ellipsoid, box, cone, roof, torus or triangle");
        return;
      }
      part.kind = found->second;
      part.a = point(source[found->first]);
      if (source["size"]) part.size = ReadPoint(source["size"]) * scale;
      // A torus needs its two radii, while for the others the same field holds how far their edges
      // are rounded, none by default.
      part.radii =
          ReadPair(part.kind == PartKind::kTorus ? source["radii"] : source["round"], vec2(0)) *
          scale;
      part.axes = ReadTurn(source["turn"]);
    }
    // The blend is a length and grows with the piece. The stain is not, and stays as given.
    part.blend = source["blend"].Real(0) * scale;
    part.stain = source["stain"].Real(0);
    if (const Source wheel = source["wheel"]) {
      wheel.AllowOnly({"hub", "radius"});
      // The hub is a point like those of the shape, so it moves with the piece and is mirrored
      // with the part.
      part.hub = point(wheel["hub"]);
      part.wheel = wheel["radius"].Real() * scale;
      if (part.wheel <= 0) wheel["radius"].Complain("a wheel's radius is more than 0");
    }
    if (const Source pattern = source["pattern"]) {
      constexpr std::array<std::pair<std::string_view, Pattern>, 3> kPatterns{
          {{"bricks", Pattern::kBricks}, {"tiles", Pattern::kTiles}, {"planks", Pattern::kPlanks}}};
      const auto found = std::ranges::find(kPatterns, pattern.Text(),
                                           &std::pair<std::string_view, Pattern>::first);
      if (found == kPatterns.end()) {
        pattern.Complain("a pattern is bricks, tiles or planks");
      } else {
        part.pattern = found->second;
      }
    }
    part.material = MaterialIndex(source["material"], materials_, indexes_, model_.materials);
    // In a rigged model every part must name a bone, and one that is unknown goes to the pelvis
    // after the complaint. Without a rig a bone is looked up only if the part names one.
    if (rigged_ || source["bone"]) {
      const auto bone = FindBone(source["bone"].Text());
      if (!bone) source["bone"].Complain("there is no such bone");
      part.bone = static_cast<int>(bone.value_or(Bone::kPelvis));
    }
    model_.parts.push_back(part);
    // The mirrored copy is made last, when the part is complete, so that it takes over the
    // material, pattern and stain too. The model's own parts have an offset of 0 and are mirrored
    // across x = 0.
    if (source["mirror"].Flag()) model_.parts.push_back(Mirrored(part, offset.x));
  }

  // A crown of single leaves: `count` small flat ellipsoids, `leaf` long, scattered through the
  // outer shell of the ellipsoid about `leaves` with the radii `size`, each turned its own way, so
  // that light falls through the crown in flecks as it does through a real one.
  void AddLeaves(const Source& source, vec3 offset, float scale) {
    source.AllowOnly({"leaves", "size", "count", "leaf", "seed", "material", "stain"});
    // The leaves are given no bone, so nothing in a rig could move them.
    if (rigged_) {
      source.Complain("leaves are for what stands still");
      return;
    }
    constexpr int kMostLeaves = 6000;
    constexpr float kShell = 0.35f;  // How deep into the crown the leaves reach, as a share.
    const vec3 centre = ReadPoint(source["leaves"]) * scale + offset;
    const vec3 radii = ReadPoint(source["size"]) * scale;
    // A count of 0 or less still makes one leaf.
    const int count = std::clamp(source["count"].Int(500), 1, kMostLeaves);
    const float leaf = source["leaf"].Real(1.2f) * scale;
    const int seed = source["seed"].Int(0);
    const int material = MaterialIndex(source["material"], materials_, indexes_, model_.materials);
    const float stain = source["stain"].Real(0.6f);
    for (int i = 0; i < count; ++i) {
      // The last argument of Scatter tells the draws for one leaf apart; two that shared a number
      // would vary together. An even draw of the height and of the angle about it spreads points
      // evenly over a sphere, where an even draw of two angles would crowd them at the poles.
      const float rise = 2 * Scatter(seed, i, 0) - 1;
      const float around = 6.2831853f * Scatter(seed, i, 1);
      const float flat = std::sqrt(1 - rise * rise);
      // The draw is squared, which keeps most leaves near the outside: a draw of 0.5 puts a leaf
      // at 1 - 0.35 * 0.25, about 0.91 of the radius, and none lies deeper than 0.65.
      const float depth = 1 - kShell * Scatter(seed, i, 2) * Scatter(seed, i, 2);
      Part part;
      part.kind = PartKind::kEllipsoid;
      part.a =
          centre + vec3(flat * std::cos(around), flat * std::sin(around), rise) * radii * depth;
      part.size = vec3(leaf, leaf * 0.7f, leaf * 0.3f);
      // The pitch stays between -80 and 80 degrees, short of standing a leaf on end.
      part.axes = Yaw(360 * Scatter(seed, i, 3)) * Pitch(160 * Scatter(seed, i, 4) - 80);
      part.material = material;
      part.stain = stain;
      model_.parts.push_back(part);
    }
  }

  // The other side of a piece is across its own middle, `across`, wherever the piece was put.
  static Part Mirrored(Part part, float across) {
    // For a piece put at x = 10, a point at 12.4 goes to 20 - 12.4 = 7.6.
    const mat3 flip(vec3(-1, 0, 0), vec3(0, 1, 0), vec3(0, 0, 1));
    part.a.x = 2 * across - part.a.x;
    part.b.x = 2 * across - part.b.x;
    part.c.x = 2 * across - part.c.x;
    part.hub.x = 2 * across - part.hub.x;
    // Flipped on both sides, the axes remain a rotation. A single flip would make them a
    // reflection, with a determinant of -1.
    part.axes = flip * part.axes * flip;
    // The copy has to follow the bone of the other side, or it would move with the limb it was
    // copied from.
    part.bone = static_cast<int>(MirroredBone(static_cast<Bone>(part.bone)));
    return part;
  }

  const std::map<std::string, Material>& materials_;
  bool rigged_;
  // From a material's name to its place in the model's list.
  std::map<std::string, int> indexes_;
  Model model_;
};

// The values are given in the order of the fields of Material, so a new field among them has to be
// added here in the same place. What the material leaves in a ruin is not read here but filled in
// by ReadKit.
Material ReadMaterial(const Source& source) {
  source.AllowOnly({"colour", "metal", "side", "shine", "glow"});
  // Mid grey if no colour is given. The bytes are brought to the range 0 to 1, so 128 becomes
  // about 0.5.
  const Rgb colour = source["colour"].Colour(Rgb{128, 128, 128});
  return {vec3(colour.red, colour.green, colour.blue) / 255.0f, source["metal"].Real(0),
          source["side"].Flag() ? 1.0f : 0.0f, source["shine"].Real(0), source["glow"].Real(0)};
}

// The joints that come in pairs are given on the left, and mirrored for the right.
using JointPair = std::pair<std::string_view, std::array<vec3, 2>*>;
// A pair that is not given keeps both of its default places. The right joint is the left with x
// negated: [6, 0, 40] gives [-6, 0, 40].
void ReadJointPairs(const Source& source, std::initializer_list<JointPair> pairs) {
  for (const auto& [name, joints] : pairs) {
    if (const Source joint = source[name]) {
      (*joints)[0] = ReadPoint(joint);
      (*joints)[1] = (*joints)[0] * vec3(-1, 1, 1);
    }
  }
}

// Starts from the default beast and replaces just the joints that are given, so a description may
// name only those that differ.
BeastSkeleton ReadBeastSkeleton(const Source& source) {
  source.AllowOnly({"body", "neck", "head", "tail", "fore_hip", "fore_knee", "fore_hoof",
                    "hind_hip", "hind_knee", "hind_hoof", "wing", "wing_tip", "seat"});
  BeastSkeleton s;
  const std::array<std::pair<std::string_view, vec3*>, 4> single{
      {{"body", &s.body}, {"neck", &s.neck}, {"head", &s.head}, {"tail", &s.tail}}};
  for (const auto& [name, joint] : single) {
    if (source[name]) *joint = ReadPoint(source[name]);
  }
  ReadJointPairs(source, {
                             {"fore_hip", &s.foreHips},
                             {"fore_knee", &s.foreKnees},
                             {"fore_hoof", &s.foreHooves},
                             {"hind_hip", &s.hindHips},
                             {"hind_knee", &s.hindKnees},
                             {"hind_hoof", &s.hindHooves},
                             {"wing", &s.wings},
                             {"wing_tip", &s.wingTips},
                         });
  if (source["seat"]) s.seat = ReadPoint(source["seat"]);
  return s;
}

}  // namespace

Animation Animation::Read(const Source& source) {
  source.AllowOnly({"frames", "loops", "hit", "rolls", "keys"});
  Animation animation;
  animation.rolls_ = source["rolls"].Real(0);
  // At least one frame, since the time in a loop is divided by the count.
  animation.frames_ = std::clamp(source["frames"].Int(1), 1, 44);
  animation.loops_ = source["loops"].Flag();
  animation.hitFrame_ = source["hit"].Int(0);
  for (const Source& key : source["keys"].Items()) {
    const float at = key["at"].Real();
    // A key need not give every channel. One that it leaves out gets no key at that time, and
    // passes smoothly between its own keys on either side.
    for (const auto& [name, value] : key.Entries()) {
      if (name == "at") continue;
      const auto channel = std::ranges::find(kChannels, name, &Channel::name);
      if (channel == kChannels.end()) {
        value.Complain("'" + name + "' is no part of a pose");
        continue;
      }
      // A single number fills all three components, of which posing reads the first.
      const vec3 point = channel->size == 3 ? ReadPoint(value) : vec3(value.Real());
      // The list is made here, just before a key goes into it, so no channel in the map has an
      // empty one. Posing relies on this when it takes the first and last keys.
      auto& keys = animation.channels_[static_cast<int>(channel - kChannels.begin())];
      keys.push_back({at, point});
      // Posing finds its place by the first key later than the time, so the keys must be in order,
      // however the file lists them.
      std::ranges::sort(keys, {}, &Key::at);
    }
  }
  return animation;
}

Pose Animation::At(int frame, float stride) const {
  // A loop stops one step short of 1, as its next frame is frame 0 again: 8 frames run from 0 to
  // 7/8. Any other animation reaches its last key: 5 frames give 0, 0.25, 0.5, 0.75 and 1. A
  // single frame that does not loop stays at 0, which avoids dividing by 0.
  const float time = loops_        ? static_cast<float>(frame) / frames_
                     : frames_ > 1 ? static_cast<float>(frame) / (frames_ - 1)
                                   : 0.0f;
  Pose pose;
  for (const auto& [index, keys] : channels_) {
    const Channel& channel = kChannels[index];
    // The keys that the time lies between; a loop wraps round from its last key to its first.
    auto next = std::ranges::find_if(keys, [&](const Key& key) { return key.at > time; });
    const Key* after = next == keys.end() ? (loops_ ? &keys.front() : &keys.back()) : &*next;
    // Outside its keys an animation that does not loop gets the same key on both sides, so the
    // span is 0 and the value is held.
    const Key* before =
        next == keys.begin() ? (loops_ ? &keys.back() : &keys.front()) : &*(next - 1);
    float span = after->at - before->at;
    float into = time - before->at;
    // Across the join of a loop the times are brought forward by one whole round. With keys at
    // 0.25 and 0.75 and a time of 0, the span is -0.5 + 1 = 0.5 and the way into it -0.75 + 1 =
    // 0.25, so the value is halfway from the last key to the first.
    if (loops_ && span <= 0) span += 1;
    if (loops_ && into < 0) into += 1;
    const float through = span > 0 ? std::clamp(into / span, 0.0f, 1.0f) : 0.0f;
    const vec3 value = glm::mix(before->value, after->value, Ease(through, channel.straight));
    for (int i = 0; i < channel.size; ++i) channel.in(pose, i) = value[i];
  }
  // The stride lengthens the steps along y and the distance rolled alike, so that feet and wheels
  // keep to the same ground. It comes after the channels, which would otherwise overwrite it.
  for (vec3& foot : pose.feet) foot.y *= stride;
  for (vec3& hoof : pose.hooves) hoof.y *= stride;
  pose.rolled = rolls_ * time * stride;
  return pose;
}

// A model may use an animation of its rig under another name; without a renaming the action's own
// name is looked up. The result is null if the rig has none, and otherwise points into the rig,
// which must outlive it. The model must have a rig, as ReadModel sees to.
const Animation* Model::FindAnimation(const std::string& action) const {
  const auto renamed = animations.find(action);
  const auto found = rig->animations.find(renamed == animations.end() ? action : renamed->second);
  return found == rig->animations.end() ? nullptr : &found->second;
}

// If two files give the same name, the later material replaces the earlier, but the first piece is
// kept.
Kit ReadKit(const std::vector<Source>& files) {
  Kit kit;
  for (const Source& file : files) {
    for (const auto& [name, material] : file["material"].Entries()) {
      kit.materials[name] = ReadMaterial(material);
      kit.materialPrints[name] = material.Fingerprint();
    }
    for (const auto& [name, piece] : file["piece"].Entries()) kit.pieces.emplace(name, piece);
  }
  // What each material leaves in a ruin is told apart from the material itself, since only
  // buildings fall: the units that share a material do not change with it.
  struct Kind {
    std::string_view name;
    Remains value;
  };
  constexpr std::array<Kind, 5> kRemains{{{"timber", Remains::kTimber},
                                          {"cloth", Remains::kCloth},
                                          {"bone", Remains::kBone},
                                          {"crystal", Remains::kCrystal},
                                          {"flesh", Remains::kFlesh}}};
  // A second pass over the files, because a file may list the remains of a material that a later
  // one describes.
  for (const Source& file : files) {
    for (const auto& [kind, names] : file["remains"].Entries()) {
      const auto found = std::ranges::find(kRemains, kind, &Kind::name);
      if (found == kRemains.end()) {
        names.Complain("a material leaves timber, cloth, bone, crystal or flesh; stone by default");
        continue;
      }
      for (const Source& name : names.Items()) {
        const auto material = kit.materials.find(name.Text());
        if (material == kit.materials.end()) {
          name.Complain("there is no material '" + name.Text() + "'");
          continue;
        }
        material->second.remains = found->value;
        // Kept beside the material's own print, so that ReadModelParts can leave it out for a
        // rigged model.
        kit.remainsPrints[material->first] = kind;
      }
    }
  }
  return kit;
}

// Joints that are not given keep their default places. The beast stays unset unless it is
// described, and that decides how the rig is posed.
Rig ReadRig(const Source& source) {
  Rig rig;
  const Source bones = source["skeleton"];
  Skeleton& s = rig.skeleton;
  if (bones["pelvis"]) s.pelvis = ReadPoint(bones["pelvis"]);
  if (bones["neck"]) s.neck = ReadPoint(bones["neck"]);
  ReadJointPairs(bones, {
                            {"shoulder", &s.shoulders},
                            {"elbow", &s.elbows},
                            {"wrist", &s.wrists},
                            {"hip", &s.hips},
                            {"knee", &s.knees},
                            {"ankle", &s.ankles},
                        });
  if (const Source beast = source["beast"]) rig.beast = ReadBeastSkeleton(beast);
  // A figure on two legs has no barrel, neck, hooves, wings or tail for these to move, so a key
  // that gives them would silently do nothing.
  constexpr std::array<std::string_view, 10> kBeastOnly{
      "body",    "pitch",   "bow",   "hoof_fl",   "hoof_fr",
      "hoof_hl", "hoof_hr", "wings", "wing_tips", "tail"};
  for (const auto& [name, animation] : source["animation"].Entries()) {
    rig.animations[name] = Animation::Read(animation);
    // The names above are also those of channels, so a new channel that moves a beast alone
    // belongs in both tables.
    if (rig.beast) continue;
    for (const Source& key : animation["keys"].Items()) {
      for (const auto& [channel, value] : key.Entries()) {
        if (std::ranges::find(kBeastOnly, channel) != kBeastOnly.end()) {
          value.Complain("'" + channel + "' moves a beast's bones, and this rig has no [beast]");
        }
      }
    }
  }
  return rig;
}

BoneMoves Rig::Posed(const Pose& pose) const {
  return beast ? PoseSkeleton(skeleton, *beast, pose) : PoseSkeleton(skeleton, pose);
}

// Serves models with and without a rig, and leaves it to the caller to check which keys are
// allowed. The order matters: colours are settled first, then the pieces and the model's own parts
// are read, and the materials they used are known only after that.
Model ReadModelParts(const Source& source, const Kit& kit, bool rigged) {
  // A copy, so that the colours a model gives stay its own and the kit serves the next one
  // unchanged.
  std::map<std::string, Material> materials = kit.materials;
  for (const auto& [name, colour] : source["colours"].Entries()) {
    if (!materials.contains(name)) colour.Complain("there is no material '" + name + "'");
    const Rgb rgb = colour.Colour();
    // For an unknown name this also adds a default material in that colour, so parts that use it
    // still find it.
    materials[name].colour = vec3(rgb.red, rgb.green, rgb.blue) / 255.0f;
  }
  // Cloth that the model wears in its owner's colour, in the brightness of its own.
  for (const Source& name : source["in_side_colour"].Items()) {
    const auto found = materials.find(name.Text());
    if (found == materials.end()) {
      name.Complain("there is no material '" + name.Text() + "'");
    } else {
      found->second.side = 1;
    }
  }
  ModelBuilder builder(materials, rigged);
  // Made of just the pieces and materials that this model uses, so a change elsewhere in the kit
  // leaves it as it was.
  std::string kitPrint;
  for (const Source& piece : source["pieces"].Items()) {
    // A piece may be moved and sized: { name = "sword", at = [x, y, z], scale = 1.2 }.
    const std::string name = piece.IsText() ? piece.Text() : piece["name"].Text();
    const auto found = kit.pieces.find(name);
    if (found == kit.pieces.end()) {
      piece.Complain("the kit has no piece '" + name + "'");
      continue;
    }
    const vec3 at = !piece.IsText() && piece["at"] ? ReadPoint(piece["at"]) : vec3(0);
    const float scale = piece.IsText() ? 1.0f : piece["scale"].Real(1);
    builder.AddParts(found->second["parts"], at, scale);
    kitPrint += "piece " + name + found->second.Fingerprint();
  }
  builder.AddParts(source["parts"], vec3(0), 1);
  // The materials of the kit pieces and of the model's own parts alike; the colours that the
  // model gives them are part of its own description.
  for (const auto& [name, index] : builder.UsedMaterials()) {
    // A name that only the model's colours brought in has no print in the kit and adds nothing.
    const auto print = kit.materialPrints.find(name);
    if (print != kit.materialPrints.end()) kitPrint += "material " + name + print->second;
    const auto remains = kit.remainsPrints.find(name);
    if (!rigged && remains != kit.remainsPrints.end()) kitPrint += " leaves " + remains->second;
  }
  Model model = builder.Take();
  model.kitPrint = std::move(kitPrint);
  return model;
}

// The scale passed in is the default for a model that gives none. The allowed keys include those
// that ReadModelParts reads.
Model ReadModel(const Source& source, const Kit& kit, float scale,
                const std::map<std::string, std::shared_ptr<const Rig>>& rigs) {
  source.AllowOnly({"tag", "rig", "pieces", "colours", "in_side_colour", "parts", "height", "scale",
                    "stride", "animations"});
  Model model = ReadModelParts(source, kit, true);
  model.tag = FourCc::FromText(source["tag"].Text(4));
  model.height = source["height"].Real(30);
  model.scale = source["scale"].Real(scale);
  model.stride = source["stride"].Real(1);
  const auto rig = rigs.find(source["rig"].Text());
  if (rig == rigs.end()) {
    if (source["rig"].IsText()) source["rig"].Complain("there is no such rig");
    // An empty rig, so that the pointer is never null and looking for an animation finds none.
    model.rig = std::make_shared<Rig>();
  } else {
    model.rig = rig->second;
  }
  for (const auto& [action, name] : source["animations"].Entries()) {
    model.animations[action] = name.Text();
  }
  return model;
}

}  // namespace kv::content::art
