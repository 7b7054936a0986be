// Every spell, ability and potion reaches the world through one message. The host alone finds its
// targets and rolls its dice; then every machine applies the result.
#pragma once

#include "core/geometry.h"
#include "world/object_id.h"

namespace kv {

struct SpellCastRequest;

void ApplySpellEffectMessage(const SpellCastRequest& request);

// On the host: fills in the targets and the dice of an unresolved request, and sends it on to every
// machine. A request that cannot be carried out is dropped, and nothing more is sent.
void ResolveSpellEffectTargets(SpellCastRequest& request);

// Takes dead units off the map and wipes corpses, around a tile.
void ClearBodiesInRadius(Cell centre, int radius, bool deadUnits, bool corpses);
// Wipes the wrecks of fallen buildings.
void ClearWrecksInRadius(Cell centre, int radius);

// The target came through unchanged; every machine floats a word over it.
void SendResistedNotice(ObjectId object);

}  // namespace kv
