// The campaign's world as data: one XML file per location, action, ambush and battle map, and the
// global variables, bonuses and hints. Each reader takes a file's text and keeps what it reads
// inside the limits of its table, logging what it has to drop or cut.
#pragma once

#include <string>
#include <string_view>

#include "core/archives/xcr_manager.h"

namespace kv {

struct CampaignCondition;
struct XmlElement;

// Each appends one record, even for a document without the expected root; false when the text
// is no XML document or the table is full.
[[nodiscard]] bool ReadCampaignLocationFile(std::string_view text);
[[nodiscard]] bool ReadCampaignActionFile(std::string_view text);
[[nodiscard]] bool ReadCampaignAmbushFile(std::string_view text);
[[nodiscard]] bool ReadCampaignBattleMapFile(std::string_view text);
[[nodiscard]] bool ReadCampaignVariablesFile(std::string_view text);
[[nodiscard]] bool ReadCampaignBonusesFile(std::string_view text);

void ReadCampaignCondition(const XmlElement& element, CampaignCondition& condition);

// The records of the archive's entries in the order of its directory, then the loose files of
// the installation's "CampaignScenario". They give false only for a short read of the archive.
bool LoadCampaignLocationFiles(ArchiveId archive);
bool LoadCampaignActionFiles(ArchiveId archive);
bool LoadCampaignAmbushFiles(ArchiveId archive);
bool LoadCampaignBattleMapFiles(ArchiveId archive);
// A loose file replaces the archive's entry.
bool LoadCampaignVariables(ArchiveId archive);
bool LoadCampaignBonuses(ArchiveId archive);

// Turns codes into indices, and makes every link two-way.
void ResolveCampaignReferences();

struct CampaignHint {
  bool conditionHeld = false;
  std::string text;
  int levels = 0;
};
// Reads "Global.hnt" afresh: the first hint whose condition holds at the current location.
CampaignHint GetCampaignHint(int level);
CampaignHint ReadCampaignHintFile(std::string_view text, int level);

// The language folder's campaign archive.
std::string GetCampaignArchivePath();

}  // namespace kv
