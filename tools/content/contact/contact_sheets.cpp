/*
 * Decodes a build's finished products and writes them out as PNG files for the eye.
 * WriteContactSheets walks the list, choosing for each archive entry by its ending and archive
 * path how to show it, and then adds the composed sheets: a lake for each terrain family that can
 * lay one, the research pictures and the portraits. The Show functions turn decoded data into a
 * Picture, a plain grid of RGB pixels, and WritePng is the one way from there to disk. Nothing is
 * shared between calls, and whatever can't be decoded is left out without a complaint.
 */
#include "content/contact/contact_sheets.h"

#include <png.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

#include "battleview/terrain/terrain_records.h"
#include "content/art/terrain.h"
#include "content/painting/noise.h"
#include "core/colour_packing.h"
#include "core/text/format.h"
#include "display/surfaces/bmp_image.h"
#include "sprites/graphics/brush.h"
#include "sprites/graphics/colour_ramps.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/sprite_image.h"

namespace kv::content {
namespace {

// Applies to sprites and the interface's pictures; terrain, lakes and the composed sheets are
// written at their own size.
constexpr int kEnlargement = 2;
// The light that the game lays on the ground: it draws the light's levels as light, not as the
// colours of its palette, which are black.
constexpr std::string_view kGroundLight = "ELIT.RLE";

// Pixels lie row by row from the top, without padding. Whoever makes one must supply width times
// height of them, by sizing the vector first or by appending in that order, since At checks no
// bounds.
struct Picture {
  Size size;
  std::vector<Rgb> pixels;

  Rgb& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * size.width + x]; }
};

// Halving the coordinates gives each block of two by two pixels one shade, so the ground looks
// mottled rather than noisy.
Rgb Grass(int x, int y) {
  const float shade = 0.85f + 0.15f * Hash(x / 2, y / 2);
  return {static_cast<std::uint8_t>(70 * shade), static_cast<std::uint8_t>(98 * shade),
          static_cast<std::uint8_t>(44 * shade)};
}

Rgb FromPixel(Pixel pixel) {
  return {UnpackRed565(pixel), UnpackGreen565(pixel), UnpackBlue5(pixel)};
}

