// Messages about a building's life: its construction, upgrades, repairs and owners.
#pragma once

#include <array>

#include "data/resources.h"
#include "net/messages/wire_fields.h"

namespace kv {

struct GrantResearchMessage {
  static constexpr MessageId kId = MessageId::kGrantResearch;
  static constexpr std::size_t kStoredSize = 16;

  ObjectId building{};  // Where it was bought; 0 for a quest's reward.
  PlayerId player = 0;
  FourCc code;
  Cell cell;  // Where anything that it summons appears; none when the building has no exit.

  bool IsValid() const { return IsPlayer(player); }
  constexpr void Fields(auto& io) { io(building, player, code, cell); }
};
static_assert(HasStoredSize<GrantResearchMessage>());

// A side's pick of a special unit. It names the unit, not its place in the choice, since every
// machine leaves its own player's race out of what it offers.
struct SpecialUnitChoiceMessage {
  static constexpr MessageId kId = MessageId::kSpecialUnitChoice;
  static constexpr std::size_t kStoredSize = 6;

  PlayerId side = 0;
  FourCc code;

  bool IsValid() const { return IsPlayer(side); }
  constexpr void Fields(auto& io) { io(wire::Short(side), code); }
};
static_assert(HasStoredSize<SpecialUnitChoiceMessage>());

struct BuildingUpgradeMessage {
  static constexpr MessageId kId = MessageId::kBuildingUpgrade;
  static constexpr std::size_t kStoredSize = 12;

  ObjectId building = kNoObject;
  PlayerId owner = 0;
  FourCc newCode;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) { io(building, owner, newCode); }
};
static_assert(HasStoredSize<BuildingUpgradeMessage>());

// A worker starts to build.
struct ConstructionSiteMessage {
  static constexpr MessageId kId = MessageId::kConstructionSite;
  static constexpr std::size_t kStoredSize = 25;

  ObjectId building = kNoObject;  // None: the host checks the site and assigns it.
  FourCc code;
  ResourceAmounts cost;
  int buildTime = 0;  // In game milliseconds.
  PlayerId owner = 0;
  ObjectId worker = kNoObject;
  Cell cell;

  bool IsValid() const { return IsNewObjectId(building) && IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(building), code, cost, buildTime);
    io(Packed(Bits<3>(owner), SpareBits<13>(), Bits<14>(worker), SpareBits<2>()));
    io(XY<std::uint8_t>(cell), Padding<1>());
  }
};
static_assert(HasStoredSize<ConstructionSiteMessage>());

// A spell raises a finished building.
struct BuildingSpawnMessage {
  static constexpr MessageId kId = MessageId::kBuildingSpawn;
  static constexpr std::size_t kStoredSize = 36;

  ObjectId building = kNoObject;  // None: the host checks the site and assigns it.
  PlayerId owner = 0;
  FourCc code;
  Cell cell;
  FourCc effect;
  int lifetime = 0;  // In game milliseconds; 0 is for ever.

  bool IsValid() const { return IsNewObjectId(building) && IsPlayer(owner) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    io(building, owner, code, cell, Padding<12>(), effect, lifetime);
  }
};
static_assert(HasStoredSize<BuildingSpawnMessage>());

// A worker takes up a site, or leaves it.
struct BuildingWorkMessage {
  static constexpr MessageId kId = MessageId::kBuildingWork;
  static constexpr std::size_t kStoredSize = 26;

  ObjectId building = kNoObject;
  int hitPoints = 0;
  int stage = 0;          // The frame of the site's picture.
  int remainingTime = 0;  // In game milliseconds.
  int totalTime = 0;
  bool workerLeaves = false;
  ObjectId worker = kNoObject;
  int percentDone = 0;

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(building, Short(hitPoints), Short(stage), remainingTime, totalTime, workerLeaves,
       Padding<4>());
    io(At<21>(), worker, Byte(percentDone));
  }
};
static_assert(HasStoredSize<BuildingWorkMessage>());

struct ConstructionCompleteMessage {
  static constexpr MessageId kId = MessageId::kConstructionComplete;
  static constexpr std::size_t kStoredSize = 14;

  ObjectId building = kNoObject;
  PlayerId owner = 0;
  int hitPoints = 0;

  bool IsValid() const { return IsPlayer(owner); }
  constexpr void Fields(auto& io) { io(building, owner, wire::Short(hitPoints), Padding<4>()); }
};
static_assert(HasStoredSize<ConstructionCompleteMessage>());

struct RepairBuildingMessage {
  static constexpr MessageId kId = MessageId::kRepairBuilding;
  static constexpr std::size_t kStoredSize = 20;

  ObjectId building = kNoObject;
  PlayerId payer = 0;
  int mode = 0;  // Which of the repair panel's two offers.
  int hitPoints = 0;
  int seconds = 0;
  ResourceAmounts cost;

  bool IsValid() const { return IsPlayer(payer); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(building, Short(payer), Short(mode), Short(hitPoints), Short(seconds), cost);
  }
};
static_assert(HasStoredSize<RepairBuildingMessage>());

// Answered with a BuildingOwnerMessage for each building.
struct BuildingTransferMessage {
  static constexpr MessageId kId = MessageId::kBuildingTransfer;
  static constexpr std::size_t kStoredSize = 19;

  PlayerId newOwner = 0;
  bool everyMachineActs = false;  // Otherwise only the host.
  ObjectIdList<8> buildings;

  bool IsValid() const { return IsPlayer(newOwner) && buildings.IsValid(); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Byte(newOwner), Byte(buildings.count), everyMachineActs, Short(buildings.ids));
  }
};
static_assert(HasStoredSize<BuildingTransferMessage>());

struct BuildingOwnerMessage {
  static constexpr MessageId kId = MessageId::kBuildingOwner;
  static constexpr std::size_t kStoredSize = 10;

  ObjectId building = kNoObject;
  PlayerId newOwner = 0;

  bool IsValid() const { return IsPlayer(newOwner); }
  constexpr void Fields(auto& io) { io(building, wire::Short(newOwner), Padding<4>()); }
};
static_assert(HasStoredSize<BuildingOwnerMessage>());

// A keep has started to convert the buildings around it.
struct BuildingThreatMessage {
  static constexpr MessageId kId = MessageId::kBuildingThreat;
  static constexpr std::size_t kStoredSize = 2;

  ObjectId building = kNoObject;

  constexpr void Fields(auto& io) { io(wire::Short(building)); }
};
static_assert(HasStoredSize<BuildingThreatMessage>());

// What is left in some of the sender's mines.
struct MineDepositsMessage {
  static constexpr MessageId kId = MessageId::kMineDeposits;
  static constexpr std::size_t kStoredSize = 17;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  static constexpr int kMines = 4;

  PlayerId sender = 0;
  std::array<ObjectId, kMines> mines{kNoObject, kNoObject, kNoObject, kNoObject};
  std::array<int, kMines> deposits{};

  bool IsValid() const { return IsPlayer(sender); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Byte(sender), Short(mines), Short(deposits));
  }
};
static_assert(HasStoredSize<MineDepositsMessage>());

}  // namespace kv
