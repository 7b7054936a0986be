// Rows that are found by their number, or in constant time by their code.
#pragma once

#include <optional>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/four_cc.h"

namespace kv {

// A number outside the rows gives a blank one, so that an index from a file cannot do harm.
template <class Row>
const Row& RowOrBlank(const std::vector<Row>& rows, int index) {
  static const Row kBlank{};
  return index >= 0 && index < std::ssize(rows) ? rows[index] : kBlank;
}

// Of rows with the same code, the first is found. A row without a code never is.
template <class Row>
class CodeTable {
 public:
  CodeTable() = default;
  explicit CodeTable(std::vector<Row> rows) : rows_(std::move(rows)) { Reindex(); }

  int Count() const { return static_cast<int>(rows_.size()); }
  std::span<const Row> Rows() const { return rows_; }
  const Row& At(int index) const { return RowOrBlank(rows_, index); }

  std::optional<int> IndexOf(FourCc code) const {
    const auto found = indexByCode_.find(code);
    if (found == indexByCode_.end()) return std::nullopt;
    return found->second;
  }
  const Row* Find(FourCc code) const {
    const auto index = IndexOf(code);
    return index ? &rows_[*index] : nullptr;
  }

  void Replace(int index, const Row& row) {
    if (index < 0 || index >= Count()) return;
    const bool sameCode = rows_[index].code == row.code;
    rows_[index] = row;
    if (!sameCode) Reindex();
  }

 private:
  void Reindex() {
    indexByCode_.clear();
    for (int index = 0; index < Count(); ++index) {
      if (rows_[index].code) indexByCode_.try_emplace(rows_[index].code, index);
    }
  }

  std::vector<Row> rows_;
  std::unordered_map<FourCc, int> indexByCode_;
};

}  // namespace kv
