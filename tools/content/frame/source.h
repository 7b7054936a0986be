// Reading the TOML sources. A value that is missing or of the wrong kind is reported with its file
// and line and reads as a harmless default, so that one run finds all of a source's mistakes.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geometry.h"
#include "display/rgb.h"

namespace kv::content {

class Mistakes {
 public:
  void Report(std::string message);
  std::vector<std::string> All() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> messages_;
};

// A value in a source file, or the place of one that is missing.
class Source {
 public:
  static Source Read(const std::filesystem::path& file, Mistakes& mistakes);

  explicit operator bool() const { return node_ != nullptr; }
  Source operator[](std::string_view key) const;
  Source operator[](int index) const;
  bool IsText() const;

  // A missing list or table is an empty one.
  std::vector<Source> Items() const;
  std::vector<std::pair<std::string, Source>> Entries() const;
  // For a table whose keys are numbers.
  std::vector<std::pair<int, Source>> NumberedEntries() const;
  // Catches misspelt keys.
  void AllowOnly(const std::vector<std::string_view>& keys) const;

  int Int() const;
  float Real() const;
  bool Flag() const;         // False when missing.
  std::string Text() const;  // In Latin-1, as the game draws it.
  Point ToPoint() const;     // [x, y]
  Size ToSize() const;       // [width, height]
  Rect ToRect() const;       // [x, y, width, height]
  Rgb Colour() const;        // "#rrggbb"

  int Int(int fallback) const { return *this ? Int() : fallback; }
  float Real(float fallback) const { return *this ? Real() : fallback; }
  Rgb Colour(Rgb fallback) const { return *this ? Colour() : fallback; }
  std::string Text(std::size_t maxLength) const;

  // The row whose `name` this text is; after a mistake, the first.
  const auto& OneOf(const auto& rows) const {
    std::string names;
    const std::string text = Text();
    for (const auto& row : rows) {
      if (row.name == text) return row;
      names.append(names.empty() ? "" : ", ").append(row.name);
    }
    if (IsText()) Complain("'" + text + "' is not one of " + names);
    return *rows.begin();
  }

  // All that this value says, for a job's cache key.
  std::string Fingerprint() const;
  std::string Place() const;
  void Complain(std::string_view message) const;

 private:
  struct File;

  Source Child(const void* node, std::string name) const;
  void Expect(std::string_view what) const;

  std::shared_ptr<const File> file_;
  const void* node_ = nullptr;  // The parser's, whose header is too heavy for every stage.
  std::string name_;
  int line_ = 1;
};

template <class T>
struct Named {
  std::string_view name;
  T value;
};

}  // namespace kv::content
