// A hero's password, of which only a digest is stored. Letter case does not matter.
#pragma once

#include <string_view>

namespace kv {

struct HeroRecord;

// An empty one removes it. The digest depends on the hero's identity, which must be drawn first.
// False, with nothing changed, when there is too little memory.
[[nodiscard]] bool SetHeroPassword(HeroRecord& hero, std::string_view password);
// Anything opens a hero that has none.
bool IsHeroPassword(const HeroRecord& hero, std::string_view password);
bool HasHeroPassword(const HeroRecord& hero);

}  // namespace kv
