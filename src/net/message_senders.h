// Who may send a message: the sender column of the routes. A message is a claim by the machine
// that sends it, and each of these says which machine may make it: the one that runs the side or
// the object that it names, the host, or any machine that plays. This machine's own messages are
// never asked about, so a game on one machine refuses nothing.
#pragma once

#include <span>
#include <type_traits>

#include "net/authority.h"
#include "net/sender_checks.h"

namespace kv::senders {

template <class List>
std::span<const ObjectId> IdsOf(const List& list) {
  return std::span(list.ids).first(static_cast<std::size_t>(list.count));
}

// Chat, and what changes only the sender's own view or asks the host a question.
constexpr auto kAnyone = [](const auto&, PeerId) { return true; };

// A machine that plays a side. Chests and their items belong to nobody, and every side uses them.
constexpr auto kPlaying = [](const auto&, PeerId sender) { return IsSenderPlaying(sender); };

// Ids, the neutral and the computer sides, the triggers, and whatever the host alone works out:
// blows, hits, spells, the figures.
constexpr auto kHost = [](const auto&, PeerId sender) { return IsSenderHost(sender); };

// A request without an id goes to the host, which numbers it; with one, only the host sends it.
constexpr auto kHostOnceNumbered = [](const auto& request, PeerId sender) {
  return request.id == kNoObject || IsSenderHost(sender);
};

template <auto Side>
constexpr auto kRunnerOfSide =
    [](const auto& message, PeerId sender) { return IsPlayerRunBy(message.*Side, sender); };

// The object's own machine; and where the message also names its owner, that must be the owner.
template <auto Object>
constexpr auto kRunnerOfObject =
    [](const auto& message, PeerId sender) { return IsObjectRunBy(message.*Object, sender); };

template <auto Object, auto Owner>
constexpr auto kRunnerOfOwnedObject = [](const auto& message, PeerId sender) {
  return IsObjectOfSideRunBy(message.*Object, message.*Owner, sender);
};

template <auto Object, auto Owner>
constexpr auto kHostOrRunnerOfOwnedObject = [](const auto& message, PeerId sender) {
  return IsSenderHost(sender) || IsObjectOfSideRunBy(message.*Object, message.*Owner, sender);
};

// Effects on a list of units: the host's, or the machine's own on its own units.
constexpr auto kHostOrRunnerOfUnits = [](const auto& message, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  for (const ObjectId unit : message.units) {
    if (!IsObjectRunBy(unit, sender)) return false;
  }
  return true;
};

// A unit comes into being at once with an id from its side's range, given by the host or by the
// machine that runs the side; without one it goes to the host, which gives it one.
constexpr auto kCreatorOfUnit = [](const auto& message, PeerId sender) {
  return message.id == kNoObject || IsSenderHost(sender) ||
         IsIdOfSideRunBy(message.id, message.owner, sender);
};

// A new building or unit that the host places: asked for by the side's own machine, numbered and
// sent on by the host.
template <auto Id, auto Owner>
constexpr auto kAskerOfSideThenHost = [](const auto& message, PeerId sender) {
  if (message.*Id != kNoObject) return IsSenderHost(sender);
  return IsPlayerRunBy(message.*Owner, sender);
};

// A transformation is asked for by the machine that runs the unit, and numbered by the host.
constexpr auto kTransformer = [](const auto& message, PeerId sender) {
  if (message.newUnit != kNoObject) return IsSenderHost(sender);
  return IsObjectOfSideRunBy(message.oldUnit, message.owner, sender);
};

constexpr auto kGroupTransformer = [](const auto& message, PeerId sender) {
  const std::span entries =
      std::span(message.entries).first(static_cast<std::size_t>(message.count));
  for (const auto& entry : entries) {
    if (entry.newUnit != kNoObject && !IsSenderHost(sender)) return false;
    if (entry.newUnit == kNoObject && !IsObjectOfSideRunBy(entry.oldUnit, message.owner, sender))
      return false;
  }
  return true;
};

// A step: the unit's own machine moves it, to a cell next to where it was.
constexpr auto kStepper = [](const auto& step, PeerId sender) {
  return IsObjectOfSideRunBy(step.unit, step.owner, sender) &&
         IsStepFromNeighbour(step.unit, step.cell, sender);
};

// A blow or a shot starts where the attacker's machine runs it: a unit, or a tower; and it reaches.
constexpr auto kAttacker = [](const auto& attack, PeerId sender) {
  return IsObjectOfSideRunBy(attack.attacker, attack.attackerOwner, sender) &&
         IsAttackWithinReach(attack.attacker, attack.attackerCell, attack.target, sender);
};

// Buildings change hands at the host's word. A conversion or a spell asks the host for the
// buildings of others on behalf of its own side; what a side that is gone leaves behind every
// machine gives to the neutral side.
constexpr auto kTransferrer = [](const auto& transfer, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  if (transfer.everyMachineActs) {
    return transfer.newOwner == kNeutralPlayer && AreObjectsLeftBehind(IdsOf(transfer.buildings)) &&
           IsSenderPlaying(sender);
  }
  return IsPlayerRunBy(transfer.newOwner, sender);
};

constexpr auto kNewOwnerGiver = [](const auto& message, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  const ObjectId building[] = {message.building};
  return message.newOwner == kNeutralPlayer && AreObjectsLeftBehind(building) &&
         IsSenderPlaying(sender);
};

// Work on a site: by the machine of its side or of the worker that it names, which may be an
// ally's; or by the host, whose clock wears an untended site down.
constexpr auto kSiteWorker = [](const auto& work, PeerId sender) {
  return IsSenderHost(sender) || IsObjectRunBy(work.building, sender) ||
         (IsObjectKnown(work.worker) && IsObjectRunBy(work.worker, sender));
};

// A gift names only its receiver; it comes from the side that the sender plays.
constexpr auto kGiver = [](const auto& gift, PeerId sender) {
  return IsSenderPlaying(sender) && GetSideOfSender(sender) != gift.receiver;
};

// The host judges the end of every side; a side's own machine reports its own result.
constexpr auto kJudgeOfSide = [](const auto& message, PeerId sender) {
  return IsSenderHost(sender) || IsPlayerRunBy(message.side, sender);
};

// An item goes into a hero at the word of the hero's machine, or of the host, which numbers every
// item; into a chest at the word of any side's.
constexpr auto kItemPlacer = [](const auto& put, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  if (put.intoChest) return IsSenderPlaying(sender);
  return IsObjectRunBy(put.container, sender) &&
         (!put.writeHeroRow || IsPlayerRunBy(put.heroRow, sender));
};

// The host confirms what is taken out of a chest or a hero; it is asked by the hero's machine, or
// by any side's for a chest.
constexpr auto kItemTaker = [](const auto& empty, PeerId sender) {
  if (IsSenderHost(sender)) return true;
  if (empty.confirmation != std::remove_cvref_t<decltype(empty)>::kUnconfirmed) return false;
  return empty.fromChest ? IsSenderPlaying(sender) : IsObjectRunBy(empty.container, sender);
};

// A fallen hero's items are dropped by the machine that ran it; other units drop a random item.
constexpr auto kItemDropper = [](const auto& drop, PeerId sender) {
  return drop.player == kNoPlayer ? IsSenderPlaying(sender) : IsPlayerRunBy(drop.player, sender);
};

// A chest's place comes from any side that asks; its id only from the host.
constexpr auto kChestMaker = [](const auto& chest, PeerId sender) {
  return chest.chest == kNoObject ? IsSenderPlaying(sender) : IsSenderHost(sender);
};

}  // namespace kv::senders
