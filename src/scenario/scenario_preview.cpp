// The set-up reads the first chunks of a scenario where the writer always puts them.
#include "scenario/scenario_preview.h"

#include <string>

#include "core/colour_packing.h"
#include "core/component.h"
#include "core/content_ids.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "display/display_system.h"
#include "display/surfaces/surface_table.h"
#include "scenario/chunk.h"
#include "scenario/scenario_file.h"

namespace kv {
namespace {

namespace surface {
// Magenta where a wrapped scenario's preview is to be left clear.
inline constexpr SurfaceId kPreviewMask{549};
}  // namespace surface

// Where the plain form keeps them. The wrapped form has them a prefix further on.
constexpr std::int64_t kSidesAt = 360;
// The minimap's header sits here when no computer settings come first, and at 928 when they do.
// The 308 bytes from the sides at 360 up to this point hold seven rows of 44.
constexpr std::int64_t kAiSettingsChunkAt = 668;
constexpr std::int64_t kMinimapChunkAt = 928;

constexpr FourCc kAiSettingsTag = "SAIH"_cc;
constexpr FourCc kAiSettingsBlockTag = "SAIU"_cc;
constexpr FourCc kOldMinimapTag = "SMAP"_cc;

constexpr int kPreviewPixels = kScenarioPreviewSize * kScenarioPreviewSize;

// Reads from either form of a file, which it tells apart by the first word.
class ScenarioBytes {
 public:
  // The tag is compared as stored, before any inversion. A file too short to hold one counts as
  // plain, and the reads that follow then fail by themselves. The file is held by reference and
  // must outlive the reader.
  explicit ScenarioBytes(BinaryFile& file) : file_(file) {
    FourCc tag;
    wrapped_ = file.Seek(0) && file.ReadRecord(tag) && tag == kWrappedScenarioTag;
  }

  bool IsWrapped() const { return wrapped_; }

  // Inverted first, so that the record sees the bytes that the writer meant.
  template <class T>
  [[nodiscard]] bool Read(std::int64_t position, T& record) {
    // Positions are those of the plain form: the prefix is added here, so callers must not add it.
    // Every read seeks for itself, so several readers can share one file.
    std::array<std::uint8_t, StoredSize<T>()> bytes{};
    // The byte count is compared too, so a file cut off inside the record fails instead of passing
    // on zeros for the rest.
    if (!file_.Seek(position + (wrapped_ ? std::int64_t{kWrappedPrefixSize} : 0)) ||
        file_.ReadBinaryFile(bytes) != bytes.size()) {
      return false;
    }
    if (wrapped_) {
      for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(~byte);
    }
    return ReadRecord(bytes, record);
  }

