// A side file, "Assets/Sides/<archive>.en", and the type records of its archive.
#pragma once

#include <vector>

#include "content/frame/workshop.h"
#include "content/rules/rules_book.h"

namespace kv::content {

void AddSideFiles(const RulesFile& file, std::vector<Product>& products);

}  // namespace kv::content
