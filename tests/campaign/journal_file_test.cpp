/*
 * Takes journal entries from scenario text to journal markup and back. Text builds the input,
 * FormatJournalEntry turns it into one entry, AppendJournalText puts that entry into a journal,
 * and ParseJournalEntries reads the result. The tests work on strings alone, so they share no
 * state and need no set-up.
 */
#include <gtest/gtest.h>

#include "campaign/campaign_model.h"
#include "campaign/screens/journal.h"

namespace kv {
namespace {

CampaignJournalText Text(bool important, std::vector<std::string> paragraphs) {
  // Paragraphs are copied by position with no bound check, so a list must not be longer than the
  // slots a CampaignJournalText holds.
  CampaignJournalText text{.present = true, .important = important};
  for (std::size_t i = 0; i < paragraphs.size(); ++i) text.paragraphs[i] = paragraphs[i];
  return text;
}

TEST(JournalFile, AnEntryWritesOneLineForEachPartUpToTheFirstEmptyParagraph) {
  const std::string entry =
      FormatJournalEntry(Text(false, {"First.", "Second.", "", "Never."}), "Year 3800, day 4", "");
  // The empty video name adds no line of its own.
  EXPECT_EQ(entry,
            "\t<Entry important=\"no\">\r\n"
            "\t\t<Heading>Year 3800, day 4</Heading>\r\n"
            "\t\t<Paragraph>First.</Paragraph>\r\n"
            "\t\t<Paragraph>Second.</Paragraph>\r\n"
            "\t</Entry>\r\n");
}

// Text from the scenario can hold any character; the journal must stay readable.
TEST(JournalFile, MarkupInTheTextsComesBackAsWritten) {
  const std::string tricky = "Fish & <chips> \"here\" 'now'";
  const std::string journal = AppendJournalText(
      "<Journal></Journal>", FormatJournalEntry(Text(true, {tricky}), "<day>", "a\"b.bik"));
  const std::vector<JournalEntry> entries = ParseJournalEntries(journal);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_TRUE(entries[0].important);
  EXPECT_EQ(entries[0].heading, "<day>");
  EXPECT_EQ(entries[0].paragraphs[0], tricky);
  EXPECT_EQ(entries[0].video, "a\"b.bik");
}

TEST(JournalFile, EntriesGoBeforeTheLastClosingTagWhateverFollowsIt) {
  for (const std::string_view ending : {"</Journal>", "</Journal>\r\n", "</Journal>\n\n  "}) {
    SCOPED_TRACE(ending);
    std::string journal = std::string("<Journal>\r\n") + std::string(ending);
    for (int i = 0; i < 3; ++i)
      journal = AppendJournalText(journal, FormatJournalEntry(Text(false, {"x"}), "day", ""));
    // A line break or blanks that stood after the closing tag at the start are gone from the
    // result.
    EXPECT_TRUE(journal.ends_with("</Journal>"));
    EXPECT_EQ(ParseJournalEntries(journal).size(), 3u);
  }
}

TEST(JournalFile, OnlyAnExactYesIsImportantAndLaterParagraphsAreDropped) {
  // Texts fill the slots by position, whatever element holds them: the Note lands in slot 1 and
  // "4" in slot 3. The lower-case entry element is not counted, which leaves two entries.
  const std::vector<JournalEntry> entries = ParseJournalEntries(
      "<Journal><Entry important=\"Yes\"><Heading>h</Heading></Entry>"
      "<Entry important=\"yes\"><Paragraph>1</Paragraph><Note>2</Note><Paragraph>3</Paragraph>"
      "<Paragraph>4</Paragraph><Paragraph>5</Paragraph></Entry><entry/></Journal>");
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_FALSE(entries[0].important);
  EXPECT_TRUE(entries[1].important);
  EXPECT_EQ(entries[1].paragraphs[1], "2");
  EXPECT_EQ(entries[1].paragraphs[3], "4");
}

}  // namespace
}  // namespace kv
