/*
 * Builds Product values for plain files and archive entries, and finds the source files of a room.
 * A room is a folder looked up under each source folder; ListFiles gathers what FilesBelow finds
 * there, and ReadSources parses the TOML files among them, reporting to the Mistakes that the
 * workshop was given.
 */
#include "content/frame/workshop.h"

#include <algorithm>
#include <utility>

namespace kv::content {

namespace fs = std::filesystem;

Product Product::File(std::string path, Bytes content) {
  return {std::move(path), false, "", std::move(content)};
}

Product Product::TextFile(std::string path, std::string_view text) {
  return File(std::move(path), Bytes(text.begin(), text.end()));
}

Product Product::Entry(std::string archive, std::string name, Bytes content) {
  return {std::move(archive), true, std::move(name), std::move(content)};
}

// An empty entry name stands for the archive itself, which is installed even if nothing goes into
// it.
Product Product::Archive(std::string path) { return Entry(std::move(path), "", {}); }

Workshop::Workshop(std::vector<fs::path> sourceFolders, Mistakes& mistakes)
    : sourceFolders_(std::move(sourceFolders)), mistakes_(mistakes) {}

std::vector<Workshop::SourceFile> Workshop::ListFiles(std::string_view room) const {
  std::vector<SourceFile> files;
  for (const fs::path& folder : sourceFolders_) {
    for (const fs::path& file : FilesBelow(folder / room)) {
      files.push_back({file, file.lexically_relative(folder / room)});
    }
  }
  return files;
}

std::vector<Source> Workshop::ReadSources(std::string_view room) const {
  std::vector<Source> sources;
  for (const SourceFile& file : ListFiles(room)) {
    if (file.path.extension() == ".toml") sources.push_back(Source::Read(file.path, mistakes_));
  }
  return sources;
}

std::vector<fs::path> FilesBelow(const fs::path& folder) {
  std::vector<fs::path> files;
  std::error_code missing;
  // With the error code, a folder that does not exist gives an empty list instead of an exception,
  // so a room may be absent from some source folders.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder, missing)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  // The file system lists entries in no fixed order.
  std::ranges::sort(files);
  return files;
}

}  // namespace kv::content
