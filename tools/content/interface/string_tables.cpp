/*
 * Gathers the interface's strings into tables and gives out their [table, index] places. The
 * constructor takes the numbered tables, then Refer adds captions at the end; WriteRecords and
 * Lines both go by position in `tables_`, so they belong after the last Refer.
 */
#include "content/interface/string_tables.h"

#include "core/text/format.h"

namespace kv::content {

StringTables::StringTables(const std::vector<Source>& files) {
  constexpr int kLastTable = 999;
  Numbered<std::vector<std::string>> numbered(0, kLastTable);
  for (const Source& file : files) {
    for (const auto& [number, table] : file["strings"].NumberedEntries()) {
      std::vector<std::string> strings;
      for (const Source& text : table.Items()) strings.push_back(text.Text(kMaxXciStringLength));
      if (strings.size() > XciStringTableRecord::kMaxStrings)
        table.Complain("a table holds 8 strings");
      numbered.Add(number, table, strings);
    }
  }
  // The resize leaves an empty table at the end, so captions never join a numbered one. After 5
  // filled tables the first caption gets [5, 0]; after none, [1, 0].
  tables_ = numbered.Filled();
  // An item's tooltip cannot lie in table 0.
  tables_.resize(std::max<std::size_t>(tables_.size(), 1) + 1);
}

InterfaceStringRef StringTables::Refer(const Source& text) {
  if (!text) return {};
  if (!text.IsText()) {
    const auto [table, index] = text.ToPoint();
    if (table < 0 || table >= TableCount() || index < 0 || index >= std::ssize(tables_[table])) {
      text.Complain("there is no such string");
    }
    return {table, index};
  }
  // Equal captions are not merged; each gets its own place.
  if (tables_.back().size() == XciStringTableRecord::kMaxStrings) tables_.emplace_back();
  tables_.back().push_back(text.Text(kMaxXciStringLength));
  return {TableCount() - 1, static_cast<int>(tables_.back().size()) - 1};
}

void StringTables::WriteRecords(ByteWriter& file) const {
  for (const auto& table : tables_) {
    // Only the count is written, for empty tables too, since a record's position stands for its
    // table's number.
    file.Write(XciStringTableRecord{.count = static_cast<int>(table.size())});
  }
}

std::string StringTables::Lines() const {
  std::string lines;
  for (int table = 0; table < TableCount(); ++table) {
    for (int index = 0; const std::string& text : tables_[table]) {
      // The third string of table 12 is marked [0012.2].
      lines += Format("[%04d.%d] %s\n", table, index++, text);
    }
  }
  return lines;
}

}  // namespace kv::content
