/*
 * Checks how a computer player's personality is loaded from a file, and what remains when the file
 * is bad. The fixture builds a valid file in memory from a header record and a body record, and
 * the tests write it, whole or damaged, to a scratch folder before reading it back. Per-side
 * personalities outlive a single call, so the fixture deletes them after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/ai_personality.h"
#include "core/files/folders.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

class PersonalityFiles : public ::testing::Test {
 protected:
  // Runs before home_ is destroyed, and keeps values loaded by one test from reaching the next.
  ~PersonalityFiles() override { DeleteAiPersonalities(); }

  // A whole file, as the editor writes it, of a careful player.
  static Bytes CautiousFile(std::string_view name = "Cautious") {
    // Fields not set here keep their defaults. Those set differ from the defaults, 45 against 20
    // for the garrison, so a test can tell which of the two it sees.
    AiPersonalityHeader header;
    header.name = name;
    AiPersonalityBody body;
    body.garrisonPercent = 45;
    body.minArmySize[0] = 14;
    body.maxArmySize[5] = 3;
    body.unitWants[2].weight = 90;
    const auto head = WriteRecord(header);
    const auto rest = WriteRecord(body);
    Bytes file(head.size() + rest.size());
    // The inner copy returns the position just past the header, which is where the body begins.
    std::ranges::copy(rest, std::ranges::copy(head, file.begin()).out);
    return file;
  }

  static std::string Place(const Bytes& content, std::string_view name = "test.ai") {
    const std::string path = JoinPath(GetCustomAiFolder(FolderIndex::kInstallation), name);
    ScratchHome::Write(path, content);
    return path;
  }

  ScratchHome home_;
};

TEST_F(PersonalityFiles, AWholeFileReplacesTheDefaults) {
  AiPersonality* personality = GetAiPersonality(2);
  ASSERT_NE(personality, nullptr);
  EXPECT_EQ(personality->body.garrisonPercent, 20);
  EXPECT_EQ(GetArmySizeLimits(*personality, 4).maximum, 17);

  // The same pointer comes back: loading a file refills the side's existing personality.
  EXPECT_EQ(GetAiPersonality(2, Place(CautiousFile())), personality);
  EXPECT_EQ(personality->name.View(), "Cautious");
  EXPECT_EQ(personality->body.garrisonPercent, 45);
  EXPECT_EQ(personality->body.unitWants[2].weight, 90);
  EXPECT_EQ(GetArmySizeLimits(*personality, 0).minimum, 14);
  EXPECT_EQ(GetArmySizeLimits(*personality, 5).maximum, 3);
  EXPECT_EQ(GetArmySizeLimits(*personality, 9).maximum, 0);  // No personality sizes for it.
}

TEST_F(PersonalityFiles, ADamagedFileLeavesTheValuesThatWereThere) {
  const Bytes whole = CautiousFile();
  Bytes wrongSize = whole;
  wrongSize[0] = 0xF9;  // 8441 as the body's size.
  Bytes wrongVersion = whole;
  wrongVersion[28] = '1';
  const Bytes shortBody(whole.begin(), whole.end() - 100);
  const Bytes shortHeader(whole.begin(), whole.begin() + 40);

  struct Case {
    const char* what;
    Bytes content;
    std::string_view nameAfter;
  };
  // The name shows how far reading got. A whole header is taken over even when the body is then
  // refused, while 40 bytes are too few for a header and leave the name empty.
  for (const auto& [what, content, nameAfter] :
       {Case{"body size", wrongSize, "Cautious"}, Case{"version", wrongVersion, "Cautious"},
        Case{"short body", shortBody, "Cautious"}, Case{"short header", shortHeader, ""}}) {
    // Fresh for each case, so 20 and 10 below are defaults; a partly applied body could show 45 or
    // 14.
    AiPersonality personality;
    EXPECT_FALSE(ReadAiPersonalityFile(personality, Place(content))) << what;
    EXPECT_EQ(personality.name.View(), nameAfter) << what;
    EXPECT_EQ(personality.body.garrisonPercent, 20) << what;
    EXPECT_EQ(personality.body.minArmySize[0], 10) << what;
  }
  AiPersonality personality;
  EXPECT_FALSE(ReadAiPersonalityFile(personality, JoinPath(GetInstallFolder(), "none.ai")));
}

TEST_F(PersonalityFiles, ALongNameIsCut) {
  AiPersonality personality;
  ASSERT_TRUE(ReadAiPersonalityFile(personality, Place(CautiousFile("Patient and watchful one"))));
  // The first 19 characters are kept.
  EXPECT_EQ(personality.name.View(), "Patient and watchfu");
}

TEST_F(PersonalityFiles, OnlyTheSixSidesHaveOne) {
  EXPECT_EQ(GetAiPersonality(kNeutralPlayer), nullptr);
  EXPECT_EQ(GetAiPersonality(-1), nullptr);
  // 5 is the last valid side, counting from 0.
  EXPECT_NE(GetAiPersonality(5), nullptr);
}

TEST(PersonalityRecord, FillsTheFileExactly) {
  EXPECT_EQ(AiPersonalityHeader::kStoredSize + AiPersonalityBody::kStoredSize, 8496u);
  AiPersonalityBody body;
  // Four different values, so that a changed order shows in the bytes.
  body.protectionFactors = {1, 2, 3, 5};
  const auto bytes = WriteRecord(body);
  EXPECT_EQ(bytes[8387], 5);  // The fifth column's factor comes first.
  EXPECT_EQ(bytes[8388], 1);
  EXPECT_EQ(bytes[8390], 3);
  EXPECT_EQ(bytes[8392], 10);  // The least Normal army.
}

}  // namespace
}  // namespace kv
