/*
 * Maps group names to paths below the game's key. Constructing a group creates its key, whereas
 * Exists only looks, so it can still recognise a first run.
 */
#include "core/settings/settings_group.h"

#include "core/files/folders.h"

namespace kv {
namespace {

std::string GroupPath(std::string_view name) {
  return name.empty() ? std::string(kSettingsKey) : JoinPath(kSettingsKey, name);
}

}  // namespace

SettingsGroup::SettingsGroup(std::string_view name) {
  key_.SetRegistryRootKey(RegistryRoot::kCurrentUser);
  key_.SelectRegistryKey(GroupPath(name), RegistryKey::IfMissing::kCreate);
}

bool SettingsGroup::Exists(std::string_view name) {
  return RegistryKey().RegistryKeyExists(GroupPath(name));
}

}  // namespace kv
