// The language of this run, and the folder that its words come from.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

enum class LanguageId : std::int16_t {
  kEnglish,
  kFrench,
  kGerman,
  kSpanish,
  kItalian,
  kKorean,
  kTaiwanese,
  kPolish,
  kRussian,
  kJapanese,
};

// Takes the language that the command line names, or else the first one that is installed.
void ChooseLanguage(std::string_view commandLine);

LanguageId GetLanguageId();
std::string LanguageFolder();  // With its closing backslash.
std::string_view LanguageCode();
std::string LanguageFile(std::string_view name);

// From lines of the form "<key> <value>". Without the file, a key stands for itself.
std::optional<std::string> LookupLanguageKeyPair(std::string_view fileName, std::string_view key);

// From lines of a key, a tab and the value; empty when there is none.
std::string LookupLanguageKeyTab(std::string_view fileName, std::string_view key,
                                 std::size_t maxLength = 1023);

// The next line of a .cfg text that is neither blank nor a "/" comment; `rest` moves past it.
std::optional<std::string_view> ReadCfgLine(std::string_view& rest);

// What follows the key and one separator on the first line of a .cfg text that starts with it.
std::optional<std::string> FindKeyInTextFile(std::string_view cfgText, std::string_view key,
                                             std::size_t maxLength);

}  // namespace kv
