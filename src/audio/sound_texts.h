// The words that stand in for the name of a 3D sound provider.
#pragma once

#include "core/content_ids.h"

namespace kv::text {

constexpr TextId kNoProviderChosen{255};
constexpr TextId kNo3dSound{256};
constexpr TextId kNoFurtherProvider{257};

}  // namespace kv::text
