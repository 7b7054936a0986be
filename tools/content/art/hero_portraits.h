// The heroes' portraits: head and shoulders of a hero model, lit as the units are but seen from
// nearer the ground, on a painted backdrop, as the pictures that the hero screens show.
#pragma once

#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/frame/workshop.h"

namespace kv::content::art {

struct PortraitRecipe {
  int number = 0;
  // Instead of a number, the name of an interface picture of the same size: a face that is no
  // hero's, such as the stranger who speaks for a portrait that the game does not have.
  std::string picture;
  Model model;       // Its rig's stand is the pose.
  float turn = 200;  // Degrees clockwise from north that the hero faces: a little off the viewer.
  vec3 backdropTop{0.3f}, backdropBottom{0.1f};
  vec3 side{0.2f, 0.3f, 0.7f};  // What the side-coloured parts wear.
};

inline constexpr int kPortraitCount = 90;

// `inStrip` for a face that is drawn only in a strip of busts, which has neither number nor
// picture.
PortraitRecipe ReadPortraitRecipe(const Source& source, const Kit& kit,
                                  const std::map<std::string, std::shared_ptr<const Rig>>& rigs,
                                  bool inStrip = false);

// "Portrait%02d.bmp" in `archive`, or the recipe's own picture among the interface's.
Product MakePortrait(const PortraitRecipe& recipe, const std::string& archive);

inline constexpr Size kBustCell{90, 110};

// A strip of busts, each in an iron frame of `cell`, for the interface's pictures.
Product MakeRaceBusts(const std::vector<const PortraitRecipe*>& busts, const std::string& entry,
                      Size cell = kBustCell);

}  // namespace kv::content::art
