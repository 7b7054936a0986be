// The stages that turn content/ into an installation.
#pragma once

#include <vector>

#include "content/frame/build.h"

namespace kv::content {

std::vector<Stage> AllStages();

}  // namespace kv::content
