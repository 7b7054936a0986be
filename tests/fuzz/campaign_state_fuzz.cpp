// Feeds any bytes to the campaign's state file as the hero's progress, laid over the small
// campaign of the campaign tests, and then opens the campaign from it as a restart does. What the
// reader took must be a state that writes and reads again whole: nothing out of range survives it.
// With KV_FUZZ_SEED_FOLDER set, the file of a campaign well under way is first written there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_world.h"
#include "platform/files.h"

namespace kv {
namespace {

Bytes ProgressFile() {
  if (!OpenCampaign(false)) std::abort();
  CampaignState& state = TheCampaign();
  state.current = {FindCampaignLocation("LOC_HARBOUR"), "LOC_HARBOUR"};
  state.days = 40;
  state.crowns = 1234;
  state.companions = {-1, 6};
  state.pending.action = {FindCampaignAction("ACT_FIGHT"), "ACT_FIGHT"};
  state.globals[2].value = -5;
  state.locations[static_cast<std::size_t>(FindCampaignLocation("LOC_FORT"))].revealed = true;
  return WriteCampaignStateFile();
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    const kv::CampaignWorld world;
    const kv::Bytes seed = kv::ProgressFile();
    std::ofstream(std::filesystem::path(folder) / "under_way", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static CampaignWorld world;
  ClearCampaignState();
  if (!OpenCampaign(false)) std::abort();
  std::ignore = ReadCampaignStateFile(ByteSpan(data, size));
  const Bytes written = WriteCampaignStateFile();
  ClearCampaignState();
  if (!OpenCampaign(false)) std::abort();
  if (!ReadCampaignStateFile(written)) std::abort();  // What was taken did not read back.

  // A restart finds the file where the hero's progress is kept.
  if (!ReplaceFile(GetCampaignStatePath(), ByteSpan(data, size))) std::abort();
  ClearCampaignState();
  OpenCampaign(false);
  ClearCampaignState();
  return 0;
}
