// Which missile an attack shoots, and which sparks, smoke and light go with a code.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"

namespace kv {

struct AttackValues;
struct EffectEmitterBlock;

// The missile of an attack. The player may be none.
FourCc GetObjectEffectCode(const AttackValues& attack, FourCc attacker, PlayerId player);

// The emitters are constants of the program.
struct EffectLook {
  FourCc graphic;
  const EffectEmitterBlock* emitter = nullptr;
};

struct MissileLook : EffectLook {
  FourCc flightCode;  // The code that decides how it flies.
};

EffectLook GetEffectParticleParameters(FourCc effect);
MissileLook GetMissileAnimation(FourCc missile);

// The next puff from a chimney. Some buildings roll for one of two.
const EffectEmitterBlock& GetBuildingEmitterParameters(FourCc building);

}  // namespace kv
