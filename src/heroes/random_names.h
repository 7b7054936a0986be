// Names for heroes, veterans and the people of quests, put together from loose files of syllables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class NamingSet : std::int32_t {
  kStandard,
  kGenericEvil,
  kKnightlyMale,
  kKnightlyFemale,
  kHumanMale,
  kHumanFemale,
  kElvenMale,
  kElvenFemale,
  kDwarvenMale,
  kDwarvenFemale,
  kWizardMale,
  kWizardFemale,
  kBarbarianMale,
  kBarbarianFemale,
  kDraconic,
  kFey,
};
inline constexpr int kNamingSetCount = 16;

// "Corven" when the set's file yields no name. Empty only when the file's sections are.
std::string GenerateRandomName(NamingSet set);

// A naming set's file, held whole, with a place at which it is read.
class NameFile {
 public:
  using Position = std::size_t;

  explicit NameFile(std::string_view text);

  std::optional<std::string_view> NextLine();  // Without its line break.
  void Rewind() { position_ = 0; }
  Position Tell() const { return position_; }
  void Seek(Position position) { position_ = position; }

 private:
  std::vector<std::string> lines_;
  Position position_ = 0;
};

inline constexpr std::size_t kMaxGeneratedNameLength = 259;

// Nothing when the file cannot be read, has no usable rule, or lacks a section that a rule names.
std::optional<std::string> GenerateNameFromFile(std::string_view path, std::string& buffer);
// Leaves the file just after the first line equal to the text, in any case.
bool SeekNameFileLine(NameFile& file, std::string_view text);
// The section's lines from here to the next header, blank ones aside. The place stays.
int CountNameSectionLines(NameFile& file);
// Empty when the section has no such line.
void ReadNameSectionLine(NameFile& file, int n, std::string& buffer);

}  // namespace kv
