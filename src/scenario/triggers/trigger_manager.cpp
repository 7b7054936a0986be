// The trigger manager: arming the table for a battle, the trigger clock, the flags and their chunk.

#include "scenario/triggers/trigger_manager.h"

#include <algorithm>
#include <string>

#include "audio/sound_types.h"
#include "battle/battle_end.h"
#include "battle/battle_state.h"
#include "core/archives/xcr_manager.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "core/text/language.h"
#include "net/authority.h"
#include "platform/files.h"
#include "scenario/chunk.h"
#include "scenario/triggers/trigger_names.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// Keeps the trigger table and the state that governs it: the active mark, the clock and the flags.
// Creating the manager arms each record, which marks areas on the path grid, finds sounds and
// notes timer periods. From then on StepTriggerManager moves the clock at every third step, and on
// the session host it runs the timed pass for the sides in play. The condition code reads the
// flags and seconds kept here, and the chunk stores them together with the phase.
constexpr FourCc kManagerChunk = "SEVC"_cc;
constexpr int kClockSteps = 3;

// The manager as its chunk stores it.
struct StoredTriggerManager {
  static constexpr std::size_t kStoredSize = 8;

  bool active = false;
  int elapsedSeconds = 0;
  int phase = 0;
  std::uint16_t flags = 0;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    // One byte, one of padding and three 16-bit numbers make the 8 bytes asserted below. The
    // signed 16-bit field has room for 32767 elapsed seconds.
    io(active, Padding<1>(), As<int16_t>(elapsedSeconds), As<int16_t>(phase), flags);
  }
};
static_assert(HasStoredSize<StoredTriggerManager>());

constexpr bool IsAreaKind(TriggerConditionKind kind) {
  using enum TriggerConditionKind;
  return kind == kUnitEntersArea || kind == kHeroEntersArea || kind == kNamedUnitEntersArea;
}

// A square of the given side about the centre, pushed back onto the map whole.
CellRect AreaSquare(Cell centre, int side, Size map) {
  if (side < 2) return {centre.x, centre.y, 1, 1};
  // An even side grows to the next odd number, so that the centre stays in the middle: 4 and 5
  // both give an extent of 5.
  const int half = side / 2;
  const int extent = 2 * half + 1;
  const auto place = [extent](int start, int limit) {
    // On a map 100 wide, an extent of 5 about column 98 starts at 95 instead of 96, and about
    // column 1 it starts at 0.
    return std::max(0, std::min(start, limit - extent));
  };
  return {place(centre.x - half, map.width), place(centre.y - half, map.height), extent, extent};
}

void RegisterTriggerArea(int index, const TriggerRecord& record) {
  if (!HasPathGrid()) return;
  PathGrid& grid = ThePathGrid();
  const Size map{grid.GetPathGridWidth(), grid.GetPathGridHeight()};
  if (!grid.GetBounds().Contains(record.areaCentre)) return;
  const CellRect area = AreaSquare(record.areaCentre, record.condition.extra, map);
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      // A map narrower than the extent leaves the square hanging over the far edge, and those
      // cells are skipped.
      if (x < map.width && y < map.height) std::ignore = grid.SetPathCellRegion({x, y}, index);
    }
  }
}

struct SoundArchive {
  std::string path;
  SoundSource source;
};

// In the order in which a trigger's sound is looked for.
std::array<SoundArchive, 3> SoundArchives() {
  return {{{"Assets\\SoundFX.xcr", SoundSource::kEffects},
           {LanguageFolder() + "CampaignSpeech.xcr", SoundSource::kCampaignSpeech},
           {LanguageFolder() + "GameSpeech.xcr", SoundSource::kGameSpeech}}};
}

