// The names in a trigger that become file names. Scenarios come from other machines too, so a name
// stays inside the data folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv {

// Refuses a name that climbs out of the folder, names a drive or starts at the root.
bool IsSafeTriggerName(std::string_view name);

// "Data\" and the name, unless the name already begins with it in any case. Nothing for an unsafe
// name, or one that would leave no room in a trigger's name for an extension.
std::optional<std::string> LooseTriggerFilePath(std::string_view name);

}  // namespace kv
