/*
 * Parses TOML files and hands out their values, gathering complaints instead of stopping. Read
 * parses a file into a shared File; each Source reached from it by key or index keeps that File
 * alive and points at a node in its tree, or at null when the value is missing. The typed readers
 * check the node's kind and go through Expect to Complain, which adds the place and passes the
 * message to Mistakes. That object is held by reference and must outlive the sources.
 */
#include "content/frame/source.h"

#include <algorithm>
#include <charconv>
#include <sstream>

// Leaves only declarations here, so the library's functions must be compiled elsewhere in the
// program.
#define TOML_HEADER_ONLY 0
#include <toml++/toml.h>

namespace kv::content {
namespace {

const toml::node* NodeOf(const void* node) { return static_cast<const toml::node*>(node); }

// Null both for a missing node and for one of another kind; callers tell the two apart by testing
// the Source.
template <class T>
const auto* As(const void* node) {
  return node != nullptr ? NodeOf(node)->as<T>() : nullptr;
}

std::optional<int> ParseWhole(std::string_view digits, int base) {
  int number = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number, base);
  return error == std::errc() && end == digits.end() ? std::optional(number) : std::nullopt;
}

}  // namespace

void Mistakes::Report(std::string message) {
  const std::scoped_lock lock(mutex_);
  // A bad value that is read twice is reported once.
  if (std::ranges::find(messages_, message) == messages_.end()) messages_.push_back(message);
}

std::vector<std::string> Mistakes::All() const {
  const std::scoped_lock lock(mutex_);
  return messages_;
}

struct Source::File {
  std::string path;
  Mistakes& mistakes;
  toml::table root;
};

Source Source::Read(const std::filesystem::path& file, Mistakes& mistakes) {
  const auto read = std::make_shared<File>(File{file, mistakes});
  Source source;
  source.file_ = read;
  // Cast to the base class first, since NodeOf turns the void pointer back into a node. The
  // address stays good when the parsed table is moved into `root`.
  source.node_ = static_cast<const toml::node*>(&read->root);
  try {
    // When this throws, the root stays an empty table, so its values read as missing, at the line
    // of the error.
    read->root = toml::parse_file(file.native());
  } catch (const toml::parse_error& error) {
    source.line_ = static_cast<int>(error.source().begin.line);
    source.Complain(error.description());
  }
  return source;
}

Source Source::Child(const void* node, std::string name) const {
  Source child = *this;
  child.node_ = node;
  child.name_ = std::move(name);
  if (node != nullptr) child.line_ = static_cast<int>(NodeOf(node)->source().begin.line);
  return child;
}

Source Source::operator[](std::string_view key) const {
  const toml::table* const table = As<toml::table>(node_);
  return Child(table != nullptr ? table->get(key) : nullptr, std::string(key));
}

Source Source::operator[](int index) const {
  const toml::array* const list = As<toml::array>(node_);
  return Child(list != nullptr ? list->get(index) : nullptr,
               name_ + "[" + std::to_string(index) + "]");
}

bool Source::IsText() const { return As<std::string>(node_) != nullptr; }

std::vector<Source> Source::Items() const {
  if (*this && As<toml::array>(node_) == nullptr) Expect("a list");
  std::vector<Source> items;
  // An index past the end gives a null node, which ends the loop.
  for (int i = 0; const Source item = (*this)[i]; ++i) items.push_back(item);
  return items;
}

std::vector<std::pair<std::string, Source>> Source::Entries() const {
  std::vector<std::pair<std::string, Source>> entries;
  if (const toml::table* const table = As<toml::table>(node_)) {
    for (const auto& [key, value] : *table) entries.emplace_back(key.str(), (*this)[key.str()]);
  } else if (*this) {
    Expect("a table");
  }
  return entries;
}

std::vector<std::pair<int, Source>> Source::NumberedEntries() const {
  std::vector<std::pair<int, Source>> entries;
  for (const auto& [key, value] : Entries()) {
    // The keys "7" and "07" both give 7, so a number can come twice.
    if (const auto number = ParseWhole(key, 10)) {
      entries.emplace_back(*number, value);
    } else {
      value.Complain("'" + key + "' should be a number");
    }
  }
  return entries;
}

