/*
 * Builds the list of unit behaviour profiles, nine built in and then those read from ".uai" files,
 * and remembers for a few seconds who hit whom. A profile is known by its position in the list, so
 * the order of adding decides its number. Hits go into a ring of fixed size, and both queries
 * about them drop the aged ones first. The last two functions turn a unit's home into one integer
 * and back.
 */
#include "ai/unit_ai_profile_store.h"

#include <algorithm>
#include <memory>

#include "core/files/binary_file.h"
#include "core/files/file_list.h"
#include "core/files/folders.h"
#include "core/text/game_text.h"
#include "data/texts/name_tables.h"
#include "platform/platform.h"
#include "world/objects/logic_object.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kBuiltInLeash = 20;
// Purges run at most once in kPurgeInterval, so a query can still see a hit that is just under
// 5000 ms old.
constexpr std::uint32_t kEventLifetime = 4000;  // Real milliseconds.
constexpr std::uint32_t kPurgeInterval = 1000;
constexpr std::size_t kMaxNameLength = 39;  // So that a name always ends within its field.
constexpr std::size_t kMaxDescriptionLength = 199;

using enum AiConditionKind;
using enum AiActionKind;

// With expected false the rule wants the test to fail: kWithin with false, kTarget and 20 asks
// that the target is not within 20 tiles.
UnitAiCondition Condition(AiConditionKind kind, bool expected = true,
                          AiSubject subject = AiSubject::kUnit, int value = 0) {
  return {.kind = kind, .subject = subject, .value = value, .enabled = true, .expected = expected};
}

UnitAiAction Action(AiActionKind kind, AiSubject subject = AiSubject::kUnit) {
  return {.valid = true, .kind = kind, .subject = static_cast<std::int16_t>(subject)};
}

// Fills only the first of the five conditions; the others keep their default and stay disabled.
UnitAiRule Rule(int priority, UnitAiCondition condition, UnitAiAction action,
                bool duringOrders = false) {
  UnitAiRule rule;
  rule.conditions[0] = condition;
  rule.action = action;
  rule.priority = priority;
  rule.enabled = true;
  rule.duringOrders = duringOrders;
  return rule;
}

struct BuiltIn {
  // The description is the text with the next id, so each profile takes two ids.
  int nameText;
  int iconIndex;
  // At most UnitAiProfile::kRules, because they are copied into an array of that length without a
  // check.
  std::vector<UnitAiRule> rules;
  UnitAiAction defaultAction;
  bool needsTarget = false;
  bool usesAbilities = false;
};

// Two distances hold the unit to its target. Beyond 20 tiles the move has the top priority and
// applies even during orders; beyond 5 tiles it ranks below both attack rules, so a target 12
// tiles away gives way to a near enemy.
std::vector<UnitAiRule> DefenderRules() {
  constexpr AiSubject kTarget = AiSubject::kTarget;
  return {Rule(100, Condition(kWithin, false, kTarget, 20), Action(kMoveToSubject, kTarget), true),
          Rule(90, Condition(kEnemyNear, true, kTarget), Action(kAttackAroundSubject, kTarget)),
          Rule(80, Condition(kEnemyNear), Action(kAttackAroundSubject)),
          Rule(50, Condition(kWithin, false, kTarget, 5), Action(kMoveToSubject, kTarget))};
}

// The position here becomes the profile's number, so a new entry belongs at the end; the text ids
// do not follow this order (543 comes after 549). An empty default action has valid false.
std::vector<BuiltIn> BuiltInProfiles() {
  UnitAiCondition quietHome = Condition(kEnemyNearHome, false);
  quietHome.leash = true;
  UnitAiCondition enemyInLeash = Condition(kEnemyNear);
  enemyInLeash.leash = true;
  return {
      {537,
       0,
       {Rule(100, Condition(kRecentlyHit), Action(kFleeAttacker)),
        Rule(90, Condition(kEnemyNear), Action(kFleeEnemies)),
        Rule(80, quietHome, Action(kReturnHome))},
       {}},
      {539, 1, {Rule(100, Condition(kEnemyInRange), Action(kAttackInRange))}, {}},
      {541, 2, {Rule(100, enemyInLeash, Action(kAttackAroundSubject))}, Action(kReturnHome)},
      {545, 3, {Rule(100, Condition(kEnemyNear), Action(kAttackAroundSubject))}, {}},
      {547, 4, {Rule(100, Condition(kEnemyNear), Action(kAttackAroundSubject))}, Action(kWander)},
      {549, 9, {}, Action(kWander)},
      {543,
       7,
       {Rule(100, Condition(kEnemyNear), Action(kAttackAroundSubject))},
       Action(kReturnHome)},
      {551, 5, DefenderRules(), {}, true},
      {553, 6, DefenderRules(), {}, true, true},
  };
}

