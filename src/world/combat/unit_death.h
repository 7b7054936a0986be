// A unit's death, and all that follows from it.
#pragma once

#include "data/players.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// On every machine. The side gets the credit when there is no killer to ask.
void KillUnit(UnitLogicObject& unit, LogicObjectBase* killer, PlayerId killerSide);

void RecordRetinueLoss(const UnitLogicObject& unit, const LogicObjectBase* killer);

// Has the host drop a fallen hero's items, or a random one for another unit.
void SendUnitFallMessage(const UnitLogicObject& unit);

// A titan's end.
void SpawnDeathMissileBurst(const UnitLogicObject& unit);

struct BlastOptions {
  bool unseen = false;
  bool hitsOwnSide = false;
};

// In full on the neighbouring cells, and by half on those beyond.
void DealDeathBlast(UnitLogicObject& unit, int damage, BlastOptions options = {});

// For a hero who has only one life.
void DeleteFallenHeroFiles();

}  // namespace kv
