// Which objects a click or a dragged rectangle may take.
#pragma once

#include <cstdint>

#include "core/enums.h"

namespace kv {

enum class Pick : std::uint32_t {
  kUnits = 0x0001,
  kBuildings = 0x0002,
  kScenery = 0x0004,
  kPlacedItems = 0x0008,
  kDecorations = 0x0010,
  kEffects = 0x0020,
  kMissiles = 0x0040,
  kAnyKind = 0x007F,  // Takes particles and lights too, and counts everything as neutral.

  // Without one of these no unit or building is taken.
  kOwn = 0x0100,
  kAllied = 0x0200,
  kNotOwn = 0x0400,
  kAnyOwner = 0x0700,

  kSeenInRect = 0x0800,  // As kSeen, but a pick at a point ignores it.
  kAlive = 0x1000,
  kFlying = 0x2000,
  kNotFlying = 0x4000,
  kSeen = 0x8000,
  kNotConcealed = 0x10000,  // Unless the local hero sees through concealment.
};
using PickFlags = Flags<Pick>;

}  // namespace kv
