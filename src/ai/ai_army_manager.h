// The armies of one computer player: it fills them with idle units, sends a share of its units to
// garrisons, keeps a mix of army types, and gives each army in turn a target from lists of what
// the other players own.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "ai/ai_army.h"
#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

class AiArmyOwner;
class LogicObjectBase;
class UnitLogicObject;

inline constexpr int kMaxAiArmies = 100;
inline constexpr int kMaxArmyTargets = 200;
inline constexpr int kConversionTargetList = kPlayerCount;  // After one list for each player.
inline constexpr int kTargetListCount = kPlayerCount + 1;
inline constexpr int kMaxGarrisonEntries = 39;

struct AiTargetEntry {
  int danger = 0;
  int priority = 0;
  Cell tile;
  ObjectId target = kNoObject;
  int kind = 0;       // 1 for a mine and for every building to convert.
  int armyCount = 0;  // Of the conversion list: the first ten armies that go for it.
};

struct AiGarrisonEntry {
  Cell tile;
  int freePlaces = 0;
  ObjectId building = kNoObject;
};

// What ChooseArmyTarget answers besides an entry.
inline constexpr int kNoArmyTarget = -1;
inline constexpr int kKeepArmyTarget = -2;

class AiArmyManager {
 public:
  explicit AiArmyManager(AiArmyOwner& owner);
  // Keeps the owner's answers for as long as it lives.
  explicit AiArmyManager(std::unique_ptr<AiArmyOwner> owner);
  ~AiArmyManager();

  void UpdateAiArmyManager();
  void RemoveUnitFromArmy(int army, ObjectId unit);
  void DeleteAllArmies();

  int GetArmyCount() const { return armyCount_; }
  AiArmy* GetArmy(int slot) const;
  // For the armies: the owner's score of an object as a target.
  int ScoreArmyTarget(const LogicObjectBase& object, bool unitsAllowed) const;

 private:
  void PlanMissions(int focus);
  void AssignIdleUnits();
  void BuildGarrisonList();
  bool SendUnitToGarrison(UnitLogicObject& unit);
  int ChooseArmyForUnit(ObjectId unit);
  int ScoreArmyForUnit(AiArmy& army, UnitLogicObject& unit);
  int NewAiArmy();
  void RebalanceArmyTypes();
  int ChooseArmyTarget(AiArmy& army, int list);
  void RefreshTargetList(int list);
  void FillPlayerTargetList(PlayerId player);
  void FillConversionTargetList();
  std::optional<int> ScoreTargetEntry(const AiArmy& army, const AiTargetEntry& entry,
                                      bool searched);
  int ResourceValue(const LogicObjectBase& mine) const;
  std::array<int, 10> CountArmyTypes() const;

  AiArmyOwner& owner_;
  std::array<std::unique_ptr<AiArmy>, kMaxAiArmies> armies_;
  int armyCount_ = 0;
  std::array<std::vector<AiTargetEntry>, kTargetListCount> targetLists_;
  std::array<int, kTargetListCount> listRefreshTimes_{};
  std::array<bool, kTargetListCount> listRefreshed_{};
  int nextArmy_ = 0;
  std::vector<AiGarrisonEntry> garrisons_;
  std::unique_ptr<AiArmyOwner> ownedOwner_;
};

}  // namespace kv
