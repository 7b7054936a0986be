// The steps that the army table and the building table are both loaded with.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/four_cc.h"
#include "data/types/cfg_table.h"
#include "data/types/table_fields.h"
#include "sprites/graphics/sprite_index.h"

namespace kv {

// A damage type's letter, and two columns on the missile's code.
MissileOverride ParseMissileOverride(const CfgRow& row, std::size_t column);

using RowFinder = std::function<std::optional<int>(FourCc code)>;

// A code without a row is left out.
std::vector<TypeListEntry> ParseTypeList(const CfgSection& section, const RowFinder& findRow);

// How the side files' elements of one name become types.
struct SideTypeLoader {
  std::string_view element;
  SpriteCategory category;
  int rowCount;
  RowFinder findRow;
  bool (*loadRecord)(int slot, FourCc code, std::string_view archive);
  void (*rename)(int slot, std::string_view name);
};

// Also registers their graphics, when there is a sprite bank; the campaign's map has none.
// The patch archive's record wins over the side's own. Stops at a type that is in neither.
[[nodiscard]] bool LoadSideTypes(const SideTypeLoader& loader);

}  // namespace kv
