// The scenarios that the set-up offers, and their names and texts in the player's language.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct ScenarioFilter {
  std::optional<int> mapSize;  // In tiles.
  std::optional<int> playerCount;
  bool sorted = true;
  bool randomMapFirst = false;
};

class ScenarioList {
 public:
  void BuildScenarioList(const ScenarioFilter& filter);
  void RebuildScenarioList() { BuildScenarioList(filter_); }

  int GetScenarioCount() const { return static_cast<int>(entries_.size()); }
  // Both are empty for an index outside the list, and the path also for the random map.
  std::string GetScenarioDisplayName(int index) const;
  std::string GetScenarioPath(int index) const;

  // Both ignore letter case.
  std::optional<int> FindScenarioByName(std::string_view displayName) const;
  std::optional<int> FindScenarioByFileName(std::string_view fileName) const;

 private:
  struct Entry {
    std::string displayName;
    std::string path;
  };

  ScenarioFilter filter_;
  std::vector<Entry> entries_;
};

ScenarioList& TheScenarioList();

std::string GetScenarioDisplayNameFor(std::string_view fileName);

// From the scenario texts: what follows the key and one separator on the first line that starts
// with the key, whatever the case of either, as a destination of `length` bytes holds it (one
// character for a length of 1). Nothing when no line has the key.
std::optional<std::string> ReadCfgKey(std::string_view text, std::string_view key,
                                      std::size_t length);

// The scenario's briefing, line by line; empty when it has none.
std::vector<std::string> LoadCampaignScenarioText(std::string_view fileName);

}  // namespace kv
