// The hero that the person at this machine plays with.
#pragma once

namespace kv {

class BattleStateBlock;
struct HeroRecord;

const HeroRecord& GetCurrentHero();
HeroRecord& EditCurrentHero();
void SetCurrentHero(const HeroRecord& hero);

// Writes it to the hero archive, unless it is temporary. The player is told of a failure.
bool SaveCurrentHero();
// Deletes it with all its files, and sees to it that no copy of it can come back.
void LoseHeroForGood();

void StoreCurrentHero(BattleStateBlock& block);
[[nodiscard]] bool RestoreCurrentHero(const BattleStateBlock& block);

}  // namespace kv
