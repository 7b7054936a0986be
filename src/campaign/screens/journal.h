// The hero's journal: a text file of XML entries, oldest first, each with its date, up to four
// paragraphs, an important mark and perhaps a video to see again; and the screen that shows two
// entries at a time.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct CampaignJournalText;

inline constexpr int kJournalParagraphs = 4;

struct JournalEntry {
  bool important = false;
  std::array<std::string, kJournalParagraphs> paragraphs;
  std::string video;
  std::string heading;
};

// The entry as the journal file holds it, with its texts escaped, ending with a line break.
std::string FormatJournalEntry(const CampaignJournalText& text, std::string_view heading,
                               std::string_view video);
// Adds the entry before the closing tag of a journal's text.
std::string AppendJournalText(std::string_view journal, std::string_view entry);
std::vector<JournalEntry> ParseJournalEntries(std::string_view text);

// What an action's or an ambush's outcome writes into the journal: for a battle or an ambush the
// outcome is 1 for a victory, for a choice the option taken. False when the journal could not be
// read or written; then it stays as it was.
bool AppendCampaignJournalEntry(int index, int outcome, bool isAmbush);

void OpenJournalScreen();

// The journal as the screen holds it.
void ReadCampaignJournal();
void ClearJournalEntries();
void PageJournalForward();
void PageJournalBack();
void PlayJournalEntryVideo(int column);
struct JournalPage {
  const std::vector<JournalEntry>* shown = nullptr;
  int first = 0;
};
JournalPage GetJournalPage();

}  // namespace kv
