// How far a unit or a building sees.
#pragma once

namespace kv {

struct SightParameters {
  int radius = 0;  // In tiles.
  int cone = 0;
  int secondRadius = 0;
  bool flag = false;
};

// A class beyond the table keeps the radius that the object has.
SightParameters GetSightParameters(int sightClass, int currentRadius = 0);

}  // namespace kv
