// Most spells differ only in what they put into their request: those are rows of one table, and
// one routine sends any of them.
#pragma once

#include <cstdint>
#include <optional>

#include "core/four_cc.h"
#include "heroes/spells/spell_request.h"

namespace kv {

// Where the host looks for the targets. The steps are counted from the first level.
enum class Reach : std::uint8_t {
  kNone,         // The spell names its own targets, or needs none.
  kCaster,       // The caster alone.
  kFirstStep,    // The caster's radius at step 0.
  kLevelStep,    // At the step of the cast's level.
  kNextStep,     // One step further.
  kFirstOrSelf,  // The first step, and the caster itself when that reaches nothing.
  kLevelOrSelf,  // The same at the level's step.
  kFixed,        // The radius of the search.
};

// Adds the parameters and the records of one spell. False: the cast comes to nothing.
using SpellFill = bool (*)(const SpellCast& cast, SpellCastRequest& request);

struct SpellRow {
  SpellId spell{};
  int effectNumber = 0;
  int sound = 0;
  Reach reach = Reach::kNone;
  TargetSearch search;
  SpellRequestKind kind = SpellRequestKind::kRecordsOnly;
  int durationTable = -1;  // None: the request lasts no time.
  int durationSteps = 0;   // Added to the level's step.
  FourCc casterEffect;
  FourCc impactEffect;
  FourCc lastingEffect;
  SpellFill fill = nullptr;
  FourCc armyCheck;  // A unit that is no hero needs room for one of these.
  int animation = -1;
};

const SpellRow* FindSpellRow(SpellId spell);

// The request of a row, or none when the spell comes to nothing.
std::optional<SpellCastRequest> BuildRowRequest(const SpellRow& row, const SpellCast& cast);
// Sends it, when this machine runs the caster.
void CastSpellRow(const SpellRow& row, const SpellCast& cast);

}  // namespace kv
