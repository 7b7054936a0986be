/*
 * Turns a root, a selected path and a value name into calls on the platform's settings store.
 * Typed readers fetch the raw value and check its type or size before they use it; typed writers
 * pack theirs into a SettingValue. The current key is just a remembered path, so it has to be
 * selected first, or values are read and written at the root itself. Writes are saved when the
 * object goes.
 */
#include "core/settings/registry_key.h"

#include <utility>

#include "core/enums.h"
#include "core/files/folders.h"
#include "platform/platform.h"

namespace kv {
namespace {

// Indexed by RegistryRoot, so the names must keep the order of its enumerators.
constexpr EnumArray<RegistryRoot, std::string_view, 4> kRootNames{
    {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"}};

SettingsStore& Store() { return ThePlatform().Settings(); }

}  // namespace

RegistryKey::~RegistryKey() { Store().Save(); }

void RegistryKey::ResetRegistryKey() {
  root_ = RegistryRoot::kCurrentUser;
  path_.clear();
}

bool RegistryKey::SelectRegistryKey(std::string_view path, IfMissing ifMissing) {
  // A root is created even under kFail, so that selecting it does not depend on an earlier write.
  // The check below, not the result of the creation, decides success.
  if (path.empty() || ifMissing == IfMissing::kCreate) Store().CreateKey(FullPath(path));
  if (!RegistryKeyExists(path)) return false;
  path_ = path;
  return true;
}

bool RegistryKey::RegistryKeyExists(std::string_view path) const {
  return Store().HasKey(FullPath(path));
}

SettingType RegistryKey::GetRegistryValueType(std::string_view name) const {
  return Read(name).value_or(SettingValue()).type;
}

std::string RegistryKey::ReadRegistryString(std::string_view name,
                                            std::string_view fallback) const {
  const SettingValue value = Read(name).value_or(SettingValue());
  const bool isText =
      value.type == SettingType::kText || value.type == SettingType::kExpandableText;
  // Text that is too long is not cut: 255 bytes give the fallback.
  return isText && value.bytes.size() <= kMaxTextLength ? value.bytes : std::string(fallback);
}

std::int32_t RegistryKey::ReadRegistryInt(std::string_view name, std::int32_t fallback) const {
  // The fallback passes through an unsigned number and back unchanged: -1 becomes 0xFFFFFFFF and
  // then -1 again.
  return static_cast<std::int32_t>(ReadNumber(name, sizeof fallback, fallback));
}

std::uint8_t RegistryKey::ReadRegistryByte(std::string_view name, std::uint8_t fallback) const {
  return static_cast<std::uint8_t>(ReadNumber(name, sizeof fallback, fallback));
}

bool RegistryKey::WriteRegistryString(std::string_view name, std::string_view text) {
  // Text over the limit returns false before anything is written, so the earlier value stays.
  return text.size() <= kMaxTextLength && Write(name, {SettingType::kText, std::string(text)});
}

bool RegistryKey::WriteRegistryInt(std::string_view name, std::int32_t number) {
  return Write(name, SettingValue::FromNumber(SettingType::kBinary, number, sizeof number));
}

bool RegistryKey::WriteRegistryByte(std::string_view name, std::uint8_t byte) {
  return Write(name, SettingValue::FromNumber(SettingType::kBinary, byte, sizeof byte));
}

bool RegistryKey::WriteRegistryDword(std::string_view name, std::uint32_t number) {
  return Write(name, SettingValue::FromNumber(SettingType::kDword, number, sizeof number));
}

std::string RegistryKey::FullPath(std::string_view path) const {
  return path.empty() ? std::string(kRootNames[root_]) : JoinPath(kRootNames[root_], path);
}

std::optional<SettingValue> RegistryKey::Read(std::string_view name) const {
  return Store().Get(FullPath(path_), name);
}

std::uint32_t RegistryKey::ReadNumber(std::string_view name, std::size_t size,
                                      std::uint32_t fallback) const {
  const std::optional<SettingValue> value = Read(name);
  // The count of bytes decides, not the number in them. A 1 stored in four bytes gives the
  // fallback when read as a byte, while a single byte can be read as an int.
  return value && value->bytes.size() <= size ? value->Number() : fallback;
}

bool RegistryKey::Write(std::string_view name, SettingValue value) {
  return Store().Set(FullPath(path_), name, std::move(value));
}

bool EnsureSettingsKey() {
  RegistryKey key;
  if (key.RegistryKeyExists(kSettingsKey)) return true;
  // Saves here, ahead of the destructor, because only this call can report whether the key reached
  // the disk.
  return key.SelectRegistryKey(kSettingsKey, RegistryKey::IfMissing::kCreate) && Store().Save();
}

}  // namespace kv
