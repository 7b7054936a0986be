// Most interface pictures in 5-5-5 words have just over 256 colours: the dithering adds a few
// rare shades to a picture of a few hundred. Those are stored at half the size with a palette that
// keeps every common colour exactly and moves the rare pixels by a step or two, which nobody can
// see among the dithering. A picture of many more shades takes a palette that comes within two
// steps of each, and its pixels are spread over it as dithering spreads them, so that every patch
// keeps its tone. Pictures that no palette comes so near stay in words.
#pragma once

#include <vector>

#include "content/frame/workshop.h"
#include "core/stored_record.h"

namespace kv::content {

// Of the 5-bit channels, the most that any pixel may move.
inline constexpr int kMostUnseenSteps = 2;
// Of a thousand pixels, how many may move at all.
inline constexpr int kMostMovedPerThousand = 10;

// A 16- or 24-bit picture as an 8-bit one when that shows the same within the limits above, else
// a 24-bit one in 5-5-5 words; any other file as it is. The colour key is never given to another
// colour, nor moved, and no pixel moves more than `kMostUnseenSteps`.
Bytes WithPaletteWhereUnseen(Bytes bmp);

// The same for every picture among the products: the last step of a stage whose pictures are
// painted in full colour.
void StorePicturesWithPaletteWhereUnseen(std::vector<Product>& products);

}  // namespace kv::content
