// The last two heroes who were lost for good, so that neither returns from an old copy of the hero
// archive. A register that is missing or damaged holds nobody.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

bool IsDeletedHero(std::string_view name, std::uint32_t identifier);
void RememberDeletedHero(std::string_view name, std::uint32_t identifier);

}  // namespace kv
