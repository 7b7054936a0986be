/*
 * Checks how a name is put together from the rules and sections of a naming set, with texts
 * written into a scratch home. Names are drawn many times and gathered in a set, so a test states
 * which ones can come out and not in what order. The last test also goes through
 * GenerateRandomName, which finds the set's file by itself.
 */
#include "heroes/random_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/dice.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

class RandomNamesTest : public testing::Test {
 protected:
  std::optional<std::string> NameFrom(std::string_view text) {
    ScratchHome::Write(path_, text);
    std::string buffer = "left over";
    const std::optional<std::string> name = GenerateNameFromFile(path_, buffer);
    // The buffer starts with old text on purpose: it must end up holding the name, or nothing when
    // no name was made.
    EXPECT_EQ(buffer, name.value_or(""));
    return name;
  }
  std::set<std::string> NamesFrom(std::string_view text, int tries = 200) {
    std::set<std::string> names;
    for (int i = 0; i < tries; ++i) names.insert(NameFrom(text).value_or("(none)"));
    return names;
  }

  // Declared ahead of path_, so the scratch home stands before GetInstallFolder is asked.
  ScratchHome home_;
  std::string path_ = JoinPath(GetInstallFolder(), "NamingSets\\Test.nam");
};

TEST_F(RandomNamesTest, ThresholdsChooseTheRuleAndPiecesJoinWithoutSpace) {
  SeedRandom(7);
  EXPECT_EQ(NamesFrom("[RULES]\n30 [First]\n100 [Second] [Third]\n[First]\nAl\n\n[Second]\nBo\n"
                      "[Third]\nran\n"),
            (std::set<std::string>{"Al", "Boran"}));
  // The last rule always ends at 100, whatever it says.
  EXPECT_EQ(NamesFrom("[RULES]\n5 [Names]\n[Names]\nOne\n\nTwo\n"),
            (std::set<std::string>{"One", "Two"}));
}

TEST_F(RandomNamesTest, ShortLinesNeitherCountNorEndTheRules) {
  // "9 X" is too short to be a rule, and so is "[B]" to end the rules.
  EXPECT_EQ(NamesFrom("[rules]\n9 X\n\n[B]\n100 [C]\n[End of rules]\n[C]\nCal\n"),
            (std::set<std::string>{"Cal"}));
  // Ten rules count at most. The tenth is then the last and ends at 100, so the eleventh is never
  // reached.
  std::string eleven = "[RULES]\n";
  for (int i = 0; i < 10; ++i) eleven += "1 [Ten]\n";
  eleven += "100 [Eleventh]\n[Ten]\nTenth\n[Eleventh]\nEleventh\n";
  EXPECT_EQ(NamesFrom(eleven), (std::set<std::string>{"Tenth"}));
}

TEST_F(RandomNamesTest, WhatCannotMakeANameGivesNoneAndTheSetItsDefault) {
  for (const std::string_view text :
       {"[First]\nAl\n", "[RULES]\n100 [First]\n", "[RULES]\n100 [Missing]\n[First]\nAl\n"}) {
    EXPECT_EQ(NameFrom(text), std::nullopt) << text;
  }
  // A section without lines gives an empty name, which is not the same as no name.
  EXPECT_EQ(NameFrom("[RULES]\n100 [Empty]\n[Empty]\n\n[Other]\nx\n"), "");
  // Without its file the set falls back on a fixed name; the file written next is picked up by the
  // following call.
  EXPECT_EQ(GenerateRandomName(NamingSet::kFey), "Corven");
  ScratchHome::Write(JoinPath(GetInstallFolder(), "NamingSets\\Fey.nam"),
                     "[RULES]\r\n100 [Only]\r\n[Only]\r\nWisp\r\n");
  EXPECT_EQ(GenerateRandomName(NamingSet::kFey), "Wisp");
}

}  // namespace
}  // namespace kv
