// Where a tutorial page finds its words, and how the pick list of behaviours lays itself out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/language.h"
#include "panels/ai_profile_list_panel.h"
#include "panels/tutorial_panel.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// Checks the text lookup behind a tutorial page, then the size, place and order of the behaviour
// list. A page's text comes from a loose file in the data folder or, failing that, from a keyed
// line in the language's file, and is empty when neither serves. The list's functions are called
// directly with plain numbers, so no panel is opened.
TEST(TutorialText, ALooseFileWinsOverTheKeyedLineAndBothAreTidied) {
  const ScratchHome home;
  ChooseLanguage("");
  home.Write("English\\Tutorial.cfg",
             "/[Hidden_TEXT] A comment\n"
             "  [Indented_TEXT] Never found\n"
             "[Intro_TEXT] Welcome\n"
             "[Both_TEXT] From the language file\n"
             "[Accent_TEXT] Caf\xc3\xa9   \t\r\n");
  home.Write("Data\\Both.txt", "From the loose file\r\n\r\n");
  home.Write("Data\\Lines.txt", "One line\r\nand the next\n");
  home.Write("Data\\Long.txt", std::string(500, 'x'));
  // This file exists, so the empty results for the names that climb to it come from refusal, not
  // absence.
  home.Write("Secret.txt", "Outside the data folder");

  struct Case {
    std::string name;
    std::string text;
  };
  // A key counts only at the very start of its line. Trailing blanks and line ends are dropped,
  // while inside the text the carriage return and the line feed each become a space, hence the two
  // in "One line  and the next". A loose file is cut at 399 characters.
  const std::vector<Case> cases{
      {"Intro", "Welcome"},
      {"Both", "From the loose file"},
      {"Hidden", ""},
      {"Indented", ""},
      {"Accent", "Caf\xc3\xa9"},
      {"Lines", "One line  and the next"},
      {"Long", std::string(399, 'x')},
      {"Missing", ""},
      // Names from a scenario or a peer never leave the data folder.
      {"..\\Secret", ""},
      {"../Secret", ""},
      {"Sub\\Both", ""},
      {"C:Both", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadTutorialText(c.name), c.text) << c.name;
}

TEST(TutorialText, AKeyedLineHoldsAtMost398Characters) {
  const ScratchHome home;
  ChooseLanguage("");
  home.Write("English\\Tutorial.cfg", "[Wide_TEXT] " + std::string(450, 'y') + "\n");
  EXPECT_EQ(ReadTutorialText("Wide"), std::string(398, 'y'));
}

TEST(AiProfileList, ItsHeightFollowsEveryProfileAndItStaysInsideTheView) {
  // Heights are whole strips of 16 pixels: 4 make 64, 13 make 208 and 35 make 560.
  EXPECT_EQ(AiProfileListHeight(0), 64) << "four strips at least";
  EXPECT_EQ(AiProfileListHeight(10), 208);
  EXPECT_EQ(AiProfileListHeight(30), 560) << "counted before the list is cut to 24 rows";

  const Size view{1024, 579};
  struct Case {
    Point near;
    int height;
    Point at;
  };
  // The corner goes 100 left of and 10 above the point, then is kept 8 from the left, top and
  // right edges and 48 from the bottom: 50 - 100 = -50 becomes 8.
  const std::vector<Case> cases{
      {{400, 300}, 208, {300, 290}},
      {{50, 300}, 208, {8, 290}},
      {{1000, 300}, 208, {1024 - 380 - 8, 290}},
      {{400, 2}, 208, {300, 8}},
      {{400, 500}, 208, {300, 579 - 208 - 48}},
      // The usual place, 216 from the right, is then moved in like any other.
      {{-1, -1}, 208, {1024 - 380 - 8, 579 / 2 - 104}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PlaceAiProfileList(c.near, c.height, view), c.at) << c.near.x << "," << c.near.y;
  }
}

TEST(AiProfileList, NamesSortInByteOrderAndEqualNamesKeepTheirOrder) {
  std::vector<AiProfileEntry> entries{
      {"guard", 0, 0}, {"Scout", 1, 0}, {"Archer", 2, 0}, {"Scout", 3, 0}, {"archer", 4, 0}};
  SortAiProfileEntries(entries);
  std::vector<int> order;
  for (const AiProfileEntry& entry : entries) order.push_back(entry.profile);
  // Capitals sort before small letters, so "archer" follows both Scouts, which stay in order 1, 3.
  EXPECT_EQ(order, (std::vector<int>{2, 1, 3, 4, 0}));
}

}  // namespace
}  // namespace kv
