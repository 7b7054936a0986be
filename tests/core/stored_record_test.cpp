/*
 * Checks that a record described once, by its Fields method, is written to exact bytes and read
 * back from them. The sample mixes the field kinds, and its declared size is compared with the
 * described one at compile time.
 */
#include "core/stored_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {
namespace {

struct Sample {
  static constexpr std::size_t kStoredSize = 16;

  FourCc code;
  int level = 0;
  bool veteran = false;
  Cell cell;
  FixedText<4> name;

  bool operator==(const Sample&) const = default;
  // Stored order: code in bytes 0 to 3, level in 4 and 5, veteran in 6, one unused byte, cell from
  // 8 and name from 12.
  constexpr void Fields(auto& io) {
    io(code, As<std::int16_t>(level), veteran, Padding<1>(), At<8>(), cell, name);
  }
};
static_assert(HasStoredSize<Sample>());

TEST(StoredRecord, WritesLittleEndianAndReadsItBack) {
  const Sample sample{"AHBX"_cc, -2, true, {258, -1}, "Alberic"};
  const auto bytes = WriteRecord(sample);
  // Low bytes come first: 258 is 0x0102 and gives 2, 1. The name keeps three letters, because its
  // fourth byte must be the closing zero.
  EXPECT_THAT(bytes, testing::ElementsAre('A', 'H', 'B', 'X', 0xFE, 0xFF, 1, 0, 2, 1, 0xFF, 0xFF,
                                          'A', 'l', 'b', 0));
  Sample read;
  ASSERT_TRUE(ReadRecord(bytes, read));
  EXPECT_EQ(read, sample);
}

TEST(StoredRecord, SurvivesCutAndUnterminatedInput) {
  const Bytes rubbish(Sample::kStoredSize, 'x');
  Sample read;
  // One byte short is refused outright, and the record keeps its former values.
  EXPECT_FALSE(ReadRecord(ByteSpan(rubbish).subspan(1), read));
  EXPECT_EQ(read, Sample{});
  ASSERT_TRUE(ReadRecord(rubbish, read));
  // No zero ends the stored name, so its last byte is given up for one.
  EXPECT_EQ(read.name.View(), "xxx");
  EXPECT_TRUE(read.veteran);
}

}  // namespace
}  // namespace kv
