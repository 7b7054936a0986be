// Reading back what BuildingLogicObject::WriteSaveRecord wrote.
#pragma once

#include <cstddef>

#include "core/four_cc.h"

namespace kv {

class BinaryFile;
class BuildingLogicObject;

inline constexpr FourCc kBuildingSaveTag = "SDAB"_cc;
inline constexpr std::size_t kBuildingSaveRecordSize = 248;

// Reads the chunk's payload, and the quest on offer behind it, into a building that was made from
// its display record, which gains its id by it. The caller registers the building, and reads the
// production queue that follows. False for a short or an impossible record.
[[nodiscard]] bool ReadBuildingSaveRecord(BuildingLogicObject& building, BinaryFile& file);

}  // namespace kv
