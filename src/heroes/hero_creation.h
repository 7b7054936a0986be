// New heroes: what a race and a class start with, and the heroes of computer sides.
#pragma once

#include "data/players.h"
#include "data/race.h"
#include "heroes/hero_record.h"

namespace kv {

// Also gives it the race's looks and voice, and puts it back to the first level.
void ApplyRaceToHeroRecord(Race race, HeroRecord& hero);
void ApplyClassToHeroRecord(HeroClass heroClass, HeroRecord& hero);
void BuildStartingSkills(HeroRecord& hero);

// Matched to the battle's settings and to the people in it.
HeroRecord CreateHeroForPlayer(PlayerId side);

}  // namespace kv
