// The spell texts of the language folder, read once at start-up.

#include "campaign/spell_texts.h"

#include <array>
#include <cstdio>
#include <string_view>

#include "campaign/campaign_entry.h"
#include "core/text/language.h"
#include "display/display_system.h"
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

std::string KeyOf(const char* pattern, int number) {
  char key[40];
  std::snprintf(key, sizeof key, pattern, number);
  return key;
}

std::string Lookup(const std::string& key, std::size_t maxLength) {
  return LookupLanguageKeyTab(kSpellTextFile, key, maxLength);
}

// A description line has room for so many letters, whatever the pixels allow: a line that would
// hold more breaks before the word that overfills it, rather than lose that word's end.
std::array<std::string, 4> WrapDescription(std::string_view description) {
  return WrapTextToFourLines(description, kDescriptionWidth, [](std::string_view line) {
    if (line.size() > kSpellTextLength) return kDescriptionWidth + 1;
    return Component<DisplaySystem>::Exists()
               ? TheDisplay().MeasureTextWidth(kDescriptionFont, line)
               : 0;
  });
}

}  // namespace

void LoadSpellTexts() {
  tables = {};
  for (const SpellSchool school : kAllSpellSchools) {
    tables.schoolNames[school] =
        Lookup(KeyOf("[SPELL_NAME_PLURAL_%d]", ToIndex(school)), kSchoolNameLength);
  }
  for (const SpellSchool school : kAllSpellSchools) {
    tables.schoolSingularNames[school] =
        Lookup(KeyOf("[SPELL_NAME_SINGULAR_%d]", ToIndex(school)), kSchoolNameLength);
  }
  for (int spell = 0; spell < kSpellCount; ++spell) {
    SpellTexts& texts = tables.spells[static_cast<std::size_t>(spell)];
    texts.name = Lookup(KeyOf("[SPELL_NAME_%02d]", spell), kSpellTextLength);
    const std::string description = Lookup(KeyOf("[SPELL_DESC_%02d]", spell), kDescriptionLength);
    texts.lines = WrapDescription(description);
    // Only a single word too long for a line is cut.
    for (std::string& line : texts.lines) line.resize(std::min(line.size(), kSpellTextLength));
  }
  for (int i = 0; i < static_cast<int>(tables.dialogTexts.size()); ++i) {
    tables.dialogTexts[static_cast<std::size_t>(i)] =
        Lookup(KeyOf("[SPELL_DLG_TEXT_%02d]", i), kDialogTextLength);
  }
  tables.manaFormat = Lookup("[SPELL_DLG_TEXT_12]", kShortFormatLength);
  tables.chanceFormat = Lookup("[SPELL_DLG_TEXT_13]", kChanceFormatLength);
  tables.hotkeyFormat = Lookup("[SPELL_HOTKEY_TEXT_0]", kShortFormatLength);
}

const SpellTextTables& GetSpellTextTables() { return tables; }

}  // namespace kv
