/*
 * Writes indented lines to log files in the user folder. The constructor that takes a name sets
 * the path, clears the old file and writes the header through the same path as later lines:
 * WriteLogLine formats, Append indents and writes. The two shared logs start without a path, which
 * is what marks a log as disabled.
 */
#include "core/system/log_file.h"

#include <algorithm>
#include <array>
#include <ctime>

#include "core/files/folders.h"
#include "core/system/system_info.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr int kIndentStep = 3;

LogFile startupLog;
LogFile multiplayerLog;

std::string Separator() { return std::string(80, '-'); }

std::string LocalTime() {
  const std::time_t now = ThePlatform().CalendarMilliseconds() / 1000;
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 80> text{};
  std::strftime(text.data(), text.size(), "%H:%M:%S  -  %a, %b %d, %Y", &local);
  return text.data();
}

}  // namespace

LogFile::LogFile(std::string_view fileName) : path_(JoinPath(GetUserFolder(), fileName)) {
  // The folder has to exist before the first line is appended. The old file must go, since Append
  // adds to the end and would keep the last run's lines.
  MakeFolder(GetUserFolder());
  DeleteFileByName(path_);

  const SystemInfo system;
  Append(Separator());
  WriteLogLine("Logfile:    %s", ResolvePath(path_).native());
  WriteLogLine("Created on: %s", LocalTime());
  WriteLogLine("CPU Type:   %s", system.GetProcessorModel());
  WriteLogLine("CPU Speed:  %s", system.GetSystemInfoCpuName());
  WriteLogLine("CPU MMX:    %d", system.GetSystemInfoHasMmx());
  WriteLogLine("CPU Dual:   %d", system.IsDualProcessor());
  WriteLogLine("Memory:     %ld Mb", system.GetSystemInfoMemoryMb());
  WriteLogLine("OS:         %s", system.GetSystemName());
  WriteLogLine("DirectX:    ");  // Stays empty on a machine that has none.
  Append(Separator());
}

void LogFile::ControlLogFile(LogControl control) {
  switch (control) {
    case LogControl::kIndent: indent_ += kIndentStep; break;
    // Stops at zero, because a negative indent would become a huge count of spaces in Append.
    case LogControl::kOutdent: indent_ = std::max(indent_ - kIndentStep, 0); break;
    // Unlike Append, WriteLogLine skips a disabled log.
    case LogControl::kSeparator: WriteLogLine(Separator()); break;
  }
}

void LogFile::Append(std::string_view line) const {
  std::string text = std::string(indent_, ' ').append(line);
  if (!text.ends_with('\n')) text += '\n';
  FileHandle(path_, FileMode::kAppend).Write(BytesOf(text));
}

LogFile& TheStartupLog() { return startupLog; }

LogFile& TheMultiplayerLog() { return multiplayerLog; }

std::string FindFreeMultiplayerLogName(std::string_view pattern) {
  constexpr int kLastNumber = 999;
  int number = 0;
  // Stops at 999 without looking whether that name is taken, so the caller may get the name of an
  // existing file.
  while (number < kLastNumber && FileExists(JoinPath(GetUserFolder(), Format(pattern, number)))) {
    ++number;
  }
  return Format(pattern, number);
}

}  // namespace kv
