// What is known of the present world besides its components.
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "scenario/scenario_header.h"

namespace kv {
namespace {

constexpr FourCc kRunningHeaderTag = "SSHC"_cc;

struct RunningScenario {
  ScenarioHeader header;
  bool battleMode = false;
  bool startComplete = false;
};

// Shared by all the accessors below; both flags start out false.
RunningScenario running;

}  // namespace

bool IsBattleMode() { return running.battleMode; }
void SetBattleMode(bool battle) { running.battleMode = battle; }

bool IsBattleStartComplete() { return running.startComplete; }
void SetBattleStartComplete(bool complete) { running.startComplete = complete; }

// Hands out a copy, so changes to it reach the running scenario only through
// SetRunningScenarioHeader.
ScenarioHeader CopyRunningScenarioHeader() { return running.header; }
void SetRunningScenarioHeader(const ScenarioHeader& header) { running.header = header; }

// On a random map the header's name is ignored in favour of kRandomMapName.
std::string GetRunningScenarioName() {
  return std::string(TheBattle().randomMap ? kRandomMapName : running.header.name.View());
}

bool SaveScenarioHeaderChunk(BinaryFile& file) {
  return WriteChunk(file, kRunningHeaderTag, running.header);
}

// Reads the bare record, with no check of the tag that saving passes to WriteChunk, so the file
// must already stand at the record itself.
bool LoadScenarioHeaderChunk(BinaryFile& file) { return file.ReadRecord(running.header); }

}  // namespace kv
