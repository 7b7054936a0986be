/*
 * Copies the name, description and icon of each profile in the store into a flat list, from which
 * the getters answer by row. The list is a snapshot: later changes in the store show only after it
 * is built again.
 */
#include "data/texts/unit_ai_profile_list.h"

#include <vector>

#include "ai/unit_ai_profile_store.h"
#include "data/code_table.h"

namespace kv {
namespace {

constexpr std::size_t kMaxNameLength = 31;
constexpr std::size_t kMaxDescriptionLength = 255;

std::vector<UnitAiProfileListEntry> profiles;

}  // namespace

void BuildUnitAiProfileList() {
  // Without this, a second build would append the profiles again.
  FreeUnitAiProfileList();
  const UnitAiProfileStore& store = GetUnitAiProfileStore();
  for (int profile = 0; profile < store.GetUnitAiProfileCount(); ++profile) {
    // Entries are added in the store's order, so a row number is also the profile's number there.
    profiles.push_back({store.GetUnitAiProfileName(profile).substr(0, kMaxNameLength),
                        store.GetUnitAiProfileDescription(profile).substr(0, kMaxDescriptionLength),
                        store.GetUnitAiProfileIconIndex(profile)});
  }
}

void FreeUnitAiProfileList() { profiles.clear(); }

int GetUnitAiProfileListCount() { return static_cast<int>(profiles.size()); }
// A reference to a listed row holds only until the list is next built or freed.
const UnitAiProfileListEntry& GetUnitAiProfileListEntry(int n) { return RowOrBlank(profiles, n); }
std::string GetUnitAiProfileListDescription(int n) { return RowOrBlank(profiles, n).description; }
int GetUnitAiProfileListValue(int n) { return RowOrBlank(profiles, n).icon; }

}  // namespace kv
