// The campaign's one state, its lookups and its small accessors.

#include "campaign/campaign_model.h"

#include <algorithm>

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

// The one campaign of the process, of the hero who was named last.
CampaignState state;

// The table is walked from its start, so among rows that share a code the first one wins. The
// result is a position in the table, or -1 when no row has the code.
template <class Table>
int FindCode(const Table& table, std::string_view code) {
  const auto found = std::ranges::find_if(table, [&](const auto& row) { return row.code == code; });
  return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

int FindId(const std::vector<CampaignVariable>& variables, std::string_view id) {
  const auto found = std::ranges::find_if(variables, [&](const auto& row) { return row.id == id; });
  return found == variables.end() ? -1 : static_cast<int>(found - variables.begin());
}

// The one bounds check for location indexes in this file: a -1 from a failed lookup gives nullptr
// here, and each accessor turns that into its own default. The pointer goes stale once the table
// is refilled or cleared.
const CampaignLocation* Location(int index) {
  if (index < 0 || index >= static_cast<int>(state.locations.size())) return nullptr;
  return &state.locations[static_cast<std::size_t>(index)];
}

// Links run one way: a link stored at `from` says nothing of the way back, which needs its own
// entry at `to`. An unknown `from` gives the same nullptr as a missing link.
const CampaignLink* FindLink(int from, int to) {
  const CampaignLocation* location = Location(from);
  if (location == nullptr) return nullptr;
  const auto found = std::ranges::find(location->links, to, &CampaignLink::target);
  return found == location->links.end() ? nullptr : &*found;
}

constexpr StringTableId kPlaceNames{83};
constexpr int kUnknownPlace = 0;

}  // namespace

CampaignState& TheCampaign() { return state; }

void ClearCampaignState() {
  // What the pending battle was about outlives a reload between a battle's start and its end.
  const PendingCampaignBattle kept = state.pending;
  const std::string heroName = std::move(state.heroName);
  // Tables, progress, options and companions all go back to their defaults here, so whatever must
  // survive has to be copied out above and put back below.
  state = CampaignState{};
  state.heroName = heroName;
  // Only the ambush side of the battle is put back. The action and its location stay at index -1
  // with an empty code.
  state.pending.isAmbush = kept.isAmbush;
  state.pending.ambush = kept.ambush;
  state.pending.ambushLocation = kept.ambushLocation;
  state.pending.origin = kept.origin;
  state.pending.destination = kept.destination;
}

void SetCampaignHeroName(std::string_view name) {
  // One place is left for the terminator: with a size of 20, a name of 25 characters keeps its
  // first 19.
  state.heroName = std::string(name.substr(0, campaign::kHeroNameSize - 1));
}

int FindCampaignLocation(std::string_view code) { return FindCode(state.locations, code); }
int FindCampaignAction(std::string_view code) { return FindCode(state.actions, code); }
int FindCampaignAmbush(std::string_view code) { return FindCode(state.ambushes, code); }
int FindCampaignBattleMap(std::string_view code) { return FindCode(state.battleMaps, code); }
int FindCampaignGlobalVariable(std::string_view id) { return FindId(state.globals, id); }

// An unknown location and an unknown id both give -1. The position counts within that location's
// own variables, not the global ones.
int FindCampaignLocationVariable(int location, std::string_view id) {
  const CampaignLocation* place = Location(location);
  return place == nullptr ? -1 : FindId(place->variables, id);
}

// 0 stands for an unknown location and can't be told from a real coordinate of 0.
int GetCampaignLocationX(int location) {
  const CampaignLocation* place = Location(location);
  return place == nullptr ? 0 : place->x;
}

int GetCampaignLocationY(int location) {
  const CampaignLocation* place = Location(location);
  return place == nullptr ? 0 : place->y;
}

// Empty paragraphs are skipped wherever they stand: text, empty, text, empty counts as 2.
int CountCampaignLocationParagraphs(int location) {
  const CampaignLocation* place = Location(location);
  if (place == nullptr) return 0;
  return static_cast<int>(std::ranges::count_if(
      place->description, [](const std::string& text) { return !text.empty(); }));
}

