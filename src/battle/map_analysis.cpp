/*
 * Turns a grid of sampled terrain pieces into the name of an ambience and a reverb room. Each tag
 * is reduced to a ground and tallied; the room is read from the raw tallies, the name from tallies
 * in which related grounds are merged. AnalyseMapTerrain gathers the sample, stores the name in
 * the battle and returns the room, so the map must be complete and its size set by then.
 */
#include "battle/map_analysis.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/map_view.h"

namespace kv {
namespace {

// The order counts: the letters below match by position, the grounds before kWater index the
// ambience names, and an earlier ground wins a tie.
enum Ground { kGrass, kDirt, kSand, kIce, kMarsh, kWater, kHighGrass, kEarth, kGroundCount };
constexpr std::string_view kGroundLetters = "GDSIMWHE";
constexpr std::string_view kPlainPieceLetters = "XFB";  // The other pieces join two grounds.
constexpr std::array<std::string_view, kWater> kAmbienceOfLand{"Plains", "Prairie", "Desert",
                                                               "Arctic", "Plains"};
constexpr std::string_view kCoastAmbience = "Coast";
constexpr int kSampleSpacing = 10;

using GroundCounts = std::array<int, kGroundCount>;

std::optional<Ground> GroundOf(FourCc piece) {
  const auto letter = [piece](int index) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(piece[index])));
  };
  if (kPlainPieceLetters.find(letter(2)) == std::string_view::npos) return std::nullopt;
  // A second spelling of water, which the letter table does not hold.
  if (letter(1) == 'Y') return kWater;
  const std::size_t ground = kGroundLetters.find(letter(1));
  if (ground == std::string_view::npos) return std::nullopt;
  return static_cast<Ground>(ground);
}

// Among the grounds before `end`. The first wins a tie.
Ground Commonest(const GroundCounts& counts, Ground end) {
  // When nothing was counted, this gives kGrass.
  return static_cast<Ground>(std::max_element(counts.begin(), counts.begin() + end) -
                             counts.begin());
}

EaxRoom RoomOf(Ground ground) {
  switch (ground) {
    case kGrass: return EaxRoom::kLivingRoom;
    case kHighGrass: return EaxRoom::kGeneric;
    case kEarth: return EaxRoom::kAlley;
    default: return EaxRoom::kPlain;
  }
}

}  // namespace

MapAmbience ClassifyTerrain(std::span<const FourCc> pieces) {
  GroundCounts counts{};
  for (const FourCc piece : pieces) {
    if (const auto ground = GroundOf(piece)) ++counts[*ground];
  }
  // Must come before the merging below, or high grass and earth could no longer win a room of
  // their own. Water takes part here too.
  const EaxRoom room = RoomOf(Commonest(counts, kGroundCount));

  // These two have a reverb of their own, but no ambience.
  counts[kGrass] += counts[kHighGrass];
  counts[kDirt] += counts[kEarth];
  const Ground land = Commonest(counts, kWater);
  // Water must outnumber the merged grass. Grass 30, high grass 10 and water 41 give the coast;
  // with water 40 it stays plains.
  const bool coast = land == kGrass && counts[kWater] > counts[land];
  return {coast ? kCoastAmbience : kAmbienceOfLand[land], room};
}

EaxRoom AnalyseMapTerrain() {
  std::vector<FourCc> pieces;
  const int size = TheBattle().mapSize;
  // A size of 96 would give samples at 0, 10 and so on to 90, a hundred in all.
  for (int y = 0; y < size; y += kSampleSpacing) {
    for (int x = 0; x < size; x += kSampleSpacing) {
      pieces.push_back(TheMapView().GetTerrainPieceTagAt({x, y}));
    }
  }
  const MapAmbience ambience = ClassifyTerrain(pieces);
  EditBattle().terrainName = ambience.terrainName;
  return ambience.room;
}

}  // namespace kv
