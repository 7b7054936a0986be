// Records that the game finds by position. Each source states its number; the gaps are filled.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/frame/source.h"

namespace kv::content {

template <class Record>
class Numbered {
 public:
  Numbered(int first, int last) : first_(first), last_(last) {}

  // A number that is out of range, or taken, is a mistake of `source`.
  void Add(int number, const Source& source, Record record) {
    if (number < first_ || number > last_) {
      source.Complain("the number must lie from " + std::to_string(first_) + " to " +
                      std::to_string(last_));
    } else if (!records_.try_emplace(number, std::move(record)).second) {
      source.Complain(std::to_string(number) + " is already given at " + places_[number]);
    } else {
      places_[number] = source.Place();
    }
  }

  const Record* Find(int number) const {
    const auto found = records_.find(number);
    return found != records_.end() ? &found->second : nullptr;
  }

  const std::map<int, Record>& Stated() const { return records_; }
  int Highest() const { return records_.empty() ? first_ - 1 : records_.rbegin()->first; }

  // From the first number up to the highest one stated.
  std::vector<Record> Filled(const Record& filler = {}) const {
    std::vector<Record> all(Highest() - first_ + 1, filler);
    for (const auto& [number, record] : records_) all[number - first_] = record;
    return all;
  }

 private:
  int first_;
  int last_;
  std::map<int, Record> records_;
  std::map<int, std::string> places_;
};

}  // namespace kv::content
