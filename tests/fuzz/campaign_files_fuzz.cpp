// Feeds any text to the readers of the campaign's files, laid over the small campaign of the
// campaign tests: a location, an action, an ambush or a battle map as a loose file beside the
// campaign's archive, the global variables or bonuses in place of the archive's, which the
// campaign then opens as a hero's start does; or the hints, a journal or a conversation script,
// as their screens read them. The first byte chooses the file.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, one of its campaign's files of each
// kind is first written there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_world.h"
#include "campaign/conversation_script.h"
#include "campaign/scenario_files.h"
#include "campaign/screens/journal.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "platform/case_blind.h"
#include "platform/files.h"
#include "support/game_driver.h"

namespace kv {
namespace {

// The loose name of each kind that the campaign opens with the rest.
constexpr std::string_view kLooseNames[] = {"Fuzzed.loc", "Fuzzed.act", "Fuzzed.amb",
                                            "Fuzzed.map", "Global.var", "Global.bon"};
constexpr int kHints = 6;
constexpr int kJournal = 7;
constexpr int kKinds = 9;

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

void OpenWithLooseFile(std::string_view name, std::string_view text) {
  CampaignWorld::WriteLoose(name, text);
  ClearCampaignState();
  OpenCampaign(false);
  ClearCampaignState();
  DeleteFileByName(JoinPath(GetScenarioFolder(FolderIndex::kCampaign), name));
}

void ReadConversation(std::string_view text) {
  const std::optional<ConversationScript> script = ReadConversationScript(text);
  if (!script) return;
  std::size_t sum = static_cast<std::size_t>(script->characterCount) + script->messages.size();
  for (const auto& character : script->characters) sum += character.has_value();
  volatile std::size_t keep = sum;
  (void)keep;
}

// The conversations are the archive's scripts.
constexpr std::string_view kEndings[] = {".loc", ".act", ".amb",     ".map", ".var",
                                         ".bon", ".hnt", ".journal", ".nis"};

ByteSpan TextBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void WriteSeed(const std::filesystem::path& file, std::size_t kind, ByteSpan bytes) {
  std::ofstream out(file, std::ios::binary);
  out.put(static_cast<char>(kind));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::size_t> KindOf(std::string_view name) {
  for (std::size_t kind = 0; kind < std::size(kEndings); ++kind) {
    if (EndsWithNoCase(name, kEndings[kind])) return kind;
  }
  return std::nullopt;
}

// The first entry of each kind in the installation's campaign, and the small campaign's own,
// each behind the byte that chooses it.
void WriteSeeds(const std::filesystem::path& folder) {
  for (const TestEntry& entry : SmallCampaignEntries()) {
    if (const auto kind = KindOf(entry.name))
      WriteSeed(folder / ("small_" + entry.name), *kind, entry.content);
  }
  const std::string_view journal =
      "<Journal><Entry important=\"yes\"><Heading>Riven "
      "Shore</Heading><Paragraph>Gulls.</Paragraph>"
      "</Entry><Entry><Heading>Tarrow Quay</Heading><Video>howl.bik</Video></Entry></Journal>";
  const std::string_view conversation =
      "<NIS><Character id=\"1\" portrait=\"3\">Brannoc</Character><Message character=\"1\" "
      "condition=\"orc or evil\">Hold!</Message><Message character=\"0\">Aye.</Message>"
      "<Flag id=\"4\"/></NIS>";
  const std::string_view hints =
      "<Hints><Hint levels=\"2\"><Text level=\"0\">Take the quay.</Text><Text level=\"1\">"
      "Fight at the quay; the road opens.</Text><Condition type=\"check\" action=\"eq\" "
      "id=\"quest\" value=\"0\"/></Hint><Hint levels=\"1\"><Text level=\"0\">Rest.</Text>"
      "</Hint></Hints>";
  WriteSeed(folder / "small_hints", kHints, TextBytes(hints));
  WriteSeed(folder / "small_journal", kJournal, TextBytes(journal));
  WriteSeed(folder / "small_conversation", kJournal + 1, TextBytes(conversation));

  const std::string archive = (Installation() / "English" / "Campaign.xcr").string();
  XcrManager& archives = TheArchives();
  const ArchiveId id = archives.OpenXcrArchive(archive, {.mayUseLastSlot = true});
  if (id == ArchiveId::kNone) return;
  std::array<bool, std::size(kEndings)> written{};
  const int count = archives.GetXcrEntryCount(id).value_or(0);
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> name = archives.GetXcrEntryName(id, i);
    const std::optional<std::size_t> kind = name ? KindOf(*name) : std::nullopt;
    if (!kind || written[*kind]) continue;
    if (const std::optional<Bytes> entry = archives.ReadWholeEntry(id, *name)) {
      WriteSeed(folder / ("installed_" + *name), *kind, *entry);
      written[*kind] = true;
    }
  }
  archives.CloseXcrArchiveByIndex(id);
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    const kv::CampaignWorld world;
    kv::WriteSeeds(folder);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static CampaignWorld world;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const int kind = data[0] % kKinds;
  if (kind < kHints) {
    OpenWithLooseFile(kLooseNames[kind], text);
  } else if (kind == kHints) {
    ClearCampaignState();
    if (!OpenCampaign(false)) std::abort();
    for (int level = 0; level < 4; ++level) ReadCampaignHintFile(text, level);
    ClearCampaignState();
  } else if (kind == kJournal) {
    ParseJournalEntries(text);
  } else {
    ReadConversation(text);
  }
  return 0;
}
