// Every text that names or describes a spell, read once at start-up from the language folder.
#pragma once

#include <array>
#include <string>

#include "heroes/spells/spell_id.h"

namespace kv {

struct SpellTexts {
  std::string name;
  std::array<std::string, 4> lines;  // The description as the spell book breaks it.
};

struct SpellTextTables {
  PerSpellSchool<std::string> schoolNames{};  // Plural: "Healing Spells".
  PerSpellSchool<std::string> schoolSingularNames{};
  std::array<SpellTexts, kSpellCount> spells{};
  std::array<std::string, 12> dialogTexts{};  // The labels of the choices that casting offers.
  std::string manaFormat;                     // One number: the cost.
  std::string chanceFormat;                   // The level, then the chance in percent.
  std::string hotkeyFormat;                   // The function key.
};

// Empty texts until they are loaded, and for what the language file lacks.
const SpellTextTables& GetSpellTextTables();

}  // namespace kv
