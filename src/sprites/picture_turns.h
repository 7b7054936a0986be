// What the pictures of a battle leave to turns or to chance: which foot a unit walks off on, which
// remains a fallen unit leaves, how a particle flies. These belong to one battle, and a new one
// starts them afresh, so that it looks, and so plays, the same whatever was shown before.
#pragma once

#include "core/dice.h"

namespace kv {

struct PictureTurns {
  // The pictures' own dice, so that what is shown, and the options that choose it, never change a
  // roll of the rules.
  RandomGenerator dice;
  int walkStart = 0;
  int remains = 0;
  int burstPath = 0;
  int explosionStagger = 0;
  int sprayX = 0;
  int sprayY = 0;
};

PictureTurns& ThePictureTurns();

// As RollDice, on the pictures' dice.
int RollPictureDice(int count, int sides, int bonus = 0);

}  // namespace kv
