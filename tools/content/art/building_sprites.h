// A building's sprites, in one row seen from the south: the finished building, its three stages
// of construction in scaffolding, and its ruin. The camera squashes it to sit on its tiles. The
// pictures of it in the panels go with them.
#pragma once

#include <string>
#include <vector>

#include "content/art/interface_pictures.h"
#include "content/art/model.h"
#include "content/frame/workshop.h"
#include "core/geometry.h"

namespace kv::content::art {

struct BuildingModel {
  Model model;       // Centred on the middle of its footprint.
  Size footprint;    // In tiles, across and down.
  CostColumn costs;  // What its price takes of its production picture.
  float grown = 1;   // How much larger than described it is drawn, to fill its ground.
  // The height that the game reckons with: half of it, as the camera squashes it, is the middle of
  // the building, where missiles aim and its rubble falls. Its described height unless it gives
  // one: a building drawn again keeps the one it had, so that battles go as they went.
  float reckonedHeight = 0;
};

// `building` describes a `tag`, its `footprint` and its parts; lengths are pixels of the ground.
BuildingModel ReadBuildingModel(const Source& building, const Kit& kit);
// Enlarges each building that leaves its ground bare, evenly in every way, until what rises from
// it nearly reaches the edge of its footprint, and the levels of a keep together; scenery keeps
// the size it is described at.
void FillFootprints(std::vector<BuildingModel>& buildings);

std::vector<Product> MakeBuildingSprites(const BuildingModel& building, const std::string& archive);

// Scenery is read as a building is, and stands still: one picture with its shadow, nothing built
// and nothing fallen.
std::vector<Product> MakeScenerySprites(const BuildingModel& feature, const std::string& archive);

// The parts of each picture, from the ground point of the building's first tile, which is the
// middle column of its top row: finished, the three stages, the ruin. `materials` become the
// model's with those of the scaffold and the ruin after them.
std::vector<std::vector<Part>> BuildingScenes(const BuildingModel& building,
                                              std::vector<Material>& materials);

}  // namespace kv::content::art
