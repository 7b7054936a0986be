// The spell texts of the language folder, read once at start-up.

#include "campaign/spell_texts.h"

#include <cstdio>

#include "campaign/campaign_entry.h"
#include "core/text/language.h"
#include "panels/spell_book.h"

namespace kv {
namespace {

constexpr std::string_view kSpellTextFile = "Spells.txt";
constexpr std::size_t kSchoolNameLength = 31;
constexpr std::size_t kSpellTextLength = 35;
constexpr std::size_t kDescriptionLength = 1023;
constexpr std::size_t kDialogTextLength = 23;
constexpr std::size_t kShortFormatLength = 15;
constexpr std::size_t kChanceFormatLength = 63;
constexpr int kDescriptionWidth = 199;
constexpr FontId kDescriptionFont{9};

SpellTextTables tables;

std::string Key(const char* pattern, int number) {
  char key[40];
  std::snprintf(key, sizeof key, pattern, number);
  return key;
}

std::string Lookup(const std::string& key, std::size_t maxLength) {
  return LookupLanguageKeyTab(kSpellTextFile, key, maxLength);
}

}  // namespace

void LoadSpellTexts() {
  tables = {};
  for (const SpellSchool school : kAllSpellSchools) {
    tables.schoolNames[school] =
        Lookup(Key("[SPELL_NAME_PLURAL_%d]", ToIndex(school)), kSchoolNameLength);
  }
  for (const SpellSchool school : kAllSpellSchools) {
    tables.schoolSingularNames[school] =
        Lookup(Key("[SPELL_NAME_SINGULAR_%d]", ToIndex(school)), kSchoolNameLength);
  }
  for (int spell = 0; spell < kSpellCount; ++spell) {
    SpellTexts& texts = tables.spells[static_cast<std::size_t>(spell)];
    texts.name = Lookup(Key("[SPELL_NAME_%02d]", spell), kSpellTextLength);
    const std::string description = Lookup(Key("[SPELL_DESC_%02d]", spell), kDescriptionLength);
    texts.lines = WrapTextToFourLines(description, kDescriptionWidth, kDescriptionFont);
    for (std::string& line : texts.lines) line.resize(std::min(line.size(), kSpellTextLength));
  }
  for (int i = 0; i < static_cast<int>(tables.dialogTexts.size()); ++i) {
    tables.dialogTexts[static_cast<std::size_t>(i)] =
        Lookup(Key("[SPELL_DLG_TEXT_%02d]", i), kDialogTextLength);
  }
  tables.manaFormat = Lookup("[SPELL_DLG_TEXT_12]", kShortFormatLength);
  tables.chanceFormat = Lookup("[SPELL_DLG_TEXT_13]", kChanceFormatLength);
  tables.hotkeyFormat = Lookup("[SPELL_HOTKEY_TEXT_0]", kShortFormatLength);
}

const SpellTextTables& GetSpellTextTables() { return tables; }

}  // namespace kv