// Ends at the first NUL or at the length, whichever comes first. Without a NUL, find gives npos
// and min picks the length, so a name of 50 characters keeps 39.
std::string Cut(std::string_view text, std::size_t length) {
  return std::string(text.substr(0, std::min(text.find('\0'), length)));
}

}  // namespace

// The built-in profiles come first, which keeps their numbers 0 to 8 whatever files exist. A
// refused file leaves no gap: the next good one takes its number.
UnitAiProfileStore::UnitAiProfileStore() {
  AddBuiltInProfiles();
  FileList files;
  files.ScanFileList(FileCategory::kUnitProfile, "*.uai");
  for (int i = 0; i < files.GetFileListCount(); ++i) {
    if (GetUnitAiProfileCount() >= kMaxUnitAiProfiles) break;
    if (const std::optional<std::string> path = files.GetFileListPath(i)) {
      static_cast<void>(LoadUnitAiProfileFile(*path));
    }
  }
}

// The texts are copied here, so the game strings must be loaded before the store is made.
void UnitAiProfileStore::AddBuiltInProfiles() {
  for (const BuiltIn& builtIn : BuiltInProfiles()) {
    Entry entry;
    entry.header.name = Cut(GetGameString(TextId{builtIn.nameText}), kMaxNameLength);
    entry.header.description =
        Cut(GetGameString(TextId{builtIn.nameText + 1}), kMaxDescriptionLength);
    entry.body.leashRadius = kBuiltInLeash;
    std::ranges::copy(builtIn.rules, entry.body.rules.begin());
    entry.body.defaultAction = builtIn.defaultAction;
    entry.body.iconIndex = builtIn.iconIndex;
    entry.body.needsTarget = builtIn.needsTarget;
    entry.body.usesAbilities = builtIn.usesAbilities;
    profiles_.push_back(entry);
  }
}

bool UnitAiProfileStore::LoadUnitAiProfileFile(std::string_view path) {
  if (GetUnitAiProfileCount() >= kMaxUnitAiProfiles) return false;
  BinaryFile file;
  if (!file.OpenBinaryFile(path, FileMode::kRead)) return false;
  // Read aside, so that a file that is cut short or of another kind takes no slot.
  Entry entry;
  // The header is checked before the body is read, since it states the body's size and version.
  if (!file.ReadRecord(entry.header) || !entry.header.IsValid()) return false;
  if (!file.ReadRecord(entry.body)) return false;
  const std::string base = GetFileBaseName(path);
  // A name in the table under the file's base name wins over the one in the header; the
  // description follows the same rule.
  const std::string name = FindCuaiName(base).value_or(std::string(entry.header.name.View()));
  const std::string description =
      FindCuaiDescription(base).value_or(std::string(entry.header.description.View()));
  entry.header.name = Cut(name, kMaxNameLength);
  entry.header.description = Cut(description, kMaxDescriptionLength);
  // A leash cannot be shorter than nothing.
  entry.body.leashRadius = std::max(entry.body.leashRadius, 0);
  profiles_.push_back(entry);
  return true;
}

// The range check for the getters below, which turn its null into empty text, 0 or false.
const UnitAiProfile* UnitAiProfileStore::GetUnitAiProfile(int profile) const {
  if (profile < 0 || profile >= GetUnitAiProfileCount()) return nullptr;
  return &profiles_[static_cast<std::size_t>(profile)].body;
}

std::string UnitAiProfileStore::GetUnitAiProfileName(int profile) const {
  if (GetUnitAiProfile(profile) == nullptr) return {};
  return std::string(profiles_[static_cast<std::size_t>(profile)].header.name.View());
}

std::string UnitAiProfileStore::GetUnitAiProfileDescription(int profile) const {
  if (GetUnitAiProfile(profile) == nullptr) return {};
  return std::string(profiles_[static_cast<std::size_t>(profile)].header.description.View());
}

