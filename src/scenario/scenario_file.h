// Scenario files: a header, the sides, a minimap, the terrain, the objects and the triggers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/four_cc.h"
#include "core/stored_record.h"
#include "scenario/scenario_header.h"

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

// The chunks that ReadScenarioObjectChunk takes.
bool IsScenarioObjectTag(FourCc tag);

// What every written header says of itself; the checksum stays zero until the file is whole.
void StampScenarioHeader(ScenarioHeader& header);
// The XOR of the file's little-endian words, the last one filled up with zeros.
std::uint32_t ComputeScenarioChecksum(ByteSpan file);
// Into the header of a complete file. False when the file has no header.
[[nodiscard]] bool StoreScenarioChecksum(Bytes& file);

bool IsWrappedScenario(ByteSpan file);
Bytes UnwrapScenario(ByteSpan wrapped);

// Reads the payload of a chunk of terrain, sides or objects into the world. False for a short or
// impossible record, from which nothing is made.
[[nodiscard]] bool ReadScenarioObjectChunk(FourCc tag, BinaryFile& file);

}  // namespace kv
