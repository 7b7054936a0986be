// The triggers of a designed map: what it waits for, and what it does when that comes.
#pragma once

#include <vector>

#include "content/frame/source.h"
#include "scenario/triggers/trigger_record.h"

namespace kv::content {

// The records of a map's `triggers` list, which follow the first, the standard victory.
std::vector<TriggerRecord> ReadMapTriggers(const Source& triggers, int mapSize);

}  // namespace kv::content
