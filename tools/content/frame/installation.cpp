/*
 * Turns the products of a run into files and brings the installation folder in line with them.
 * Install first assembles every file in memory, packing the entries of each archive into one, and
 * stops there if a mistake has been reported. Only then does it delete what the earlier list names
 * and this run lacks, write what differs, and store the new list for the next run.
 */
#include "content/frame/installation.h"

#include <algorithm>
#include <map>

#include "core/archives/archive_format.h"
#include "core/text/scanning.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv::content {
namespace {

constexpr std::string_view kListOfProducts = ".products";

// The game ignores letter case, so names that differ only in it are one name.
using Files = std::map<std::string, Bytes, LessNoCase>;

// The game finds an entry by the place and size that the directory gives it, so entries with the
// same bytes, such as a voice that says one line for two deeds, are stored once and listed twice.
Bytes AssembleArchive(Files entries) {
  std::vector<XcrStoredEntry> stored;
  for (auto& [name, content] : entries) {
    stored.push_back(PackXcrEntry({.name = name}, std::move(content)));
  }
  // The content starts after the header and the whole directory, which has a record even for an
  // entry that shares its bytes.
  std::int64_t offset =
      XcrHeader::kStoredSize + std::ssize(stored) * XcrDirectoryEntry::kStoredSize;
  // The keys are views into `stored`, which must not grow while this map is in use.
  std::map<ByteSpan, std::int32_t, decltype([](ByteSpan a, ByteSpan b) {
             return std::ranges::lexicographical_compare(a, b);
           })>
      placed;
  std::vector<const XcrStoredEntry*> written;
  ByteWriter directory;
  for (XcrStoredEntry& entry : stored) {
    // With stored lengths of 10, 10 and 5, the first two alike, the offsets are base, base and
    // base + 10, and the total size is base + 15.
    const auto [at, isNew] = placed.try_emplace(entry.stored, static_cast<std::int32_t>(offset));
    entry.record.offset = at->second;
    directory.Write(entry.record);
    if (!isNew) continue;
    written.push_back(&entry);
    offset += std::ssize(entry.stored);
  }
  ByteWriter file;
  file.Write(XcrHeader{.entryCount = static_cast<std::int32_t>(stored.size()),
                       .totalSize = static_cast<std::int32_t>(offset)});
  file.Append(directory.Written());
  for (const XcrStoredEntry* entry : written) file.Append(entry->stored);
  return file.Written();
}

Files AssembleFiles(std::vector<Product> products, Mistakes& mistakes) {
  const auto add = [&](Files& files, const std::string& name, Bytes content) {
    if (!files.try_emplace(name, std::move(content)).second) {
      mistakes.Report(name + " is made twice");
    }
  };
  Files files;
  std::map<std::string, Files, LessNoCase> archives;
  for (Product& product : products) {
    // Looking up the archive also creates it, so one that is named without an entry still becomes
    // a file.
    if (!product.inArchive) {
      add(files, product.path, std::move(product.content));
    } else if (Files& entries = archives[product.path]; !product.entry.empty()) {
      add(entries, product.entry, std::move(product.content));
    }
  }
  for (auto& [path, entries] : archives) add(files, path, AssembleArchive(std::move(entries)));
  return files;
}

void WriteIfChanged(const std::filesystem::path& file, ByteSpan content, Mistakes& mistakes) {
  const std::optional<Bytes> present = ReadWholeFile(file.native());
  if (present && std::ranges::equal(*present, content)) return;
  if (!MakeFolder(file.parent_path().native()) || !ReplaceFile(file.native(), content)) {
    mistakes.Report(file.string() + " cannot be written");
  }
}

}  // namespace

void Install(std::vector<Product> products, const std::filesystem::path& folder,
             Mistakes& mistakes) {
  const Files files = AssembleFiles(std::move(products), mistakes);
  if (!mistakes.All().empty()) return;

  // Without a list, as in a new folder, nothing is deleted.
  const std::string earlier = ReadTextFile((folder / kListOfProducts).native()).value_or("");
  for (const std::string_view name : SplitLines(earlier)) {
    // The lookup ignores case, so a file whose name changed only in case is not deleted.
    if (!files.contains(name)) DeleteFileByName((folder / name).native());
  }
  std::string list;
  for (const auto& [name, content] : files) {
    WriteIfChanged(folder / name, content, mistakes);
    list += name + '\n';
  }
  WriteIfChanged(folder / kListOfProducts, BytesOf(list), mistakes);
}

}  // namespace kv::content
