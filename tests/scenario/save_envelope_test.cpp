/*
 * Checks the saved-game envelope by round trips through files in a scratch home. Each test writes
 * a patterned plain file, wraps it, then unwraps the result whole, damaged, cut short or only up
 * to a limit. The expected sizes rest on one layout: blocks of up to 2048 plain bytes, each stored
 * behind a four-byte check value.
 */
#include "scenario/saved_games/save_envelope.h"

#include <gtest/gtest.h>

#include "core/settings/settings_group.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

Bytes Pattern(std::size_t size) {
  Bytes bytes(size);
  // 2048 is a multiple of 256, so i * 7 alone would fill every block alike; i / 300 sets them
  // apart, giving 0 at byte 0 but 6 at byte 2048.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 300);
  return bytes;
}

class SaveEnvelopeTest : public testing::Test {
 protected:
  ScratchHome home_;
};

TEST_F(SaveEnvelopeTest, EachBlockOfTwoKilobytesGetsACheckValueAndComesBackWhole) {
  struct Case {
    std::size_t plain;
    std::size_t stored;
  };
  // 84,040 bytes: 41 full blocks and one of 72, each behind four bytes.
  for (const auto [plain, stored] :
       {Case{0, 0}, Case{1, 5}, Case{2048, 2052}, Case{4096, 4104}, Case{84040, 84208}}) {
    SCOPED_TRACE(plain);
    const Bytes original = Pattern(plain);
    ScratchHome::Write("plain.bin", original);
    ASSERT_TRUE(WrapSaveFile("plain.bin", "stored.kv3"));
    const std::optional<Bytes> wrapped = ReadWholeFile("stored.kv3");
    ASSERT_TRUE(wrapped);
    EXPECT_EQ(wrapped->size(), stored);
    // Skips the four check bytes and compares twelve of content; the shorter cases store too few
    // bytes for that.
    if (plain > 16) {
      EXPECT_NE(Bytes(wrapped->begin() + 4, wrapped->begin() + 16),
                Bytes(original.begin(), original.begin() + 12));
    }
    ASSERT_TRUE(UnwrapSaveFile("stored.kv3", "back.bin"));
    EXPECT_EQ(ReadWholeFile("back.bin"), original);
  }
}

TEST_F(SaveEnvelopeTest, AChangedOrMissingByteIsRefused) {
  ScratchHome::Write("plain.bin", Pattern(5000));
  ASSERT_TRUE(WrapSaveFile("plain.bin", "stored.kv3"));
  const Bytes stored = *ReadWholeFile("stored.kv3");
  // The 5000 bytes are stored as 5012: these offsets hit the first check value, the first block's
  // data, the second block's data (which starts at 2056) and the short last block.
  for (const std::size_t at :
       {std::size_t{0}, std::size_t{10}, std::size_t{2060}, stored.size() - 1}) {
    Bytes damaged = stored;
    damaged[at] ^= 0x20;
    ScratchHome::Write("damaged.kv3", damaged);
    EXPECT_FALSE(UnwrapSaveFile("damaged.kv3", "back.bin")) << at;
  }
  ScratchHome::Write("cut.kv3", ByteSpan(stored).first(stored.size() - 3));
  EXPECT_FALSE(UnwrapSaveFile("cut.kv3", "back.bin"));
  // A check value with nothing behind it.
  ScratchHome::Write("cut.kv3", ByteSpan(stored).first(2052 + 4));
  EXPECT_FALSE(UnwrapSaveFile("cut.kv3", "back.bin"));
  EXPECT_FALSE(UnwrapSaveFile("missing.kv3", "back.bin"));
  // Holds even where the blocks before the damaged one were good: a refused unwrap leaves no
  // output behind.
  EXPECT_FALSE(FileExists("back.bin"));
}

TEST_F(SaveEnvelopeTest, APrefixStopsAfterTheBlockThatReachesTheLimit) {
  ScratchHome::Write("plain.bin", Pattern(300000));
  ASSERT_TRUE(WrapSaveFile("plain.bin", "stored.kv3"));
  ASSERT_TRUE(UnwrapSaveFilePrefix("stored.kv3", "head.bin", 84040));
  const std::optional<Bytes> head = ReadWholeFile("head.bin");
  ASSERT_TRUE(head);
  // 84040 bytes end inside the 42nd block, which is written whole: 42 * 2048 = 86016.
  EXPECT_EQ(head->size(), 86016u);
  EXPECT_EQ(*head, Bytes(Pattern(86016)));
}

TEST_F(SaveEnvelopeTest, AFailedWrapLeavesTheEarlierSavedGame) {
  ScratchHome::Write("plain.bin", Pattern(3000));
  ASSERT_TRUE(WrapSaveFile("plain.bin", "stored.kv3"));
  const Bytes before = *ReadWholeFile("stored.kv3");
  EXPECT_FALSE(WrapSaveFile("no such file", "stored.kv3"));
  EXPECT_EQ(ReadWholeFile("stored.kv3"), before);
}

// The key is a setting; a file made under another key unwraps into other bytes.
TEST_F(SaveEnvelopeTest, TheKeyComesFromTheSettings) {
  const Bytes original = Pattern(3000);
  ScratchHome::Write("plain.bin", original);
  ASSERT_TRUE(WrapSaveFile("plain.bin", "stored.kv3"));
  SettingsGroup("Saved Games").Write("EnvelopeKey", std::string_view("another key of the game"));
  // Success does not show that the key was right; only the contents do.
  ASSERT_TRUE(UnwrapSaveFile("stored.kv3", "back.bin"));
  EXPECT_NE(ReadWholeFile("back.bin"), original);
}

}  // namespace
}  // namespace kv