// As the game shows it under the shadow blend mode: levels darken the ground beneath. With a
// ramp, the side's colour is that of the ramp. The levels of the shadow range are colours unless
// the game draws them in a mode of their own.
Picture ShowSprite(SpriteImage& image, LightingPalette light = LightingPalette::kDay,
                   const ColourRamp* ramp = nullptr, EffectMode shadowMode = EffectMode::kNone) {
  const Size size = image.Bounds().Extent();
  Picture picture{size, std::vector<Rgb>(static_cast<std::size_t>(size.width) * size.height)};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) picture.At(x, y) = Grass(x, y);
  }
  // The ramp overwrites only the stretch of the palette that starts at the first side colour; all
  // other codes keep the colours of the chosen light.
  Palette palette = image.GetPalette(light);
  if (ramp != nullptr) std::ranges::copy(*ramp, palette.begin() + sprite_code::kFirstSideColour);
  constexpr PixelCodec<PixelFormat::k565> codec;
  const Brush brush(PixelFormat::k565, {.palette = palette, .shadowMode = shadowMode});
  for (int y = 0; y < size.height; ++y) {
    // Pixels that no run covers are never touched, so the grass laid above shows through them. The
    // lambda has its own copy of x, which starts at the run's left end and moves on with each
    // code.
    image.ForEachRun(y, 0, size.width, [&](RunKind kind, int x, ByteSpan codes) {
      for (const std::uint8_t& code : codes) {
        Rgb& under = picture.At(x++, y);
        // This test must come before the next one, which takes the same kind of run as plain
        // palette colours when no shadow mode is set.
        if (kind == RunKind::kShadowModeLevels && shadowMode != EffectMode::kNone) {
          // The brush paints on 565 pixels, so the ground beneath is packed, painted over as a run
          // of one pixel and unpacked again.
          Pixel shown = codec.Pack(under);
          brush.Paint(kind, ByteSpan(&code, 1), std::span(&shown, 1));
          under = FromPixel(shown);
        } else if (kind == RunKind::kColours || kind == RunKind::kShadowModeLevels) {
          under = FromPixel(palette[code]);
        } else {
          // A shadow run has one fixed strength, level 4; otherwise the first blend code is level
          // 1.
          const int level =
              kind == RunKind::kShadowRun ? 4 : code - sprite_code::kFirstBlendModeLevel + 1;
          // Sixteenths of the ground's brightness that remain: levels 1 to 7 leave 2, 4, 6 and so
          // on up to 14, and level 8 leaves 15 instead of 16, so that even the faintest shadow
          // still shows. A ground value of 200 becomes 100 at level 4 and 187 at level 8.
          const int left = level <= 4 ? 2 * level : 8 + 2 * (level - 4) - (level == 8);
          const auto darken = [left](std::uint8_t c) {
            return static_cast<std::uint8_t>(c * left / 16);
          };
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
  for (const std::uint8_t code : bitmap.picture.codes)
    picture.pixels.push_back(bitmap.colours[code]);
  return picture;
}

Picture ShowBuffer(const PixelBuffer& buffer) {
  const Size size = buffer.Extent();
  Picture picture{size, {}};
  for (const Pixel pixel : buffer.Pixels()) picture.pixels.push_back(FromPixel(pixel));
  return picture;
}

// Enlarges by repeating pixels, without smoothing: at 2, the output columns 0 to 5 read the
// columns 0, 0, 1, 1, 2, 2. Returns false when libpng can't write the file.
bool WritePng(const Picture& picture, int enlargement, const std::filesystem::path& file) {
  const int width = picture.size.width * enlargement, height = picture.size.height * enlargement;
  std::vector<std::uint8_t> bytes;
  bytes.reserve(static_cast<std::size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb& pixel =
          picture.pixels[static_cast<std::size_t>(y / enlargement) * picture.size.width +
                         x / enlargement];
      bytes.insert(bytes.end(), {pixel.red, pixel.green, pixel.blue});
    }
  }
  // Libpng's simplified interface wants the structure zeroed and its version set before the call.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The first 0 asks for no conversion to 8 bits, the second is the row stride, which libpng then
  // takes as tightly packed, and a null colour map is right for RGB.
  return png_image_write_to_file(&image, file.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}

// The dots are replaced before the ending is added, so ABCD.RLE in Assets/Graphics.xcr becomes
// Graphics_ABCD_RLE.png. Keeping the entry's ending in the name keeps entries apart that differ
// only there.
std::string FileNameOf(const Product& product) {
  std::string name = std::filesystem::path(product.path).stem().string() + "_" + product.entry;
  std::ranges::replace(name, '.', '_');
  return name + ".png";
}

// The figure's first facing to the south, under each of the eight lights, and below in the eight
// colours of the sides.
Picture ShowLights(SpriteImage& image) {
  constexpr int kFacings = 8, kSouth = 4;
  const Size sheet = image.Bounds().Extent();
  const Size cell{sheet.width, sheet.height / kFacings};
  Picture lights{{cell.width * kLightingPaletteCount, cell.height * 2}, {}};
  lights.pixels.resize(static_cast<std::size_t>(lights.size.width) * lights.size.height);
  // The index serves both as the light, for the upper line, and as the side's number, for the
  // lower one, which is always shown by day.
  for (int i = 0; i < kLightingPaletteCount; ++i) {
    const std::array<Picture, 2> shown{
        ShowSprite(image, static_cast<LightingPalette>(i)),
        ShowSprite(image, LightingPalette::kDay, GetPlayerColourRamp(i, PixelFormat::k565))};
    for (int line = 0; line < 2; ++line) {
      for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
          lights.At(i * cell.width + x, line * cell.height + y) =
              shown[line]
                  .pixels[static_cast<std::size_t>(kSouth * cell.height + y) * sheet.width + x];
        }
      }
    }
  }
  return lights;
}

// A lake on a field of land, each cell with the piece that its neighbours call for, to show
// whether the pieces meet without seams. A family holds only the shores that its maps lay, so
// one whose maps have only ponds shows ponds.
using LakeMap = std::array<std::string_view, 6>;
// Tried in this order, the broad lake before the single ponds. All maps must have the same size,
// because the drawing below takes its rows and columns from the first. The rim is land all round,
// so every shore falls inside the picture.
constexpr std::array<LakeMap, 2> kLakeMaps{{
    {"......", ".~~...", ".~~~..", "..~~~.", "...~..", "......"},
    {"......", ".~....", "......", "....~.", "......", "......"},
}};

std::optional<Picture> ShowLake(const std::vector<Product>& products, const std::string& archive) {
  // A piece leads to its picture in two steps: the first four letters of a .ter entry give the tag
  // in its record, and the tag is the first four letters of a .BMP entry. Several pieces can thus
  // share one picture.
  std::map<std::string, std::string> tags;  // By piece.
  std::map<std::string, IndexedBitmap> pictures;
  for (const Product& product : products) {
    if (product.path != archive) continue;
    TerrainPiece piece;
    if (product.entry.ends_with(".ter") && ReadRecord(product.content, piece)) {
      tags[product.entry.substr(0, 4)] = piece.tag.Text();
    } else if (product.entry.ends_with(".BMP")) {
      if (auto bitmap = DecodeIndexedBitmap(product.content)) {
        pictures[product.entry.substr(0, 4)] = std::move(*bitmap);
      }
    }
  }
  // The map is sorted, so this is the first plain piece by name. Its name yields the others: from
  // ABX0, land is ABX and water ABW with a number, and shores are SB with two hexadecimal digits.
  const auto plain =
      std::ranges::find_if(tags, [](const auto& tag) { return tag.first.ends_with("X0"); });
  if (plain == tags.end()) return std::nullopt;
  const std::string lead = plain->first.substr(0, 2);
  const char letter = plain->first[1];
  // Clockwise from the north, with y growing downwards. The position in this list is the bit in
  // the mask of neighbours, so the order has to match what CanonicalShore expects.
  constexpr std::array<Point, 8> kAround{
      {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
  // The piece of every cell of a lake, or nothing when the family lacks one of them.
  const auto lay = [&](const LakeMap& map) -> std::optional<std::vector<std::string>> {
    const int rows = map.size(), columns = map[0].size();
    // Cells beyond the map count as land.
    const auto isWater = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < columns && y < rows && map[y][x] == '~';
    };
    std::vector<std::string> laid;
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x) {
        // One bit for each neighbour that is water: water to the east and south gives 4 + 16 = 20,
        // hexadecimal 14, before CanonicalShore reduces it.
        unsigned around = 0;
        for (int i = 0; i < 8; ++i)
          around |= isWater(x + kAround[i].x, y + kAround[i].y) ? 1U << i : 0;
        // A shore is listed once for each look, under the neighbours that decide it.
        laid.push_back(isWater(x, y) ? Format("%sW%d", lead, art::OpenWaterPiece({x, y}))
                       : around != 0 ? Format("S%c%02X", letter, art::CanonicalShore(around))
                                     : Format("%sX%d", lead, (x * 7 + y * 3) % 3));
        // One missing piece or picture rejects the whole map. Testing the tags first matters, as
        // indexing them with an unknown piece would add an empty entry.
        if (!tags.contains(laid.back()) || !pictures.contains(tags[laid.back()])) {
          return std::nullopt;
        }
      }
    }
    return laid;
  };
  std::optional<std::vector<std::string>> laid;
  // The first map that can be laid completely wins; if none can, laid stays empty.
  for (const LakeMap& map : kLakeMaps) {
    if ((laid = lay(map))) break;
  }
  if (!laid) return std::nullopt;
  const int rows = kLakeMaps[0].size(), columns = kLakeMaps[0][0].size();
  const Size cell = kTerrainCellPixels;
  Picture lake{{cell.width * columns, cell.height * rows}, {}};
  lake.pixels.resize(static_cast<std::size_t>(lake.size.width) * lake.size.height);
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < columns; ++x) {
      // The lookup can't fail here, since lay has checked every piece it returned. The codes are
      // read with the cell's width as their stride, so each picture must be exactly one terrain
      // cell in size.
      const IndexedBitmap& picture = pictures.at(tags[(*laid)[y * columns + x]]);
      for (int py = 0; py < cell.height; ++py) {
        for (int px = 0; px < cell.width; ++px) {
          lake.At(x * cell.width + px, y * cell.height + py) =
              picture.colours[picture.picture.codes[py * cell.width + px]];
        }
      }
    }
  }
  return lake;
}

