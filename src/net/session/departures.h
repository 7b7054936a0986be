// What becomes of a game when a machine leaves it, or another one becomes its host.
#pragma once

#include <string>

#include "data/players.h"

namespace kv {

struct NewHostMessage;

struct DepartedPlayer {
  int position = 0;           // The one that it had; the session has closed the gap already.
  PlayerId side = kNoPlayer;  // None before the game has started.
  std::string name;
};

// In a running battle the side plays on under the computer.
void HandlePlayerLeft(const DepartedPlayer& player);
void HandlePlayerDroppedMessage(PlayerId side);

// On the machine that has become the host.
void AnnounceNewHost();
void HandleNewHostMessage(const NewHostMessage& message);

}  // namespace kv
