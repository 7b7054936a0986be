/*
 * Writes and reads tagged chunks in a scratch file, checking the bytes on disk and where the file
 * position stands after a chunk is entered, missed or skipped.
 */
#include "scenario/chunk.h"

#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

class ChunkTest : public testing::Test {
 protected:
  void Open(const Bytes& content) {
    ScratchHome::Write("chunks", content);
    ASSERT_TRUE(file.OpenBinaryFile("chunks", FileMode::kRead));
  }

  ScratchHome home;
  BinaryFile file;
};

TEST_F(ChunkTest, TheTagIsInReadingOrderAndTheLengthCountsTheHeader) {
  ASSERT_TRUE(file.OpenBinaryFile("chunks", FileMode::kReplace));
  // Eight header bytes and two of payload give the length 10, and 0x0102 is stored low byte first,
  // as 2, 1.
  ASSERT_TRUE(WriteChunk(file, "SIDH"_cc, std::int16_t{0x0102}));
  ASSERT_TRUE(WriteChunkHeader(file, "ENDX"_cc, 0));
  ASSERT_TRUE(file.CloseBinaryFile());
  EXPECT_EQ(ReadWholeFile("chunks"),
            (Bytes{'S', 'I', 'D', 'H', 10, 0, 0, 0, 2, 1, 'E', 'N', 'D', 'X', 8, 0, 0, 0}));
}

TEST_F(ChunkTest, AnOptionalChunkThatIsMissingCostsNoBytes) {
  Open({'S', 'S', 'H', 'M', 8, 0, 0, 0, 'C', 'U', 'T'});
  EXPECT_FALSE(EnterChunk(file, "SLRM"_cc));
  EXPECT_TRUE(EnterChunk(file, "SSHM"_cc));
  // Three bytes are left, too few for a header, and the position stays at 8.
  EXPECT_FALSE(EnterChunk(file, "SEVC"_cc));
  EXPECT_EQ(file.Position(), 8);
  EXPECT_FALSE(ReadChunkHeader(file));
}

TEST_F(ChunkTest, SkippingNeverMovesBackwardsOrPastTheEnd) {
  Open(Bytes(20));
  // The header's 8 bytes count as already read: 7 would step back one byte, and 29 would move 21
  // in a file of 20.
  for (const std::uint32_t length : {0u, 7u, 29u, 0xFFFFFFFFu}) {
    EXPECT_FALSE(SkipChunk(file, {"GAMH"_cc, length})) << length;
  }
  EXPECT_TRUE(SkipChunk(file, {"GAMH"_cc, 8}));
  EXPECT_EQ(file.Position(), 0);
  EXPECT_TRUE(SkipChunk(file, {"GAMH"_cc, 28}));
  EXPECT_EQ(file.Position(), 20);
}

}  // namespace
}  // namespace kv
