// Reading back what UnitLogicObject::WriteSaveRecord wrote.
#pragma once

#include <cstddef>

#include "core/four_cc.h"

namespace kv {

class BinaryFile;
class UnitLogicObject;

inline constexpr FourCc kUnitSaveTag = "SDAA"_cc;
inline constexpr std::size_t kUnitSaveRecordSize = 356;

// Reads the chunk's payload into a unit that was made from its display record, which gains its id
// by it. The caller registers the unit, and reads the spell effects and the orders that follow.
// False for a short or an impossible record.
[[nodiscard]] bool ReadUnitSaveRecord(UnitLogicObject& unit, BinaryFile& file);

}  // namespace kv
