// What the saving and the loading of a game share besides the header.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "core/four_cc.h"
#include "core/settings/options.h"
#include "core/stored_record.h"
#include "data/hero_specialities.h"
#include "data/players.h"

namespace kv {

struct SavedGameHeader;

// The plain form, while a save or a load runs.
std::string SavedGameWorkFile();

// The heroes' specialities as the battle's start placed them, and the advanced options.
inline constexpr FourCc kHeroPlacementTag = "SGPS"_cc;
struct HeroPlacementBlock {
  static constexpr std::size_t kStoredSize = 178;

  PerPlayer<HeroSpecialities> specialities{};
  AdvancedOptions advanced;

  // All the used flags first, then all the headings.
  constexpr void Fields(auto& io) {
    for (HeroSpecialities& player : specialities) io(player.used);
    for (HeroSpecialities& player : specialities) io(As<std::int16_t>(player.headings));
    io(advanced);
  }
};
static_assert(HasStoredSize<HeroPlacementBlock>());

// Half the size of the middle of the view, under the frame of the saved-game picture, in 565.
void TakeSavedGameThumbnail(std::span<std::uint16_t> thumbnail);

// The numbers that a loader applies before it reads on.
bool IsPlausibleHeader(const SavedGameHeader& header);

}  // namespace kv
