/*
 * Keeps one table of numbered texts for the whole program and hands out copies from it. The
 * language has to be chosen before loading, because the path is built at that moment. A load first
 * empties the table, so after a failed one each lookup gives an empty text.
 */
#include "core/text/game_text.h"

#include <algorithm>
#include <vector>

#include "core/enums.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "platform/files.h"

namespace kv {
namespace {

std::vector<std::string> gameTexts;

bool IsTextNumber(int number) { return number >= 0 && number < std::ssize(gameTexts); }

}  // namespace

bool LoadGameTexts() {
  FreeGameTexts();
  const std::string file = ReadTextFile(LanguageFile(kGameTextFile)).value_or("");
  const std::vector<std::string_view> lines = SplitLines(file);
  const int count = lines.empty() ? 0 : std::min(LeadingInt(lines.front()), kMaxGameTexts);
  if (count <= 0) return false;

  gameTexts.resize(count);
  const std::size_t lastLine = std::min<std::size_t>(count + 1, lines.size() - 1);
  for (std::size_t i = 1; i <= lastLine; ++i) {
    const std::string_view line = lines[i];
    if (line.size() < kGameTextPrefixLength - 1 || !line.starts_with('[')) continue;
    // For "[0351] Hello" the number is 351 and the text starts at position 7. A later line with
    // the same number replaces the earlier one.
    if (const int number = LeadingInt(line.substr(1)); IsTextNumber(number)) {
      gameTexts[number] = line.substr(std::min(kGameTextPrefixLength, line.size()));
    }
  }
  return true;
}

void FreeGameTexts() { gameTexts = std::vector<std::string>(); }

std::string GetGameString(TextId id, std::size_t maxLength) {
  return IsTextNumber(ToIndex(id)) ? gameTexts[ToIndex(id)].substr(0, maxLength) : "";
}

}  // namespace kv
