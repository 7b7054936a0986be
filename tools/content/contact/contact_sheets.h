// Pictures to look at: every sprite sheet and terrain picture that a build makes, decoded as the
// game decodes it and shown on grass, as PNG files in a folder of their own.
#pragma once

#include <filesystem>
#include <vector>

#include "content/frame/workshop.h"

namespace kv::content {

// Returns how many it wrote.
int WriteContactSheets(const std::vector<Product>& products, const std::filesystem::path& folder);

}  // namespace kv::content
