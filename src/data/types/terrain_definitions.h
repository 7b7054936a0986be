// Which pieces of terrain exist, how they are grouped and how their edges join.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace kv {

inline constexpr int kMaxTerrainTypes = 256;

struct TerrainPieceInfo {
  std::string archive;
  std::string id;
  int slot = 0;
  bool ownPalette = false;
  int paletteGroup = 0;  // The number of its file.
  int subGroup = 0;
  int group = 0;
  std::array<int, 12> edges{};  // Only a big piece has more than eight.
  bool smooth = false;
  bool useInSmooth = false;
  bool big = false;
};

// Hands each piece to the terrain, and stops at the first that it cannot load. Returns how many it
// has taken.
using TerrainPieceLoader = std::function<bool(const TerrainPieceInfo&)>;
int LoadTerrainDefinitions(const TerrainPieceLoader& loadPiece);

void ClearTerrainGroupTable();
void MarkTerrainGroup(int type);
void SetTerrainSubGroup(int type, int group);
bool GetIndexMarkFlag(int type);  // Whether the type is a group.
int GetIndexMarkValue(int type);  // Its group, which for a group is itself.

// One line of the editor's tree of terrain.
struct TerrainName {
  enum class Kind { kGroup, kSubGroup, kTile };

  Kind kind = Kind::kGroup;
  int number = 0;    // A group's or a subgroup's type, or a tile's slot.
  std::string text;  // Indented by its kind.
};

std::vector<TerrainName> LoadTerrainGroupNames();

}  // namespace kv
