/*
 * Checks the text helpers at their edges: formatting, word scanning, the string class and its
 * array, and the numbered or keyed texts read from a language folder. The first groups work on
 * plain values. The later ones mostly write files under a ScratchHome, choose a language and then
 * look texts up, so the home and the ChooseLanguage call have to come before the load or lookup.
 */
#include <gtest/gtest.h>

#include "core/text/game_string_array.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "core/text/scanning.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(Format, ConvertsLikePrintf) {
  EXPECT_EQ(Format("%s.%.3d %ld%% %5.1f|%-3s|%02X%c", "a", 7, -5, 2.44, "b", 10, 'z'),
            "a.007 -5%   2.4|b  |0Az");
}

// In the first two formats nothing is replaced although arguments are given: %n, a starred width,
// a positional argument, a huge width and a lone percent come out as written.
TEST(Format, AHostileFormatIsOnlyText) {
  EXPECT_EQ(Format("%n %s %d %s", 1, 2, "x"), "%n %s %d %s");
  EXPECT_EQ(Format("%*d %1$s %999999999d %", 1), "%*d %1$s %999999999d %");
  EXPECT_EQ(Format("%s", "%s"), "%s");
  EXPECT_EQ(Format("%s!", std::string(9000, 'x')).size(), kMaxFormattedLength);
}

TEST(Scanning, WordsAndReplacements) {
  EXPECT_EQ(GetNthWord("  alpha   beta", 1)->word, "beta");
  EXPECT_EQ(GetNthWord("  alpha   beta", 0)->end, 7u);
  EXPECT_FALSE(GetNthWord("  alpha   beta ", 2));

  std::string text = "aaa";
  EXPECT_EQ(ReplaceAllInText(text, "", "x"), 0);
  // Scanning goes on behind the inserted text: the first "aa" becomes "baa", the last "a" is left
  // over, and the result is "baaa". Searching the inserted text again would find "aa" without end.
  EXPECT_EQ(ReplaceAllInText(text, "aa", "baa"), 1);
  EXPECT_EQ(text, "baaa");
  EXPECT_EQ(ConvertToNarrowText(ConvertToWideText("caf\xE9s", 4) + u"\u20AC", 9), "caf\xE9?");
}

TEST(GameString, ForgivesAnyPosition) {
  GameString text = "abcd";
  EXPECT_EQ(text.MidGameString(3, 5).GetGameStringText(), "d");
  EXPECT_TRUE(text.MidGameString(-1, 2).IsStringEmpty());
  EXPECT_TRUE(text.RightGameString(0).IsStringEmpty());
  EXPECT_EQ(text.RightGameString(9).GetGameStringText(), "abcd");
  EXPECT_EQ(text.FindInGameString("BC", LetterCase::kIgnored), 1);
  EXPECT_FALSE(text.FindInGameString("", LetterCase::kRespected));
  // Appending the text to itself gives "abcdabcd". Position 9 lies past the end and changes
  // nothing; from position 5 the count of 99 is cut to the three characters left.
  text.AppendGameString(text);
  text.DeleteFromGameString(9, 1);
  text.DeleteFromGameString(5, 99);
  EXPECT_EQ(text.GetGameStringText(), "abcda");
  EXPECT_GT(CompareStrings("", "z", LetterCase::kRespected), 0);
  EXPECT_LT(text.CompareGameStringNoCase("B"), 0);
}

TEST(GameStringArray, GrowsToReachAnIndexAndTakesItsOwnElements) {
  GameStringArray array;
  array.InsertIntoStringArray(2, "x", 1);
  // The value is read from the array that is about to grow, so it has to survive a move of the
  // storage.
  array.SetStringArrayAtGrow(4, array.GetStringArrayAt(2));
  array.RemoveFromStringArray(0, 1);
  EXPECT_EQ(array.AppendStringArray(array), 4);
  std::string all;
  for (int i = 0; i < array.GetStringArraySize(); ++i) {
    all.append(array.GetStringArrayAt(i)).append(",");
  }
  EXPECT_EQ(all, ",x,,x,,x,,x,");
}

TEST(GameTexts, ShortAndDamagedFilesGiveEmptyTexts) {
  const ScratchHome home;
  ChooseLanguage("");
  // The first line is the count, so ids run from 0 to 899 and 900 is already out. The last entry
  // counts even without a line end.
  home.Write("English\\GAME.TXT", "900\n[0000] Zero\r\n\n[0900] Out\n[-001] Out\n[0002] Two");
  ASSERT_TRUE(LoadGameTexts());
  EXPECT_EQ(GetGameString(TextId{0}), "Zero");
  EXPECT_EQ(GetGameString(TextId{2}, 2), "Tw");
  for (const int number : {1, -1, 900}) EXPECT_EQ(GetGameString(TextId{number}), "");

  // A failed load also drops the texts of the load before it, so "Zero" is gone.
  for (const auto* file : {"", "0\n[0000] Zero", "words"}) {
    home.Write("English\\GAME.TXT", file);
    EXPECT_FALSE(LoadGameTexts());
    EXPECT_EQ(GetGameString(TextId{0}), "");
  }
}

TEST(Language, ComesFromTheCommandLineOrFromWhatIsInstalled) {
  const ScratchHome home;
  home.Write("Polish\\Credits.xml", "");
  home.Write("Russian\\Credits.xml", "");
  // The word "english" gives the same folder as no word at all, while "german" is taken although
  // no German folder was written.
  for (const auto& [line, folder] :
       std::map<std::string, std::string>{{"game", "Polish\\"},
                                          {"game english", "Polish\\"},
                                          {"game german FRENCH", "German\\"}}) {
    ChooseLanguage(line);
    EXPECT_EQ(LanguageFolder(), folder) << line;
  }
}

TEST(Language, KeyedFiles) {
  const ScratchHome home;
  ChooseLanguage("");
  home.Write("English\\Pairs", "<broken\n<Up> <Hoch oben>\r\n");
  home.Write("English\\Tabs", "HEALER\tno\nHEAL\tMends wounds\n");
  EXPECT_EQ(LookupLanguageKeyPair("Pairs", "UP"), "Hoch oben");
  EXPECT_EQ(LookupLanguageKeyPair("Pairs", "broken"), std::nullopt);
  EXPECT_EQ(LookupLanguageKeyPair("Missing", "Up"), "Up");
  // "HEALER" stands first but merely begins with the key; a match has to reach the tab. Unlike in
  // the pair file, case counts here.
  EXPECT_EQ(LookupLanguageKeyTab("Tabs", "HEAL", 5), "Mends");
  EXPECT_EQ(LookupLanguageKeyTab("Tabs", "heal"), "");
  EXPECT_EQ(FindKeyInTextFile("/[A] no\n  \n[A] yes\n[B]", "[A]", 9), "yes");
  EXPECT_EQ(FindKeyInTextFile("[B]", "[B]", 9), "");
  EXPECT_EQ(FindKeyInTextFile("[C] Cold", "[C]", 1), "C") << "one character, after the separator";
  EXPECT_EQ(FindKeyInTextFile("  [C] Cold", "[C]", 9), std::nullopt) << "keys stand at the start";
}

}  // namespace
}  // namespace kv
