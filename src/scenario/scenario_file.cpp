/*
 * Writes and reads scenario files, which are a fixed header followed by tagged chunks. Saving
 * streams the present world out with a zero checksum, then reads the finished file back to fill
 * the checksum in. Loading turns a wrapped file into a plain copy, checks the header, sizes the
 * map from it and then hands each chunk to its reader by tag; terrain, sides and objects go to
 * ReadScenarioObjectChunk, which relies on the map size being set by then. AssembleScenarioFile
 * builds the same layout in memory from given parts, without touching a world.
 */
#include "scenario/scenario_file.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "heroes/hero_archive.h"
#include "scenario/availability.h"
#include "scenario/chunk.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "sprites/object_grid.h"

namespace kv {
namespace {

constexpr FourCc kSidesTag = "SIDH"_cc;
constexpr FourCc kAiSettingsTag = "SAIH"_cc;
constexpr FourCc kTriggersTag = "EVSH"_cc;
constexpr FourCc kTriggersBlockTag = "EVSU"_cc;
constexpr FourCc kEndTag = "ENDX"_cc;
constexpr FourCc kUnusedTableTag = "ITSH"_cc;
constexpr FourCc kOldMinimapTag = "SMAP"_cc;

constexpr std::string_view kRandomFolder = "RANDOM";
constexpr std::string_view kDecodedFile = "SData.tmp";

constexpr std::size_t kOldMinimapBytes = 32'768;
constexpr std::size_t kMinimapBytes = 49'152;
constexpr std::size_t kUnusedTableBytes = 128;

std::string RandomFolderPath(std::string_view name) {
  return JoinPath(JoinPath(GetInstallFolder(), kRandomFolder), std::string(name) + ".SCN");
}

// The two tables have different lengths: side slots run over kPlayerCount, AI settings over
// kSideCount.
bool WriteSideTables(BinaryFile& file) {
  SideSlotTable sides;
  for (PlayerId player = 0; player < kPlayerCount; ++player) sides[player] = GetSideSlot(player);
  SideAiSettingsTable settings;
  for (PlayerId side = 0; side < kSideCount; ++side) settings[side] = GetScenarioAiSettings(side);
  return WriteChunk(file, kSidesTag, sides) && WriteChunk(file, kAiSettingsTag, settings);
}

// Without a minimap picture the file goes without one, and the set-up shows its own.
bool WriteOptionalMinimap(BinaryFile& file) {
  const std::int64_t start = file.Position();
  // A failed minimap is forgiven only while the position has not moved. Once part of the chunk is
  // out, the chunks behind it could no longer be found, so the save fails.
  return WriteMinimapChunk(file) || file.Position() == start;
}

bool WriteScenarioBody(BinaryFile& file, const ScenarioHeader& header) {
  // The chain fixes the order of the chunks and stops at the first failure. The end chunk has to
  // come last, because the reader stops there. Without an object grid the file simply has no
  // object chunks.
  return file.WriteRecord(header) && WriteSideTables(file) && WriteOptionalMinimap(file) &&
         TheMapView().WriteMapChunk(file) &&
         (!HasObjectGrid() || TheObjectGrid().WriteGridScenarioRecords(file)) &&
         WriteChunk(file, kTriggersTag, TheTriggerTable().records) &&
         WriteChunkHeader(file, kEndTag, 0);
}

bool SkipBytes(BinaryFile& file, std::size_t count) {
  // The header made here never reaches a file; its empty tag is a filler and only the length
  // matters to SkipChunk.
  return SkipChunk(file, ChunkHeader::ForPayload({}, count));
}

// The payloads are skipped by their known sizes, whatever the lengths say.
bool SkipOldMinimapChunk(BinaryFile& file) { return SkipBytes(file, kOldMinimapBytes); }
bool SkipMinimapChunk(BinaryFile& file) { return SkipBytes(file, kMinimapBytes); }
// A table that nothing reads.
bool ReadScenarioItsChunk(BinaryFile& file) { return SkipBytes(file, kUnusedTableBytes); }

// Only the records in use count.
bool ReadTriggerTableFields(BinaryFile& file) {
  TriggerTable& table = TheTriggerTable();
  // Reads into a copy, so that a short read leaves the trigger table as it was.
  auto records = table.records;
  if (!file.ReadRecord(records)) return false;
  // In use records stand at the front, and the count says how many there are.
  const auto used = std::ranges::count_if(records, [](const TriggerRecord& r) { return r.inUse; });
  table.records = records;
  table.count = static_cast<int>(used);
  return true;
}

// The block form holds the same fields, padding aside, which the reader drops either way.
bool ReadTriggerTableWhole(BinaryFile& file) { return ReadTriggerTableFields(file); }

// What the scenario holds from its chunks; false where it stops being readable.
bool ReadScenarioChunks(BinaryFile& file) {
  // When no further header can be read the loop ends and the result is still true, so a file
  // without an end chunk counts as whole.
  while (const std::optional<ChunkHeader> chunk = ReadChunkHeader(file)) {
    const FourCc tag = chunk->tag;
    bool read = true;
    // Only the last branch passes the chunk's header on. Each other reader must consume exactly
    // its own payload, or the next header is taken from the wrong place.
    if (tag == kTriggersTag) {
      read = ReadTriggerTableFields(file);
    } else if (tag == kTriggersBlockTag) {
      read = ReadTriggerTableWhole(file);
    } else if (tag == kUnusedTableTag) {
      read = ReadScenarioItsChunk(file);
    } else if (tag == kOldMinimapTag) {
      read = SkipOldMinimapChunk(file);
    } else if (tag == kMinimapChunkTag) {
      read = SkipMinimapChunk(file);
    } else if (IsScenarioObjectTag(tag)) {
      read = ReadScenarioObjectChunk(tag, file);
      // Whatever follows the end chunk is not looked at. The end chunk goes through
      // ReadScenarioObjectChunk first, which marks the map view as loaded.
      if (tag == kEndTag) return read;
    } else {
      // Also the forms that no writer makes and whose payload nobody defines.
      read = SkipChunk(file, *chunk);
    }
    if (!read) return false;
  }
  return true;
}

}  // namespace

std::uint32_t ComputeScenarioChecksum(ByteSpan file) {
  std::uint32_t sum = 0;
  // The bytes 01 02 03 04 05 give the words 0x04030201 and 0x00000005, and so the sum 0x04030204.
  // Each byte is widened to unsigned before the shift, so a high fourth byte cannot run into a
  // sign bit.
  for (std::size_t at = 0; at < file.size(); at += 4) {
    std::uint32_t word = 0;
    for (std::size_t byte = 0; byte < 4 && at + byte < file.size(); ++byte) {
      word |= std::uint32_t{file[at + byte]} << (8 * byte);
    }
    sum ^= word;
  }
  return sum;
}

void StampScenarioHeader(ScenarioHeader& header) {
  header.tag = kScenarioHeaderTag;
  header.length = ScenarioHeader::kStoredSize;
  header.version = kScenarioVersion;
  header.checksum = 0;
}

bool StoreScenarioChecksum(Bytes& file) {
  // Needed before first(), which must not be asked for more bytes than there are.
  if (file.size() < ScenarioHeader::kStoredSize) return false;
  ScenarioHeader header;
  if (!ReadRecord(ByteSpan(file).first(ScenarioHeader::kStoredSize), header)) return false;
  // The sum covers the header too, so the field is cleared in the file itself before summing.
  // Storing the checksum a second time therefore gives the same value.
  header.checksum = 0;
  std::ranges::copy(WriteRecord(header), file.begin());
  header.checksum = ComputeScenarioChecksum(file);
  std::ranges::copy(WriteRecord(header), file.begin());
  return true;
}

bool IsWrappedScenario(ByteSpan file) {
  // Fewer than four bytes make the read fail and count as not wrapped. Four bytes are enough,
  // which the scenario list relies on when it passes just the tag.
  ByteReader reader(file);
  FourCc tag;
  return reader.Read(tag) && tag == kWrappedScenarioTag;
}

Bytes UnwrapScenario(ByteSpan wrapped) {
  // The minimum keeps a file shorter than the prefix from running past its end; it yields no
  // bytes. Ten bytes yield the last two, inverted: 0xF0 becomes 0x0F.
  Bytes plain(wrapped.begin() + std::min<std::size_t>(kWrappedPrefixSize, wrapped.size()),
              wrapped.end());
  for (std::uint8_t& byte : plain) byte = static_cast<std::uint8_t>(~byte);
  return plain;
}

Bytes AssembleScenarioFile(ScenarioParts parts) {
  StampScenarioHeader(parts.header);
  ByteWriter file;
  file.Write(parts.header);
  file.Write(
      ChunkHeader::ForPayload(kSidesTag, SideSlotTable{}.size() * ScenarioSideSlot::kStoredSize));
  file.Write(parts.sides);
  file.Write(ChunkHeader::ForPayload(kAiSettingsTag, StoredSize<SideAiSettingsTable>()));
  file.Write(parts.aiSettings);
  file.Write(
      ChunkHeader::ForPayload(TerrainCell::kTag, parts.terrain.size() * TerrainCell::kStoredSize));
  // The chunk's length follows from the number of cells given, so it is up to the caller to pass
  // as many as the header's map size calls for.
  for (const TerrainCell& cell : parts.terrain) file.Write(cell);
  file.Append(parts.objects);
  // The stored table always has kMaxTriggers records. Those past the given triggers stay as
  // default records, and triggers beyond the table are dropped.
  auto triggers = std::make_unique<std::array<TriggerRecord, kMaxTriggers>>();
  std::ranges::copy(
      std::span(parts.triggers).first(std::min<std::size_t>(parts.triggers.size(), kMaxTriggers)),
      triggers->begin());
  file.Write(
      ChunkHeader::ForPayload(kTriggersTag, StoredSize<std::array<TriggerRecord, kMaxTriggers>>()));
  file.Write(*triggers);
  file.Write(ChunkHeader::ForPayload(kEndTag, 0));
  Bytes bytes = file.Written();
  // The result can be ignored, since the bytes begin with the header written above.
  std::ignore = StoreScenarioChecksum(bytes);
  return bytes;
}

FileCategory GetScenarioCategory() {
  switch (GetGameMode()) {
    case GameMode::kCampaign: return FileCategory::kCampaignScenario;
    case GameMode::kTutorial: return FileCategory::kTutorial;
    default: return FileCategory::kScenario;
  }
}

bool IsScenarioObjectTag(FourCc tag) {
  // Keep this in step with the switch in ReadScenarioObjectChunk. A tag that is listed here but
  // has no case there is reported as read while its payload still lies ahead; a tag missing here
  // is skipped as unknown.
  static constexpr std::array kTags{"MAPH"_cc, "SIDH"_cc, "SAIH"_cc, "SAIU"_cc, "ARMH"_cc,
                                    "ARMU"_cc, "BLDH"_cc, "BLDU"_cc, "FTRH"_cc, "ITMH"_cc,
                                    "EFFH"_cc, "EFFU"_cc, "ENDX"_cc};
  return std::ranges::find(kTags, tag) != kTags.end();
}

SaveScenarioResult SaveScenarioFile(ScenarioHeader header, ScenarioFolder folder) {
  std::string path;
  if (folder == ScenarioFolder::kRandomTemplates) {
    // A template keeps its name, so one that could lead out of the folder is refused.
    if (!IsBareFileName(header.name.View())) return SaveScenarioResult::kNotWritten;
    path = RandomFolderPath(header.name.View());
  } else {
    // Here, unlike for a template, an awkward name is cleaned up, and refused only if nothing is
    // left of it.
    const std::string name = SanitizeHeroFileName(header.name.View());
    if (name.empty()) return SaveScenarioResult::kNotWritten;
    path = JoinPath(GetScenarioFolder(FolderIndex::kUser), name + ".SCN");
  }

  // The map's real size replaces whatever the caller's header says. The header is a copy, so the
  // caller does not see this or the stamp.
  TheMapView().GetMapSizeToHeader(header);
  StampScenarioHeader(header);

  // The new file takes the old one's place only once it is whole.
  BinaryFile file;
  if (!file.OpenBinaryFile(path, FileMode::kReplace)) return SaveScenarioResult::kNotWritten;
  const bool written = WriteScenarioBody(file, header);
  // Closing comes first in the condition, so that it happens even after a failed write.
  if (!file.CloseBinaryFile() || !written) return SaveScenarioResult::kNotWritten;

  // The checksum needs the complete file, hence this second pass. If it fails, the scenario is
  // already in place with a zero checksum, which is why the result differs from kNotWritten.
  std::optional<Bytes> content = ReadWholeFile(path);
  if (!content || !StoreScenarioChecksum(*content) || !ReplaceFile(path, *content)) {
    return SaveScenarioResult::kNoChecksum;
  }
  return SaveScenarioResult::kSaved;
}

LoadScenarioResult LoadScenarioFile(std::string_view name, LoadScenarioOptions options) {
  ResetLocalKeepMarker();
  const std::string file = std::string(name) + ".SCN";
  std::string path;
  if (options.folder == ScenarioFolder::kRandomTemplates) {
    // A name that is more than a bare file name leaves the path empty and ends as not found.
    if (IsBareFileName(name)) path = RandomFolderPath(name);
  } else {
    path = FindGameFile(file, GetScenarioCategory());
  }
  if (path.empty()) return LoadScenarioResult::kNotFound;
  // The recorded path is that of the scenario itself, even when the data is read from the decoded
  // copy.
  SetScenarioPath(path);

  // The wrapped form is read from a plain copy in the private temporary folder.
  std::optional<Bytes> content = ReadWholeFile(path);
  if (!content) return LoadScenarioResult::kNotFound;
  std::string readFrom = path;
  if (IsWrappedScenario(*content)) {
    readFrom = JoinPath(GetTempFolder(), kDecodedFile);
    if (!ReplaceFile(readFrom, UnwrapScenario(*content))) return LoadScenarioResult::kNotFound;
  }

  BinaryFile scenario;
  if (!scenario.OpenBinaryFile(readFrom, FileMode::kRead)) return LoadScenarioResult::kNotFound;
  ScenarioHeader header;
  if (!scenario.ReadRecord(header) ||
      (header.tag != kScenarioHeaderTag && header.tag != kScenarioBlockHeaderTag) ||
      !header.IsValid()) {
    return LoadScenarioResult::kMalformed;
  }

  // The size comes from the header, so the world can be made only now. A world that cannot be made
  // is also reported as not found.
  if (options.createEditorWorld &&
      !CreateBattleWorld({header.mapWidth, header.mapHeight}, WorldPurpose::kEditor)) {
    return LoadScenarioResult::kNotFound;
  }
  // Comparing the width is enough, because IsValid accepts only square maps.
  if (!HasMapView() || TheMapView().GetMapWidthTiles() != header.mapWidth) {
    return LoadScenarioResult::kMalformed;
  }
  SetBattleMapSize(header.mapWidth);
  // This must precede the chunks: their readers test positions against the map view's size.
  if (!TheMapView().SetMapSizeFromHeader(header)) return LoadScenarioResult::kMalformed;
  SetRunningScenarioHeader(header);
  ResetPlayerStatistics();

  // The result is kept rather than returned at once, so that the scenery is thinned for a damaged
  // file too. What was read before the damage stays in the world.
  const bool whole = ReadScenarioChunks(scenario);
  if (HasObjectGrid()) TheObjectGrid().ThinDenseScenery();
  return whole ? LoadScenarioResult::kLoaded : LoadScenarioResult::kMalformed;
}

}  // namespace kv
