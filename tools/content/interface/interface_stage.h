// From content/screens/ and content/fonts/: the interface definition with its strings, the graphics
// configuration with its pictures, and the fonts. docs/content.md describes the sources.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanInterface(Workshop& workshop);

}  // namespace kv::content
