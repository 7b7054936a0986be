// Scenario files: a header, the sides, a minimap, the terrain, the objects and the triggers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "battleview/terrain/terrain_records.h"
#include "core/files/folders.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "scenario/chunk.h"
#include "scenario/scenario_header.h"
#include "scenario/side_slot.h"
#include "scenario/triggers/trigger_record.h"

namespace kv {

class BinaryFile;

// A header read as one block rather than field by field; both come to the same.
inline constexpr FourCc kScenarioBlockHeaderTag = "SCNU"_cc;
inline constexpr std::string_view kScenarioVersion = "KESTRAVA 3.00";

// A scenario may also come inverted, byte by byte, behind a tag and a check value that nobody
// verifies. The game reads this form and never writes it.
inline constexpr FourCc kWrappedScenarioTag = "KV2A"_cc;
inline constexpr std::size_t kWrappedPrefixSize = 8;

enum class ScenarioFolder {
  kForGameMode,  // The campaign's, the tutorial's, or the player's and then the installation's.
  kRandomTemplates,
};

enum class SaveScenarioResult { kSaved, kNoChecksum, kNotWritten };
enum class LoadScenarioResult { kLoaded, kNotFound, kMalformed };

struct LoadScenarioOptions {
  bool createEditorWorld = false;  // Otherwise the caller has made a world of the right size.
  ScenarioFolder folder = ScenarioFolder::kForGameMode;
};

// Writes the present world under the header's name. An earlier file survives a failure.
[[nodiscard]] SaveScenarioResult SaveScenarioFile(
    ScenarioHeader header, ScenarioFolder folder = ScenarioFolder::kForGameMode);

// The name has no extension. A file that ends between two chunks is used as far as it goes; one
// that breaks off inside a chunk, or holds an impossible value, is malformed.
[[nodiscard]] LoadScenarioResult LoadScenarioFile(std::string_view name,
                                                  LoadScenarioOptions options = {});

// Where the game mode looks for scenarios: the campaign's, the tutorial's, or the player's and
// then the installation's.
FileCategory GetScenarioCategory();

// The chunks that ReadScenarioObjectChunk takes.
bool IsScenarioObjectTag(FourCc tag);

// What every written header says of itself; the checksum stays zero until the file is whole.
void StampScenarioHeader(ScenarioHeader& header);
// The XOR of the file's little-endian words, the last one filled up with zeros.
std::uint32_t ComputeScenarioChecksum(ByteSpan file);
// Into the header of a complete file. False when the file has no header.
[[nodiscard]] bool StoreScenarioChecksum(Bytes& file);

// By the first four bytes.
bool IsWrappedScenario(ByteSpan file);
Bytes UnwrapScenario(ByteSpan wrapped);

// A scenario put together without a world, as the content builder makes its maps. The header is
// stamped and its checksum stored.
struct ScenarioParts {
  ScenarioHeader header;
  SideSlotTable sides{};
  SideAiSettingsTable aiSettings{};
  std::vector<TerrainCell> terrain;     // Cell rows from the top, each from the left.
  Bytes objects;                        // Whole chunks, in the order of the map's rows.
  std::vector<TriggerRecord> triggers;  // At most a table's worth; the rest are unused.
};
Bytes AssembleScenarioFile(ScenarioParts parts);

// One object's chunk, of a record that knows its tag.
template <class Record>
void AddScenarioObject(Bytes& objects, const Record& record) {
  ByteWriter chunk;
  chunk.Write(ChunkHeader::ForPayload(Record::kTag, Record::kStoredSize));
  chunk.Write(record);
  objects.insert(objects.end(), chunk.Written().begin(), chunk.Written().end());
}

// Reads the payload of a chunk of terrain, sides or objects into the world. False for a short or
// impossible record, from which nothing is made.
[[nodiscard]] bool ReadScenarioObjectChunk(FourCc tag, BinaryFile& file);

}  // namespace kv
