#include "heroes/hero_class.h"

#include <array>

#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr int kNamesPerTable = 8;
constexpr std::array kNameTables{StringTableId{8}, StringTableId{9}, StringTableId{10},
                                 StringTableId{11}};

// Mana, armour, resistance, hit points, and hit points for each further level.
constexpr std::array<ClassBaseValues, kHeroClassCount> kBaseValues{{
    {5, 20, 5, 280, 4},    // Warrior
    {5, 15, 10, 300, 3},   // Chieftain
    {10, 15, 10, 260, 3},  // Ranger
    {10, 20, 5, 260, 3},   // Death Knight
    {5, 20, 10, 280, 3},   // Dragon Slayer
    {5, 20, 5, 280, 3},    // Daemon Slayer
    {5, 10, 5, 200, 3},    // Thief
    {5, 5, 0, 200, 3},     // Assassin
    {10, 10, 5, 200, 3},   // Bard
    {5, 0, 0, 200, 3},     // Merchant
    {20, 0, 0, 180, 2},    // Priest
    {10, 0, 0, 180, 2},    // Tinker
    {10, 20, 10, 260, 3},  // Paladin
    {20, 0, 0, 160, 2},    // Healer
    {20, 5, 5, 160, 1},    // Druid
    {20, 5, 0, 160, 2},    // Runemaster
    {20, 0, 0, 160, 2},    // Shaman
    {20, 0, 5, 160, 2},    // Elementalist
    {20, 0, 0, 160, 1},    // Defiler
    {20, 0, 0, 150, 1},    // Archmage
    {20, 0, 0, 160, 1},    // Necromancer
    {20, 0, 0, 160, 1},    // Pyromancer
    {20, 0, 0, 160, 1},    // Summoner
    {20, 0, 0, 160, 1},    // Alchemist
    {20, 0, 0, 160, 1},    // Illusionist
    {20, 0, 0, 160, 1},    // Ice Mage
    {20, 0, 0, 160, 2},    // Lichelord
    {20, 0, 0, 160, 1},    // Sage
    {10, 5, 20, 220, 3},   // Monk
}};

}  // namespace

const ClassBaseValues& GetClassBaseValues(HeroClass heroClass) {
  return kBaseValues[IsHeroClass(heroClass) ? ToIndex(heroClass) : 0];
}

std::string GetClassName(HeroClass heroClass) {
  if (!IsHeroClass(heroClass)) return {};
  const int index = ToIndex(heroClass);
  return TheInterface().GetInterfaceString(kNameTables[index / kNamesPerTable],
                                           index % kNamesPerTable);
}

bool CompareClassNames(HeroClass first, HeroClass second) {
  return GetClassName(first) < GetClassName(second);
}

}  // namespace kv
