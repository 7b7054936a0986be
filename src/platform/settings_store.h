// Settings that outlast the process: named, typed values under keys, in one readable text file.
//
//   [HKEY_CURRENT_USER\SOFTWARE\Ombrell\Kestrava Vorundale III\Options]
//   MusicVolume=binary:03000000
//   PreselectedHero=text:Aldric
//   LIMHK0_A=dword:0
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/case_blind.h"

namespace kv {

enum class SettingType { kNone = 0, kText = 1, kExpandableText = 2, kBinary = 3, kDword = 4 };

struct SettingValue {
  SettingType type = SettingType::kNone;
  std::string bytes;

  // Numbers are little-endian; missing bytes count as zero.
  static SettingValue FromNumber(SettingType type, std::uint32_t number, std::size_t size);
  std::uint32_t Number() const;

  bool operator==(const SettingValue&) const = default;
};

class SettingsStore {
 public:
  // A missing file is an empty store, and a damaged line is left out.
  explicit SettingsStore(std::filesystem::path file);

  // Whether the key, or one below it, exists.
  bool HasKey(std::string_view key) const;
  void CreateKey(std::string_view key);

  std::optional<SettingValue> Get(std::string_view key, std::string_view name) const;
  // False when the key does not exist.
  bool Set(std::string_view key, std::string_view name, SettingValue value);

  // Whether any key has a non-zero value of this name.
  bool IsSwitchedOn(std::string_view name) const;

  // Writes the changes, all of them or none.
  bool Save();

 private:
  using Values = std::map<std::string, SettingValue, LessNoCase>;

  std::filesystem::path file_;
  std::map<std::string, Values, LessNoCase> keys_;
  bool changed_ = false;
};

}  // namespace kv
