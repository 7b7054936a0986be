/*
 * Reads a settings file into sections of parallel key and value arrays, answers lookups from
 * memory and writes the whole text back when something has changed. Opening parses the file,
 * SetIniValue marks a change, and WriteIniFile does the saving, also when another file is opened
 * and on destruction. Blank lines and "//" lines are not stored, so writing back drops them.
 */
#include "core/files/ini_file.h"

#include <algorithm>

#include "core/files/folders.h"
#include "core/text/scanning.h"
#include "platform/files.h"

namespace kv {

bool IniFile::OpenIniFile(std::string_view name, IniOptions options) {
  return OpenIniFilePath(JoinPath(GetInstallFolder(), name), options);
}

bool IniFile::OpenIniFilePath(std::string_view path, IniOptions options) {
  // Saves the pending changes of the file that was open before, without a backup. It must come
  // before ClearIniFile, which discards the sections and the path.
  WriteIniFile(false);
  ClearIniFile();
  if (options.create && !ReplaceFile(path, std::string_view())) return false;
  const std::optional<std::string> text = ReadTextFile(path);
  if (!text) return false;

  // Set only after clearing, which resets the changed mark, so that a caller's own changed = true
  // survives. After a failed open the path stays empty and nothing can be written.
  options_ = options;
  path_ = path;
  Parse(*text);
  return true;
}

void IniFile::Parse(std::string_view text) {
  constexpr std::size_t kMaxLineLength = 254;
  // This first section takes the lines before any "[section]" line. There is thus a last section
  // for each key to go into.
  sections_.emplace_back();
  std::string_view sectionName;
  for (std::string_view line : SplitLines(text, kMaxLineLength)) {
    if (line.starts_with('\0')) return;
    // A zero byte later in a line ends that line only. Kept, it would be written back at the start
    // of a line, and end the file for whoever reads it next.
    line = Trim(line.substr(0, line.find('\0')));
    if (line.empty() || line.starts_with("//")) continue;
    if (line.starts_with('[') && line.ends_with(']')) {
      sections_.emplace_back();
      sectionName = line.substr(1, line.size() - 2);
      continue;
    }
    // A section gets its name with its first key, so one without keys is not written back.
    Section& section = sections_.back();
    const std::size_t equals = line.find('=');
    section.name = sectionName;
    // Without "=", npos makes the whole line the key, with an empty value; it is written back as
    // "key=". Each key must get exactly one value, because the two arrays share their index.
    section.keys.AddToStringArray(line.substr(0, equals));
    section.values.AddToStringArray(equals != std::string_view::npos ? line.substr(equals + 1)
                                                                     : "");
  }
}

void IniFile::ClearIniFile() {
  sections_.clear();
  path_.clear();
  backupName_.clear();
  options_.changed = false;
}

bool IniFile::CompareIniNames(std::string_view a, std::string_view b) const {
  return CompareStrings(a, b, options_.names) == 0;
}

std::optional<int> IniFile::FindIniSection(std::string_view name) const {
  // Of two sections with equal names, only the first is searched.
  for (int i = 0; i < std::ssize(sections_); ++i) {
    if (CompareIniNames(sections_[i].name, name)) return i;
  }
  return std::nullopt;
}

// Of two equal keys the later one counts.
std::optional<int> IniFile::FindIniKey(const Section& section, std::string_view key) const {
  for (int i = section.keys.GetStringArrayUpperBound(); i >= 0; --i) {
    if (CompareIniNames(section.keys.GetStringArrayAt(i), key)) return i;
  }
  return std::nullopt;
}

std::string IniFile::GetIniValue(std::string_view section, std::string_view key,
                                 std::string_view fallback) const {
  const auto sectionIndex = FindIniSection(section);
  const auto keyIndex = sectionIndex ? FindIniKey(sections_[*sectionIndex], key) : std::nullopt;
  if (!keyIndex) return std::string(fallback);
  const std::string_view value = sections_[*sectionIndex].values.GetStringArrayAt(*keyIndex);
  // The stored value keeps its ";" part, so an untouched line is written back with it. "8;fast" is
  // read as "8"; a fallback is returned uncut.
  return std::string(value.substr(0, value.find(';')));
}

int IniFile::GetIniValueInt(std::string_view section, std::string_view key,
                            std::string_view fallback) const {
  return LeadingInt(GetIniValue(section, key, fallback));
}

float IniFile::GetIniFloat(std::string_view section, std::string_view key,
                           std::string_view fallback) const {
  return LeadingFloat(GetIniValue(section, key, fallback));
}

void IniFile::SetIniValue(std::string_view section, std::string_view key, std::string_view value) {
  if (!FindIniSection(section)) sections_.push_back({section});
  // Looked up after the push, which may move the sections and would leave an earlier reference
  // dangling.
  Section& found = sections_[*FindIniSection(section)];
  if (const auto index = FindIniKey(found, key)) {
    if (!CompareIniNames(found.values.GetStringArrayAt(*index), value)) options_.changed = true;
    found.values.SetStringArrayAt(*index, value);
  } else {
    found.keys.AddToStringArray(key);
    found.values.AddToStringArray(value);
    options_.changed = true;
  }
}

std::optional<std::string> IniFile::WriteIniFile(bool backup) {
  if (!options_.changed || path_.empty()) return std::nullopt;
  if (backup) {
    // The number is chosen once per opening, so later backups go to the same name.
    if (backupName_.empty()) backupName_ = MakeIniBackupName();
    CopyFileOver(path_, backupName_);
  }

  std::string text;
  for (const Section& section : sections_) {
    // A section without keys never got a name and has no lines, so it leaves no trace in the text.
    if (!section.name.IsStringEmpty()) text += Format("[%s]\n", section.name);
    for (int i = 0; i < section.keys.GetStringArraySize(); ++i) {
      const GameString& key = section.keys.GetStringArrayAt(i);
      if (!key.IsStringEmpty()) text.append(key).append("=");
      text.append(section.values.GetStringArrayAt(i)).append("\n");
    }
  }
  if (!ReplaceFile(path_, text)) return std::nullopt;
  return backupName_;
}

std::string IniFile::MakeIniBackupName() const {
  // Only a full stop in the name counts; folders often have one too.
  const std::size_t nameStart = path_.size() - GetFileNameOnly(path_).size();
  int highest = 0;
  // Cuts the name at its first full stop, so "kv.ini" lists "kv*.*" and the numbers of all files
  // with that beginning count. If "kv.ini.002" is the highest, the new name is "kv.ini.003".
  for (const std::string& name : ListFolder(path_.substr(0, path_.find('.', nameStart)) + "*.*")) {
    highest = std::max(highest, GameString(name).RightGameString(3).GameStringToInt());
  }
  return Format("%s.%.3d", path_, highest + 1);
}

}  // namespace kv
