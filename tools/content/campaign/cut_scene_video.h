// The pictures under the campaign's cut scenes: the last beacon on its crag over the night sea,
// cold under falling ash before the story, burning and waking the beacons down the coast after it.
#pragma once

#include "content/sound/encoding.h"
#include "content/sound/synthesis.h"

namespace kv::content {

struct CutSceneLook {
  bool lit = false;  // The beacon burns, and the coast's beacons catch one after another.
  double seconds = 10;
};

sound::VideoRecipe MakeCutSceneVideo(const CutSceneLook& look, const sound::Recipe& sound);

}  // namespace kv::content
