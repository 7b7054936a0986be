// Feeds any bytes at all to the receive routine of a machine in a running network battle, as if
// they came from the other machines, a stranger among them. Each input is a run of packets:
// a sender byte, a two-byte length and that many bytes. The battle lasts for a few hundred
// inputs, so that later messages find the units, buildings and chests that earlier ones made;
// receive_fuzz.dict holds the message ids.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/component.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "data/object_removal.h"
#include "net/dispatch.h"
#include "net/messages/creation.h"
#include "net/session/net_session.h"
#include "net/unit_arrival.h"
#include "sprites/object_grid.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"

namespace kv {
namespace {

constexpr int kMapSize = 32;
constexpr FourCc kSoldier = "AHSX"_cc;
constexpr PeerId kStranger{13};
constexpr PeerId kSenders[] = {kHostMachine, kSecondMachine, kThirdMachine, kStranger};

TestGraphic SoldierGraphic() {
  constexpr Size kCell{4, 4};
  const auto sheet = [&](SpriteAction action, int frames) {
    IndexedPicture picture{{kCell.width * frames, kCell.height * 8},
                           Bytes(static_cast<std::size_t>(kCell.width * frames * kCell.height * 8),
                                 sprite_code::kTransparent)};
    return TestAction{
        action, {.frameCount = frames, .hotspot = {2, 2}, .frameSize = kCell}, MakeSheet(picture)};
  };
  return {kSoldier,
          {sheet(SpriteAction::kStand, 2), sheet(SpriteAction::kWalk, 4),
           sheet(SpriteAction::kAttack, 4), sheet(SpriteAction::kDeath, 2),
           sheet(SpriteAction::kCast, 4)}};
}

// A battle between three machines, seen from the second, with a few soldiers of each side.
class SmallBattle {
 public:
  SmallBattle() {
    ArmyType soldier = MakeArmyType(kSoldier);
    soldier.walkWeights.fill(1);
    types_.AddArmy(soldier);
    Component<ObjectGrid>::Create(kMapSize);
    SetGameClock(10'000);
    SetBattleMapSize(kMapSize);
    SetGameMode(GameMode::kMultiplayer);
    TheNetSession().MarkGameInProgress();
    SetBattleInputMode(BattleInputMode::kPlaying);
    for (PlayerId side = 0; side < 3; ++side) {
      for (int i = 0; i < 3; ++i) {
        const UnitRecord record{
            .combat = 10, .speed = 10, .maxHitPoints = 100, .sightClass = 8, .hitPoints = 100};
        PlaceNewUnit({.id = kAllocateId, .owner = side, .code = kSoldier, .record = record},
                     {4 + 8 * side, 4 + 4 * i});
      }
    }
  }
  SmallBattle(const SmallBattle&) = delete;
  ~SmallBattle() {
    SetBattleInputMode(BattleInputMode::kHeld);
    if (HasBattleWorld()) {
      for (PlayerId player = 0; player < kPlayerCount; ++player) {
        std::vector<LogicObjectBase*> objects;
        for (LogicObjectBase& object : ObjectsOf(player)) objects.push_back(&object);
        for (LogicObjectBase* object : objects) {
          RemoveObjectPair(object, &object->GetDisplayObject());
        }
      }
    }
    Component<ObjectGrid>::Destroy();
  }

 private:
  BareWorld world_{kMapSize};  // Its machine outlives the network, which reaches a safe point.
  FakeNetwork network_{kSecondMachine};
  TestArchives archives_;
  TestDisplay display_{world_.Home()};
  TestTypes types_;
  TestMapView view_{kMapSize};
  TestSprites sprites_{{SoldierGraphic()}};
};

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  constexpr int kInputsPerBattle = 500;
  static std::unique_ptr<SmallBattle> battle;
  static int inputs = 0;
  if (inputs++ % kInputsPerBattle == 0) {
    battle.reset();
    battle = std::make_unique<SmallBattle>();
  }
  std::span<const std::uint8_t> input(data, size);
  while (input.size() >= 3) {
    const PeerId sender = kSenders[input[0] % std::size(kSenders)];
    const std::size_t length = std::min<std::size_t>(input[1] | input[2] << 8, input.size() - 3);
    ReceiveSessionMessage(input.subspan(3, length), sender);
    input = input.subspan(3 + length);
  }
  // As the main loop does after each frame: what handlers put off happens now.
  ReachSafePoint();
  return 0;
}
