// A unit's sprites: its stand, walk, attack, death and cast in eight facings, rendered from its
// model with one cell size for them all and coded in one palette beside the side colour, and the
// pictures of it in the panels.
#pragma once

#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/art/renderer.h"
#include "content/frame/workshop.h"
#include "content/rules/price_resources.h"

namespace kv::content::art {

inline constexpr int kUnitFacings = 8;  // The rows of a sheet: north first, then clockwise.
inline constexpr Camera kUnitCamera{};  // 35 degrees above the ground.

// The game moves a unit from tile to tile as the screen lays the tiles out, while the camera that
// draws units foreshortens the ground from north to south more than the tiles do. So in each row
// the figure faces, and its feet step, along the ground that the camera shows on the way that the
// unit goes on the screen, and as far as the game takes it over one cycle of its walk.
struct Heading {
  float facing = 0;  // Degrees clockwise from north, on the ground of the model.
  float stride = 1;  // Of the walk's steps, against those of a walk from west to east.
};
Heading HeadingOf(int row);
// A frame of an action as the row of the sheet shows it: a walk takes the stride of its row, and
// bends lower where its legs would not reach so far.
Pose PoseInRow(const Model& model, const Animation& animation, int frame, int row, bool walks);
// The model's parts in a pose, turned to a facing and at the model's scale, as they are rendered.
std::vector<Part> PartsPosed(const Model& model, const Pose& pose, float facing);

// Readies a rendered picture of a unit for a crowded field: its owner's colour is shaded higher up
// the side ramp, so that friend and foe show apart at a glance, and the ring of pixels round the
// figure is darkened, so that each figure stands clear of those beside it.
void ReadyForTheField(Shot& shot);

// `badgeSize` as the interface pictures take it, from the room that the unit takes in an army.
std::vector<Product> MakeUnitSprites(const Model& model, const std::string& archive,
                                     CostColumn costs, int badgeSize = 0);

}  // namespace kv::content::art