// nullopt means there is no link, while a link without a name gives an empty string.
std::optional<std::string> GetCampaignLinkText(int from, int to) {
  const CampaignLink* link = FindLink(from, to);
  if (link == nullptr) return std::nullopt;
  return link->text;
}

int GetCampaignTravelTime(int from, int to) {
  const CampaignLink* link = FindLink(from, to);
  return link == nullptr ? 0 : link->travelTime;
}

bool IsCampaignLinkByLand(int from, int to) {
  const CampaignLink* link = FindLink(from, to);
  return link == nullptr || link->byLand;
}

int CountCampaignCompanions() {
  return static_cast<int>(std::ranges::count_if(state.companions, [](int m) { return m != -1; }));
}

// `value` changes its meaning with `clear`: the slot to empty when it is set, otherwise the
// mercenary to put into the first free slot.
void SetCampaignCompanion(int value, bool clear) {
  if (clear) {
    if (value < 0 || value >= campaign::kCompanionSlots) return;
    state.companions[static_cast<std::size_t>(value)] = -1;
  } else {
    const auto free = std::ranges::find(state.companions, -1);
    // With both slots taken nothing changes, so nothing is saved either.
    if (free == state.companions.end()) return;
    *free = value;
  }
  SaveCampaignState();
}

bool IsCampaignCompanion(int mercenary) {
  return std::ranges::find(state.companions, mercenary) != state.companions.end();
}

bool HasFreeCampaignCompanionSlot() {
  return CountCampaignCompanions() < campaign::kCompanionSlots;
}

std::optional<int> GetCampaignCompanion(int slot) {
  if (slot < 0 || slot >= campaign::kCompanionSlots) return std::nullopt;
  const int mercenary = state.companions[static_cast<std::size_t>(slot)];
  if (mercenary == -1) return std::nullopt;
  return mercenary;
}

// Changes the state only. Saving is left to the caller, as ApplyCampaignBattleResult does once at
// its end.
void AddCampaignDays(int days) { state.days += static_cast<std::int16_t>(days); }

void SetCampaignOptions(const CampaignOptions& options) { state.options = options; }

int GetCampaignBonusCount() { return static_cast<int>(state.bonuses.size()); }

// With key 0 the bonus's `data` is itself the amount. With another key `data` names what the bonus
// applies to and `level` is the amount: for key 7, a bonus with data 7 and level 2 adds 2, and one
// with data 5 adds nothing.
int SumActiveCampaignBonuses(EffectKind kind, int key) {
  std::int16_t sum = 0;
  for (std::size_t i = 0; i < state.bonuses.size(); ++i) {
    const CampaignBonus& bonus = state.bonuses[i];
    // `bonusEarned` runs parallel to `bonuses`, so both are read at the same position.
    if (!state.bonusEarned[i] || bonus.type != kind) continue;
    if (key == 0) {
      sum = static_cast<std::int16_t>(sum + bonus.data);
    } else if (bonus.data == key) {
      sum = static_cast<std::int16_t>(sum + bonus.level);
    }
  }
  return sum;
}

int GetCampaignGold() { return state.crowns; }

// Replaces the amount rather than adding to it, and writes the state file at once.
void SetCampaignGold(int crowns) {
  state.crowns = crowns;
  SaveCampaignState();
}

CampaignPlayerState GetCampaignPlayerState() {
  return {.scrollStep = state.options.scrollStep,
          .difficulty = state.options.difficulty,
          .sounds = state.options.sounds,
          .screenSize = state.options.screenSize};
}

std::string GetPendingBattleLocationName() {
  const PendingCampaignBattle& pending = state.pending;
  // Ambushes and actions keep their places in separate fields, and only the one chosen by
  // `isAmbush` belongs to this battle.
  const int index = pending.isAmbush ? pending.ambushLocation.index : pending.actionLocation.index;
  const CampaignLocation* place = Location(index);
  if (place == nullptr) return TheInterface().GetInterfaceString(kPlaceNames, kUnknownPlace);
  return place->name;
}

}  // namespace kv
