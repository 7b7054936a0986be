// The units' behaviour profiles as the interface offers them.
#pragma once

#include <string>

namespace kv {

struct UnitAiProfileListEntry {
  std::string name;
  std::string description;
  int icon = 0;
};

void BuildUnitAiProfileList();
void FreeUnitAiProfileList();

// An entry that does not exist is blank.
int GetUnitAiProfileListCount();
const UnitAiProfileListEntry& GetUnitAiProfileListEntry(int n);
std::string GetUnitAiProfileListDescription(int n);
int GetUnitAiProfileListValue(int n);  // Its icon.

}  // namespace kv
