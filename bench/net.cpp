// How much one machine sends to each of the others in a six-player battle with 600 units in
// action. This machine hosts and runs every side, five of them for computer players, so that all
// the traffic of the battle leaves from here: what goes down one link is then at least what any
// machine of a real game sends to any other, where each runs only its own side. The messages go
// through the session's own bundling; each datagram is counted with the bytes of the transport's
// frame, ENet's headers and UDP over IPv4 around it.

#include <array>
#include <iostream>
#include <map>
#include <memory>

#include "app/application.h"
#include "audio/video_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "figures.h"
#include "net/creation.h"
#include "net/session/net_peer.h"
#include "net/session/net_session.h"
#include "net/session/send_coalescer.h"
#include "platform/headless/headless_platform.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kMachines = 6;
constexpr int kUnitsPerSide = 100;
constexpr FourCc kSoldier = "AHBX"_cc;
constexpr std::uint32_t kWarmUpMs = 20000;
constexpr std::uint32_t kMeasuredMs = 30000;
// Frame kind 1, ENet's protocol header 4 and command header 6, UDP 8 and IPv4 20. ENet may
// pack several messages into one datagram, so this is the most that a message can cost.
constexpr std::size_t kDatagramOverhead = 1 + 4 + 6 + 8 + 20;
// Two armies of three sides each, face to face on the open ground north of the golden heart.
constexpr std::array<Cell, kMachines> kCamps = {
    {{110, 80}, {122, 80}, {110, 92}, {122, 92}, {110, 104}, {122, 104}}};

PeerId MachineId(int position) { return PeerId{static_cast<std::uint32_t>(position + 1)}; }

// The other five machines exist only as counters of what is sent to them.
class CountingPeer final : public NetPeer {
 public:
  CountingPeer()
      : coalescer_([this](PeerId to, ByteSpan bytes, Delivery) { Count(to, bytes.size()); }) {
    coalescer_.ResetMessageCoalescer(ThePlatform().Milliseconds());
  }

  bool Host(std::string_view, int) override { return true; }
  bool Connect(const HostListEntry&) override { return false; }
  bool EnumerateHosts(std::string_view, std::function<void(const HostListEntry&)>) override {
    return false;
  }
  void CancelEnumeration() override {}
  void SetLocalName(std::string_view) override {}
  void SetMaxPlayers(int) override {}
  std::optional<std::string> GetLocalAddress() const override { return std::nullopt; }
  bool IsPeerHost() const override { return true; }
  PeerId LocalId() const override { return MachineId(0); }
  PeerId HostId() const override { return MachineId(0); }
  int PlayerCount() const override { return kMachines; }
  std::optional<std::string> PlayerName(PeerId player) const override {
    const auto id = static_cast<std::uint32_t>(player);
    if (id < 1 || id > kMachines) return std::nullopt;
    return Format("Machine %d", id);
  }

  void QueueNetMessage(ByteSpan message, PeerId to, Delivery delivery) override {
    coalescer_.CoalesceNetMessage(to, message, delivery, TheNetSession().IsGameInProgress());
  }
  void PumpNetPeer() override {
    coalescer_.NoteCoalescerTime(ThePlatform().Milliseconds());
    coalescer_.FlushBundleIfDue();
  }

  void StartCounting() { sent_ = {}; }
  std::size_t Busiest() const {
    std::size_t most = 0;
    for (const std::size_t bytes : sent_) most = std::max(most, bytes);
    return most;
  }

 private:
  void Count(PeerId to, std::size_t bytes) {
    for (int position = 1; position < kMachines; ++position) {
      if (to == kEveryPeer || to == MachineId(position))
        sent_[position] += bytes + kDatagramOverhead;
    }
  }

  MessageCoalescer coalescer_;
  std::array<std::size_t, kMachines> sent_{};
};

BattleLineUp SixSides() {
  BattleLineUp lineUp;
  for (PlayerId side = 0; side < kMachines; ++side) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].colour = side;
    lineUp.sides[side].computerLevel = 1;
    lineUp.computerLed[side] = side != 0;
  }
  lineUp.playerCount = kMachines;
  return lineUp;
}

// The battle goes on as a network game with six seated machines.
CountingPeer& SeatSixMachines() {
  auto peer = std::make_unique<CountingPeer>();
  CountingPeer& counting = *peer;
  NetSession& session = TheNetSession();
  session.InitNetSession(std::move(peer));
  for (int position = 0; position < kMachines; ++position) {
    session.HandlePlayerCreated(MachineId(position));
    session.SetSideAtPosition(position, position);
  }
  SetGameMode(GameMode::kMultiplayer);
  session.MarkGameInProgress();
  return counting;
}

