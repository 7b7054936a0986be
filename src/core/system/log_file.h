// Plain-text logs in the user folder. The file is reopened for every line, so that it is complete
// even when the game ends abruptly; a line that cannot be written is lost without a word.
#pragma once

#include <string>
#include <string_view>

#include "core/text/format.h"

namespace kv {

enum class LogControl { kIndent = 1, kOutdent, kSeparator };

class LogFile {
 public:
  // A log that writes nothing.
  LogFile() = default;
  // Starts the file afresh, with a header that describes the machine.
  explicit LogFile(std::string_view fileName);

  bool IsEnabled() const { return !path_.empty(); }
  void WriteLogLine(std::string_view format, const auto&... arguments) {
    if (IsEnabled()) Append(Format(format, arguments...));
  }
  void ControlLogFile(LogControl control);

 private:
  void Append(std::string_view line) const;

  std::string path_;
  int indent_ = 0;
};

// Both write nothing until start-up opens them.
LogFile& TheStartupLog();
LogFile& TheMultiplayerLog();

void WriteLogLine(std::string_view format, const auto&... arguments) {
  TheStartupLog().WriteLogLine(format, arguments...);
}

inline void WriteLogSeparator() { TheStartupLog().ControlLogFile(LogControl::kSeparator); }

// Indents the start-up log while it lives.
class LogSection {
 public:
  LogSection() { TheStartupLog().ControlLogFile(LogControl::kIndent); }
  LogSection(const LogSection&) = delete;
  ~LogSection() { TheStartupLog().ControlLogFile(LogControl::kOutdent); }
};

// The first name of a pattern with one number that is not yet taken; the last when all are.
std::string FindFreeMultiplayerLogName(std::string_view pattern);

}  // namespace kv
