/*
 * Walks the terrain files, hands each tile to the caller's loader and notes in a shared table
 * which types are groups and to which group the others belong. The order of the elements matters:
 * a group or subgroup applies to the tiles after it. LoadTerrainGroupNames repeats the same walk
 * for the editor without touching the table, so its tile numbers agree with the slots given out in
 * loading.
 */
#include "data/types/terrain_definitions.h"

#include <span>

#include "core/system/log_file.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "data/table_files.h"

namespace kv {
namespace {

constexpr std::size_t kSmallPieceEdges = 8;
// The indent counts towards this, so a tile's name keeps 27 letters after its two blanks.
constexpr std::size_t kMaxNameLength = 29;

struct TerrainGroupEntry {
  bool isGroup = false;
  int group = 0;
};

std::array<TerrainGroupEntry, kMaxTerrainTypes> TerrainGroupTable;

bool IsTerrainType(int type) { return type >= 0 && type < kMaxTerrainTypes; }

std::vector<DefinitionFile> ReadTerrainFiles() {
  return ReadDefinitionFiles("Assets\\Terrain", LanguageCode(), "Terrain");
}

// The first type stands in for one that is out of range, so that the pieces keep their slots.
int ParseType(const XmlElement* element, const DefinitionFile& file) {
  const int type = GetXmlAttributeInt(element, "type");
  if (IsTerrainType(type)) return type;
  WriteLogLine("%s: there is no terrain type %d", file.archive, type);
  return 0;
}

// Takes one number per edge and moves on past the next comma. For "4,7" the first two edges become
// 4 and 7, and the rest are read from empty text. Numbers beyond the last edge are ignored.
void ParseEdges(std::string_view text, std::span<int> edges) {
  for (int& edge : edges) {
    edge = LeadingInt(text);
    const std::size_t comma = text.find(',');
    text = comma == std::string_view::npos ? "" : text.substr(comma + 1);
  }
}

// Fills in all that the tile's own element says.
void ParseTile(const XmlElement* tile, TerrainPieceInfo& piece) {
  const auto says = [&](std::string_view attribute, std::string_view word) {
    return SameWord(AttributeText(tile, attribute), word);
  };
  piece.id = AttributeText(tile, "id");
  piece.ownPalette = !says("palette", "default");
  piece.smooth = says("smooth", "yes");
  piece.useInSmooth = says("useinsmooth", "yes");
  piece.big = says("big", "yes");
  // The same piece is reused for tile after tile, so without this a small one would keep the last
  // four edges of a big one before it.
  piece.edges = {};
  const std::size_t edgeCount = piece.big ? piece.edges.size() : kSmallPieceEdges;
  ParseEdges(AttributeText(tile, "edge"), std::span(piece.edges).first(edgeCount));
}

}  // namespace

int LoadTerrainDefinitions(const TerrainPieceLoader& loadPiece) {
  ClearTerrainGroupTable();
  // One piece serves the whole walk. Its archive and palette group change with the file, while its
  // group, subgroup and slot carry over until an element changes them.
  TerrainPieceInfo piece;
  for (const DefinitionFile& file : ReadTerrainFiles()) {
    piece.archive = file.archive;
    piece.paletteGroup = file.number;
    for (const XmlElement* element : file.root->Children()) {
      if (IsNamed(element, "Group")) {
        piece.group = ParseType(element, file);
        MarkTerrainGroup(GetXmlAttributeInt(element, "type"));
      } else if (IsNamed(element, "SubGroup")) {
        piece.subGroup = ParseType(element, file);
        // Relies on the subgroup coming after its group, whose type piece.group still holds.
        SetTerrainSubGroup(GetXmlAttributeInt(element, "type"), piece.group);
      } else if (IsNamed(element, "Tile")) {
        ParseTile(element, piece);
        if (!loadPiece(piece)) {
          WriteLogLine("Cannot load the terrain piece %s from %s", piece.id, piece.archive);
          // The slot has not advanced yet, so it equals the number of pieces taken: a failure at
          // the third returns 2.
          return piece.slot;
        }
        ++piece.slot;
      }
    }
  }
  return piece.slot;
}

void ClearTerrainGroupTable() { TerrainGroupTable = {}; }

void MarkTerrainGroup(int type) {
  if (IsTerrainType(type)) TerrainGroupTable[type] = {true, type};
}

void SetTerrainSubGroup(int type, int group) {
  // Leaves isGroup as it is, so a type already marked as a group remains one.
  if (IsTerrainType(type)) TerrainGroupTable[type].group = group;
}

// The range test must come first, since it guards the array index.
bool GetIndexMarkFlag(int type) { return IsTerrainType(type) && TerrainGroupTable[type].isGroup; }
int GetIndexMarkValue(int type) { return IsTerrainType(type) ? TerrainGroupTable[type].group : 0; }

std::vector<TerrainName> LoadTerrainGroupNames() {
  using enum TerrainName::Kind;
  std::vector<TerrainName> names;
  int tileCount = 0;
  for (const DefinitionFile& file : ReadTerrainFiles()) {
    for (const XmlElement* element : file.root->Children()) {
      const auto add = [&](TerrainName::Kind kind, int number, const std::string& indent) {
        const std::string text = indent + AttributeText(element, "name");
        names.push_back({kind, number, text.substr(0, kMaxNameLength)});
      };
      if (IsNamed(element, "Group")) add(kGroup, ParseType(element, file), "");
      if (IsNamed(element, "SubGroup")) add(kSubGroup, ParseType(element, file), " ");
      // Counts on across the files from 0, as the slot does in LoadTerrainDefinitions.
      if (IsNamed(element, "Tile")) add(kTile, tileCount++, "  ");
    }
  }
  return names;
}

}  // namespace kv
