// Reads the race files and the roster of content/rules/.
#pragma once

#include "content/frame/workshop.h"
#include "content/rules/rules_book.h"

namespace kv::content {

// A mistake is reported with its place; what it spoils reads as a harmless default.
RulesBook ReadRulesBook(const Workshop& workshop);

}  // namespace kv::content
