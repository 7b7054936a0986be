// The interface's strings.
#pragma once

#include <string>
#include <vector>

#include "content/frame/numbered.h"
#include "display/interface/interface_file.h"

namespace kv::content {

class StringTables {
 public:
  // Reads the tables that code names by number.
  explicit StringTables(const std::vector<Source>& files);

  // A caption is written where it is used, and gets a place in a table after the numbered ones.
  // It may also be a [table, index] pair.
  InterfaceStringRef Refer(const Source& text);

  int TableCount() const { return static_cast<int>(tables_.size()); }
  void WriteRecords(ByteWriter& file) const;
  std::string Lines() const;

 private:
  std::vector<std::vector<std::string>> tables_;
};

}  // namespace kv::content
