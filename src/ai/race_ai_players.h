// The sixteen race classes of the computer player. Most play as the base class does; the elves
// count their workers into the crystal they mine, and the Undead price their chain of units whole.
#pragma once

#include <array>
#include <cstdint>

#include "ai/strategic_player.h"
#include "data/race.h"

namespace kv {

// The races that play exactly as the base class.
template <Race kRace>
class PlainRaceAiPlayer final : public StrategicAiPlayer {
 public:
  explicit PlainRaceAiPlayer(PlayerId player) : StrategicAiPlayer(player) {}
};
using KnightAiPlayer = PlainRaceAiPlayer<Race::kKnight>;
using DwarfAiPlayer = PlainRaceAiPlayer<Race::kDwarf>;
using BarbarianAiPlayer = PlainRaceAiPlayer<Race::kBarbarian>;
using MinotaurAiPlayer = PlainRaceAiPlayer<Race::kMinotaur>;
using OrcAiPlayer = PlainRaceAiPlayer<Race::kOrc>;
using FeyAiPlayer = PlainRaceAiPlayer<Race::kFey>;
using DarkDwarfAiPlayer = PlainRaceAiPlayer<Race::kDarkDwarf>;
using DaemonAiPlayer = PlainRaceAiPlayer<Race::kDaemon>;
using EmpireAiPlayer = PlainRaceAiPlayer<Race::kEmpire>;
using SaurianAiPlayer = PlainRaceAiPlayer<Race::kSaurian>;
using SwarmAiPlayer = PlainRaceAiPlayer<Race::kSwarm>;
using BlightfolkAiPlayer = PlainRaceAiPlayer<Race::kBlightfolk>;

// Before each periodic plan an elf player adds its workers, by its level, to the weight of the
// crystal that it mines.
class ElfAiPlayer : public StrategicAiPlayer {
 public:
  explicit ElfAiPlayer(PlayerId player) : StrategicAiPlayer(player) {}

 protected:
  void PeriodicPlan() override;
};

class HighElfAiPlayer final : public ElfAiPlayer {
 public:
  using ElfAiPlayer::ElfAiPlayer;
};
class WoodElfAiPlayer final : public ElfAiPlayer {
 public:
  using ElfAiPlayer::ElfAiPlayer;
};
class DarkElfAiPlayer final : public ElfAiPlayer {
 public:
  using ElfAiPlayer::ElfAiPlayer;
};

// Undead units of the chain are made from one another, so they are priced along the chain, and a
// source is asked for at the rate of all that is made from it.
class UndeadAiPlayer final : public StrategicAiPlayer {
 public:
  enum ChainLink { kAuix, kAujx, kAukx, kAuxx, kAulx, kAumx, kAuax, kChainLength };
  static constexpr std::array<FourCc, kChainLength> kChainCodes{
      "AUIX"_cc, "AUJX"_cc, "AUKX"_cc, "AUXX"_cc, "AULX"_cc, "AUMX"_cc, "AUAX"_cc};

  explicit UndeadAiPlayer(PlayerId player);

  bool IsChainFound() const { return chainFound_; }
  int GetChainPosition(ChainLink link) const { return chainPositions_[link]; }

 protected:
  void PeriodicPlan() override;

 private:
  friend class StrategicAiPlayerTestAccess;

  void FindChainPositions();
  void PlanUndeadPurpose(std::uint16_t purpose);
  void CombineChainRates();

  bool chainFound_ = false;
  std::array<int, kChainLength> chainPositions_{-1, -1, -1, -1, -1, -1, -1};
};

}  // namespace kv
