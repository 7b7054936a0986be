// A unit's sprites: its stand, walk, attack and death in eight facings, rendered from its model
// with one cell size for them all, and coded in one palette beside the side colour.
#pragma once

#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/frame/workshop.h"

namespace kv::content::art {

std::vector<Product> MakeUnitSprites(const Model& model, const std::string& archive);

}  // namespace kv::content::art
