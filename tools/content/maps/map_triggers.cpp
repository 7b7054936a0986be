// A trigger is written as what it waits for (`when`), what it needs first (`after`, the flags
// that earlier triggers set) and what it does (`then`, up to four actions). Kinds go by name, so
// that a map reads as the story it tells.
#include "content/maps/map_triggers.h"

#include <array>
#include <string>

#include "core/text/format.h"

namespace kv::content {
namespace {

using enum TriggerConditionKind;
using enum TriggerActionKind;

// What a condition reads besides its kind.
enum class Reads { kNothing, kTime, kArea, kCodeCount, kSideCount, kResource };

// One row ties the word written in `when` to the game's kind and to the set of keys that
// ReadTrigger takes for it. Kinds that need the same keys share a `reads`, so a new kind often
// needs only a new row.
struct ConditionRow {
  std::string_view name;
  TriggerConditionKind kind;
  Reads reads;
};

// The array's size is written out: a row too many does not compile, but a size raised without a
// row leaves an entry with an empty name at the end.
constexpr std::array<ConditionRow, 12> kConditions{{
    {"time", kTimerOnly, Reads::kTime},
    {"unit enters", kUnitEntersArea, Reads::kArea},
    {"hero enters", kHeroEntersArea, Reads::kArea},
    {"buildings", kBuildingCount, Reads::kCodeCount},
    {"army", kArmyCount, Reads::kCodeCount},
    {"kills of type", kArmyKillsOfType, Reads::kCodeCount},
    {"kills of side", kKillsOfSide, Reads::kSideCount},
    {"selected units", kUnitsSelected, Reads::kCodeCount},
    {"selected building", kBuildingSelected, Reads::kCodeCount},
    {"conversions", kConversionCount, Reads::kCodeCount},
    {"stock", kResourceStock, Reads::kResource},
    {"hero dead", kHeroDead, Reads::kSideCount},
}};

struct ActionRow {
  std::string_view name;
  TriggerActionKind kind;
};

// The keys of each kind are chosen by the switch in ReadAction. A kind without a case there, as
// "victory" and "defeat" are, takes only `side` and `at`.
constexpr std::array<ActionRow, 11> kActions{{
    {"page", kShowTutorialPanel},
    {"ask", kAskTutorialQuestion},
    {"flag", kSetFlag},
    {"victory", kVictory},
    {"defeat", kDefeat},
    {"units", kCreateUnits},
    {"give", kGiveResources},
    {"view", kMoveView},
    {"reveal", kRevealArea},
    {"hint", kShowHintCallout},
    {"conversation", kStartConversation},
}};

// Resources as a trigger numbers them.
constexpr std::array<Named<int>, 4> kResources{{
    {"gold", 0},
    {"metal", 1},
    {"stone", 2},
    {"crystal", 3},
}};

// A code left out means any, and so does one of the wrong length after its complaint. Otherwise
// the four letters are packed into one number, since conditions and actions hold a code in an int
// field.
int ReadCode(const Source& code) {
  if (!code) return TriggerCondition::kAny;
  const std::string text = code.Text();
  if (text.size() != 4) {
    code.Complain("a code has four letters");
    return TriggerCondition::kAny;
  }
  return static_cast<int>(FourCc::FromText(text).Value());
}

// Tiles run from 0 to mapSize - 1, so on a map of 64 tiles x = 63 passes and x = 64 is reported.
// The point is returned as written even then.
Cell ReadTile(const Source& at, int mapSize) {
  const Point point = at.ToPoint();
  if (point.x < 0 || point.y < 0 || point.x >= mapSize || point.y >= mapSize) {
    at.Complain(Format("it lies off a map of %d tiles", mapSize));
  }
  return {point.x, point.y};
}

// A number out of range is reported and read as flag 0, so that what comes back can always be used
// as a shift in ReadRequiredFlags.
int ReadFlag(const Source& flag) {
  const int number = flag.Int();
  if (number < 0 || number >= kTriggerFlagCount) {
    flag.Complain(Format("the flags are numbered 0 to %d", kTriggerFlagCount - 1));
    return 0;
  }
  return number;
}

TriggerAction ReadAction(const Source& source, int mapSize) {
  // These are the keys of all kinds together, so a key that a new kind reads must be added here
  // too.
  source.AllowOnly({"do", "text", "flag", "side", "code", "count", "amount", "resource", "at",
                    "radius", "chime", "script"});
  const ActionRow& row = source["do"].OneOf(kActions);
  TriggerAction action{.inUse = true, .kind = row.kind};
  // Without a side the action keeps the record's default target mode.
  if (const Source side = source["side"]) {
    action.targetMode = TriggerTargetMode::kOneSide;
    action.targetSide = side.Int();
    if (!IsSide(action.targetSide)) side.Complain("a side is numbered 0 to 5");
  }
  if (const Source at = source["at"]) action.tile = ReadTile(at, mapSize);
  // The kinds share two number fields: `value` takes a flag, a count, an amount or a radius, and
  // `parameter` a chime, a code, a resource or the view's pan.
  switch (row.kind) {
    case kShowTutorialPanel:
    case kShowHintCallout:
    case kAskTutorialQuestion: {
      const std::string text = source["text"].Text(29);
      if (text.empty()) source["text"].Complain("a page names its text");
      action.name = text;
      if (row.kind == kAskTutorialQuestion) {
        action.value = ReadFlag(source["flag"]);
      } else {
        action.parameter = source["chime"].Flag() ? 1 : 0;
      }
      break;
    }
    case kStartConversation: {
      // One of the campaign's conversations, by the name that its own file gives it.
      const std::string script = source["script"].Text(action.name.kMaxLength);
      // The script must be a bare file name: an empty one, or one with a slash or "..", is
      // reported and leaves the action's name unset.
      if (script.empty() || script.find_first_of("\\/") != std::string::npos ||
          script.find("..") != std::string::npos) {
        source["script"].Complain(
            "a conversation is named by its script, such as \"wreckers.nis\"");
      } else {
        action.name = script;
      }
      break;
    }
    case kSetFlag: action.value = ReadFlag(source["flag"]); break;
    case kCreateUnits:
      action.value = source["count"].Int(1);
      action.parameter = ReadCode(source["code"]);
      break;
    case kGiveResources:
      action.value = source["amount"].Int();
      action.parameter = source["resource"].OneOf(kResources).value;
      break;
    case kMoveView: action.parameter = 1; break;  // The view pans there, so the way is seen.
    case kRevealArea: action.value = source["radius"].Int(6); break;
    default: break;
  }
  return action;
}

// Each flag sets the bit of its number, so `after` with flags 0 and 3 gives 1 + 8 = 9. A flag
// listed twice changes nothing, and an empty list gives 0.
std::uint16_t ReadRequiredFlags(const Source& after) {
  std::uint16_t flags = 0;
  for (const Source& flag : after.Items())
    flags |= static_cast<std::uint16_t>(1U << ReadFlag(flag));
  return flags;
}

TriggerRecord ReadTrigger(const Source& source, int mapSize) {
  source.AllowOnly({"name", "when", "after", "side", "seconds", "at", "size", "code", "count", "of",
                    "resource", "then", "repeat"});
  TriggerRecord record{.inUse = true};
  record.name = source["name"].Text(20);
  const ConditionRow& row = source["when"].OneOf(kConditions);
  TriggerCondition& condition = record.condition;
  condition.kind = row.kind;
  condition.requiredFlags = ReadRequiredFlags(source["after"]);
  condition.listeningSide = source["side"].Int(TriggerCondition::kAnySide);
  // Only a "time" trigger does not wait for its condition; its seconds go into both the record's
  // time and the condition's value.
  record.waitsForCondition = row.reads != Reads::kTime;
  // Each fires once, unless it is written to come again.
  record.fireLimit = source["repeat"].Flag() ? 0 : 1;
  switch (row.reads) {
    case Reads::kTime:
      record.time = source["seconds"].Int(0);
      condition.value = record.time;
      break;
    case Reads::kArea:
      record.areaCentre = ReadTile(source["at"], mapSize);
      condition.extra = source["size"].Int(1);
      condition.parameter = ReadCode(source["code"]);
      break;
    case Reads::kCodeCount:
      condition.parameter = ReadCode(source["code"]);
      condition.value = source["count"].Int(1);
      break;
    case Reads::kSideCount:
      // `of` is the side whose losses are counted, while `side` above is the one that listens. The
      // neutral side is allowed here, hence IsPlayer where an action's side is checked with
      // IsSide.
      condition.parameter = source["of"].Int();
      if (!IsPlayer(condition.parameter)) {
        source["of"].Complain("a side is numbered 0 to 5, and the neutral side is 6");
      }
      condition.value = source["count"].Int(1);
      break;
    case Reads::kResource:
      // A stock condition may leave out its resource and then watches any of them. Its count has
      // no default, unlike those of the other kinds.
      condition.parameter =
          source["resource"] ? source["resource"].OneOf(kResources).value : TriggerCondition::kAny;
      condition.value = source["count"].Int();
      break;
    case Reads::kNothing: break;
  }
  const std::vector<Source> actions = source["then"].Items();
  if (actions.empty() || std::ssize(actions) > kActionsPerTrigger) {
    source["then"].Complain(Format("a trigger does 1 to %d things", kActionsPerTrigger));
  }
  // The loop also stops at the record's last slot, so a list that was reported as too long is cut
  // there and not written past the end.
  for (std::size_t slot = 0; slot < actions.size() && slot < record.actions.size(); ++slot) {
    record.actions[slot] = ReadAction(actions[slot], mapSize);
  }
  return record;
}

}  // namespace

std::vector<TriggerRecord> ReadMapTriggers(const Source& file, int mapSize) {
  std::vector<TriggerRecord> records;
  for (const Source& trigger : file["triggers"].Items()) {
    // One place is kept free, because PlanMap puts the standard victory before these records. The
    // first trigger too many is reported and ends the reading, so a long list gives one complaint.
    if (std::ssize(records) + 1 == kMaxTriggers) {
      trigger.Complain(Format("a map holds at most %d triggers", kMaxTriggers - 1));
      break;
    }
    records.push_back(ReadTrigger(trigger, mapSize));
  }
  return records;
}

}  // namespace kv::content
