// A hero's campaign begins with its two files, goes on while both exist and ends when they go.

#include <array>
#include <utility>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/scenario_files.h"
#include "core/archives/xcr_manager.h"
#include "core/settings/options.h"
#include "core/system/log_file.h"
#include "core/text/language.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/files.h"

namespace kv {
namespace {

// Begins, continues and deletes a hero's campaign. OpenCampaign is the way in: with a state file
// it reads the scenario and lays the saved progress over it, and without one it hands over to
// StartNewCampaign. That function calls OpenCampaign back to load the scenario, then sets the
// starting values and saves. A successful new start leaves a flag that PlayDueCampaignIntro later
// uses up.
constexpr std::string_view kIntroVideo = "Intro.bik";
constexpr std::string_view kJournalTemplate = "journal.xml";
// The highest index into the four screen widths that a campaign battle chooses from.
constexpr int kMaxScreenSize = 3;

// A new campaign's opening waits until the map is on screen, so that the map's own arrival does
// not draw over the video.
bool introDue = false;

// Row r: how the sixteen sides first regard a hero of race r. It is not symmetric.
constexpr std::array<std::array<std::int8_t, campaign::kSides>, kRaceCount> kStartingDiplomacy{{
    {20, 10, -10, 0, 0, -1, 7, 4, -5, 0, -1, -5, 4, -1, 0, 0},
    {10, 20, -3, 0, -1, -5, -5, -4, -4, 0, -1, -2, 10, 0, 0, -10},
    {-10, -2, 20, 0, 0, 0, -8, -2, 7, -1, 7, 8, -5, 0, 6, 4},
    {1, 7, 2, 20, 4, 1, -1, 5, -2, -8, -6, 0, 0, 0, -10, 0},
    {0, -5, 3, 5, 20, 7, -2, -1, 0, -5, -5, 1, 0, 3, 0, 4},
    {-3, -8, 0, 4, 3, 20, -6, -4, 8, -2, 5, 0, -9, 0, 0, 4},
    {8, -4, -7, -1, -2, -3, 20, 10, -6, 6, -4, -5, 3, 0, 0, -1},
    {3, -5, -4, -2, -2, -2, 10, 20, -5, 7, 0, 0, 3, 0, -6, 0},
    {-5, 0, 4, 0, 4, 7, -10, -6, 20, -1, 3, 9, 0, 0, 0, 0},
    {0, 0, -3, 0, -1, 0, 7, 5, 0, 20, -2, -6, 0, 0, 0, 0},
    {-3, -6, 7, 0, 7, 5, -5, -3, 6, -1, 20, 0, -4, 0, 0, -10},
    {-6, 0, 4, -2, 2, 3, -6, -4, 0, -7, 6, 20, -2, 0, 7, 6},
    {4, 6, -5, 5, 0, -6, 0, 0, -1, 0, 1, 0, 20, -10, 0, 0},
    {-4, -5, -1, 6, -5, 0, -1, 5, -1, -3, 5, 5, -10, 20, 0, 0},
    {-6, -10, 6, -10, 0, 0, -4, -4, 0, -2, 0, 7, -5, 0, 20, 0},
    {-2, -9, 0, 0, 0, 5, -6, -3, -1, -4, -6, 8, 0, 0, 0, 20},
}};

// Copies the template in the current language over whatever journal was there. An empty path means
// that the hero's name cannot name a file.
bool WriteFreshJournal() {
  const std::string journal = CampaignJournalFile();
  if (journal.empty() || !CopyFileOver(LanguageFile(kJournalTemplate), journal)) {
    WriteLogLine("Campaign: cannot make the journal %s", journal);
    return false;
  }
  return true;
}

// A race outside the table takes row 0, so the diplomacy is filled in any case.
void SetStartingDiplomacy(Race race) {
  const int row = ToIndex(race) >= 0 && ToIndex(race) < kRaceCount ? ToIndex(race) : 0;
  std::ranges::copy(kStartingDiplomacy[static_cast<std::size_t>(row)],
                    TheCampaign().diplomacy.begin());
}

void SetStartingOptions() {
  CampaignOptions& options = TheCampaign().options;
  // The neutral difficulty: it neither raises nor lowers a scenario's computer levels.
  options.difficulty = 1;
  // The resolution read below comes from these options, so they are loaded first.
  LoadOptionsFromRegistry();
  const int resolution = TheOptions().resolutionSelected;
  options.screenSize = resolution >= 0 && resolution <= kMaxScreenSize ? resolution : 0;
  options.scrollStep = 1;
  options.sounds = 1;
}

// The loaders run in order and stop at the first failure. Without an archive they still run, on
// loose files, and the archive is closed whether or not they succeeded.
bool ReadScenario() {
  XcrManager& archives = TheArchives();
  const ArchiveId archive = archives.OpenXcrArchive(GetCampaignArchivePath());
  if (archive == ArchiveId::kNone) {
    WriteLogLine("Campaign: cannot open %s; only loose files are read", GetCampaignArchivePath());
  }
  const bool read = LoadCampaignLocationFiles(archive) && LoadCampaignActionFiles(archive) &&
                    LoadCampaignAmbushFiles(archive) && LoadCampaignBattleMapFiles(archive) &&
                    LoadCampaignVariables(archive) && LoadCampaignBonuses(archive);
  archives.CloseXcrArchiveByIndex(archive);
  return read;
}

}  // namespace

bool CampaignFilesExist() {
  const std::string state = GetCampaignStatePath();
  return !state.empty() && FileExists(state) && FileExists(CampaignJournalFile());
}

bool DeleteCampaignFiles() {
  if (!CampaignFilesExist()) return false;
  // Both deletions are tried before their results are joined, so a failure on the state file does
  // not spare the journal.
  const bool stateGone = DeleteFileByName(GetCampaignStatePath());
  const bool journalGone = DeleteFileByName(CampaignJournalFile());
  return stateGone && journalGone;
}

bool StartNewCampaign() {
  static_cast<void>(DeleteCampaignFiles());
  ClearCampaignState();
  // Passing false keeps OpenCampaign from coming back here. Its result is dropped; the search for
  // the start location decides whether the scenario is usable.
  static_cast<void>(OpenCampaign(false));
  const int start = FindCampaignLocation(kCampaignStartLocation);
  if (start < 0) {
    WriteLogLine("Campaign: the scenario has no start location %s", kCampaignStartLocation);
    return false;
  }
  bool saved = SaveCampaignState();
  // The journal is written first in the expression, so it is made even when the save before it
  // failed.
  saved = WriteFreshJournal() && saved;
  // These values follow OpenCampaign, which clears the state, and reach the disk with the saves
  // below.
  SetStartingDiplomacy(GetCurrentHero().race);
  SetStartingOptions();
  SetCampaignCurrentLocation(start, true);
  return SaveCampaignState() && saved;
}

// With `start` false nothing is created: the scenario is loaded and the state file, if any, is
// laid over it.
bool OpenCampaign(bool start) {
  const std::string state = GetCampaignStatePath();
  if (state.empty()) {
    WriteLogLine("Campaign: the hero's name \"%s\" cannot name a file", TheCampaign().heroName);
    return false;
  }
  if (start && !FileExists(state)) {
    // Also resets the flag when the start failed, so no opening is played for it.
    introDue = StartNewCampaign();
    return introDue;
  }
  // Without its journal a campaign goes on with a fresh one rather than begin again.
  if (start && !FileExists(CampaignJournalFile())) static_cast<void>(WriteFreshJournal());
  ClearCampaignState();
  if (!ReadScenario()) return false;
  // Needs all the scenario's files in memory, and comes before the saved progress is laid over
  // them.
  ResolveCampaignReferences();
  return LoadCampaignState();
}

void PlayDueCampaignIntro() {
  // The flag is cleared before the video plays, so a second call does nothing.
  if (std::exchange(introDue, false)) PlayCampaignCutScene(kIntroVideo);
}

// Sets index and code together, as the saved file finds the place by its code. An index out of
// range changes nothing, and without `reveal` nothing is saved.
void SetCampaignCurrentLocation(int location, bool reveal) {
  CampaignState& state = TheCampaign();
  if (location < 0 || location >= static_cast<int>(state.locations.size())) return;
  state.current = {location, state.locations[static_cast<std::size_t>(location)].code};
  if (!reveal) return;
  RevealCampaignLocation(location);
  static_cast<void>(SaveCampaignState());
}

}  // namespace kv
