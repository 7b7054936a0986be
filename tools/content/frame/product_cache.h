// The products of finished jobs, kept under the user's cache folder and shared by all checkouts.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/frame/workshop.h"

namespace kv::content {

// A name for these bytes, fit for a file.
std::string Digest(std::string_view bytes);

class ProductCache {
 public:
  explicit ProductCache(std::filesystem::path folder) : folder_(std::move(folder)) {}

  static std::filesystem::path UsersFolder();

  // A damaged file counts as missing, and a cache that cannot be written as empty.
  std::optional<std::vector<Product>> Find(const std::string& key) const;
  void Keep(const std::string& key, const std::vector<Product>& products) const;

 private:
  std::filesystem::path folder_;
};

}  // namespace kv::content
