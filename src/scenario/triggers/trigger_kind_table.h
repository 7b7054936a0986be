// The conditions and the actions of triggers are each a table of rows, one for each kind.
#pragma once

#include <array>
#include <cstddef>

namespace kv {

// `marked` is the one thing besides its routine that the rules ask of a kind.
template <class Kind, class Rule>
struct TriggerKindRow {
  Kind kind;
  Rule rule = nullptr;
  bool marked = false;
};

// The rows by kind; the kinds without a row, and numbers beyond the last, find nothing.
template <class Row, std::size_t KindCount>
class TriggerKindIndex {
 public:
  template <std::size_t RowCount>
  constexpr explicit TriggerKindIndex(const std::array<Row, RowCount>& rows) {
    for (const Row& row : rows) byKind_[static_cast<std::size_t>(row.kind)] = &row;
  }

  constexpr const Row* Find(auto kind) const {
    const auto index = static_cast<std::ptrdiff_t>(kind);
    return index >= 0 && index < static_cast<std::ptrdiff_t>(KindCount) ? byKind_[index] : nullptr;
  }

 private:
  std::array<const Row*, KindCount> byKind_{};
};

}  // namespace kv
