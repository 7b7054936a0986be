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

// The first entry of each kind in the installation's campaign, behind the byte that chooses it.
void WriteSeeds(const std::filesystem::path& folder) {
  const std::string archive = (Installation() / "English" / "Campaign.xcr").string();
  XcrManager& archives = TheArchives();
  const ArchiveId id = archives.OpenXcrArchive(archive, {.mayUseLastSlot = true});
  if (id == ArchiveId::kNone) return;
  // The conversations are the archive's scripts.
  constexpr std::string_view kEndings[] = {".loc", ".act", ".amb",     ".map", ".var",
                                           ".bon", ".hnt", ".journal", ".nis"};
  std::array<bool, std::size(kEndings)> written{};
  const int count = archives.GetXcrEntryCount(id).value_or(0);
  for (int i = 0; i < count; ++i) {
    const std::optional<std::string> name = archives.GetXcrEntryName(id, i);
    if (!name) continue;
    for (std::size_t kind = 0; kind < std::size(kEndings); ++kind) {
      if (written[kind] || !name->ends_with(kEndings[kind])) continue;
      const std::optional<Bytes> entry = archives.ReadWholeEntry(id, *name);
      if (!entry) continue;
      std::ofstream out(folder / ("installed_" + *name), std::ios::binary);
      out.put(static_cast<char>(kind));
      out.write(reinterpret_cast<const char*>(entry->data()),
                static_cast<std::streamsize>(entry->size()));
      written[kind] = true;
    }
  }
  archives.CloseXcrArchiveByIndex(id);
  // A journal as a campaign begins it.
  std::ifstream journal(Installation() / "English" / "journal.xml", std::ios::binary);
  std::ofstream out(folder / "installed_journal", std::ios::binary);
  out.put(static_cast<char>(kJournal));
  out << journal.rdbuf();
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
