// The "SGDC" chunk of a saved game: the rules' tables, and all battle-wide state that has no chunk
// of its own. Each owner puts its records into its own places, and gets them back from there.
#pragma once

#include <cstddef>
#include <span>

#include "core/four_cc.h"
#include "core/stored_record.h"

namespace kv {

// The bytes from `Offset` up to `End`. What a record leaves of them stays zero.
template <std::size_t Offset, std::size_t End>
struct BlockPlace {
  static_assert(Offset < End);
};

namespace block_place {

inline constexpr BlockPlace<0, 256> kScenarioPath;
inline constexpr BlockPlace<256, 64'260> kBuildingTypes;  // Each table follows its count.
inline constexpr BlockPlace<64'260, 313'540> kAvailability;
inline constexpr BlockPlace<313'540, 379'944> kArmyTypes;
inline constexpr BlockPlace<379'944, 446'344> kQuests;
inline constexpr BlockPlace<446'344, 465'220> kSceneryTypes;
inline constexpr BlockPlace<465'220, 465'584> kSideSlots;
inline constexpr BlockPlace<465'584, 465'588> kLocalPlayer;
inline constexpr BlockPlace<465'588, 465'776> kStandings;
inline constexpr BlockPlace<465'776, 468'632> kHeroRows;
inline constexpr BlockPlace<468'632, 472'960> kCurrentHero;
inline constexpr BlockPlace<472'960, 473'040> kHeroUnits;  // Zero; the loader finds the heroes.
inline constexpr BlockPlace<473'040, 473'084> kBattleOptions;
inline constexpr BlockPlace<473'084, 474'600> kResearchLists;
inline constexpr BlockPlace<474'600, 483'460> kArmyUpgrades;
inline constexpr BlockPlace<483'460, 484'028> kPlayerOptions;  // Written, and never read back.
inline constexpr BlockPlace<484'028, 637'120> kTriggers;
inline constexpr BlockPlace<637'120, 710'540> kStatistics;
inline constexpr BlockPlace<710'540, 710'544> kMapSize;
inline constexpr BlockPlace<710'544, 711'056> kBattleCourse;
inline constexpr BlockPlace<711'056, 716'688> kSideRules;
inline constexpr BlockPlace<716'688, 716'816> kSpecialUnits;
inline constexpr BlockPlace<716'816, 717'008> kPlayerBonuses;
inline constexpr BlockPlace<717'008, 717'200> kHeroSpecialities;
inline constexpr BlockPlace<717'200, 719'248> kWorldRules;
inline constexpr BlockPlace<719'248, 721'296> kSpellRules;
inline constexpr BlockPlace<721'296, 725'048> kComputerPlayerRules;
inline constexpr BlockPlace<725'048, 725'064> kBattleTimes;
inline constexpr BlockPlace<725'064, 725'741> kPlayerNames;
inline constexpr BlockPlace<725'741, 725'790> kRelations;
inline constexpr BlockPlace<725'790, 725'796> kGameMode;
inline constexpr BlockPlace<725'796, 726'148> kBattleHeader;
inline constexpr BlockPlace<726'148, 730'500> kScenarioRules;
inline constexpr BlockPlace<730'500, 730'508> kLocalKeepMarker;

}  // namespace block_place

class BattleStateBlock {
 public:
  static constexpr FourCc kTag = "SGDC"_cc;
  static constexpr std::size_t kSize = 730'508;

  // Stores the records one after another. The compiler checks that they fit.
  template <std::size_t Offset, std::size_t End, class... Records>
  void Put(BlockPlace<Offset, End>, const Records&... records) {
    static_assert(End <= kSize && (StoredSize<Records>() + ...) <= End - Offset);
    stored::Encoder(AllBytes().subspan(Offset))(const_cast<Records&>(records)...);
  }

  // The values come from a file, so the owner checks them before it uses them.
  template <std::size_t Offset, std::size_t End, class... Records>
  void Get(BlockPlace<Offset, End>, Records&... records) const {
    static_assert(End <= kSize && (StoredSize<Records>() + ...) <= End - Offset);
    stored::Decoder(AllBytes().subspan(Offset))(records...);
  }

  std::span<std::uint8_t> AllBytes() { return bytes_; }
  ByteSpan AllBytes() const { return bytes_; }

 private:
  Bytes bytes_ = Bytes(kSize);
};

}  // namespace kv
