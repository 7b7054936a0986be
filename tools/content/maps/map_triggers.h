// The triggers of a designed map: what it waits for, and what it does when that comes.
#pragma once

#include <vector>

#include "content/frame/source.h"
#include "scenario/triggers/trigger_record.h"

namespace kv::content {

// The map's `triggers`, after the first record, which holds the standard victory.
std::vector<TriggerRecord> ReadMapTriggers(const Source& file, int mapSize);

}  // namespace kv::content
