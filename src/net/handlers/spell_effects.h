// Every spell, ability and potion reaches the world through one message. The host alone finds its
// targets and rolls its dice; then every machine applies the result.
#pragma once

namespace kv {

struct SpellCastRequest;

void ApplySpellEffectMessage(const SpellCastRequest& request);

}  // namespace kv
