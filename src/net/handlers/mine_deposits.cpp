// What is left in the mines travels four mines at a time, since only the machine that runs a mine
// draws on it. Each machine walks its own mines in turn, over successive income cycles.

#include <cstdint>
#include <vector>

#include "battle/battle_state.h"
#include "core/dice.h"
#include "net/authority.h"
#include "net/handlers/buildings.h"
#include "net/messages/buildings.h"
#include "net/send.h"
#include "world/buildings/building.h"
#include "world/buildings/mines.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr int kMaxListedMines = 256;
// On the host, one cycle in this many carries only the neutral side's mines.
constexpr int kNeutralCycleDie = 10;

std::int16_t allSidesCursor = 0;
std::int16_t oneSideCursor = 0;

bool IsMine(const BuildingLogicObject& building) {
  return GetMineResourceKind(building).has_value();
}

void ListMines(PlayerId side, std::vector<ObjectId>& mines) {
  for (LogicObjectBase& object : ObjectsOf(side)) {
    if (std::ssize(mines) >= kMaxListedMines) return;
    const BuildingLogicObject* building = AsBuilding(&object);
    if (building != nullptr && IsMine(*building)) mines.push_back(building->GetObjectId());
  }
}

// Fills the four places from the cursor on, and sends them if any was filled. A mine that has gone
// since it was listed leaves its place empty.
void SendFromCursor(const std::vector<ObjectId>& mines, std::int16_t& cursor) {
  if (mines.empty()) return;
  if (cursor >= std::ssize(mines) || cursor < 0) cursor = 0;
  MineDepositsMessage message;
  message.sender = GetLocalPlayer();
  bool any = false;
  for (int place = 0; place < MineDepositsMessage::kMines; ++place) {
    const ObjectId id = mines[cursor];
    if (BuildingLogicObject* mine = FindBuildingById(id)) {
      message.mines[place] = id;
      message.deposits[place] = GetMineDeposit(*mine);
      any = true;
    }
    if (++cursor == std::ssize(mines)) break;
  }
  if (any) SendGameMessage(message);
}

void SendSideBuildingAttackValues(PlayerId side) {
  if (!IsSideInPlay(side) || !IsPlayerRunHere(side)) return;
  std::vector<ObjectId> mines;
  ListMines(side, mines);
  SendFromCursor(mines, oneSideCursor);
}

}  // namespace

void BroadcastMineDeposits() {
  if (IsSessionHost() && RollDice(1, kNeutralCycleDie, 0) == 1) {
    return SendSideBuildingAttackValues(kNeutralPlayer);
  }
  std::vector<ObjectId> mines;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSideInPlay(side) && IsPlayerRunHere(side)) ListMines(side, mines);
  }
  SendFromCursor(mines, allSidesCursor);
}

void HandleMineDepositsMessage(const MineDepositsMessage& message) {
  // The sender's own copy. Places left empty hold no id, and find no mine.
  if (IsPlayerRunHere(message.sender)) return;
  for (int place = 0; place < MineDepositsMessage::kMines; ++place) {
    if (BuildingLogicObject* mine = FindBuildingById(message.mines[place])) {
      SetMineDeposit(*mine, message.deposits[place]);
    }
  }
}

}  // namespace kv
