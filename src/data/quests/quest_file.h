// A site's file of quests, and the definition that one of its entries becomes with its texts.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/stored_record.h"
#include "data/quests/quest_definition.h"

namespace kv {

struct QuestFileEntry {
  static constexpr std::size_t kStoredSize = 102;

  QuestSetting setting;
  QuestTerms terms;

  constexpr void Fields(auto& io) { io(setting, terms); }
};
static_assert(HasStoredSize<QuestFileEntry>());

struct QuestFile {
  static constexpr int kMaxEntries = 200;

  struct Entry {
    bool enabled = false;
    QuestFileEntry terms;
  };
  std::vector<Entry> entries;  // No more than the file's count says, and no more than 200.
};

// Nothing when the file is too short to hold its header. What does not fit is logged under the
// name.
std::optional<QuestFile> ParseQuestFile(ByteSpan bytes, std::string_view name);

// Keyed "[code_nnn_NAME]" and so on in the texts file. A missing key leaves its field as it was.
QuestDefinition BuildQuestDefinition(const QuestFileEntry& entry, std::string_view siteCode,
                                     int index, std::string_view textsFile);

// Puts the person's name where each text asks for it, within the field.
void NameQuestPerson(QuestDefinition& quest, std::string_view name);

}  // namespace kv
