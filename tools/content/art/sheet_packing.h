// The last step of a model's sprites, after they are rendered or taken from the cache: each
// action's cells are cut down to the area that any of its frames and facings draws, with the
// hotspot moved to match, and a ground shadow's half-dark stretches are stored as runs. What the
// game draws stays the same, pixel for pixel; the sheets only take less room.
#pragma once

#include <optional>
#include <vector>

#include "content/frame/workshop.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {

// An ".RLE" file as codes, a shadow run as so many codes of a half-dark shadow. Nothing for a file
// that is damaged.
struct RleSheet {
  RleSpriteSheet header;
  IndexedPicture picture;
};
std::optional<RleSheet> DecodeRleSheet(ByteSpan file);

// The same sheet with each row that repeats an earlier one stored once, its strips' entries
// pointing at the earlier codes; a file that it cannot read comes back as it is.
Bytes ShareRepeatedRows(Bytes file);

// Packs the sheets of every graphic whose header is among the products. The interface pictures
// keep their fixed layout, and a graphic with a sheet that cannot be read is left as it is.
void PackSpriteSheets(std::vector<Product>& products);

}  // namespace kv::content::art
