// The army table: a row for each type of unit, then one for each type of hero.
#pragma once

#include <string>
#include <vector>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "data/race.h"
#include "data/types/army_flags.h"
#include "data/types/table_fields.h"

namespace kv {

struct ArmyTableRow {
  FourCc code;
  FixedText<24> name;
  ArmyFlags flags;
  PerRace<bool> races{};
  MissileOverride missile;
  int attackDelayFrames = 0;  // That many first frames of its attack each last longer,
  int attackDelayTime = 0;    // by this much.
  bool autoAbility = false;   // Computer players use its ability.
  bool general = false;
  int maxMana = 0;
  int startingMana = 0;
};

struct ArmyTable {
  std::vector<ArmyTableRow> armies;
  std::vector<ArmyTableRow> heroes;
  std::vector<TypeListEntry> list;
};

// Reads "Army.cfg" and the types that the side files name. The number of rows, or 0 on a failure.
int LoadArmyTable();
// Replaces the table, and makes a blank type for each row.
void SetArmyTable(ArmyTable table);
void FreeArmyTable();

int GetArmyCount();
int GetHeroCount();
int GetArmyListCount();
TypeListEntry GetArmyListEntry(int n);
std::string GetArmyHeadingText(int heading);

// Heroes included. An unknown code gives the first row.
int FindArmyIndex(FourCc code);

// A row's number is also its type's slot. One that does not exist answers like a blank row.
FourCc GetArmyCode(int row);
std::string GetArmyDisplayName(int row);
bool GetArmyFlagColumn(int row, Race race);  // Whether that race can have it.
bool IsArmyGeneral(int row);
bool IsArmyAutoAbility(int row);
int GetArmyPairA1(int row);  // The attack's delay: frames,
int GetArmyPairA2(int row);  // and time.
int GetArmyPairB1(int row);  // Mana: the most,
int GetArmyPairB2(int row);  // and what it starts with.

ArmyFlags GetArmyAbilityBits(FourCc code);  // None for a hero.
FourCc GetArmyMissileOverride(FourCc code, const AttackValues& attack);

}  // namespace kv
