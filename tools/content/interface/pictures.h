// Painting a picture from its description: one of the kit's strips, or layers laid in order.
#pragma once

#include "content/frame/source.h"
#include "content/painting/image.h"

namespace kv::content {

// A picture with several `frames` has them one under the other.
Image PaintPicture(const Source& picture);

}  // namespace kv::content
