// Reading the sound sources: effect recipes, speakers and scores.
#pragma once

#include <string>

#include "content/frame/source.h"
#include "content/sound/score.h"
#include "content/sound/speech.h"
#include "content/sound/synthesis.h"

namespace kv::content::sound {

// A recipe without its name; `seed` tells the members of a family apart.
Recipe ReadRecipe(const Source& source);
Speaker ReadSpeaker(const Source& source);
// The parts, laid out with their repeats and transpositions; mistakes are reported.
Score ReadScore(const Source& source);

// A number from a name, the same on every machine.
std::uint64_t SeedOf(std::string_view name);
// From -1 to 1, fixed for a name: how a family's members differ.
double WanderOf(std::string_view name);

}  // namespace kv::content::sound
