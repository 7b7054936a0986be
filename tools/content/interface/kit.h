// The kit that every screen is made from: carved stone, gilded frames, parchment, and the pictures
// of the controls in all their states.
#pragma once

#include "content/painting/relief.h"

namespace kv::content {

inline constexpr float kSlabHeight = 4;

// Each part stands on a ground of the given height.
void LaySlab(Relief& relief, Area area, float ground);
void LayFrame(Relief& relief, Area area, float ground);
void LayWell(Relief& relief, Area area, float ground);  // Dark and sunken, in a frame.
void LayParchment(Relief& relief, Area area, float ground);
void LayBraid(Relief& relief, Area area, float ground);
void LayStuds(Relief& relief, Area area, float ground);  // One in each corner.

// The strips that the controls of this size draw from.
Image PaintButton(Size size, vec3 colour);
Image PaintCheckBox(Size size, vec3 colour);
Image PaintRadioButton(Size size, vec3 colour);
Image PaintSlider(Size size, vec3 colour);
Image PaintMeter(Size size, vec3 colour);

}  // namespace kv::content
