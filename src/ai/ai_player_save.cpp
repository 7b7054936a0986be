// What a computer player writes into a saved game: its wants with their counters and timers, the
// mine census, its roster and jobs, and its personality path. The plan, the mines and the armies
// are rebuilt by the next thinks.

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

#include "ai/strategic_player.h"
#include "core/files/binary_file.h"
#include "core/system/log_file.h"
#include "world/objects/world_counters.h"

namespace kv {
namespace {

// A tag, and four bytes that nobody reads.
struct SaveTag {
  static constexpr std::size_t kStoredSize = 8;

  FourCc tag;
  constexpr void Fields(auto& io) { io(tag, Padding<4>()); }
};

// Each roster node and each job follows its own tag, and an end tag closes each list, so no count
// is stored.
constexpr FourCc kRosterNodeTag = "SAUH"_cc;
constexpr FourCc kRosterEndTag = "SAUE"_cc;
constexpr FourCc kJobTag = "SAMH"_cc;
constexpr FourCc kJobsEndTag = "SAME"_cc;

struct StoredRosterNode {
  static constexpr std::size_t kStoredSize = 20;

  ObjectId objectId = kNoObject;
  FourCc code;
  int army = kNoArmy;

  // The four bytes after the code held the job's address in memory; they are written as zeros.
  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(objectId), Padding<2>(), code, Padding<4>(), Padding<4>());
    io(As<std::int16_t>(army), Padding<2>());
  }
};
static_assert(HasStoredSize<StoredRosterNode>());

// The fields add up to 20 bytes: 1 + 1 + 2 for kind, padding and id, 4 for the code, 1 + 1 for
// state and released, 4 for each cell and 2 of padding.
struct StoredJob {
  static constexpr std::size_t kStoredSize = 20;

  std::uint8_t kind = 0;
  ObjectId objectId = kNoObject;
  std::int32_t code = 0;  // The mine's id for a gatherer.
  std::uint8_t state = 0;
  bool released = false;
  Cell point;
  Cell site;

  constexpr void Fields(auto& io) {
    io(kind, Padding<1>(), As<std::int16_t>(objectId), code, state, released, point, site);
    io(Padding<2>());
  }
};
static_assert(HasStoredSize<StoredJob>());

// The last step of each kind of job.
constexpr std::array<std::uint8_t, kJobKindCount> kLastJobState{3, 1, 2, 1};

bool IsSavedObjectId(ObjectId id) { return ToIndex(id) >= 0 && ToIndex(id) < kObjectIdCount; }

// Accepts kNoCell as well as a place on the largest map: a coordinate of 1023 passes, 1024 does
// not. The size of the present map is not asked for.
bool IsSavedCell(Cell cell) {
  constexpr int kLargestMap = 1024;
  const auto inside = [](int v) { return v >= 0 && v < kLargestMap; };
  return cell == kNoCell || (inside(cell.x) && inside(cell.y));
}

// Entries in use must fill the table from the front, and each must hold its own position as index.
// With slots 0 and 2 in use and 1 free, slot 2 fails because the run has already ended.
template <class Want>
bool AreWantsWhole(const std::span<const Want> wants) {
  bool ended = false;
  for (std::size_t n = 0; n < wants.size(); ++n) {
    if (!wants[n].inUse) {
      ended = true;
      continue;
    }
    if (ended || wants[n].index != static_cast<int>(n)) return false;
  }
  return true;
}

template <class Want>
int CountInUse(const std::span<const Want> wants) {
  return static_cast<int>(std::ranges::count(wants, true, &Want::inUse));
}

// Gives false in every case, so that a caller can log and leave in one return statement.
bool Fail(PlayerId player, const char* what) {
  WriteLogLine("Computer player {}: the saved state has a bad {}", player, what);
  return false;
}

}  // namespace

// The order of the writes is the format, and LoadAiPlayerState must read in the same order. The
// slot number written first is the exception: LoadAiPlayers takes it, to find the player whose
// state follows. After a failed write nothing more is written.
bool StrategicAiPlayer::SaveAiPlayerState(BinaryFile& file) const {
  bool ok = file.WriteRecord(static_cast<std::int16_t>(player_)) && file.WriteRecord(census_) &&
            file.WriteRecord(unitWants_) && file.WriteRecord(buildingWants_) &&
            file.WriteRecord(researchWants_);
  for (const RosterNode& member : roster_) {
    if (!ok) break;
    ok = file.WriteRecord(SaveTag{kRosterNodeTag}) &&
         file.WriteRecord(StoredRosterNode{member.objectId, member.code, member.army});
  }
  ok = ok && file.WriteRecord(SaveTag{kRosterEndTag});
  for (const WorkerJob& job : jobs_) {
    if (!ok) break;
    StoredJob stored{.kind = static_cast<std::uint8_t>(job.kind),
                     .objectId = job.objectId,
                     .code = static_cast<std::int32_t>(job.code.Value()),
                     .state = job.state,
                     .released = job.released,
                     .point = job.point,
                     .site = job.site};
    if (job.kind == JobKind::kGather) stored.code = ToIndex(job.mine);
    // A transformation has a price and no places, so its four amounts travel in the two cells:
    // gold and metal in the point, stone and crystal in the site. The loader must unpack them in
    // the same pairs.
    if (job.kind == JobKind::kTransform) {
      stored.point = {job.cost.gold, job.cost.metal};
      stored.site = {job.cost.stone, job.cost.crystal};
    }
    ok = file.WriteRecord(SaveTag{kJobTag}) && file.WriteRecord(stored);
  }
  ok = ok && file.WriteRecord(SaveTag{kJobsEndTag});
  std::array<char, kPersonalityPathLength> path{};
  // Cut to one character less than the array, which starts as zeros, so at least one zero always
  // ends the text.
  std::ranges::copy(personalityPath_.substr(0, kPersonalityPathLength - 1), path.begin());
  return ok && file.WriteRecord(path);
}

