// What the campaign's stage shares between its files: the records as read, what the rest of the
// content offers them to name, and the writer that checks each record and writes it as XML.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/campaign/campaign_xml.h"
#include "content/frame/workshop.h"

namespace kv::content::campaign {

inline constexpr std::string_view kArchive = "English/Campaign.xcr";
inline constexpr std::size_t kMaxVariables = 20;

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
  const auto found = std::ranges::find(words, word);
  return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

// The game's XML reader drops raw quotes and apostrophes from a text, as the item table writes
// them, so names are compared without them.
std::string WithoutQuotes(std::string name);

// What the rest of the content offers a campaign to name.
struct Known {
  std::map<std::string, int> items;        // By name: the number in the item table, from 1.
  std::map<std::string, int> mercenaries;  // Likewise.
  std::set<std::string> units;
  std::map<std::string, std::string> maps;  // Skirmish map name: its scenario's path.
  std::map<std::string, int> sides;         // Skirmish map name: how many sides it has.
};

template <class Row>
using Table = std::vector<std::pair<std::string, Row>>;

// Every record of the campaign in the order written, with the source it was written in.
struct Records {
  Table<Source> locations, actions, ambushes, battleMaps, bonuses, cutScenes;
  std::vector<std::pair<std::string, int>> globals;
  std::vector<Source> hints, conversations;
  std::optional<Source> journal;
};

template <class Row>
const Row* Find(const Table<Row>& table, std::string_view code) {
  const auto found = std::ranges::find(table, code, &std::pair<std::string, Row>::first);
  return found == table.end() ? nullptr : &found->second;
}

template <class Row>
int IndexIn(const Table<Row>& table, std::string_view code) {
  const auto found = std::ranges::find(table, code, &std::pair<std::string, Row>::first);
  return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

// Writes the records, and complains about whatever one names that is not there.
class Writer {
 public:
  Writer(Workshop& workshop, const Records& records, Known known)
      : workshop_(workshop), records_(records), known_(std::move(known)) {}

  void WriteAll();

 private:
  void Entry(std::string name, const std::string& text) {
    workshop_.Add(
        Product::Entry(std::string(kArchive), std::move(name), Bytes(text.begin(), text.end())));
  }
  // "file:line: code: message".
  static void Complain(const Source& where, std::string_view code, std::string_view message) {
    where.Complain(std::string(code) + ": " + std::string(message));
  }

  int Side(const Source& word, std::string_view code) const;
  // The variable must be global, or one of each place's own.
  void CheckVariable(const Source& where, std::string_view code, const std::string& id,
                     const std::vector<std::string>& places) const;
  XmlTag Condition(const Source& condition, std::string_view code,
                   const std::vector<std::string>& places, bool effects) const;
  void Conditions(XmlTag& into, const Source& list, std::string_view code,
                  const std::vector<std::string>& places, bool effects) const;
  XmlTag Paragraphs(std::string name, const Source& texts, std::string_view code) const;
  void Reward(XmlTag& into, const Source& reward, std::string_view code, bool ambush,
              std::optional<int> choice) const;
  void Outcome(XmlTag& into, const Source& outcome, std::string_view code, bool ambush,
               std::optional<int> choice) const;
  XmlTag Journal(const Source& journal, std::string_view code) const;
  std::vector<std::string> PlacesNaming(std::string_view code, std::string_view list) const;
  static void CheckOnce(const Source& action, std::string_view code, std::string_view kind);

  void WriteLocation(const std::string& code, const Source& place);
  void WriteAction(const std::string& code, const Source& action);
  void WriteAmbush(const std::string& code, const Source& ambush);
  void WriteBattleMap(const std::string& code, const Source& map);
  void WriteGlobals();
  void WriteHints();
  void WriteCutScenes();
  void WriteJournal();
  void WriteConversations();

  Workshop& workshop_;
  const Records& records_;
  Known known_;
  std::set<std::string> scenarios_;
};

}  // namespace kv::content::campaign
