// A building for the art tests to render: a square tower on a footprint of two tiles by two, with
// a roof in the side's colour. The style goes under content/art/styles/, the building under
// content/art/buildings/.
#pragma once

#include <string_view>

namespace kv::content {

constexpr std::string_view kTowerStyle = R"(
  [material.stone]
  colour = "#a09a90"
  [material.roof]
  side = true
  [piece.tower]
  parts = [
    { box = [0, 0, 20], size = [14, 14, 20], material = "stone", pattern = "bricks", stain = 0.5 },
    { roof = [0, 0, 40], size = [16, 16, 14], material = "roof", pattern = "tiles" },
  ])";

constexpr std::string_view kTowerBuilding = R"(
  archive = "Assets/Sides/Test.xcr"
  [[building]]
  tag = "BWTC"
  footprint = [2, 2]
  pieces = ["tower"])";

}  // namespace kv::content
