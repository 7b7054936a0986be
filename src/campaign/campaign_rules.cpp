// Which conditions hold, which places the hero sees and can reach, and what a place's menu offers.

#include "campaign/campaign_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "core/component.h"
#include "core/text/format.h"
#include "display/interface/interface_system.h"
#include "heroes/random_names.h"

namespace kv {
namespace {

// Conditions are tested and applied here against the one campaign state behind TheCampaign(), and
// places and menus follow from them. GetCampaignLocationStatus is the hub: the row count and the
// row contents both switch on its answer, so a change to a status or its rows has to be made in
// both. Conditions play two parts: some kinds are read as tests, while victory and defeat
// conditions write variables once an outcome is known. Places and actions are handled as indices
// into the state's vectors, and a bad place index mostly ends as null, false or an empty list.
constexpr int kFirstYear = 3800;
constexpr int kDaysInYear = 365;
constexpr int kFarthest = 1300;  // Farther than anything on the map.

constexpr StringTableId kMenuHelp{327};
constexpr int kInformationHelp = 0;
constexpr int kCloseHelp = 1;
constexpr int kTravelDaysHelp = 2;  // The way's name and the days.
constexpr int kTravelOneDayHelp = 3;

// The pointer leads into the campaign's own vector, so writes through it change the state, and it
// must not be kept across anything that resizes the vector.
CampaignLocation* Location(int index) {
  std::vector<CampaignLocation>& locations = TheCampaign().locations;
  if (index < 0 || index >= static_cast<int>(locations.size())) return nullptr;
  return &locations[static_cast<std::size_t>(index)];
}

// The variable that a condition names, looked up afresh each time.
CampaignVariable* FindConditionVariable(int location, const CampaignCondition& condition) {
  CampaignState& state = TheCampaign();
  if (condition.global) {
    const int found = FindCampaignGlobalVariable(condition.variable);
    return found < 0 ? nullptr : &state.globals[static_cast<std::size_t>(found)];
  }
  const int found = FindCampaignLocationVariable(location, condition.variable);
  return found < 0 ? nullptr : &Location(location)->variables[static_cast<std::size_t>(found)];
}

bool Compare(CampaignConditionOp op, int v, int c) {
  switch (op) {
    case CampaignConditionOp::kEq: return v == c;
    case CampaignConditionOp::kGt: return v > c;
    case CampaignConditionOp::kLt: return v < c;
    case CampaignConditionOp::kGe: return v >= c;
    case CampaignConditionOp::kLe: return v <= c;
    case CampaignConditionOp::kNe: return v != c;
    // Assigning and adding are effects, not comparisons, so a check or diplomacy condition that
    // carries one of them never holds.
    case CampaignConditionOp::kAssign:
    case CampaignConditionOp::kAdd: return false;
  }
  return false;
}

// An empty list holds, so a place or action without conditions is open.
bool AllHold(int location, const std::vector<CampaignCondition>& conditions) {
  return std::ranges::all_of(conditions, [&](const CampaignCondition& condition) {
    return TestCampaignCondition(location, condition);
  });
}

// Without an interface the help is simply empty, and the menu rows can still be built.
std::string MenuHelp(int index) {
  if (!Component<InterfaceSystem>::Exists()) return {};
  return TheInterface().GetInterfaceString(kMenuHelp, index);
}

void MakeInformationEntry(int location, CampaignAction& entry) {
  entry.type = CampaignActionType::kLocationInformation;
  entry.location = location;
  entry.help = MenuHelp(kInformationHelp);
}

void MakeCloseEntry(CampaignAction& entry) {
  entry.type = CampaignActionType::kCloseMenu;
  entry.help = MenuHelp(kCloseHelp);
}

void MakeTravelEntry(int location, CampaignAction& entry) {
  const int from = TheCampaign().current.index;
  entry.type = CampaignActionType::kTravel;
  entry.destination = location;
  entry.travelDays = GetCampaignTravelTime(from, location);
  entry.name = GetCampaignLinkText(from, location).value_or("");
  // The singular text takes only the way's name, the other one the name and then the number; zero
  // days also uses the second.
  entry.help = entry.travelDays == 1
                   ? Format(MenuHelp(kTravelOneDayHelp), entry.name)
                   : Format(MenuHelp(kTravelDaysHelp), entry.name, entry.travelDays);
}

// Only leading digits count, as the end of the parse is not checked: "1x" reads as 1. Empty text,
// text without a number and numbers outside the sets give the standard set.
NamingSet ParseNamingSet(std::string_view text) {
  int set = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), set);
  if (error != std::errc{} || set < 0 || set >= kNamingSetCount) return NamingSet::kStandard;
  return static_cast<NamingSet>(set);
}