int PlaceArmies() {
  int placed = 0;
  for (PlayerId side = 0; side < kMachines; ++side) {
    // More than a side may raise, so that each has its hundred.
    ArmyStrength army = GetArmyStrength(side);
    army.limit = std::max(army.limit, army.size + 2 * kUnitsPerSide);
    SetArmyStrength(side, army);
    // Woods and rocks leave some cells of a camp bare; its rows go on until it has its hundred.
    int sidePlaced = 0;
    for (int cell = 0; sidePlaced < kUnitsPerSide && cell < 3 * kUnitsPerSide; ++cell) {
      const Cell near{kCamps[side].x + cell % 10, kCamps[side].y + cell / 10};
      const std::optional<Cell> spot = FindFreeMapSpot(near);
      if (!spot) continue;
      RequestCreateUnit(kSoldier, TileToWorldPixelCentre(*spot), InitUnitFromType(side, kSoldier));
      ProcessCreationQueues();  // So that the next one finds this one's cell taken.
      ++sidePlaced;
    }
    placed += sidePlaced;
  }
  return placed;
}

std::vector<UnitLogicObject*> SoldiersOf(PlayerId side) {
  std::vector<UnitLogicObject*> soldiers;
  for (int index = 0; index < kObjectIdCount; ++index) {
    auto* unit = ObjectAs<UnitLogicObject>(FindObjectById(ObjectId{index}));
    if (unit && unit->GetObjectCode() == kSoldier && unit->GetObjectOwner() == side) {
      soldiers.push_back(unit);
    }
  }
  return soldiers;
}

// Each soldier goes for one of the army across the way; the rest follows from the fighting.
int SendArmiesAtEachOther() {
  int ordered = 0;
  for (PlayerId side = 0; side < kMachines; ++side) {
    const std::vector<UnitLogicObject*> own = SoldiersOf(side);
    const std::vector<UnitLogicObject*> foes = SoldiersOf(side ^ 1);
    if (foes.empty()) continue;
    for (std::size_t i = 0; i < own.size(); ++i) {
      if (IssueUnitTargetOrder(*own[i], *foes[i % foes.size()])) ++ordered;
    }
  }
  return ordered;
}

int CountLiveUnits() {
  int alive = 0;
  for (int index = 0; index < kObjectIdCount; ++index) {
    const LogicObjectBase* object = FindObjectById(ObjectId{index});
    if (object && object->GetObjectCode() == kSoldier && object->IsObjectAlive()) ++alive;
  }
  return alive;
}

// As a player does, with a key.
void SkipTheOpeningVideo(HeadlessPlatform& machine) {
  if (!IsAnyVideoPlaying()) return;
  machine.Inject({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kEscape});
  machine.Inject({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kEscape});
  while (machine.HasEvents()) {
    if (!StepMainLoop()) return;
  }
}

void PassGameTime(std::uint32_t milliseconds) {
  const std::uint32_t end = ThePlatform().Milliseconds() + milliseconds;
  while (static_cast<std::int32_t>(end - ThePlatform().Milliseconds()) > 0) {
    if (!StepMainLoop()) return;
  }
}

}  // namespace
}  // namespace kv

int main() {
  using namespace kv;
  auto platform =
      std::make_unique<HeadlessPlatform>(ExecutablePath().parent_path().parent_path() / "game");
  HeadlessPlatform& machine = *platform;
  InstallPlatform(std::move(platform));
  if (!StartApplication("vorundale")) return EXIT_FAILURE;
  SkipTheOpeningVideo(machine);
  SetBattleLineUp(SixSides());
  if (!StartScenarioBattle("Sixfold Crown")) return EXIT_FAILURE;
  PassGameTime(500);
  CountingPeer& peer = SeatSixMachines();
  const int placed = PlaceArmies();
  const int ordered = SendArmiesAtEachOther();
  PassGameTime(kWarmUpMs);
  peer.StartCounting();
  const int aliveBefore = CountLiveUnits();
  PassGameTime(kMeasuredMs);
  const int aliveAfter = CountLiveUnits();
  const double busiest = static_cast<double>(peer.Busiest()) / (kMeasuredMs / 1000.0) / 1000.0;
  std::cout << Format(
      "net: %d soldiers placed and %d sent at the enemy; %d alive when counting began, %d at its "
      "end\n",
      placed, ordered, aliveBefore, aliveAfter);
  DeleteBattleWorld(SpriteBankFate::kDelete);
  TheNetSession().InitNetSession();
  ShutdownApplication();
  InstallPlatform(nullptr);

  Figures figures;
  figures.AtMost("net.busiest_link", busiest, "kB/s", 30);
  return figures.ExitCode();
}
