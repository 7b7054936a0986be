/*
 * Holds the flags for the stages of the process, and a mutex that exists from its creation to its
 * disposal. Without one, LockObjectCreation returns a lock that owns nothing, so callers need not
 * ask first.
 */
#include "core/system/process_state.h"

#include <optional>

namespace kv {
namespace {

ProcessState process;
std::optional<std::recursive_mutex> objectCreationMutex;

}  // namespace

const ProcessState& TheProcess() { return process; }

void ResetProcessState() { process = {}; }

void FinishStartingUp() { process.startingUp = false; }

void SetClosingFlag() { process.closingFlag = true; }

void SetBattleRunning(bool running) { process.battleDrawEnabled = running; }

void SetVictoryScreenFlag() { process.victoryScreenFlag = true; }

void ClearVictoryScreenFlag() { process.victoryScreenFlag = false; }

void CreateObjectCreationMutex() { objectCreationMutex.emplace(); }

// No lock may still be held here, as it would later unlock a destroyed mutex.
void DisposeObjectCreationMutex() { objectCreationMutex.reset(); }

std::unique_lock<std::recursive_mutex> LockObjectCreation() {
  if (!objectCreationMutex) return {};
  return std::unique_lock(*objectCreationMutex);
}

}  // namespace kv