void Source::AllowOnly(const std::vector<std::string_view>& keys) const {
  for (const auto& [key, value] : Entries()) {
    if (std::ranges::find(keys, key) == keys.end())
      value.Complain("'" + key + "' means nothing here");
  }
}

int Source::Int() const {
  // TOML integers have 64 bits; 3000000000 does not fit an int and is a mistake too.
  if (const auto* const number = As<std::int64_t>(node_);
      number && std::in_range<int>(number->get())) {
    return static_cast<int>(number->get());
  }
  Expect("a whole number");
  return 0;
}

float Source::Real() const {
  if (const auto* const number = As<double>(node_)) return static_cast<float>(number->get());
  if (As<std::int64_t>(node_) != nullptr) return static_cast<float>(Int());
  Expect("a number");
  return 0;
}

bool Source::Flag() const {
  if (const auto* const flag = As<bool>(node_)) return flag->get();
  if (*this) Expect("true or false");
  return false;
}

std::string Source::Text() const {
  if (!IsText()) {
    Expect("a text");
    return {};
  }
  const std::string& utf8 = As<std::string>(node_)->get();
  std::string latin1;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    // Latin-1 ends at U+00FF, whose first byte in UTF-8 is 0xC3; a greater first byte means a
    // character beyond it.
    if (byte > 0xC3) {
      Expect("made of Latin-1 characters");
      return {};
    }
    // For é, the bytes C3 A9, 0xC3 << 6 | 0x29 is 0x30E9, and the cast keeps E9. The extra step of
    // `i` skips the second byte.
    latin1 += byte < 0x80 ? utf8[i] : static_cast<char>(byte << 6 | (utf8[++i] & 0x3F));
  }
  return latin1;
}

std::string Source::Text(std::size_t maxLength) const {
  std::string text = Text();
  // The length is counted after the conversion, so é is one character. A text that is too long is
  // reported but returned uncut.
  if (text.size() > maxLength || text.find_first_of("\r\n") != std::string::npos) {
    Expect("one line of at most " + std::to_string(maxLength) + " characters");
  }
  return text;
}

Point Source::ToPoint() const { return {(*this)[0].Int(), (*this)[1].Int()}; }

Size Source::ToSize() const {
  constexpr int kLargest = 8192;
  const auto [width, height] = ToPoint();
  if (std::min(width, height) >= 1 && std::max(width, height) <= kLargest) return {width, height};
  Expect("a width and a height from 1 to " + std::to_string(kLargest));
  return {1, 1};
}

Rect Source::ToRect() const { return Rect::At(ToPoint(), {(*this)[2].Int(), (*this)[3].Int()}); }

Rgb Source::Colour() const {
  const std::string text = Text();
  const auto rgb =
      text.size() == 7 && text[0] == '#' ? ParseWhole(text.substr(1), 16) : std::nullopt;
  if (!rgb) Expect("a colour such as \"#c0a040\"");
  const auto channel = [&](int shift) {
    // For 0xc0a040 the shifts 16, 8 and 0 leave c0, a0 and 40 in the low byte; after a mistake all
    // three are 0, which is black.
    return static_cast<std::uint8_t>(rgb.value_or(0) >> shift);
  };
  return {channel(16), channel(8), channel(0)};
}

std::string Source::Fingerprint() const {
  std::ostringstream text;
  // The JSON holds the values without their lines, comments or layout, so moving a value in its
  // file leaves the fingerprint as it was.
  if (*this) text << toml::json_formatter(*NodeOf(node_));
  return text.str();
}

std::string Source::Place() const { return file_->path + ":" + std::to_string(line_); }

void Source::Complain(std::string_view message) const {
  file_->mistakes.Report(Place() + ": " + std::string(message));
}

void Source::Expect(std::string_view what) const {
  Complain("'" + name_ + (*this ? "' should be " : "' is missing: ") + std::string(what));
}

}  // namespace kv::content
