// One key of the settings store. A read gives its default whenever anything is amiss. What is
// written reaches the disk, all of it or none, when the object is destroyed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/settings_store.h"

namespace kv {

enum class RegistryRoot { kClassesRoot, kCurrentUser, kLocalMachine, kUsers };

class RegistryKey {
 public:
  static constexpr std::size_t kMaxTextLength = 254;

  enum class IfMissing { kFail, kCreate };

  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  ~RegistryKey();

  void ResetRegistryKey();
  void SetRegistryRootKey(RegistryRoot root) { root_ = root; }
  // The empty path selects the root itself. A failure keeps the current key.
  bool SelectRegistryKey(std::string_view path, IfMissing ifMissing);
  bool RegistryKeyExists(std::string_view path) const;

  SettingType GetRegistryValueType(std::string_view name) const;
  std::string ReadRegistryString(std::string_view name, std::string_view fallback) const;
  // The two number readers take a value of any type, provided that its bytes fit.
  std::int32_t ReadRegistryInt(std::string_view name, std::int32_t fallback) const;
  std::uint8_t ReadRegistryByte(std::string_view name, std::uint8_t fallback) const;

  bool WriteRegistryString(std::string_view name, std::string_view text);
  bool WriteRegistryInt(std::string_view name, std::int32_t number);
  bool WriteRegistryByte(std::string_view name, std::uint8_t byte);
  bool WriteRegistryDword(std::string_view name, std::uint32_t number);

 private:
  std::string FullPath(std::string_view path) const;
  std::optional<SettingValue> Read(std::string_view name) const;
  std::uint32_t ReadNumber(std::string_view name, std::size_t size, std::uint32_t fallback) const;
  bool Write(std::string_view name, SettingValue value);

  RegistryRoot root_ = RegistryRoot::kCurrentUser;
  std::string path_;
};

// The game's own key, under the current user.
inline constexpr std::string_view kSettingsKey = "SOFTWARE\\Ombrell\\Kestrava Vorundale III";

// False when the key is missing and cannot be stored either.
[[nodiscard]] bool EnsureSettingsKey();

}  // namespace kv
