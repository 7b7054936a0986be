/*
 * Holds the current language and derives the folder, the code and the file paths from it. Until
 * ChooseLanguage has run, these are the English ones. The two key lookups read their file anew on
 * each call and stop at the first match, while the .cfg functions work on a text that the caller
 * already holds.
 */
#include "core/text/language.h"

#include <algorithm>
#include <array>

#include "core/enums.h"
#include "core/text/scanning.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

using enum LanguageId;

struct Language {
  std::string_view name;  // Its folder, and its word on the command line.
  std::string_view code;
};

// The rows follow the order of LanguageId, which indexes them, so a new language goes to the same
// place in both.
constexpr EnumArray<LanguageId, Language, 10> kLanguages{{{
    {"English", "en"},
    {"French", "fr"},
    {"German", "ge"},
    {"Spanish", "sp"},
    {"Italian", "it"},
    {"Korean", "ko"},
    {"Taiwanese", "ta"},
    {"Polish", "po"},
    {"Russian", "ru"},
    {"Japanese", "ja"},
}}};

// Of several words on the command line, the one that comes later here wins.
constexpr std::array kSwitchOrder{kEnglish, kFrench,    kGerman,  kSpanish, kItalian,
                                  kKorean,  kTaiwanese, kRussian, kPolish,  kJapanese};
// Here the first match wins, the reverse of kSwitchOrder.
constexpr std::array kDetectionOrder{kEnglish, kGerman,    kFrench, kSpanish, kItalian,
                                     kKorean,  kTaiwanese, kPolish, kRussian, kJapanese};

LanguageId currentLanguage = kEnglish;

// A language counts as installed when its folder holds Credits.xml. English is also the answer
// when no folder does.
LanguageId DetectLanguage() {
  for (const LanguageId language : kDetectionOrder) {
    if (FileExists(std::string(kLanguages[language].name) + "\\Credits.xml")) return language;
  }
  return kEnglish;
}

// The text between "<" and ">" at the start of `rest`, which moves past it.
std::optional<std::string_view> TakeBracketed(std::string_view& rest) {
  if (!rest.starts_with('<')) return std::nullopt;
  // In "<ab> <c>" the bracket is found at 3, so 2 characters are inside and the rest starts at 4,
  // then loses its blank. Without a closing bracket everything is taken, and the minimum below
  // leaves an empty rest.
  const std::string_view inside = rest.substr(1, rest.find('>') - 1);
  rest = TrimLeft(rest.substr(std::min(inside.size() + 2, rest.size())));
  return inside;
}

}  // namespace

void ChooseLanguage(std::string_view commandLine) {
  currentLanguage = kEnglish;
  for (const LanguageId language : kSwitchOrder) {
    if (FindNoCase(commandLine, kLanguages[language].name) != std::string_view::npos) {
      currentLanguage = language;
    }
  }
  // The word for English ends up here just as no word does, and detection then tests English
  // first.
  if (currentLanguage == kEnglish) currentLanguage = DetectLanguage();
}

LanguageId GetLanguageId() { return currentLanguage; }

std::string LanguageFolder() { return std::string(kLanguages[currentLanguage].name) + '\\'; }

std::string_view LanguageCode() { return kLanguages[currentLanguage].code; }

std::string LanguageFile(std::string_view name) { return LanguageFolder().append(name); }

std::optional<std::string> LookupLanguageKeyPair(std::string_view fileName, std::string_view key) {
  constexpr std::size_t kMaxValueLength = 83;
  const std::optional<std::string> text = ReadTextFile(LanguageFile(fileName));
  // A missing file gives the key back, but a file without the key gives no value, so a caller can
  // tell the two apart.
  if (!text) return std::string(key);

  for (std::string_view line : SplitLines(*text)) {
    // The order matters: the first call moves the line on to the value that the second one takes.
    const auto lineKey = TakeBracketed(line);
    const auto value = TakeBracketed(line);
    if (lineKey && value && EqualsNoCase(*lineKey, key)) {
      return std::string(value->substr(0, kMaxValueLength));
    }
  }
  return std::nullopt;
}

std::string LookupLanguageKeyTab(std::string_view fileName, std::string_view key,
                                 std::size_t maxLength) {
  const std::string text = ReadTextFile(LanguageFile(fileName)).value_or("");
  for (std::string_view line : SplitLines(text)) {
    line = TrimLeft(line);
    // The whole first word must equal the key, in the same case: "Item" does not match a line that
    // starts with "Item2".
    if (line.substr(0, line.find_first_of(" \t")) == key) {
      return std::string(TrimLeft(line.substr(key.size())).substr(0, maxLength));
    }
  }
  return {};
}

std::optional<std::string_view> ReadCfgLine(std::string_view& rest) {
  // The tables were always read 511 characters at a time with the last one taken for the line's
  // end, so a longer line keeps its first 510.
  constexpr std::size_t kMaxLineLength = 510;
  while (!rest.empty()) {
    std::string_view line = rest.substr(0, rest.find('\n'));
    // The minimum covers a last line without a line feed. The whole line is passed here, so what
    // the length limit cuts off does not come back as a line of its own.
    rest.remove_prefix(std::min(line.size() + 1, rest.size()));
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.starts_with('/') && !Trim(line).empty()) return line.substr(0, kMaxLineLength);
  }
  return std::nullopt;
}

std::optional<std::string> FindKeyInTextFile(std::string_view cfgText, std::string_view key,
                                             std::size_t maxLength) {
  // The view is this function's own copy, so the caller's place in the text does not move.
  while (const auto line = ReadCfgLine(cfgText)) {
    if (line->starts_with(key)) {
      // For the key "Speed", the line "Speed=12" gives "12", and a line with nothing but the key
      // gives an empty value.
      return std::string(line->substr(std::min(key.size() + 1, line->size()), maxLength));
    }
  }
  return std::nullopt;
}

}  // namespace kv
