// Writing the products into the installation folder.
#pragma once

#include <filesystem>
#include <vector>

#include "content/frame/workshop.h"

namespace kv::content {

// Touches only the files that differ, and removes those that an earlier run made and this one
// does not. The same products give the same bytes, in whatever order they come.
void Install(std::vector<Product> products, const std::filesystem::path& folder,
             Mistakes& mistakes);

}  // namespace kv::content
