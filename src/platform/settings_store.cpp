/*
 * Holds typed values under keys in memory, filled from a text file by the constructor and written
 * back as a whole by Save. Each value is a string of bytes, whatever its type, and numbers lie in
 * it with the lowest byte first. Decode reads what Encode writes, and both directions take their
 * type prefixes from one table. A flag records whether memory differs from the file, so that Save
 * can leave an unchanged file alone.
 */
#include "platform/settings_store.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <sstream>
#include <utility>

#include "platform/files.h"

namespace kv {
namespace {

struct TypeName {
  SettingType type;
  std::string_view prefix;
};

// kNone has no entry here. Save uses the entry it finds without a check, so Set must go on
// refusing that type.
constexpr std::array kTypeNames{
    TypeName{SettingType::kText, "text:"},
    TypeName{SettingType::kExpandableText, "expand:"},
    TypeName{SettingType::kBinary, "binary:"},
    TypeName{SettingType::kDword, "dword:"},
};

constexpr char kEscape = '%';

// The digits must be used up to the last: an empty text, a stray character or a number beyond 32
// bits gives nothing.
std::optional<std::uint32_t> ParseNumber(std::string_view digits, int base) {
  std::uint32_t number = 0;
  const char* const end = digits.data() + digits.size();
  const auto result = std::from_chars(digits.data(), end, number, base);
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return number;
}

// Binary values are all hexadecimal pairs; texts only escape what would break the line.
std::string Encode(const SettingValue& value) {
  if (value.type == SettingType::kDword) return std::to_string(value.Number());
  constexpr std::string_view kDigits = "0123456789abcdef";
  const bool binary = value.type == SettingType::kBinary;
  std::string text;
  // The byte has to be unsigned, or one above 127 would give a negative index into the digits.
  for (const unsigned char byte : value.bytes) {
    if (!binary && byte >= ' ' && byte <= '~' && byte != kEscape) {
      text += static_cast<char>(byte);
      continue;
    }
    // The text "50%" becomes "50%25" and a line break "%0a", while a binary byte of 3 is plain
    // "03".
    if (!binary) text += kEscape;
    text += {kDigits[byte / 16], kDigits[byte % 16]};
  }
  return text;
}

std::optional<SettingValue> Decode(SettingType type, std::string_view text) {
  if (type == SettingType::kDword) {
    const auto number = ParseNumber(text, 10);
    if (!number) return std::nullopt;
    return SettingValue::FromNumber(type, *number, sizeof *number);
  }
  const bool binary = type == SettingType::kBinary;
  if (binary && text.empty()) return std::nullopt;
  SettingValue value{type};
  while (!text.empty()) {
    if (!binary) {
      const char letter = text.front();
      text.remove_prefix(1);
      if (letter != kEscape) {
        value.bytes += letter;
        continue;
      }
    }
    // For a text the escape sign is already gone, so both kinds have two digits next. A lone digit
    // at the end or a letter that is not hexadecimal discards the whole value.
    const auto byte = text.size() >= 2 ? ParseNumber(text.substr(0, 2), 16) : std::nullopt;
    if (!byte) return std::nullopt;
    value.bytes += static_cast<char>(*byte);
    text.remove_prefix(2);
  }
  return value;
}

std::optional<SettingValue> ParseValue(std::string_view text) {
  for (const auto& [type, prefix] : kTypeNames) {
    if (text.starts_with(prefix)) return Decode(type, text.substr(prefix.size()));
  }
  return std::nullopt;
}

}  // namespace

// The number 3 in four bytes is 03 00 00 00. A smaller size cuts off the high bytes; a size above
// four would shift by more bits than the number has.
SettingValue SettingValue::FromNumber(SettingType type, std::uint32_t number, std::size_t size) {
  SettingValue value{type};
  for (std::size_t i = 0; i < size; ++i) value.bytes += static_cast<char>(number >> (8 * i));
  return value;
}

std::uint32_t SettingValue::Number() const {
  std::uint32_t number = 0;
  for (std::size_t i = 0; i < std::min(bytes.size(), sizeof number); ++i) {
    // Without the unsigned cast a byte of 0xFF could widen to 0xFFFFFFFF and set all the higher
    // bytes too.
    number |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return number;
}

SettingsStore::SettingsStore(std::filesystem::path file) : file_(std::move(file)) {
  std::istringstream lines(ReadTextFile(file_.native()).value_or(""));
  std::string key;
  for (std::string line; std::getline(lines, line);) {
    if (line.ends_with('\r')) line.pop_back();
    if (line.starts_with('[') && line.ends_with(']')) {
      key = line.substr(1, line.size() - 2);
      // A key whose header comes twice keeps the values it has, and the second section adds to
      // them.
      keys_.try_emplace(key);
    } else if (const std::size_t equals = line.find('='); equals != std::string::npos) {
      // The first equals sign divides the line, so a text may contain further ones. When a name is
      // repeated, the last readable value wins.
      if (auto value = ParseValue(line.substr(equals + 1))) {
        keys_[key][line.substr(0, equals)] = std::move(*value);
      }
    }
  }
}

bool SettingsStore::HasKey(std::string_view key) const {
  // The backslash keeps a longer name from passing as a key below: "A\Bc" does not make "A\B"
  // exist, but "A\B\C" does.
  const std::string parent = std::string(key) + '\\';
  return keys_.contains(key) || std::ranges::any_of(keys_, [&](const auto& entry) {
           return StartsWithNoCase(entry.first, parent);
         });
}

void SettingsStore::CreateKey(std::string_view key) {
  // A key that is already there keeps its values and does not count as a change.
  if (keys_.try_emplace(std::string(key)).second) changed_ = true;
}

std::optional<SettingValue> SettingsStore::Get(std::string_view key, std::string_view name) const {
  const auto values = keys_.find(key);
  if (values == keys_.end()) return std::nullopt;
  const auto value = values->second.find(name);
  if (value == values->second.end()) return std::nullopt;
  return value->second;
}

bool SettingsStore::Set(std::string_view key, std::string_view name, SettingValue value) {
  if (!HasKey(key) || value.type == SettingType::kNone) return false;
  // HasKey also accepts a key that merely has others below it; this gives such a key an entry of
  // its own.
  SettingValue& stored = keys_[std::string(key)][std::string(name)];
  // A new entry starts as kNone and so differs from whatever is accepted here, which marks it as a
  // change. Setting an equal value again causes no write.
  if (stored != value) changed_ = true;
  stored = std::move(value);
  return true;
}

bool SettingsStore::IsSwitchedOn(std::string_view name) const {
  return std::ranges::any_of(keys_, [&](const auto& entry) {
    // A key without this name yields an empty value, whose number is zero.
    return Get(entry.first, name).value_or(SettingValue()).Number() != 0;
  });
}

bool SettingsStore::Save() {
  if (!changed_) return true;
  std::string text;
  for (const auto& [key, values] : keys_) {
    // Values that stood above the first header belong to the empty key and are written without a
    // header again.
    if (!key.empty()) text += "[" + key + "]\n";
    for (const auto& [name, value] : values) {
      const std::string_view prefix =
          std::ranges::find(kTypeNames, value.type, &TypeName::type)->prefix;
      text += name + "=" + std::string(prefix) + Encode(value) + "\n";
    }
    text += "\n";
  }
  // The folder must exist before the file can be put there. If either step fails the flag stays
  // set, and the next Save tries again.
  changed_ = !(MakeFolder(file_.parent_path().native()) && ReplaceFile(file_.native(), text));
  return !changed_;
}

}  // namespace kv