// Every hero portrait in one sheet, ten to a row in the order of their numbers, as the game
// decodes them for its screen.
std::optional<Picture> ShowPortraits(const std::vector<Product>& products) {
  constexpr int kColumns = 10;
  constexpr int kGap = 4;
  // Sorting by entry name gives the order of the sheet, which follows the numbers as long as they
  // are written with equally many digits. The pointers lead into the caller's list.
  std::map<std::string, const Product*> portraits;
  for (const Product& product : products) {
    if (product.inArchive && product.path.ends_with("Portraits.xcr")) {
      portraits[product.entry] = &product;
    }
  }
  std::vector<PixelBuffer> pictures;
  Size cell;
  for (const auto& [entry, product] : portraits) {
    std::optional<PixelBuffer> picture = DecodeBmp(product->content, PixelFormat::k565);
    if (!picture) continue;
    // The cell grows to the largest portrait in each direction; smaller ones sit in its upper left
    // corner.
    cell.width = std::max(cell.width, picture->Extent().width);
    cell.height = std::max(cell.height, picture->Extent().height);
    pictures.push_back(std::move(*picture));
  }
  if (pictures.empty()) return std::nullopt;
  // Rounds up, so 23 portraits take 3 rows and the last of them, index 22, lands in column 2 of
  // row 2, counted from 0.
  const int rows = (static_cast<int>(pictures.size()) + kColumns - 1) / kColumns;
  const Size size{kGap + kColumns * (cell.width + kGap), kGap + rows * (cell.height + kGap)};
  Picture sheet{
      size, std::vector<Rgb>(static_cast<std::size_t>(size.width) * size.height, Rgb{40, 36, 32})};
  for (int i = 0; i < std::ssize(pictures); ++i) {
    const Point corner{kGap + i % kColumns * (cell.width + kGap),
                       kGap + i / kColumns * (cell.height + kGap)};
    const Size extent = pictures[i].Extent();
    const std::span<const Pixel> pixels = pictures[i].Pixels();
    for (int y = 0; y < extent.height; ++y) {
      for (int x = 0; x < extent.width; ++x) {
        sheet.At(corner.x + x, corner.y + y) =
            FromPixel(pixels[static_cast<std::size_t>(y) * extent.width + x]);
      }
    }
  }
  return sheet;
}

