// A file of "[section]" and "key=value" lines, read whole and written back when it has changed.
// Blanks around "=" belong to the key and the value, ";" ends a value, "//" starts a comment line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/text/game_string_array.h"

namespace kv {

struct IniOptions {
  bool changed = false;  // Write it back even if nothing is set.
  bool create = false;   // Start empty, whether or not the file exists.
  LetterCase names = LetterCase::kIgnored;
  bool backup = false;  // Keep a numbered copy of the old file when it is written back.
};

class IniFile {
 public:
  IniFile() = default;
  IniFile(const IniFile&) = delete;
  ~IniFile() { WriteIniFile(options_.backup); }

  // The first takes a name in the installation folder.
  [[nodiscard]] bool OpenIniFile(std::string_view name, IniOptions options = {});
  [[nodiscard]] bool OpenIniFilePath(std::string_view path, IniOptions options = {});
  void ClearIniFile();

  // The lines before the first section line are the section with the empty name.
  std::string GetIniValue(std::string_view section, std::string_view key,
                          std::string_view fallback = {}) const;
  int GetIniValueInt(std::string_view section, std::string_view key,
                     std::string_view fallback = {}) const;
  float GetIniFloat(std::string_view section, std::string_view key,
                    std::string_view fallback = {}) const;
  void SetIniValue(std::string_view section, std::string_view key, std::string_view value);

  // The backup's name (empty without one), or nothing when the file was not written.
  std::optional<std::string> WriteIniFile(bool backup);

 private:
  struct Section {
    GameString name;
    GameStringArray keys;
    GameStringArray values;
  };

  void Parse(std::string_view text);
  bool CompareIniNames(std::string_view a, std::string_view b) const;
  std::optional<int> FindIniSection(std::string_view name) const;
  std::optional<int> FindIniKey(const Section& section, std::string_view key) const;
  std::string MakeIniBackupName() const;

  std::vector<Section> sections_;
  std::string path_;
  std::string backupName_;
  IniOptions options_;
};

}  // namespace kv
