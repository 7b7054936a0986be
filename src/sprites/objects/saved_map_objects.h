// The chunks in which a saved game stores display objects. Positions are in world pixels. Whoever
// restores from one checks its numbers first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/sight.h"
#include "data/unit_record.h"
#include "scenario/scenario_records.h"
#include "sprites/objects/building_overlay.h"
#include "sprites/objects/frame_cycle.h"
#include "sprites/sprite_action.h"
#include "world/buildings/building_record.h"
#include "world/object_id.h"
#include "world/placed_item_data.h"

namespace kv {

// The payloads are an EffectEmitterBlock and a ScenarioParticles.
inline constexpr FourCc kSavedEmitterTag = "SEMC"_cc;
inline constexpr FourCc kSavedParticlesTag = "SPFX"_cc;

// What every kind stores alike.
struct DisplayMarks {
  static constexpr std::size_t kStoredSize = 16;
  static constexpr std::int16_t kNoOverride = -1;

  int id = 0;
  bool hidden = false;
  bool shownRegardlessOfFog = false;
  std::int16_t paletteOverride = kNoOverride;
  int paletteUntil = 0;
  std::int16_t messageCounter = 0;  // A unit's is not restored.
  bool scriptRunning = false;       // Only a unit's is set.

  constexpr void Fields(auto& io) {
    io(id, hidden, shownRegardlessOfFog, paletteOverride, paletteUntil, messageCounter);
    io(scriptRunning, Padding<1>());
  }
};
static_assert(HasStoredSize<DisplayMarks>());

// Followed by its effects and its logic object. The script is not kept: it comes back at rest.
struct SavedUnitDisplay {
  static constexpr FourCc kTag = "SDSA"_cc;
  static constexpr std::size_t kStoredSize = 236;
  static constexpr std::uint8_t kOwnAction = 255;

  FourCc code;
  PlayerId owner = kNeutralPlayer;
  Point position;
  UnitRecord record;
  int frame = 0;
  int row = 0;
  SpriteAction action = SpriteAction::kStand;
  SightParameters sight;
  std::uint8_t reserved = 1;
  std::uint8_t drawAction = kOwnAction;
  int lastStep = 0;
  int currentStep = 0;
  Cell targetTile;
  std::int16_t footprintExtent = -1;
  std::int16_t soundTicks = 0;
  bool standAnimated = false;
  int standFrames = 0;
  int nextStandFrameTime = 0;
  bool noFacings = false;
  DisplayMarks marks;

  constexpr void Fields(auto& io) {
    io(code, owner, position, record, At<152>(), frame, row, action, sight, Padding<10>());
    io(At<184>(), reserved, drawAction, Padding<2>(), lastStep, currentStep, targetTile);
    io(footprintExtent, soundTicks, At<204>(), standAnimated, Padding<3>(), standFrames);
    io(nextStandFrameTime, noFacings, Padding<3>(), At<220>(), marks);
  }
};
static_assert(HasStoredSize<SavedUnitDisplay>());

// Followed by its effects, its fires and its logic object.
struct SavedBuildingDisplay {
  static constexpr FourCc kTag = "SDSB"_cc;
  static constexpr std::size_t kStoredSize = 224;

  FourCc code;
  PlayerId owner = kNeutralPlayer;
  Point position;
  int frame = 0;
  int row = 0;
  SpriteAction action = SpriteAction::kStand;
  SightParameters sight;
  BuildingRecord record;
  FrameCycle cycle;
  bool collapsing = false;
  Cell centreTile;
  BuildingOverlay overlay;
  DisplayMarks marks;

  constexpr void Fields(auto& io) {
    io(code, owner, position, frame, row, action, sight, Padding<2>(), At<40>(), record);
    io(At<168>(), cycle, collapsing, Padding<1>(), centreTile, At<182>(), overlay, At<208>(),
       marks);
  }
};
static_assert(HasStoredSize<SavedBuildingDisplay>());

struct SavedBuildingFire {
  static constexpr FourCc kTag = "SBFR"_cc;
  static constexpr std::size_t kStoredSize = 12;

  int slot = 0;
  FourCc code;
  int id = 0;

  constexpr void Fields(auto& io) { io(slot, code, id); }
};
static_assert(HasStoredSize<SavedBuildingFire>());

struct SavedScenery {
  static constexpr FourCc kTag = "SDSF"_cc;
  static constexpr std::size_t kStoredSize = 40;

  ScenarioScenery picture;
  DisplayMarks marks;

  constexpr void Fields(auto& io) { io(picture, marks); }
};
static_assert(HasStoredSize<SavedScenery>());

struct SavedPlacedItem {
  static constexpr FourCc kTag = "SDSI"_cc;
  static constexpr std::size_t kStoredSize = 120;

  ScenarioScenery picture;
  PlacedItemData contents;
  DisplayMarks marks;
  // A chest's id, in the last two bytes of its marks, which an item never uses otherwise. 0 (as in
  // older files) is none: chests take the neutral side's ids.
  ObjectId chest{0};

  constexpr void Fields(auto& io) {
    io(picture, contents, marks.id, marks.hidden, marks.shownRegardlessOfFog, marks.paletteOverride,
       marks.paletteUntil, marks.messageCounter, As<std::int16_t>(chest));
  }
};
static_assert(HasStoredSize<SavedPlacedItem>());

// Belongs to the object before it, and is followed by its emitter if it has one.
struct SavedAttachedEffect {
  static constexpr FourCc kTag = "SDIE"_cc;
  static constexpr std::size_t kStoredSize = 20;

  Point position;
  FourCc code;
  int id = 0;
  bool fullBright = false;

  constexpr void Fields(auto& io) { io(position, code, id, fullBright, Padding<3>()); }
};
static_assert(HasStoredSize<SavedAttachedEffect>());

}  // namespace kv
