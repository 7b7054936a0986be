// How the rules put short-lived effects and lights on the map. A refusal gives null, and no sound.
#pragma once

#include <string_view>

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class EffectMapObject;
class ElitEffectMapObject;
class LogicObjectBase;

struct EffectOptions {
  bool atFeet = false;   // For a unit: at its place on the ground, rather than where it is drawn.
  bool playOnce = true;  // Otherwise its frames repeat until it is ended.
  int rowOffset = 0;     // Sorts it among the things of a row behind (below 0) or in front.
  bool onlyInView = true;
  std::string_view sound;  // A wave file's name.
  bool positionalSound = true;
  bool fullBright = true;
};

EffectMapObject* SpawnEffectAtUnit(const LogicObjectBase& unit, FourCc effect,
                                   const EffectOptions& options = {});
EffectMapObject* SpawnEffectAtCell(Cell cell, FourCc effect, const EffectOptions& options = {});
// It stands at the world pixel; the cell serves for the view, the sorting and the sound.
EffectMapObject* SpawnEffectAtPoint(Cell cell, Point position, FourCc effect,
                                    const EffectOptions& options = {});

// The intensity and the duration run from 0 to 2, and the lighting option lowers them.
ElitEffectMapObject* SpawnLightIfVisible(Cell cell, int tint, int intensity, int duration);

}  // namespace kv
