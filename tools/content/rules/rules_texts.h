// The names and help of the language folder: "Names.cfg" and "Help.cfg".
#pragma once

#include <string>

#include "content/rules/rules_layout.h"

namespace kv::content {

std::string WriteNameTable(const RulesLayout& layout);
std::string WriteHelpTable(const RulesLayout& layout);

}  // namespace kv::content
