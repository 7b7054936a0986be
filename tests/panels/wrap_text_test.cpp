// Breaking a spell's description into the four lines of the book, measured here in letters.

#include <gtest/gtest.h>

#include "panels/spell_book.h"

namespace kv {
namespace {

int Letters(std::string_view text) { return static_cast<int>(text.size()); }

TEST(WrapTextToFourLines, FillsEachLineWithTheWordsThatFitAndDropsTheRest) {
  struct Case {
    std::string_view text;
    int width;
    std::array<std::string, 4> lines;
  };
  const Case cases[] = {
      {"one two three", 20, {"one two three", "", "", ""}},
      {"aa bb cc dd ee", 5, {"aa bb", "cc dd", "ee", ""}},
      {"  spaced   words ", 20, {"spaced words", "", "", ""}},
      // A word that is too wide stands alone, and the text goes on below it.
      {"enormousword and the rest", 8, {"enormousword", "and the", "rest", ""}},
      {"a b c d e f g h i j", 3, {"a b", "c d", "e f", "g h"}},
      {"", 10, {"", "", "", ""}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(WrapTextToFourLines(test.text, test.width, Letters), test.lines) << test.text;
  }
}

}  // namespace
}  // namespace kv
