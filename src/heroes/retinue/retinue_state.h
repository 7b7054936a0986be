// The shared state of the retinue: the local player's choices before a battle and the candidates
// after it, and the choices that the other machines announced.
#pragma once

#include <array>

#include "data/players.h"
#include "data/unit_record.h"
#include "heroes/retinue/retinue.h"

namespace kv {

inline constexpr int kCompanionCount = 2;

// The byte of a unit record that marks a unit raised in the battle; nothing brought along has it.
inline constexpr int kStandardUnitByte = 2;

struct RetinueChoices {
  bool recruiting = false;  // Before a battle; otherwise the retinue is only reviewed.
  int points = 0;
  int spent = 0;
  PerRetinueSlot<int> recruitTypes = MakeEmptyRecruitTypes();
  PerRetinueSlot<int> recruitCounts{};
  PerRetinueSlot<bool> veteranChosen{};
  // Offered as new veterans after a battle. An empty one has type index -1.
  PerRetinueSlot<UnitRecord> candidates{};
  std::array<bool, kCompanionCount> companionChosen{};

  static constexpr PerRetinueSlot<int> MakeEmptyRecruitTypes() {
    PerRetinueSlot<int> types{};
    types.fill(-1);
    return types;
  }
};

struct PlayerRetinueChoices {
  PerRetinueSlot<RetinueRecruits> recruits{};
  PerRetinueSlot<bool> veterans{};
};

const RetinueChoices& GetRetinueChoices();
// For the retinue screen, and for the battle's end.
RetinueChoices& EditRetinueChoices();
const PlayerRetinueChoices& GetPlayerRetinueChoices(PlayerId side);

UnitRecord EmptyCandidate();
// A slot that has been used and now holds nobody.
RetinueSlot EmptyRetinueSlot();

// When the retinue screen opens: what the battle's army points, the side and the hero give.
void StartRetinuePoints(int armyPoints);

// The eight kinds of unit that a side's race can recruit.
void SetRecruitArmyTypes(PlayerId player);

}  // namespace kv
