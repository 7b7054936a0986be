// The words by which an item's power is named in its file and described to the player.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "data/items/item_record.h"

namespace kv {

std::optional<EffectKind> FindPowerKind(std::string_view keyword);

// For a power that brings no text of its own. Empty for a kind that has no description.
std::string DescribeItemPower(const ItemPower& power);

}  // namespace kv
