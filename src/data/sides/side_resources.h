// The sides' stocks, caps and income. Outside a running battle nothing is added or spent.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"

namespace kv {

void ResetSideResourceState();
// By the resource level of its slot.
void SetSideStartingResources(PlayerId player);

const ResourceAmounts& GetSideResourceCaps(PlayerId player);
void TickSideIncome(int now);

// A stock stays between 0 and its cap. These send nothing but the statistics.
void AddSideResources(PlayerId player, const ResourceAmounts& amounts);
void SpendSideResources(PlayerId player, const ResourceAmounts& amounts);
void SpendSideGold(PlayerId player, int amount);
void SpendSideMetal(PlayerId player, int amount);
void SpendSideCrystal(PlayerId player, int amount);
void SpendSideStone(PlayerId player, int amount);

// Changes are collected, and sent to everyone's statistics every few seconds.
void ReportResourceDelta(PlayerId player, const ResourceAmounts& change, bool gained);
void ResetResourceDeltaReports(bool keepTimer = false);

}  // namespace kv
