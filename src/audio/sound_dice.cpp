/*
 * Draws from one generator kept across calls; zero or negative sides give 0.
 */
#include "audio/sound_dice.h"

#include "core/dice.h"

namespace kv {

int RollSoundDice(int sides) {
  static RandomGenerator generator;
  return sides > 0 ? generator.Next() % sides + 1 : 0;
}

}  // namespace kv
