// Where the process stands between start-up and shutdown.
#pragma once

#include <mutex>

namespace kv {

struct ProcessState {
  bool startingUp = true;  // Until the first screen shows; losing the focus suspends nothing yet.
  bool closingFlag = false;
  bool battleDrawEnabled = true;   // Off while a battle is being built or left.
  bool victoryScreenFlag = false;  // Kept by a battle's results screen between its events.
};

const ProcessState& TheProcess();
void ResetProcessState();
void FinishStartingUp();
void SetClosingFlag();
void SetBattleRunning(bool running);
void SetVictoryScreenFlag();
void ClearVictoryScreenFlag();

// Held by the host from allotting an object id until it has sent its reply.
void CreateObjectCreationMutex();
void DisposeObjectCreationMutex();
[[nodiscard]] std::unique_lock<std::recursive_mutex> LockObjectCreation();

}  // namespace kv
