// The hero's campaign state file: written whole at every save, read over a fresh scenario.

#include <algorithm>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "core/files/folders.h"
#include "core/four_cc.h"
#include "core/system/log_file.h"
#include "data/mercenaries.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr FourCc kVariableTag = "CCVA"_cc;
constexpr FourCc kRevealedTag = "CCSE"_cc;
constexpr FourCc kEndTag = "CCEN"_cc;

constexpr int kMaxScrollStep = 2;
constexpr int kMaxDifficulty = 3;
constexpr int kMaxScreenSize = 3;

// Builds the path from the hero's name, and gives an empty one when that name is not a bare file
// name. Callers must test for empty before they open anything.
std::string HeroFilePath(std::string_view extension) {
  const std::string& hero = TheCampaign().heroName;
  if (!IsBareFileName(hero)) return {};
  return JoinPath(GetSavedGamesFolder(), hero + std::string(extension));
}

void WriteTag(ByteWriter& out, FourCc tag) { out.Write(tag.Value()); }

// Places, actions and ambushes go out by their codes. The index of the current location is written
// too, but TakeHeader never reads it and finds the place by its code.
CampaignStateFile MakeHeader(const CampaignState& state) {
  CampaignStateFile header;
  header.currentLocation = static_cast<std::int16_t>(state.current.index);
  header.currentLocationCode = state.current.code;
  header.days = state.days;
  std::ranges::transform(state.diplomacy, header.diplomacy.begin(),
                         [](int value) { return static_cast<std::int16_t>(value); });
  header.crowns = state.crowns;
  std::ranges::transform(state.bonusEarned, header.bonusEarned.begin(),
                         [](bool earned) { return static_cast<std::uint8_t>(earned); });
  const CampaignOptions& options = state.options;
  // The order of these four is part of the file format: TakeHeader takes them back by position, 0
  // to 3.
  header.options = {
      static_cast<std::int16_t>(options.scrollStep), static_cast<std::int16_t>(options.difficulty),
      static_cast<std::int16_t>(options.sounds), static_cast<std::int16_t>(options.screenSize)};
  std::ranges::transform(state.companions, header.companions.begin(),
                         [](int mercenary) { return static_cast<std::int16_t>(mercenary); });
  header.merchantSeedA = state.seeds.merchantA;
  header.merchantSeedB = state.seeds.merchantB;
  header.tavernSeedA = state.seeds.tavernA;
  header.tavernSeedB = state.seeds.tavernB;
  header.pendingIsAmbush = state.pending.isAmbush;
  header.pendingAction = state.pending.action.code;
  header.pendingActionLocation = state.pending.actionLocation.code;
  header.pendingAmbush = state.pending.ambush.code;
  return header;
}

// Where a renamed place or a damaged file leaves the hero: where every campaign starts.
void ReturnToStart(CampaignState& state) {
  // If the scenario lacks the start location too, the index stays -1 and the code is empty, so the
  // two never disagree.
  state.current.index = FindCampaignLocation(kCampaignStartLocation);
  state.current.code = state.current.index < 0 ? "" : std::string(kCampaignStartLocation);
}

// Replaces a value outside 0..highest by the default instead of moving it to the nearest bound: a
// stored scroll step of 3 becomes 1, not 2.
int Bounded(int value, int highest, int otherwise) {
  return value >= 0 && value <= highest ? value : otherwise;
}

void TakeHeader(const CampaignStateFile& header, CampaignState& state) {
  state.days = header.days;
  state.crowns = header.crowns;
  state.current.code = header.currentLocationCode.Text();
  // The index is looked up anew, because a place may have another position in the scenario that is
  // loaded now. An empty code counts as not found and also ends at the start.
  state.current.index = state.current.code.empty() ? -1 : FindCampaignLocation(state.current.code);
  if (state.current.index < 0) {
    WriteLogLine("Campaign: no location \"%s\"; the hero returns to the start", state.current.code);
    ReturnToStart(state);
  }
  const auto& stored = header.options;
  state.options = {.scrollStep = Bounded(stored[0], kMaxScrollStep, 1),
                   .difficulty = Bounded(stored[1], kMaxDifficulty, 1),
                   .sounds = stored[2] != 0 ? 1 : 0,
                   .screenSize = Bounded(stored[3], kMaxScreenSize, 0)};
  state.seeds = {.merchantA = header.merchantSeedA,
                 .tavernA = header.tavernSeedA,
                 .merchantB = header.merchantSeedB,
                 .tavernB = header.tavernSeedB};
  PendingCampaignBattle& pending = state.pending;
  // Only the code was stored, so the index comes from the loaded scenario, while the text of the
  // code is kept even if nothing matches it.
  pending.action = {FindCampaignAction(header.pendingAction), header.pendingAction.Text()};
  pending.actionLocation = {FindCampaignLocation(header.pendingActionLocation),
                            header.pendingActionLocation.Text()};
  pending.ambush = {FindCampaignAmbush(header.pendingAmbush), header.pendingAmbush.Text()};
  pending.isAmbush = header.pendingIsAmbush;
  // The file has no room for the ends of an ambushed journey; a later run knows only where the
  // hero stood, so the ambush is fought and settled there.
  if (pending.isAmbush) {
    // This relies on state.current being settled above, including the return to the start. A place
    // that already has an index is left alone.
    for (CampaignPlace* place : {&pending.ambushLocation, &pending.origin, &pending.destination}) {
      if (place->index < 0) *place = state.current;
    }
  }
  std::ranges::copy(header.diplomacy, state.diplomacy.begin());
  std::ranges::transform(header.bonusEarned, state.bonusEarned.begin(),
                         [](std::uint8_t earned) { return earned != 0; });
  for (std::size_t slot = 0; slot < state.companions.size(); ++slot) {
    const int mercenary = header.companions[slot];
    // A number outside the mercenary table becomes -1, so that no later lookup runs past the
    // table.
    state.companions[slot] = mercenary >= 0 && mercenary < kMaxMercenaries ? mercenary : -1;
  }
}

