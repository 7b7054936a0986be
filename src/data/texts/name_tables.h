// The names of types, voices, events and profiles, from the language's "Names.cfg".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/four_cc.h"

namespace kv {

bool LoadNameTables();
void FreeNameTables();

// Numbered like their tables' rows. Each is empty for a number that it lacks.
std::string GetArmyNameText(int n);
std::string GetArmyAbbrText(int n);
std::string GetArmyHeadText(int n);
std::string GetHeroNameText(int n);
std::string GetBuildingNameText(int n);
std::string GetBuildingHeadText(int n);
std::string GetFeatureNameText(int n);
std::string GetVoiceNameText(int n);
std::string GetItemSetMemberText(int set, int member);

// An unknown event gets the last one's text.
std::string FindEventText(FourCc code);
std::string FindEventTextByName(std::string_view name);

// By a file's base name, in any case: a computer player's personality, and a unit's profile.
std::optional<std::string> FindCaiText(std::string_view name);
std::optional<std::string> FindCuaiName(std::string_view name);
std::optional<std::string> FindCuaiDescription(std::string_view name);

}  // namespace kv
