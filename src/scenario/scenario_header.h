// The record that opens a scenario file, and describes the running battle in a saved game.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/game_mode.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "scenario/game_options_block.h"

namespace kv {

inline constexpr FourCc kScenarioHeaderTag = "SCNH"_cc;

// Maps are square, and measured in tiles. A size's place in this list is its size class.
inline constexpr std::array kMapSizes{64, 128, 192, 256};
inline constexpr int kMaxMapSize = kMapSizes.back();

constexpr bool IsMapSize(int tiles) {
  return tiles > 0 && tiles <= kMaxMapSize && tiles % kMapSizes.front() == 0;
}

struct ScenarioHeader {
  static constexpr std::size_t kStoredSize = 352;

  FourCc tag;                // None for a random map.
  int length = kStoredSize;  // A random map has its size class here instead.
  FixedText<16> version;
  FixedText<16> origin;  // "Random" for a random map.
  FixedText<32> name;    // Also the file's name, without its extension.
  int playerCount = 0;   // Sides present, the neutral one aside.
  int mapWidth = 0;
  int mapHeight = 0;
  FixedText<200> description;
  GameOptionsBlock options;
  GameMode gameMode = GameMode::kSkirmish;
  bool placeHeroes = false;
  bool standardVictoryRules = false;  // The first trigger and the game type's decide the battle.
  std::uint32_t checksum = 0;         // Of the whole file; no reader verifies it.

  // Nothing in the game reads these; they are only carried from file to file.
  std::array<std::uint8_t, 3> spareFlags{};
  std::array<std::int16_t, 4> spareValues{};

  constexpr bool IsValid() const {
    return IsMapSize(mapWidth) && mapHeight == mapWidth && playerCount >= 0 &&
           playerCount <= kSideCount && options.IsValid();
  }

  constexpr void Fields(auto& io) {
    io(tag, length, version, origin, name, At<72>(), playerCount, mapWidth, mapHeight, description);
    io(At<284>(), options, As<std::int16_t>(gameMode), spareFlags[0], At<331>(), placeHeroes);
    io(standardVictoryRules, spareFlags[1], Padding<2>(), At<336>(), checksum, spareFlags[2]);
    io(Padding<1>(), spareValues, Padding<2>());
  }
};
static_assert(HasStoredSize<ScenarioHeader>());

}  // namespace kv
