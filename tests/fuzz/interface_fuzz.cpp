// Feeds any bytes to the readers of the interface's files, as the display opens them at start-up:
// the interface definition with its screens and controls, the strings of its tables, and the
// graphics configuration with its surfaces, cursors, fonts and animations. The first byte chooses
// the file; the other file of the pair is the installation's where it has one. A graphics
// configuration that is taken must write back to one that reads as the same again.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, its three files are first written
// there, together with a small interface of one list on one screen.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>

#include "display/interface/interface_file.h"
#include "display/interface/interface_tables.h"
#include "display/surfaces/graphics_config.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr std::string_view kInterface = "Fuzzed.xci";
constexpr std::string_view kStrings = "XCIStrings.txt";

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

std::optional<Bytes> Installed(const std::filesystem::path& file) {
  std::ifstream in(Installation() / file, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// One list on one screen, and string tables of two, no and one string.
Bytes SmallInterface() {
  XciControlDefinition control{.id = ControlId{5}, .kind = ControlKind::kList, .size = {90, 30}};
  control.list.rowHeight = 20;
  ByteWriter file;
  file.Write(XciHeader{.controlCount = 1, .screenCount = 1, .stringTableCount = 3});
  file.Write(control);
  file.Write(XciScreenRecord{.itemCount = 1, .items = {{{ControlId{5}}}}});
  file.Write(std::array<XciStringTableRecord, 3>{{{.count = 2}, {}, {.count = 1}}});
  return file.Written();
}

// Two surfaces, one of them keyed, and nothing else.
Bytes SmallGraphicsConfig() {
  XcgGraphicsConfig config;
  config.surfaces.push_back({.identifier = 1, .name = "Back", .size = {800, 600}});
  config.surfaces.push_back({.identifier = 2,
                             .name = "Frames",
                             .archiveName = "Interface.xcr",
                             .imageFile = "Frames.bmp",
                             .keyed = true});
  return EncodeGraphicsConfig(config);
}

constexpr std::string_view kSmallStrings = "123456789Options\r\nshort\n123456789Back\n";

void ReadInterface(ByteSpan interface, ByteSpan strings) {
  ScratchHome::Write(kInterface, interface);
  ScratchHome::Write(kStrings, strings);
  InterfaceTables tables;
  if (!tables.LoadInterfaceFile(kInterface)) return;
  std::size_t sum = 0;
  for (int table = -1; table < 600; ++table) {
    for (int index = -1; index < 4; ++index) {
      sum += tables.GetInterfaceString(StringTableId{table}, index).size();
    }
  }
  for (int screen = -1; screen < 400; ++screen) {
    if (const XciScreen* found = tables.GetInterfaceScreen(ScreenId{screen}))
      sum += found->items.size();
  }
  for (int pointer = -1; pointer < 64; ++pointer) {
    sum += tables.GetPointerDefinition(PointerId{pointer}) != nullptr;
  }
  volatile std::size_t keep = sum;
  (void)keep;
}

void ReadGraphicsConfig(ByteSpan file) {
  const auto decoded = DecodeGraphicsConfig(file);
  const auto* config = std::get_if<XcgGraphicsConfig>(&decoded);
  if (!config) return;
  std::size_t sum = 0;
  for (int number = -1; number < 300; ++number) {
    sum += config->FindCursor(CursorId{number}) != nullptr;
    sum += config->FindBitmapFont(FontId{number}) != nullptr;
    sum += config->FindAnimation(AnimationId{number}) != nullptr;
  }
  volatile std::size_t keep = sum;
  (void)keep;
  const Bytes written = EncodeGraphicsConfig(*config);
  const auto again = DecodeGraphicsConfig(written);
  const auto* reread = std::get_if<XcgGraphicsConfig>(&again);
  if (!reread || EncodeGraphicsConfig(*reread) != written) std::abort();  // It did not read back.
}

void WriteSeed(const std::filesystem::path& file, std::uint8_t chooser, ByteSpan bytes) {
  std::ofstream out(file, std::ios::binary);
  out.put(static_cast<char>(chooser));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace kv;
  const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER");
  if (!folder) return 0;
  const std::filesystem::path seeds(folder);
  WriteSeed(seeds / "small_interface", 0, SmallInterface());
  WriteSeed(seeds / "small_graphics", 2, SmallGraphicsConfig());
  WriteSeed(
      seeds / "small_strings", 1,
      ByteSpan(reinterpret_cast<const std::uint8_t*>(kSmallStrings.data()), kSmallStrings.size()));
  if (const auto installed = Installed("Qel4Int.xci"))
    WriteSeed(seeds / "installed_interface", 0, *installed);
  if (const auto installed = Installed("English/XCIStrings.txt")) {
    WriteSeed(seeds / "installed_strings", 1, *installed);
  }
  if (const auto installed = Installed("Qel4Gfx.xcg"))
    WriteSeed(seeds / "installed_graphics", 2, *installed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static const Bytes interface = Installed("Qel4Int.xci").value_or(SmallInterface());
  static const std::optional<Bytes> strings = Installed("English/XCIStrings.txt");
  if (size == 0) return 0;
  const ByteSpan file(data + 1, size - 1);
  const std::string_view smallStrings = kSmallStrings;
  switch (data[0] % 3) {
    case 0:
      ReadInterface(file, strings
                              ? ByteSpan(*strings)
                              : ByteSpan(reinterpret_cast<const std::uint8_t*>(smallStrings.data()),
                                         smallStrings.size()));
      break;
    case 1: ReadInterface(interface, file); break;
    default: ReadGraphicsConfig(file);
  }
  return 0;
}
