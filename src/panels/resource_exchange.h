// The rules of the market panel, apart from its drawing. Resources are numbered as the counters
// show them: gold, metal, stone, crystal.
#pragma once

#include <array>

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

inline constexpr std::array kExchangePresetAmounts{50, 100, 200, 300, 400, 500};

struct ExchangeChoices {
  int source = -1;
  int target = -1;
  int preset = 2;
  int amount = 200;

  bool IsComplete() const { return source >= 0 && target >= 0 && preset >= 0; }
};

// What the local player would give: no more than it has, nor more than the target's cap takes.
int GetExchangeAmount(const ExchangeChoices& choices, int ratePercent);
// False, and nothing sent, when the player lacks the amount.
bool SendResourceExchange(PlayerId player, int source, int target, int amount, int ratePercent);
// Relative to the panel: 0..3 a source, 4..7 a target, 8..13 an amount, else -1.
int HitTestExchangeChoice(Point relative);

// What the next panel starts with.
void ResetRememberedExchangeChoices();

}  // namespace kv
