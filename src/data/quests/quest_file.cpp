/*
 * Turns a site's binary file into quest entries, and one chosen entry into a full quest with its
 * texts. The file holds a count, one flag byte for each of 200 places, and then the entries, each
 * of a fixed size. The built texts still carry a mark for the person's name, so NameQuestPerson
 * has to run after BuildQuestDefinition.
 */
#include "data/quests/quest_file.h"

#include <algorithm>
#include <string>

#include "core/system/log_file.h"
#include "core/text/format.h"
#include "data/table_files.h"

namespace kv {
namespace {

constexpr std::size_t kCountOffset = 6;
constexpr std::size_t kFlagsOffset = 8;
constexpr std::size_t kEntriesOffset = kFlagsOffset + QuestFile::kMaxEntries;
constexpr std::size_t kTextLength = 254;  // Of a line's text, whatever room its field has.
constexpr std::string_view kPersonMark = "~NAME~";
constexpr std::string_view kTextsFile = "Quest.cfg";

// The search goes on behind each mark in the source text, so a name that contains the mark isn't
// replaced again. The mark must not be empty, or the search would never move on.
std::string ReplaceAll(std::string_view text, std::string_view mark, std::string_view with) {
  std::string result;
  std::size_t from = 0;
  for (std::size_t at = text.find(mark); at != std::string_view::npos; at = text.find(mark, from)) {
    result.append(text.substr(from, at - from)).append(with);
    from = at + mark.size();
  }
  return result.append(text.substr(from));
}

}  // namespace

std::optional<QuestFile> ParseQuestFile(ByteSpan bytes, std::string_view name) {
  std::int16_t count = 0;
  // The size is tested first because a subspan may not start beyond the end of the bytes.
  if (bytes.size() < kEntriesOffset || !ReadRecord(bytes.subspan(kCountOffset), count)) {
    WriteLogLine("%s is too short for its own header", name);
    return std::nullopt;
  }
  QuestFile file;
  // The count comes from the file: what it claims beyond its own table, or beyond the bytes that
  // are really there, is not read.
  const int claimed = std::clamp<int>(count, 0, QuestFile::kMaxEntries);
  if (claimed != count)
    WriteLogLine("%s claims %d quests, of which %d are read", name, count, claimed);
  for (int i = 0; i < claimed; ++i) {
    // The entries start at 8 + 200 = 208 and take 102 bytes each, so entry 3 lies at 514.
    const std::size_t at = kEntriesOffset + QuestFileEntry::kStoredSize * i;
    QuestFile::Entry entry{.enabled = bytes[kFlagsOffset + i] != 0};
    if (at > bytes.size() || !ReadRecord(bytes.subspan(at), entry.terms)) {
      WriteLogLine("%s is cut short at quest %d", name, i);
      // The entries read so far are kept, and the file still counts as read.
      break;
    }
    // It keeps its place, since its texts are keyed by it, but it is never offered.
    if (!entry.terms.terms.IsValid()) {
      WriteLogLine("%s: quest %d is of no known kind", name, i);
      entry.enabled = false;
    }
    file.entries.push_back(entry);
  }
  return file;
}

QuestDefinition BuildQuestDefinition(const QuestFileEntry& entry, std::string_view siteCode,
                                     int index, std::string_view textsFile) {
  QuestDefinition quest;
  quest.setting = entry.setting;
  quest.terms = entry.terms;
  const std::vector<KeyedLine> lines = SplitKeyedLines(textsFile, kTextsFile);
  // The first matching line wins. The index is padded to three digits, so entry 7 is looked up as
  // 007 between the site's code and the suffix.
  const auto textOf = [&](std::string_view suffix) -> std::optional<std::string_view> {
    const std::string key = Format("%s_%03d_%s", siteCode, index, suffix);
    for (const KeyedLine& line : lines) {
      if (line.key == key) return line.text.substr(0, kTextLength);
    }
    return std::nullopt;
  };
  if (const auto name = textOf("NAME")) quest.name = *name;
  // The two spare texts have no key and stay empty.
  const std::pair<QuestText, std::string_view> keyed[] = {{QuestText::kOffer, "NEWQ"},
                                                          {QuestText::kInstruction, "INST"},
                                                          {QuestText::kUnderWay, "CONT"},
                                                          {QuestText::kFulfilled, "CMPL"},
                                                          {QuestText::kReminder, "REPT"}};
  for (const auto& [text, suffix] : keyed) {
    if (const auto found = textOf(suffix)) quest.texts[text] = *found;
  }
  // An answer in the texts replaces the target from the site's file, whatever the quest's kind.
  if (const auto answer = textOf("ANSW")) quest.terms.target = *answer;
  return quest;
}

void NameQuestPerson(QuestDefinition& quest, std::string_view name) {
  quest.personName = name;
  // ReplaceAll builds a separate string, so the field that it reads can take the result. The marks
  // are used up here, so a later call can't rename the person within the texts.
  quest.name = ReplaceAll(quest.name, kPersonMark, name);
  for (FixedText<256>& text : quest.texts) text = ReplaceAll(text, kPersonMark, name);
}

}  // namespace kv
