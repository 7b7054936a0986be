// How a unit behaves while it has no orders. Nine profiles are built in, and files may add more.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ai/unit_ai_profile.h"
#include "core/geometry.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// The built-in ones that rules single out.
inline constexpr int kStandGroundProfile = 1;
inline constexpr int kGuardianProfile = 2;  // A hero's.
inline constexpr int kRampantProfile = 4;
inline constexpr int kScoutProfile = 5;
inline constexpr int kSentryProfile = 6;    // Where a lost ward leaves its defender.
inline constexpr int kDefenderProfile = 7;  // Follows its designated target.
inline constexpr int kBuiltInProfiles = 9;
inline constexpr int kMaxUnitAiProfiles = 100;
// Blows are remembered for a few seconds, and at most this many at once: when more come, the
// oldest, the next to age out anyway, makes room.
inline constexpr int kMaxUnitAiRecentEvents = 1024;

class UnitAiProfileStore {
 public:
  // Built in, and then the player's files in the order of the file list.
  UnitAiProfileStore();

  int GetUnitAiProfileCount() const { return static_cast<int>(profiles_.size()); }
  // Null for an index that this store does not have.
  const UnitAiProfile* GetUnitAiProfile(int profile) const;
  std::string GetUnitAiProfileName(int profile) const;
  std::string GetUnitAiProfileDescription(int profile) const;
  int GetUnitAiProfileIconIndex(int profile) const;
  bool DoesUnitAiProfileNeedTarget(int profile) const;

  // Adds the file's profile when it is whole and of this version. False when it was left out.
  bool LoadUnitAiProfileFile(std::string_view path);

  // Cancels an order that the old profile gave, and makes the unit's cell its home.
  void AssignUnitAiProfile(ObjectId unit, int profile, ObjectId target = kNoObject);
  void RunUnitAi(ObjectId unit);

  // A profile that needs a target waits until the player has clicked one.
  UnitLogicObject* FindUnitAwaitingAiTarget() const;
  void SetAwaitedAiTarget(ObjectId target);

  // Blows are remembered for a few seconds, by the real clock.
  void AddUnitAiRecentEvent(const LogicObjectBase& attacker, const LogicObjectBase& victim);
  void PurgeUnitAiEvents();
  // The blows of a battle name its objects, whose ids the next battle gives out again.
  void ForgetUnitAiEvents();
  // The attacker of the newest blow that the victim took, unless the remembered one is found
  // first on the way there.
  std::optional<ObjectId> FindRecentAttacker(ObjectId victim, ObjectId remembered);
  bool WasRecentlyHit(ObjectId victim);

  // What a behaviour order carries: 1 unless the rule that gives it also applies during the
  // player's own orders, whose orders it then counts as.
  int GetAiOrderMark() const {
    return currentRule_ != nullptr && currentRule_->duringOrders ? 0 : 1;
  }

 private:
  struct Entry {
    UnitAiProfileHeader header;
    UnitAiProfile body;
  };
  struct RecentEvent {
    ObjectId attacker = kNoObject;
    ObjectId victim = kNoObject;
    std::uint32_t time = 0;
  };

  void AddBuiltInProfiles();
  // The n-th remembered blow, oldest first.
  const RecentEvent& EventAt(int n) const {
    return events_[static_cast<std::size_t>((firstEvent_ + n) % kMaxUnitAiRecentEvents)];
  }

  std::vector<Entry> profiles_;
  // A ring, so that a hit takes nothing from the heap.
  std::array<RecentEvent, kMaxUnitAiRecentEvents> events_{};
  int firstEvent_ = 0;
  int eventCount_ = 0;
  std::optional<std::uint32_t> lastPurge_;
  const UnitAiRule* currentRule_ = nullptr;  // Only during a step.
};

// Made on first use.
UnitAiProfileStore& GetUnitAiProfileStore();

// A unit's home, packed as the profiles' files and saved games keep it: x low, y high, -1 none.
std::int32_t GetUnitAiAnchor(const UnitLogicObject& unit);
void SetUnitAiAnchor(UnitLogicObject& unit, std::int32_t packed);

}  // namespace kv