// Every race's sheets of research pictures, one under another in the order that they were made,
// each big sheet with its small one below it.
std::optional<Picture> ShowPowerUps(const std::vector<Product>& products) {
  constexpr int kGap = 6;
  std::vector<PixelBuffer> sheets;
  for (const Product& product : products) {
    if (!product.inArchive || !product.entry.starts_with("Powerups")) continue;
    if (auto picture = DecodeBmp(product.content, PixelFormat::k565)) {
      sheets.push_back(std::move(*picture));
    }
  }
  if (sheets.empty()) return std::nullopt;
  // The height starts with the top margin, and each sheet adds itself and the gap below it. Sheets
  // of 100 by 40 and 60 by 20 give 112 by 78.
  Size size{0, kGap};
  for (const PixelBuffer& sheet : sheets) {
    size.width = std::max(size.width, sheet.Extent().width + 2 * kGap);
    size.height += sheet.Extent().height + kGap;
  }
  Picture contact{
      size, std::vector<Rgb>(static_cast<std::size_t>(size.width) * size.height, Rgb{40, 36, 32})};
  int top = kGap;
  for (const PixelBuffer& sheet : sheets) {
    const Size extent = sheet.Extent();
    const std::span<const Pixel> pixels = sheet.Pixels();
    for (int y = 0; y < extent.height; ++y) {
      for (int x = 0; x < extent.width; ++x) {
        const Pixel pixel = pixels[static_cast<std::size_t>(y) * extent.width + x];
        // The colour key shows as the background.
        if (FromPixel(pixel) != kMagenta) contact.At(kGap + x, top + y) = FromPixel(pixel);
      }
    }
    // Must advance by the same amount that was summed for the height above, or the last sheets
    // would run past the picture.
    top += extent.height + kGap;
  }
  return contact;
}

}  // namespace