// Matches a record by its id, and for a local variable by the location's code as well. The stored
// positions are ignored, so variables may be reordered between runs. A record that matches nothing
// is dropped, and a variable without a record keeps the scenario's value.
void TakeVariable(const CampaignVariableRecord& record, CampaignState& state) {
  if (record.global) {
    const int found = FindCampaignGlobalVariable(record.id);
    if (found >= 0) state.globals[static_cast<std::size_t>(found)].value = record.value;
    return;
  }
  const int location = FindCampaignLocation(record.locationCode);
  // The location may be -1 here. The single test below guards both index steps, so this lookup
  // must answer with a negative number for an unknown location.
  const int found = FindCampaignLocationVariable(location, record.id);
  if (found < 0) return;
  state.locations[static_cast<std::size_t>(location)]
      .variables[static_cast<std::size_t>(found)]
      .value = record.value;
}

void TakeRevealed(const CampaignRevealedRecord& record, CampaignState& state) {
  const int location = FindCampaignLocation(record.locationCode);
  if (location >= 0) state.locations[static_cast<std::size_t>(location)].revealed = record.revealed;
}

}  // namespace

std::string GetCampaignStatePath() { return HeroFilePath(".campaign"); }
std::string CampaignJournalFile() { return HeroFilePath(".journal"); }

// Writes the header, then a tag and a record for each variable and each revealed location, then
// the end tag. The tag must come first, because the reader learns from it which record follows and
// how many bytes to take.
Bytes WriteCampaignStateFile() {
  const CampaignState& state = TheCampaign();
  ByteWriter out;
  out.Write(MakeHeader(state));
  for (std::size_t i = 0; i < state.globals.size(); ++i) {
    WriteTag(out, kVariableTag);
    out.Write(CampaignVariableRecord{.global = true,
                                     .location = -1,
                                     .variable = static_cast<std::int16_t>(i),
                                     .id = state.globals[i].id,
                                     .value = state.globals[i].value});
  }
  for (std::size_t l = 0; l < state.locations.size(); ++l) {
    const CampaignLocation& location = state.locations[l];
    for (std::size_t i = 0; i < location.variables.size(); ++i) {
      WriteTag(out, kVariableTag);
      out.Write(CampaignVariableRecord{.global = false,
                                       .location = static_cast<std::int16_t>(l),
                                       .variable = static_cast<std::int16_t>(i),
                                       .locationCode = location.code,
                                       .id = location.variables[i].id,
                                       .value = location.variables[i].value});
    }
    // A hidden location gets no record, so on reading it keeps whatever the fresh scenario says.
    if (location.revealed) {
      WriteTag(out, kRevealedTag);
      out.Write(CampaignRevealedRecord{.locationCode = location.code, .revealed = true});
    }
  }
  // Without this mark ReadCampaignStateFile could not tell a whole file from one cut off between
  // two records, and it would report damage.
  WriteTag(out, kEndTag);
  return out.Written();
}

// Applies each part to the running campaign as soon as it is read, with nothing rolled back. On
// false, the header and the records before the break stay in force; if the header itself is too
// short, the state is untouched.
bool ReadCampaignStateFile(ByteSpan file) {
  CampaignState& state = TheCampaign();
  ByteReader in(file);
  CampaignStateFile header;
  if (!in.Read(header)) return false;
  TakeHeader(header, state);
  for (;;) {
    std::uint32_t tag = 0;
    if (!in.Read(tag)) return false;  // The file ends before its end mark.
    if (FourCc(tag) == kEndTag) return true;
    if (FourCc(tag) == kVariableTag) {
      CampaignVariableRecord record;
      if (!in.Read(record)) return false;
      TakeVariable(record, state);
    } else if (FourCc(tag) == kRevealedTag) {
      CampaignRevealedRecord record;
      if (!in.Read(record)) return false;
      TakeRevealed(record, state);
    }
    // Any other tag is skipped, and the next four bytes are taken for a tag.
  }
}

bool SaveCampaignState() {
  const std::string path = GetCampaignStatePath();
  if (path.empty()) {
    WriteLogLine("Campaign: the hero's name \"%s\" cannot name a file", TheCampaign().heroName);
    return false;
  }
  // The file is built in memory before the old one is replaced. A failure is logged and returned,
  // and the campaign in memory goes on unchanged.
  if (!ReplaceFile(path, WriteCampaignStateFile())) {
    WriteLogLine("Campaign: cannot write %s; the last saved progress stays", path);
    return false;
  }
  return true;
}

// False means only that the hero's name gives no path. With no file to read the answer is true and
// the fresh scenario stands, as for a hero that has never saved; a damaged file also gives true,
// with what could be read.
bool LoadCampaignState() {
  const std::string path = GetCampaignStatePath();
  if (path.empty()) return false;
  const std::optional<Bytes> file = ReadWholeFile(path);
  if (!file) return true;
  if (!ReadCampaignStateFile(*file)) {
    WriteLogLine("Campaign: %s is damaged; read up to there", path);
    // When the header could not be read, TakeHeader never ran, and the hero may still have no
    // location.
    if (TheCampaign().current.index < 0) ReturnToStart(TheCampaign());
  }
  return true;
}

}  // namespace kv
