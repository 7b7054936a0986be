// What a stage works with. It reads its sources and hands over products; work that takes time it
// hands over as a job, which runs beside the others and only when its result is not in the cache.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "content/frame/source.h"
#include "core/stored_record.h"

namespace kv::content {

// A file of the installation, or an entry of one of its archives.
struct Product {
  static Product File(std::string path, Bytes content);
  static Product TextFile(std::string path, std::string_view text);
  static Product Entry(std::string archive, std::string name, Bytes content);
  // Makes sure that the archive exists, even if nothing is put into it.
  static Product Archive(std::string path);

  std::string path;  // With forward slashes.
  bool inArchive = false;
  std::string entry;
  Bytes content;
};

struct Job {
  std::string name;
  // Everything that the result depends on, apart from the stage's code.
  std::string inputs;
  std::function<std::vector<Product>()> work;
  // Long, with no work to share: it starts before the others, so as not to run on alone at the end.
  bool startsEarly = false;
  // The last step of its stage, and what that depends on; the builder fills them in.
  void (*finish)(std::vector<Product>&) = nullptr;
  std::string finishInputs;
};

class Workshop {
 public:
  // Several folders are read as one.
  Workshop(std::vector<std::filesystem::path> sourceFolders, Mistakes& mistakes);

  // The files in and below one room of the sources, in a fixed order.
  struct SourceFile {
    std::filesystem::path path;
    std::string nameInRoom;
  };
  std::vector<SourceFile> ListFiles(std::string_view room) const;
  std::vector<Source> ReadSources(std::string_view room) const;
  Source ReadSource(const SourceFile& file) const { return Source::Read(file.path, mistakes_); }

  void Add(Product product) { products_.push_back(std::move(product)); }
  void Add(Job job) { jobs_.push_back(std::move(job)); }

  std::vector<Product>& Products() { return products_; }
  std::vector<Job>& Jobs() { return jobs_; }

 private:
  std::vector<std::filesystem::path> sourceFolders_;
  Mistakes& mistakes_;
  std::vector<Product> products_;
  std::vector<Job> jobs_;
};

// In and below a folder, sorted.
std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& folder);

}  // namespace kv::content
