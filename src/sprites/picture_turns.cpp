/*
 * Keeps one shared set of picture dice and counters, made at first use.
 */
#include "sprites/picture_turns.h"

namespace kv {

PictureTurns& ThePictureTurns() {
  static PictureTurns turns;
  return turns;
}

int RollPictureDice(int count, int sides, int bonus) {
  return RollDice(ThePictureTurns().dice, count, sides, bonus);
}

}  // namespace kv