void ResolveTriggerSound(TriggerAction& action) {
  if (!IsSafeTriggerName(action.name)) {
    // Switched off here, the action is passed over by RunTriggerActions; the same happens when no
    // file is found.
    action.inUse = false;
    return;
  }
  const std::string key = action.name.Text() + ".wav";
  if (Component<XcrManager>::Exists()) {
    for (const SoundArchive& archive : SoundArchives()) {
      if (TheArchives().HasXcrEntry(archive.path, key)) {
        // The first archive with the entry wins, and PlayTriggerSoundAction later reads the source
        // back from extra.
        action.extra = static_cast<int>(archive.source);
        return;
      }
    }
  }
  const std::optional<std::string> path = LooseTriggerFilePath(action.name);
  if (!path || !FileExists(*path + ".wav")) {
    action.inUse = false;
    return;
  }
  // Stored without .wav, which is added again when the sound is played.
  action.name = *path;
  action.extra = static_cast<int>(SoundSource::kLooseFile);
}

void ArmTrigger(int index, TriggerRecord& record) {
  if (record.waitsForCondition && IsAreaKind(record.condition.kind)) {
    RegisterTriggerArea(index, record);
  } else if (record.condition.kind == TriggerConditionKind::kTimerOnly) {
    // The timed pass overwrites the time at each firing, so the first delay is copied to serve as
    // the period.
    record.condition.value = record.time;
  }
  for (TriggerAction& action : record.actions) {
    if (action.inUse && action.kind == TriggerActionKind::kPlaySound) ResolveTriggerSound(action);
  }
}

}  // namespace

TriggerTable& TheTriggerTable() {
  static TriggerTable table;
  return table;
}

TriggerManager::TriggerManager() {
  ResetEndOfBattleState();
  TriggerTable& table = TheTriggerTable();
  // Brought into range before the loop, since the count also bounds the later walks through the
  // table.
  table.count = std::clamp(table.count, 0, kMaxTriggers);
  for (int i = 0; i < table.count; ++i) ArmTrigger(i, table.records[i]);
}

void TriggerManager::RestoreTriggerClockBase() {
  if (active_) clockBase_ = elapsedSeconds_;
}

void TriggerManager::StepTriggerManager() {
  if (!active_) return;
  if (++phase_ < kClockSteps) return;
  phase_ = 0;
  // Whole seconds: a clock of 61500 with a base of 0 gives 61. This is kept up on every machine,
  // before the host test.
  elapsedSeconds_ = GetGameClock() / 1000 - clockBase_;
  if (!IsSessionHost()) return;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (IsSideInPlay(side)) TimedTriggerPass(side);
    if (HasBattleEnded()) return;
  }
}

void TriggerManager::SetTriggerConditionFlag(int flag, bool on) {
  if (flag == kAllFlags) {
    flags_ = on ? 1 : 0;
  } else if (flag >= 0 && flag < kTriggerFlagCount) {
    // Flag 3 is the bit worth 8, and the other flags keep their state. Numbers outside the range
    // change nothing.
    const auto bit = static_cast<std::uint16_t>(1u << flag);
    flags_ = on ? (flags_ | bit) : (flags_ & ~bit);
  }
}

// An inactive manager counts as ended, so the loops that ask this also stop when it has been
// switched off under them.
bool TriggerManager::HasBattleEnded() const { return !active_ || IsBattleEnding(); }

bool TriggerManager::WriteTriggerManagerChunk(BinaryFile& file) const {
  const StoredTriggerManager stored{active_, elapsedSeconds_, phase_, flags_};
  return WriteChunk(file, kManagerChunk, stored);
}

bool TriggerManager::ReadTriggerManagerChunk(BinaryFile& file) {
  StoredTriggerManager stored;
  // A failed read leaves the manager as it was.
  if (!file.ReadRecord(stored)) return false;
  active_ = stored.active;
  elapsedSeconds_ = stored.elapsedSeconds;
  // Between steps the phase is 0, 1 or 2; a negative one would hold back the next clock update.
  phase_ = std::clamp(stored.phase, 0, kClockSteps - 1);
  flags_ = stored.flags;
  return true;
}

}  // namespace kv