// The actions that the current place offers now, in the order of its list.
std::vector<int> AvailableActions(int location) {
  // The results are indices into the campaign's action list, not positions in the place's own
  // list.
  std::vector<int> available;
  const CampaignLocation* place = Location(location);
  if (place == nullptr) return available;
  for (const CampaignActionRef& ref : place->actions) {
    if (ref.index < 0 || ref.index >= static_cast<int>(TheCampaign().actions.size())) continue;
    const CampaignAction& action = TheCampaign().actions[static_cast<std::size_t>(ref.index)];
    if (AllHold(location, action.conditions)) available.push_back(ref.index);
  }
  return available;
}

bool GetCurrentPlaceEntry(int location, int n, CampaignAction& entry) {
  const std::vector<int> available = AvailableActions(location);
  std::vector<CampaignAction>& actions = TheCampaign().actions;
  // Names are drawn for all offered retinue actions that want one, whichever row was asked for,
  // and stored in the campaign's own actions. This has to precede the copy below, or the row would
  // carry the earlier name.
  for (const int index : available) {
    CampaignAction& action = actions[static_cast<std::size_t>(index)];
    if (action.type == CampaignActionType::kRetinue && action.randomName) {
      action.unitName =
          GenerateRandomName(ParseNamingSet(action.namingSet)).substr(0, campaign::kNameSize - 1);
    }
  }
  const int count = static_cast<int>(available.size());
  if (n >= 0 && n < count) {
    // Copying the action overwrites the whole entry, so the location code that the caller filled
    // in is set aside and put back.
    const std::string code = entry.locationCode;
    entry = actions[static_cast<std::size_t>(available[static_cast<std::size_t>(n)])];
    entry.location = location;
    entry.locationCode = code;
    return true;
  }
  // The fixed rows follow the actions: with three on offer, rows 0 to 2 are actions, 3 is
  // information and 4 closes. That makes the five that CountCampaignLocationMenuEntries gives.
  if (n == count) {
    MakeInformationEntry(location, entry);
    return true;
  }
  if (n == count + 1) {
    MakeCloseEntry(entry);
    return true;
  }
  return false;
}

}  // namespace

bool TestCampaignCondition(int location, const CampaignCondition& condition) {
  int value = 0;
  switch (condition.kind) {
    // These are effects for ApplyCampaignCondition, so as tests they pass and never block a place
    // or an action that lists them.
    case CampaignConditionKind::kVictory:
    case CampaignConditionKind::kDefeat: return true;
    case CampaignConditionKind::kCheck: {
      const CampaignVariable* variable = FindConditionVariable(location, condition);
      // A variable that cannot be found fails the condition whatever the operator, even "not
      // equal".
      if (variable == nullptr) return false;
      value = variable->value;
      break;
    }
    case CampaignConditionKind::kDiplomacy:
      if (condition.side < 0 || condition.side >= campaign::kSides) return false;
      value = TheCampaign().diplomacy[static_cast<std::size_t>(condition.side)];
      break;
  }
  return Compare(condition.op, value, condition.value);
}

bool ApplyCampaignCondition(int location, bool outcome, const CampaignCondition& condition) {
  const bool acts = (condition.kind == CampaignConditionKind::kVictory && outcome) ||
                    (condition.kind == CampaignConditionKind::kDefeat && !outcome);
  // A victory condition acts only on a true outcome and a defeat condition only on a false one;
  // the other kinds never write.
  if (!acts) return false;
  CampaignVariable* variable = FindConditionVariable(location, condition);
  if (variable == nullptr) return false;
  if (condition.op == CampaignConditionOp::kAssign) {
    variable->value = condition.value;
  } else if (condition.op == CampaignConditionOp::kAdd) {
    variable->value += condition.value;
  } else {
    return false;
  }
  // True means that a variable was written, even if its value came out the same. Saving is left to
  // the caller.
  return true;
}

void RevealCampaignLocation(int location) {
  CampaignLocation* place = Location(location);
  if (place == nullptr) return;
  place->revealed = true;
  // Only a newly revealed neighbour sets this. Neighbours come to light one step deep, and one
  // whose conditions fail stays hidden until a later call finds them met.
  bool changed = false;
  for (const CampaignLink& link : place->links) {
    CampaignLocation* target = Location(link.target);
    if (target == nullptr || target->revealed || !AreCampaignLocationConditionsMet(link.target)) {
      continue;
    }
    target->revealed = true;
    changed = true;
  }
  if (changed) static_cast<void>(SaveCampaignState());
}

