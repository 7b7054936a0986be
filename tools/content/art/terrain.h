// The ground of one family of terrain: its plain pieces, its water, which moves, and a piece for
// every way in which water can lie around a cell of land. All are painted from one wrapping
// texture, so that neighbours meet without a seam whichever pieces they are.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/art/parts.h"
#include "content/frame/workshop.h"
#include "core/geometry.h"
#include "display/rgb.h"
#include "sprites/graphics/palettes.h"

namespace kv::content::art {

// What the land of a family is made of, which decides how its texture is drawn.
enum class GroundStyle { kGrass, kSnow, kSand, kAsh };

struct TerrainRecipe {
  std::string family;  // Names the archive and its list, in "Assets/Terrain".
  int group = 1;       // Terrain type numbers: the family, its land and its water.
  int land = 2;
  int water = 3;
  // Of the tags: "TGX0" is the first plain piece. The letter tells the game what ground it is,
  // so two families of one ground tell their pieces apart by the first.
  char prefix = 'T';
  char letter = 'G';
  vec3 grassDark{0.2f, 0.3f, 0.1f}, grassLight{0.4f, 0.5f, 0.2f};
  vec3 soil{0.35f, 0.28f, 0.18f}, sand{0.6f, 0.52f, 0.36f};
  // The ground that feet and wheels have worn, round the mines and along the tracks: the soil's
  // unless the recipe gives it, as trodden slush on snow or packed sand in a desert.
  std::optional<vec3> worn;
  vec3 deepWater{0.08f, 0.2f, 0.28f}, shallowWater{0.2f, 0.38f, 0.42f}, foam{0.8f, 0.85f, 0.8f};
  // The small things strewn over the kinds of land other than the first: flowers on grass,
  // pebbles on sand, twigs on snow.
  vec3 speck{0.86f, 0.8f, 0.42f}, otherSpeck{0.82f, 0.82f, 0.86f};
  GroundStyle ground = GroundStyle::kGrass;
  bool iceFloes = false;  // Plates of ice drift on the water.
  bool molten = false;    // The water is lava: a black crust over a glow, cracked open.
  int blades = 9000;
  float shoreReach = 110;  // Pixels from a cell of water to where its shore ends.
  int variants = 3;        // Plain pieces of land.
};

TerrainRecipe ReadTerrainRecipe(const Source& source);

// One piece: its place in the list, its picture's tag, and which of its eight neighbours, from
// the north clockwise, are water.
// Open water is laid in blocks of this many pieces each way, the piece of a cell chosen by where
// it lies (`OpenWaterPiece`), so that its ripples do not repeat from one cell to the next.
inline constexpr int kOpenWaterBlock = 3;
constexpr int OpenWaterPiece(Cell cell) {
  return cell.x % kOpenWaterBlock + kOpenWaterBlock * (cell.y % kOpenWaterBlock);
}

// Land is worn and shaded by the corners of its cells: each corner of a cell of land away from the
// water is grass, the joint of a track, a clearing trodden bare, or the middle of a darker stretch,
// and a piece for the four corners of a cell paints between them, so that the pieces of a map
// meet at their edges whatever the corners of each. Where a cell has both, the worn ground lies
// over the shaded.
enum class Corner : unsigned { kGrass = 0, kTrack = 1, kClearing = 2, kShade = 3 };
inline constexpr int kCellCorners = 4;  // From the north-west clockwise.
using CellCorners = std::array<Corner, kCellCorners>;
constexpr unsigned CornerCode(const CellCorners& corners) {
  unsigned code = 0;
  for (int i = kCellCorners - 1; i >= 0; --i) code = code * 4 + static_cast<unsigned>(corners[i]);
  return code;
}
constexpr Corner CornerOf(unsigned code, int corner) {
  return static_cast<Corner>(code >> (2 * corner) & 3U);
}
// Added to a code for a cell of an odd column or row: its noise goes on from the even one beside
// it, so that the noise of worn land repeats only every two cells.
inline constexpr unsigned kOddColumn = 0x100;
inline constexpr unsigned kOddRow = 0x200;

struct TerrainPieceKind {
  std::string id;
  std::string tag;
  bool water = false;
  int variant = 0;  // Of plain land, or the piece of a block of open water.
  unsigned neighbours = 0;
  unsigned corners = 0;  // The `CornerCode` of worn or shaded land, with `kOddColumn`, `kOddRow`.
};

// Whether the code names a piece: four corners, each of any kind, and the odd column and row.
bool IsCornerCode(unsigned code);
// The third letter of a worn or shaded piece's tag is one of these by its code, the fourth a
// hex digit in an even column and one of these in an odd one: letters that no plain piece, water
// or shore takes. In an odd row the first letter is the family's next.
inline constexpr std::string_view kCornerLetters = "GHIJKLMNOPQRSTUV";
inline constexpr unsigned kCornerLetterSpan = 16;

std::vector<TerrainPieceKind> ListTerrainPieces(const TerrainRecipe& recipe);

// The neighbours that decide how a shore looks: a corner of water beside a side of water adds
// nothing, so only the shores of these are listed.
unsigned CanonicalShore(unsigned neighbours);

// The colours of every picture of the family.
std::array<Rgb, kPaletteSize> FitTerrainPalette(const TerrainRecipe& recipe);

// The ".ter" and ".BMP" of a piece whose picture has not been made by an earlier piece.
std::vector<Product> MakeTerrainPiece(const TerrainRecipe& recipe, const TerrainPieceKind& kind,
                                      const std::array<Rgb, kPaletteSize>& palette,
                                      bool withPicture);

// "Assets/Terrain/FAMILY.en", the list that the game reads.
Product TerrainList(const TerrainRecipe& recipe, const std::vector<TerrainPieceKind>& kinds);

}  // namespace kv::content::art