int WriteContactSheets(const std::vector<Product>& products, const std::filesystem::path& folder) {
  // A folder that can't be made raises no error here; the writes into it then fail and aren't
  // counted.
  std::error_code ignored;
  std::filesystem::create_directories(folder, ignored);
  int written = 0;
  // The endings are compared with their case: .bmp marks the interface's pictures and .BMP those
  // of the terrain.
  for (const Product& product : products) {
    if (!product.inArchive) continue;
    const std::string entry = product.entry;
    if (entry.ends_with(".RLE")) {
      auto image = SpriteImage::Decode(product.content, PixelFormat::k565);
      if (!image) continue;
      const EffectMode shadowMode = entry == kGroundLight ? EffectMode::kLight : EffectMode::kNone;
      // WritePng's result adds 1 for a file written and 0 for a failure.
      written += WritePng(ShowSprite(*image, LightingPalette::kDay, nullptr, shadowMode),
                          kEnlargement, folder / FileNameOf(product));
      // A stand has one frame, so its sheet is one column of facings.
      if (std::filesystem::path(entry).stem().string().size() == 4) {
        std::string name = FileNameOf(product);
        // Goes in before the four characters of .png, giving a name that ends in _lights.png.
        name.insert(name.size() - 4, "_lights");
        written += WritePng(ShowLights(*image), kEnlargement, folder / name);
      }
    } else if (entry.ends_with(".bmp") && product.path == "Assets/Graphics.xcr" &&
               !entry.starts_with("Powerups")) {
      // The interface's own pictures: buttons, icons, items and screens. The colour key shows.
      if (auto picture = DecodeBmp(product.content, PixelFormat::k565)) {
        written += WritePng(ShowBuffer(*picture), kEnlargement, folder / FileNameOf(product));
      }
    } else if (entry.ends_with(".BMP") && product.path.find("Terrain") != std::string::npos) {
      if (const auto bitmap = DecodeIndexedBitmap(product.content)) {
        written += WritePng(ShowBitmap(*bitmap), 1, folder / FileNameOf(product));
      }
    }
  }
  // Many products share one archive; the set leaves each archive once, in sorted order, so its
  // lake is composed a single time.
  std::set<std::string> families;
  for (const Product& product : products) {
    if (product.inArchive && product.path.starts_with("Assets/Terrain/"))
      families.insert(product.path);
  }
  for (const std::string& family : families) {
    if (const auto lake = ShowLake(products, family)) {
      written += WritePng(*lake, 1,
                          folder / (std::filesystem::path(family).stem().string() + "_lake.png"));
    }
  }
  if (const auto powerUps = ShowPowerUps(products)) {
    written += WritePng(*powerUps, 1, folder / "Powerups.png");
  }
  if (const auto portraits = ShowPortraits(products)) {
    written += WritePng(*portraits, 1, folder / "Portraits.png");
  }
  return written;
}

}  // namespace kv::content
