// New heroes: what a race and a class start with, and the heroes of computer sides.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"
#include "data/race.h"
#include "heroes/hero_record.h"

namespace kv {

// Also gives it the race's looks and voice, and puts it back to the first level.
void ApplyRaceToHeroRecord(Race race, HeroRecord& hero);
void ApplyClassToHeroRecord(HeroClass heroClass, HeroRecord& hero);
void BuildStartingSkills(HeroRecord& hero);
// From the race and the class; every new hero has the same sum.
void ComputeBaseAttributes(HeroRecord& hero);
// The figure that a new hero of the race is given.
FourCc GetRaceHeroCode(Race race);

// The hero that the creation screen is making, and the two choices made on it.
HeroRecord& GetCreatedHeroRecord();
void ApplyHeroRaceChoice(Race race);
void SetCreatedHeroClass(HeroClass heroClass);

// Matched to the battle's settings and to the people in it.
HeroRecord CreateHeroForPlayer(PlayerId side);

}  // namespace kv
