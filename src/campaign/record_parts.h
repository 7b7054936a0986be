// The pieces that the campaign's record files share: conditions, journals, diplomacy changes and
// rewards, and the reading of one file into the next row of its table.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "campaign/campaign_model.h"
#include "campaign/xml_fields.h"

namespace kv::campaign {

// The value of a word, or `otherwise` for a word that the table lacks.
template <class Enum, std::size_t N>
Enum FromWord(const std::array<std::pair<std::string_view, Enum>, N>& words, std::string_view word,
              Enum otherwise) {
  const auto found = std::ranges::find(words, word, &std::pair<std::string_view, Enum>::first);
  return found == words.end() ? otherwise : found->second;
}

inline bool IsCampaignSide(int side) { return side >= 0 && side < kSides; }

void ReadParagraphs(const XmlElement* element, std::array<std::string, kParagraphs>& paragraphs);
// Appends up to the limit; a diplomacy condition on no side is left out.
void ReadConditions(const XmlElement* element, std::vector<CampaignCondition>& conditions);
void ReadJournal(const XmlElement* element, CampaignJournalText& journal);
// `sideName` is the attribute that names the side: ambushes call it "race".
void AddDiplomacy(const XmlElement* element, std::string_view sideName,
                  std::vector<CampaignDiplomacyChange>& changes);
void AddActionReward(const XmlElement* element, std::vector<CampaignReward>& rewards);
void AddAmbushReward(const XmlElement* element, std::vector<CampaignReward>& rewards);

// Gives the root, or null for a document without it; false when the text is no XML document.
bool ReadRecordFile(std::string_view text, std::string_view rootName,
                    const std::function<void(const XmlElement*)>& read);

template <class Row, class Fill>
bool AppendRecord(std::vector<Row>& table, std::size_t limit, std::string_view text,
                  std::string_view rootName, Fill fill) {
  if (!HasRoom(table, limit, rootName)) return false;
  Row row;
  if (!ReadRecordFile(text, rootName, [&](const XmlElement* root) {
        row.code = AttributeOf(root, "code", kCodeSize);
        if (root != nullptr) fill(root, row);
      })) {
    return false;
  }
  table.push_back(std::move(row));
  return true;
}

}  // namespace kv::campaign
