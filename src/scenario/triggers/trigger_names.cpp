/*
 * Turns a name held in a trigger into a path under the data folder, or refuses it. The name is
 * tested before anything is built from it. The folder goes in front only if it is missing, and the
 * length is measured last so that the added letters count.
 */
#include "scenario/triggers/trigger_names.h"

#include <algorithm>
#include <cctype>

#include "scenario/triggers/trigger_record.h"

namespace kv {
namespace {

constexpr std::string_view kDataFolder = "Data\\";
constexpr std::string_view::size_type kExtensionRoom = 4;  // ".wav" or ".txt"

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
           // std::tolower is undefined for negative values, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

constexpr bool IsSeparator(char letter) { return letter == '\\' || letter == '/'; }

}  // namespace

// Two dots are refused anywhere in the name, so even "a..b.wav" fails.
bool IsSafeTriggerName(std::string_view name) {
  return !name.empty() && !IsSeparator(name.front()) && name.find("..") == std::string_view::npos &&
         name.find(':') == std::string_view::npos;
}

std::optional<std::string> LooseTriggerFilePath(std::string_view name) {
  if (!IsSafeTriggerName(name)) return std::nullopt;
  std::string path(name);
  if (!StartsWithIgnoringCase(name, kDataFolder)) path.insert(0, kDataFolder);
  constexpr std::size_t kLongest = decltype(TriggerAction::name)::kMaxLength - kExtensionRoom;
  if (path.size() > kLongest) return std::nullopt;
  return path;
}

}  // namespace kv
