// A small campaign world in a scratch installation, for the campaign's tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {

// Three places: the start, a harbour linked to it one way, and a hidden fort.
std::vector<TestEntry> SmallCampaignEntries();

std::string LocationXml(std::string_view code, std::string_view inside = "");

// The small campaign on whatever installation is in use, with the hero Maren on its start; the
// end forgets the campaign and the hero again.
void BeginSmallCampaign();
void EndSmallCampaign();

// The small campaign in a scratch installation of its own, for tests without the whole program.
class CampaignWorld {
 public:
  CampaignWorld();
  CampaignWorld(const CampaignWorld&) = delete;
  ~CampaignWorld();

  static void WriteArchive(const std::vector<TestEntry>& entries);
  // Takes a name inside the installation's loose campaign folder.
  static void WriteLoose(std::string_view name, std::string_view text);

  ScratchHome home;
  TestArchives archives;
};

}  // namespace kv
