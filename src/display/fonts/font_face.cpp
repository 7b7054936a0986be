/*
 * Opens a font held in memory and renders its letters to grey coverage. Each face has a FreeType
 * library of its own, and all of them take their memory from the game's heap through one set of
 * callbacks. A face must have been opened before it can render.
 */
#include "display/fonts/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <utility>

#include "core/system/heap.h"

namespace kv {
namespace {

void* FontMemoryAlloc(FT_Memory, long size) { return AllocateHeapBlock(size); }

void FontMemoryFree(FT_Memory, void* block) { FreeGameMemory(block); }

void* FontMemoryRealloc(FT_Memory, long, long size, void* block) {
  return ReallocateHeapBlock(block, size);
}

FT_MemoryRec_ fontMemory{nullptr, FontMemoryAlloc, FontMemoryFree, FontMemoryRealloc};

}  // namespace

std::unique_ptr<FontFace> FontFace::Open(Bytes file) {
  auto fontFace = std::make_unique<FontFace>();
  // FreeType reads these bytes in place, so the face must own them until its library is done.
  fontFace->file_ = std::move(file);
  if (FT_New_Library(&fontMemory, &fontFace->library_) != 0) return nullptr;
  FT_Add_Default_Modules(fontFace->library_);
  const FT_Error error = FT_New_Memory_Face(fontFace->library_, fontFace->file_.data(),
                                            std::ssize(fontFace->file_), 0, &fontFace->face_);
  return error == 0 ? std::move(fontFace) : nullptr;
}

// Ending the library closes its face.
FontFace::~FontFace() { FT_Done_Library(library_); }

std::optional<Glyph> FontFace::Render(char letter, int pixelSize) {
  const FT_UInt index = FT_Get_Char_Index(face_, static_cast<unsigned char>(letter));
  if (FT_Set_Pixel_Sizes(face_, 0, pixelSize) != 0 ||
      FT_Load_Glyph(face_, index, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
    return std::nullopt;
  }
  const FT_GlyphSlotRec& slot = *face_->glyph;
  const FT_Bitmap& bitmap = slot.bitmap;
  // A blank glyph, such as a space, has no rows but is kept for its advance.
  if (bitmap.rows > 0 && bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return std::nullopt;

  // The next load overwrites the slot, so everything is copied out. The advance counts in 64ths of
  // a pixel: 640 becomes 10.
  Glyph glyph{{slot.bitmap_left, slot.bitmap_top},
              {static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows)},
              static_cast<int>(slot.advance.x >> 6)};
  for (int y = 0; y < glyph.size.height; ++y) {
    // Bitmap rows may be padded, but the coverage is packed, as drawing expects.
    const std::uint8_t* const row = bitmap.buffer + y * bitmap.pitch;
    glyph.coverage.insert(glyph.coverage.end(), row, row + bitmap.width);
  }
  return glyph;
}

}  // namespace kv
