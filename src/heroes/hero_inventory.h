// The items that a stored hero takes into battle. Its pack does not count.
#pragma once

namespace kv {

struct HeroRecord;

bool HasHeroItem(const HeroRecord& hero, int item);
bool HasFreeHeroItemSlot(const HeroRecord& hero);
int CountHeroItems(const HeroRecord& hero);
// Whether there is an empty slot that may hold it.
bool FindSlotForItem(const HeroRecord& hero, int item);

}  // namespace kv
