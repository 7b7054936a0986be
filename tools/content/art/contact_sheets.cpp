/*
 * Turns products that hold sprites and terrain bitmaps into PNG pictures, one for each.
 * WriteContactSheets chooses products by entry name and decodes them; ShowSprite or ShowBitmap
 * makes a Picture of plain RGB, which WritePng enlarges and saves. Sprites are laid over painted
 * grass so that their shadows show. A product that fails to decode or to write is passed over and
 * not counted.
 */
#include "content/art/contact_sheets.h"

#include <png.h>

#include <algorithm>

#include "content/painting/noise.h"
#include "core/colour_packing.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/sprite_image.h"

namespace kv::content {
namespace {

constexpr int kEnlargement = 2;

struct Picture {
  Size size;
  std::vector<Rgb> pixels;

  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
};

Rgb Grass(int x, int y) {
  const float shade = 0.85f + 0.15f * Hash(x / 2, y / 2);
  return {static_cast<std::uint8_t>(70 * shade), static_cast<std::uint8_t>(98 * shade),
          static_cast<std::uint8_t>(44 * shade)};
}

Rgb FromPixel(Pixel pixel) {
  return {UnpackRed565(pixel), UnpackGreen565(pixel), UnpackBlue5(pixel)};
}

// As the game shows it under the shadow blend mode: levels darken the ground beneath.
Picture ShowSprite(SpriteImage& image) {
  const Size size = image.Bounds().Extent();
  Picture picture{size, std::vector<Rgb>(static_cast<std::size_t>(size.width) * size.height)};
  // The grass goes down first, because shadows scale the colour already there; pixels that no run
  // covers keep it.
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) picture.At(x, y) = Grass(x, y);
  }
  const Palette& day = image.GetPalette(LightingPalette::kDay);
  for (int y = 0; y < size.height; ++y) {
    image.ForEachRun(y, 0, size.width, [&](RunKind kind, int x, ByteSpan codes) {
      for (const std::uint8_t code : codes) {
        Rgb& under = picture.At(x++, y);
        if (kind == RunKind::kColours || kind == RunKind::kShadowModeLevels) {
          under = FromPixel(day[code]);
        } else {
          // Levels count from 1, and a plain shadow run stands for level 4. Below, `left` is how
          // many sixteenths of the ground remain: 2 at level 1, 8 at level 4, 10 at level 5, and
          // 15 at level 8, where 16 would darken nothing. At level 4 a red of 70 becomes 35.
          const int level = kind == RunKind::kShadowRun ? 4 : code - sprite_code::kFirstBlendModeLevel + 1;
          const int left = level <= 4 ? 2 * level : 8 + 2 * (level - 4) - (level == 8);
          const auto darken = [left](std::uint8_t c) { return static_cast<std::uint8_t>(c * left / 16); };
          under = {darken(under.red), darken(under.green), darken(under.blue)};
        }
      }
    });
  }
  return picture;
}

Picture ShowBitmap(const IndexedBitmap& bitmap) {
  const Size size = bitmap.picture.size;
  Picture picture{size, {}};
  for (const std::uint8_t code : bitmap.picture.codes) picture.pixels.push_back(bitmap.colours[code]);
  return picture;
}

bool WritePng(const Picture& picture, int enlargement, const std::filesystem::path& file) {
  const int width = picture.size.width * enlargement, height = picture.size.height * enlargement;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Whole-number division repeats each source pixel: at an enlargement of 2, output columns 6
      // and 7 both read column 3.
      const Rgb& pixel =
          picture.pixels[static_cast<std::size_t>(y / enlargement) * picture.size.width + x / enlargement];
      bytes.insert(bytes.end(), {pixel.red, pixel.green, pixel.blue});
    }
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // A row stride of 0 tells libpng that the rows are packed without gaps, as the loop above leaves
  // them.
  return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

std::string FileNameOf(const Product& product) {
  // The path loses its extension but the entry keeps its own: Units.dat with WOLF.RLE gives
  // Units_WOLF_RLE.png.
  std::string name = std::filesystem::path(product.path).stem().string() + "_" + product.entry;
  std::ranges::replace(name, '.', '_');
  return name + ".png";
}

}  // namespace

int WriteContactSheets(const std::vector<Product>& products, const std::filesystem::path& folder) {
  // A folder that cannot be made raises no error here; the writes into it then fail and add 0 to
  // the count.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  int written = 0;
  for (const Product& product : products) {
    if (!product.inArchive) continue;
    const std::string entry = product.entry;
    if (entry.ends_with(".RLE")) {
      auto image = SpriteImage::Decode(product.content, PixelFormat::k565);
      if (image) written += WritePng(ShowSprite(*image), kEnlargement, folder / FileNameOf(product));
    } else if (entry.ends_with(".BMP") && product.path.find("Terrain") != std::string::npos) {
      if (const auto bitmap = DecodeIndexedBitmap(product.content)) {
        written += WritePng(ShowBitmap(*bitmap), 1, folder / FileNameOf(product));
      }
    }
  }
  return written;
}

}  // namespace kv::content
