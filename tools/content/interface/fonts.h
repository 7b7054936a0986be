// The game's fonts: "Font.ini", the font files, and the measures that wrapping needs.
#pragma once

#include <memory>
#include <vector>

#include "content/frame/workshop.h"
#include "display/fonts/font_face.h"
#include "display/surfaces/graphics_config.h"

namespace kv::content {

// By its name in a source, such as "bold". Null, and a mistake, when it is not installed.
std::unique_ptr<FontFace> OpenFontFace(const Source& face);

// Reads content/fonts/. Every font needs a record in the graphics configuration, which is returned.
std::vector<BitmapFontDefinition> PlanFonts(Workshop& workshop);

}  // namespace kv::content