 private:
  BinaryFile& file_;
  bool wrapped_ = false;
};

// Empty only when the header cannot be read. Whether the tag is the wanted one is left to the
// caller.
std::optional<ChunkHeader> ReadChunkAt(ScenarioBytes& bytes, std::int64_t position) {
  ChunkHeader header;
  if (!bytes.Read(position, header)) return std::nullopt;
  return header;
}

// With no display to ask, 565 is used.
Pixel PackForDisplay(int red, int green, int blue) {
  const bool is555 =
      Component<DisplaySystem>::Exists() && TheDisplay().GetPixelFormat() == PixelFormat::k555;
  return is555 ? PackColor555From8(red, green, blue) : PackColor565From8(red, green, blue);
}

// Copies the key colour to the preview wherever the mask surface has it. With no display, or no
// lock on the surface, the preview stays as it was.
void ApplyPreviewMask(ScenarioPreview& preview) {
  if (!Component<DisplaySystem>::Exists()) return;
  // Packed in the display's format because it is compared with raw surface pixels.
  const Pixel key = PackForDisplay(255, 0, 255);
  const SurfaceLock mask(TheDisplay(), surface::kPreviewMask);
  if (!mask) return;
  const PixelView pixels = mask.Pixels();
  for (int index = 0; index < kPreviewPixels; ++index) {
    // Index 300 is column 44 of row 2. Pixels that lie outside a smaller mask are left alone.
    const Point at{index % kScenarioPreviewSize, index / kScenarioPreviewSize};
    if (pixels.Bounds().Contains(at) && pixels[at] == key) {
      preview[static_cast<std::size_t>(index)] = key;
    }
  }
}

}  // namespace

std::optional<ScenarioHeader> ReadScenarioFileHeader(std::string_view name) {
  const std::string path = FindGameFile(std::string(name) + ".SCN", GetScenarioCategory());
  BinaryFile file;
  if (path.empty() || !file.OpenBinaryFile(path, FileMode::kRead)) return std::nullopt;
  return ReadScenarioHeader(file);
}

// In a wrapped file position 0 falls behind the prefix, so the tag checked here is the scenario's
// own, not the wrapper's.
std::optional<ScenarioHeader> ReadScenarioHeader(BinaryFile& file) {
  ScenarioBytes bytes(file);
  ScenarioHeader header;
  if (!bytes.Read(0, header) ||
      (header.tag != kScenarioHeaderTag && header.tag != kScenarioBlockHeaderTag) ||
      !header.IsValid()) {
    return std::nullopt;
  }
  return header;
}

std::optional<SideSlotTable> ReadScenarioSides(BinaryFile& file) {
  // Read again for the map's size, against which the start cells are checked.
  const std::optional<ScenarioHeader> header = ReadScenarioHeader(file);
  ScenarioBytes bytes(file);
  SideSlotTable sides;
  if (!header || !bytes.Read(kSidesAt, sides)) return std::nullopt;
  const CellRect map{0, 0, header->mapWidth, header->mapHeight};
  // One bad race, colour or start refuses the whole table, even in a slot that is not marked
  // present. Colour 7 passes and 8 does not; kNoCell is allowed as a start.
  for (ScenarioSideSlot& slot : sides) {
    if (!IsStoredRace(slot.race) || slot.colour < 0 || slot.colour >= kPlayerColourCount ||
        (slot.start != kNoCell && !map.Contains(slot.start))) {
      return std::nullopt;
    }
    // A level out of range is replaced, not refused: both 8 and -1 become 2.
    if (!IsComputerLevel(slot.computerLevel)) slot.computerLevel = 2;
  }
  return sides;
}

SideAiSettingsTable ReadScenarioAiSettings(BinaryFile& file) {
  const SideAiSettingsTable defaults{};
  ScenarioBytes bytes(file);
  const std::optional<ChunkHeader> chunk = ReadChunkAt(bytes, kAiSettingsChunkAt);
  if (!chunk || (chunk->tag != kAiSettingsTag && chunk->tag != kAiSettingsBlockTag)) {
    return defaults;
  }
  // Filled apart from the defaults, so that a read that fails halfway cannot return a mix of both.
  SideAiSettingsTable settings;
  if (!bytes.Read(kAiSettingsChunkAt + std::int64_t{ChunkHeader::kStoredSize}, settings)) {
    return defaults;
  }
  // A name that could lead out of the folder of custom personalities is dropped.
  for (SideAiSettings& side : settings) {
    // The emptied name selects the race's own personality; the side's other settings are kept.
    if (!IsBareFileName(side.personalityFile.View())) side.personalityFile = {};
  }
  return settings;
}

std::optional<ScenarioPreview> ReadScenarioPreview(BinaryFile& file) {
  if (!ReadScenarioHeader(file)) return std::nullopt;
  ScenarioBytes bytes(file);
  std::int64_t at = kAiSettingsChunkAt;
  std::optional<ChunkHeader> chunk = ReadChunkAt(bytes, at);
  // Without the settings, the chunk just read at 668 is itself taken for the minimap.
  if (chunk && (chunk->tag == kAiSettingsTag || chunk->tag == kAiSettingsBlockTag)) {
    at = kMinimapChunkAt;
    chunk = ReadChunkAt(bytes, at);
  }
  if (!chunk) return std::nullopt;
  const std::int64_t payload = at + std::int64_t{ChunkHeader::kStoredSize};

  ScenarioPreview preview{};
  if (chunk->tag == kOldMinimapTag) {
    if (!bytes.Read(payload, preview)) return std::nullopt;
    return preview;
  }
  if (chunk->tag != "SM24"_cc) return std::nullopt;
  // Blue, green and red, row after row from the top.
  std::array<std::array<std::uint8_t, 3>, kPreviewPixels> colours{};
  // Three bytes for each of 16,384 pixels, 49,152 in all.
  if (!bytes.Read(payload, colours)) return std::nullopt;
  for (std::size_t index = 0; index < colours.size(); ++index) {
    // Stored bytes 0, 128, 255 give red 255, green 128 and blue 0.
    const auto& [blue, green, red] = colours[index];
    preview[index] = PackForDisplay(red, green, blue);
  }
  // Must follow the loop, which writes every pixel and would wipe out the mask.
  if (bytes.IsWrapped()) ApplyPreviewMask(preview);
  return preview;
}

}  // namespace kv