int UnitAiProfileStore::GetUnitAiProfileIconIndex(int profile) const {
  const UnitAiProfile* body = GetUnitAiProfile(profile);
  return body != nullptr ? body->iconIndex : 0;
}

bool UnitAiProfileStore::DoesUnitAiProfileNeedTarget(int profile) const {
  const UnitAiProfile* body = GetUnitAiProfile(profile);
  return body != nullptr && body->needsTarget;
}

void UnitAiProfileStore::AddUnitAiRecentEvent(const LogicObjectBase& attacker,
                                              const LogicObjectBase& victim) {
  const RecentEvent event{attacker.GetObjectId(), victim.GetObjectId(),
                          ThePlatform().Milliseconds()};
  // In a full ring the oldest hit is overwritten and the start moves on by one, so that slot now
  // counts as the newest.
  if (eventCount_ == kMaxUnitAiRecentEvents) {
    events_[static_cast<std::size_t>(firstEvent_)] = event;
    firstEvent_ = (firstEvent_ + 1) % kMaxUnitAiRecentEvents;
    return;
  }
  events_[static_cast<std::size_t>((firstEvent_ + eventCount_) % kMaxUnitAiRecentEvents)] = event;
  ++eventCount_;
}

void UnitAiProfileStore::PurgeUnitAiEvents() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (lastPurge_ && now - *lastPurge_ < kPurgeInterval) return;
  lastPurge_ = now;
  // Kept in order, oldest first, closing the gaps that the aged ones leave.
  int kept = 0;
  for (int n = 0; n < eventCount_; ++n) {
    const RecentEvent event = EventAt(n);
    if (now - event.time > kEventLifetime) continue;
    // The target place is never past the one being read, so no unread hit is lost. With ages 5000,
    // 3000 and 1000 the first is dropped and the others move to places 0 and 1.
    events_[static_cast<std::size_t>((firstEvent_ + kept) % kMaxUnitAiRecentEvents)] = event;
    ++kept;
  }
  eventCount_ = kept;
}

// Clearing the purge time as well lets the next query purge at once.
void UnitAiProfileStore::ForgetUnitAiEvents() {
  firstEvent_ = 0;
  eventCount_ = 0;
  lastPurge_.reset();
}

// Prefers the remembered attacker while one of its hits is still held, so a victim hit by several
// does not keep switching; otherwise the latest one wins. After hits by 7, 9 and 12, remembering 9
// gives 9 and remembering 3 gives 12.
std::optional<ObjectId> UnitAiProfileStore::FindRecentAttacker(ObjectId victim,
                                                               ObjectId remembered) {
  PurgeUnitAiEvents();
  std::optional<ObjectId> attacker;
  for (int n = 0; n < eventCount_; ++n) {
    const RecentEvent& event = EventAt(n);
    if (event.victim != victim) continue;
    if (event.attacker == remembered) return remembered;
    attacker = event.attacker;
  }
  return attacker;
}

bool UnitAiProfileStore::WasRecentlyHit(ObjectId victim) {
  PurgeUnitAiEvents();
  for (int n = 0; n < eventCount_; ++n) {
    if (EventAt(n).victim == victim) return true;
  }
  return false;
}

// Made on the first call, which reads texts and scans for files, so both must be ready by then.
UnitAiProfileStore& GetUnitAiProfileStore() {
  static const std::unique_ptr<UnitAiProfileStore> store = std::make_unique<UnitAiProfileStore>();
  return *store;
}

std::int32_t GetUnitAiAnchor(const UnitLogicObject& unit) {
  if (unit.home == kNoCell) return -1;
  // The mask keeps a negative x from spilling into the half that holds y. Cell (5, 3) gives 3 *
  // 65536 + 5 = 196613.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(unit.home.x & 0xFFFF) |
                                   static_cast<std::uint32_t>(unit.home.y) << 16);
}

// The reverse of GetUnitAiAnchor: 196613 gives (5, 3), and -1 clears the home. The casts to 16
// bits bring back negative coordinates.
void SetUnitAiAnchor(UnitLogicObject& unit, std::int32_t packed) {
  unit.home = packed == -1 ? kNoCell
                           : Cell{static_cast<std::int16_t>(packed & 0xFFFF),
                                  static_cast<std::int16_t>(packed >> 16)};
}

}  // namespace kv
