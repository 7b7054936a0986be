/*
 * Turns each personality source into the bytes of one binary file, a header record followed
 * directly by a body record. PlanPersonalities checks the file name and hands the source to
 * WritePersonality, which starts from the body's defaults and overwrites them with what the source
 * gives. Percent and ReadArmySizes check the ranges of values on the way.
 */
#include "content/personalities/personality_stage.h"

#include <algorithm>
#include <array>
#include <string>

#include "ai/ai_personality.h"

namespace kv::content {
namespace {

// The order matters: a key's position is its index in minArmySize and maxArmySize. A key left out
// would compile and leave an empty name at the end.
constexpr std::array<std::string_view, kPersonalityArmyTypes> kArmyKeys{
    "normal", "long_range", "mine_killer", "kick_butt", "large", "generals"};

// A percentage or a weight, as the file keeps it in one byte.
int Percent(const Source& value, int fallback) {
  const int number = value.Int(fallback);
  if (number < 0 || number > 100) value.Complain("must lie between 0 and 100");
  // The complaint does not replace the clamp: 130 is reported and becomes 100, so the result
  // always fits its byte.
  return std::clamp(number, 0, 100);
}

void ReadArmySizes(const Source& sizes, AiPersonalityBody& body) {
  std::vector<std::string_view> keys(kArmyKeys.begin(), kArmyKeys.end());
  sizes.AllowOnly(keys);
  for (int type = 0; type < kPersonalityArmyTypes; ++type) {
    const Source range = sizes[kArmyKeys[type]];
    // An army type that the source leaves out keeps the body's default range.
    if (!range) continue;
    body.minArmySize[type] = range[0].Int();
    body.maxArmySize[type] = range[1].Int();
    // Equal ends are allowed: [3, 3] passes, while [0, 4] and [5, 2] are reported.
    if (body.minArmySize[type] < 1 || body.maxArmySize[type] < body.minArmySize[type]) {
      range.Complain("needs [least, most] with 1 <= least <= most");
    }
  }
}

Bytes WritePersonality(const Source& file) {
  file.AllowOnly({"name", "file", "garrison_percent", "hero_aggression", "all_targets",
                  "large_units_garrison", "move_gathering_point", "hero_retreats", "protection",
                  "army_sizes"});
  AiPersonalityHeader header;
  header.name = file["name"].Text(decltype(AiPersonality::name)::kMaxLength);
  AiPersonalityBody body;
  body.garrisonPercent = Percent(file["garrison_percent"], body.garrisonPercent);
  body.heroAggression = Percent(file["hero_aggression"], body.heroAggression);
  body.allTargets = file["all_targets"].Flag();
  body.largeUnitsGarrison = file["large_units_garrison"].Flag();
  // For this flag and the next, a missing entry counts as true; only an explicit false turns them
  // off.
  body.moveGatheringPoint = !file["move_gathering_point"] || file["move_gathering_point"].Flag();
  body.heroRetreats = !file["hero_retreats"] || file["hero_retreats"].Flag();
  if (const Source protection = file["protection"]) {
    for (int column = 0; column < std::ssize(body.protectionFactors); ++column) {
      // Each column falls back to its own default.
      body.protectionFactors[column] = Percent(protection[column], body.protectionFactors[column]);
    }
  }
  ReadArmySizes(file["army_sizes"], body);

  const auto head = WriteRecord(header);
  const auto rest = WriteRecord(body);
  Bytes bytes(head.size() + rest.size());
  // The inner copy returns the position just after the header, which is where the body has to
  // start.
  std::ranges::copy(rest, std::ranges::copy(head, bytes.begin()).out);
  return bytes;
}

}  // namespace

void PlanPersonalities(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("personalities")) {
    const std::string name = file["file"].Text();
    // Separators are refused so that the file lands directly in CustomAI and not in some other
    // folder.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos || !name.ends_with(".ai")) {
      file["file"].Complain("needs a bare file name that ends in .ai");
      continue;
    }
    workshop.Add(Product::File("CustomAI/" + name, WritePersonality(file)));
  }
}

}  // namespace kv::content
