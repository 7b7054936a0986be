// A unit's sprites: its stand, walk, attack, death and cast in eight facings, rendered from its
// model with one cell size for them all and coded in one palette beside the side colour, and the
// pictures of it in the panels.
#pragma once

#include <string>
#include <vector>

#include "content/art/model.h"
#include "content/frame/workshop.h"
#include "content/rules/price_resources.h"

namespace kv::content::art {

std::vector<Product> MakeUnitSprites(const Model& model, const std::string& archive,
                                     CostColumn costs);

}  // namespace kv::content::art
