// The scripts of the conversations that a battle's triggers start: who speaks, what they say, and
// for which heroes each line is meant.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/race.h"
#include "heroes/hero_class.h"

namespace kv {

struct ConversationCharacter {
  int portrait = 0;
  std::string name;
};

struct ConversationMessage {
  std::string condition;  // Empty holds for every hero.
  int character = 0;
  std::string text;
};

// A script as read from its XML, root "NIS". Character 0 is the hero unless the script says
// otherwise; a script names at most kMaxCharacters.
struct ConversationScript {
  static constexpr int kMaxCharacters = 8;
  static constexpr int kMaxFlag = 15;
  static constexpr std::size_t kMaxNameLength = 63;
  static constexpr std::size_t kMaxTextLength = 1023;

  std::array<std::optional<ConversationCharacter>, kMaxCharacters> characters;
  int characterCount = 0;  // One more than the highest id that the script gives.
  std::vector<ConversationMessage> messages;
  std::optional<int> flag;  // Raised when the conversation closes.
};

// Nothing when the text is no script; what does not fit is dropped and logged.
std::optional<ConversationScript> ReadConversationScript(std::string_view text);

// Where a script was found: the campaign archive comes first, then the loose folders.
enum class ConversationScriptSource { kNone, kLooseFile, kArchive };
struct FoundConversationScript {
  ConversationScriptSource source = ConversationScriptSource::kNone;
  std::string path;  // Of a loose file, or the entry's name.
  std::string text;
};
// A name that could lead out of its folder is never found.
FoundConversationScript FindConversationScript(std::string_view name);

// The hero that the conditions test.
struct ConversationHero {
  Race race = Race::kKnight;
  HeroClass heroClass = HeroClass::kWarrior;
};

// Words in any case: races, classes and the groups good, evil, mortal, immortal, wizard and rogue.
// An unknown word is false, an empty one true.
bool TestConversationKeyword(std::string_view keyword, const ConversationHero& hero);
// Terms left to right from true, each "[or ][and ][not ]word"; "or" joins by OR, all else by AND.
bool EvaluateConversationCondition(std::string_view condition, const ConversationHero& hero);

}  // namespace kv