bool AreCampaignLocationConditionsMet(int location) {
  const CampaignLocation* place = Location(location);
  return place != nullptr && AllHold(location, place->conditions);
}

bool IsCampaignLocationRevealed(int location) {
  const CampaignLocation* place = Location(location);
  return place != nullptr && place->revealed;
}

CampaignLocationStatus GetCampaignLocationStatus(int location) {
  const int current = TheCampaign().current.index;
  // Tested before anything else, so the hero's own place counts as current even if it was never
  // revealed.
  if (location == current) return CampaignLocationStatus::kCurrent;
  const CampaignLocation* place = Location(location);
  if (place == nullptr || !place->revealed) return CampaignLocationStatus::kHidden;
  // The link is looked for in the list of the place asked about, pointing back at the hero's
  // place; a link listed only at the hero's end does not make it reachable.
  const bool linked = std::ranges::any_of(place->links, [&](const CampaignLink& link) {
    return link.target != location && link.target == current;
  });
  if (linked && AreCampaignLocationConditionsMet(location)) {
    return CampaignLocationStatus::kReachable;
  }
  return CampaignLocationStatus::kRevealed;
}

int CountCampaignLocationMenuEntries(int location) {
  switch (GetCampaignLocationStatus(location)) {
    case CampaignLocationStatus::kHidden: return 0;
    case CampaignLocationStatus::kRevealed: return 2;
    case CampaignLocationStatus::kReachable: return 3;
    case CampaignLocationStatus::kCurrent:
      return 2 + static_cast<int>(AvailableActions(location).size());
  }
  return 0;
}

bool GetCampaignLocationMenuEntry(int location, int n, CampaignAction& entry) {
  // The entry is reset first, so nothing from an earlier row survives in the fields that a fixed
  // row leaves alone.
  entry = CampaignAction{};
  const CampaignLocation* place = Location(location);
  if (place == nullptr) return false;
  entry.location = location;
  entry.locationCode = place->code;
  switch (GetCampaignLocationStatus(location)) {
    case CampaignLocationStatus::kHidden: return false;
    case CampaignLocationStatus::kRevealed:
      if (n == 0) MakeInformationEntry(location, entry);
      if (n == 1) MakeCloseEntry(entry);
      return n == 0 || n == 1;
    case CampaignLocationStatus::kReachable:
      if (n == 0) MakeTravelEntry(location, entry);
      if (n == 1) MakeInformationEntry(location, entry);
      if (n == 2) MakeCloseEntry(entry);
      return n >= 0 && n <= 2;
    case CampaignLocationStatus::kCurrent: return GetCurrentPlaceEntry(location, n, entry);
  }
  return false;
}

// Days count from zero and every year has 365: day count 364 is day 365 of 3800, and 365 is day 1
// of 3801.
int GetCampaignDay() { return TheCampaign().days % kDaysInYear + 1; }
int GetCampaignYear() { return kFirstYear + TheCampaign().days / kDaysInYear; }

CampaignRelationClass GetCampaignRelationClass(int side) {
  if (side < 0 || side >= campaign::kSides) return CampaignRelationClass::kNeutral;
  const int d = TheCampaign().diplomacy[static_cast<std::size_t>(side)];
  // The tests run upwards, so each needs only its upper bound: -5 and below is an enemy, -4 to 4
  // neutral, 5 to 14 a friend, 15 and above an ally.
  if (d <= -5) return CampaignRelationClass::kEnemy;
  if (d <= 4) return CampaignRelationClass::kNeutral;
  if (d <= 14) return CampaignRelationClass::kFriend;
  return CampaignRelationClass::kAlly;
}

int FindNearestCampaignLocation(int x, int y, int radius, bool revealedOnly) {
  int best = kFarthest;
  int found = -1;
  const std::vector<CampaignLocation>& locations = TheCampaign().locations;
  for (std::size_t i = 0; i < locations.size(); ++i) {
    const CampaignLocation& place = locations[i];
    if (revealedOnly && !place.revealed) continue;
    const int dx = std::abs(place.x - x);
    const int dy = std::abs(place.y - y);
    // The radius bounds a square, not a circle: with radius 10, a place 9 off on both axes passes
    // although it is over 12 away.
    if (dx > radius || dy > radius) continue;
    // The distance is cut to whole units, so offsets (3, 4) and (3, 5) both count as 5. The strict
    // comparison then keeps the place that comes first in the list.
    const int distance = static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
    if (distance < best) {
      best = distance;
      found = static_cast<int>(i);
    }
  }
  return found;
}

}  // namespace kv