bool StrategicAiPlayer::LoadAiPlayerState(BinaryFile& file) {
  // The tables are read straight into the player, so a false return can leave old and new state
  // mixed. LoadAiPlayers gives up the whole load then.
  if (!file.ReadRecord(census_) || !file.ReadRecord(unitWants_) ||
      !file.ReadRecord(buildingWants_) || !file.ReadRecord(researchWants_))
    return Fail(player_, "want table");
  if (!AreWantsWhole(std::span<const UnitWant>(unitWants_)) ||
      !AreWantsWhole(std::span<const BuildingWant>(buildingWants_)) ||
      !AreWantsWhole(std::span<const ResearchWant>(researchWants_)))
    return Fail(player_, "want entry");
  // The counts are not stored. As the check above leaves no gaps, each count is also the position
  // of the first free entry.
  unitWantCount_ = CountInUse(std::span<const UnitWant>(unitWants_));
  buildingWantCount_ = CountInUse(std::span<const BuildingWant>(buildingWants_));
  researchWantCount_ = CountInUse(std::span<const ResearchWant>(researchWants_));

  for (WorkerJob& job : jobs_) job.released = true;  // Counters came back with the tables.
  jobs_.clear();
  roster_.clear();
  SaveTag tag;
  for (;;) {
    if (!file.ReadRecord(tag)) return Fail(player_, "roster tag");
    // The tag that ends the loop has already been read; it is tested after the loop, where only
    // the end tag is accepted.
    if (tag.tag != kRosterNodeTag) break;
    StoredRosterNode node;
    if (!file.ReadRecord(node)) return Fail(player_, "roster node");
    if (!IsSavedObjectId(node.objectId) || node.army < kNoArmy || node.army > kMaxAiArmyIndex)
      return Fail(player_, "roster node");
    roster_.push_front({.objectId = node.objectId, .code = node.code, .army = node.army});
  }
  if (tag.tag != kRosterEndTag) return Fail(player_, "roster end");

  for (;;) {
    if (!file.ReadRecord(tag)) return Fail(player_, "job tag");
    if (tag.tag != kJobTag) break;
    StoredJob stored;
    if (!file.ReadRecord(stored)) return Fail(player_, "job");
    // The kind is tested first because it is the index into the table of last steps. A job of kind
    // 1 may be in state 0 or 1, and state 2 is refused.
    if (stored.kind >= kJobKindCount || stored.state > kLastJobState[stored.kind] ||
        !IsSavedObjectId(stored.objectId))
      return Fail(player_, "job");
    const auto kind = static_cast<JobKind>(stored.kind);
    // A transformation keeps its price where the others keep their places.
    if (kind != JobKind::kTransform && (!IsSavedCell(stored.point) || !IsSavedCell(stored.site)))
      return Fail(player_, "job");
    // Whether the job is claimed is worked out, not stored: true for a job that is not released,
    // except a transformation, which never is.
    WorkerJob job{.kind = kind,
                  .objectId = stored.objectId,
                  .code = FourCc(static_cast<std::uint32_t>(stored.code)),
                  .state = stored.state,
                  .released = stored.released,
                  .claimed = !stored.released && kind != JobKind::kTransform,
                  .point = stored.point,
                  .site = stored.site};
    // The stored code was the mine's number here, so it moves to the mine and the code, filled
    // from the same number above, is emptied.
    if (kind == JobKind::kGather) {
      if (!IsSavedObjectId(ObjectId{stored.code})) return Fail(player_, "job");
      job.mine = ObjectId{stored.code};
      job.code = {};
    }
    if (kind == JobKind::kTransform) {
      job.cost = {.gold = ToResourceAmount(stored.point.x),
                  .metal = ToResourceAmount(stored.point.y),
                  .crystal = ToResourceAmount(stored.site.y),
                  .stone = ToResourceAmount(stored.site.x)};
      // Both cells held the price until now and must not be taken for places on the map.
      job.point = job.site = kNoCell;
    }
    WorkerJob& pushed = PushJob(job);
    // The roster has to be complete by now, since the job's owner is looked up in it. With several
    // jobs for one unit, the first in the file is the one its node points to. The node keeps the
    // address of the job in the list, so the job must not move afterwards.
    if (RosterNode* member = FindRosterNode(job.objectId);
        member != nullptr && member->job == nullptr)
      member->job = &pushed;
  }
  if (tag.tag != kJobsEndTag) return Fail(player_, "job list end");

  if (armyManager_ == nullptr) armyManager_ = CreateAiArmyManager(*this);
  std::array<char, kPersonalityPathLength> path{};
  if (!file.ReadRecord(path)) return Fail(player_, "personality path");
  // Ends the text inside the array even when the file holds no zero. Only the path is taken over
  // here; the personality file itself is not opened.
  path.back() = '\0';
  personalityPath_ = path.data();
  // Not part of the saved state but read from the world's counters as they stand now, so those
  // must be restored before this runs. The slot is checked first because it is the index.
  uniqueUnitMade_ = IsPlayer(player_) && TheWorldCounters().uniqueUnitFlag[player_];
  return true;
}

}  // namespace kv
