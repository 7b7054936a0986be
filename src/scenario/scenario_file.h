// Scenario files: a header, the sides, a minimap, the terrain, the objects and the triggers.
#pragma once

#include <string_view>

#include "core/four_cc.h"
#include "scenario/scenario_header.h"

namespace kv {

class BinaryFile;

enum class ScenarioFolder {
  kForGameMode,  // The campaign's, the tutorial's, or the player's and then the installation's.
  kRandomTemplates,
};

enum class SaveScenarioResult { kSaved, kNoChecksum, kNotWritten };
enum class LoadScenarioResult { kLoaded, kNotFound, kMalformed };

struct LoadScenarioOptions {
  bool createEditorWorld = false;  // Otherwise the caller has made a world of the right size.
  ScenarioFolder folder = ScenarioFolder::kForGameMode;
};

// Writes the present world under the header's name. An earlier file survives a failure.
[[nodiscard]] SaveScenarioResult SaveScenarioFile(
    ScenarioHeader header, ScenarioFolder folder = ScenarioFolder::kForGameMode);

// The name has no extension. A file that ends early is used as far as it goes.
[[nodiscard]] LoadScenarioResult LoadScenarioFile(std::string_view name,
                                                  LoadScenarioOptions options = {});

// Reads the payload of a chunk of terrain, sides or objects into the world.
[[nodiscard]] bool ReadScenarioObjectChunk(FourCc tag, BinaryFile& file);

}  // namespace kv
