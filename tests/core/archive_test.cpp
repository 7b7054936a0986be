/*
 * Builds small archives byte by byte in a scratch folder, then mounts, reads, damages and rewrites
 * them through the manager that TheArchives() returns. The offsets in the tests follow one layout:
 * a 28-byte header, a directory of 532 bytes for each entry, then the contents end to end. Calls
 * that fail return an empty id, false or nullopt, and the tests fetch the reason from the manager
 * afterwards. The last test stands apart and checks the checksum function without any archive.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "core/archives/xcr_manager.h"
#include "support/full_disk.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

class Archives : public testing::Test {
 protected:
  // Closes the archive before looking at the result, so a failed read leaves nothing mounted and
  // the file can be rewritten. The close must not disturb the last error, which the damage test
  // asks for after this returns.
  std::string Read(std::string_view path, std::string_view name) {
    const ArchiveId archive = manager.OpenXcrArchive(path);
    const auto content = manager.ReadWholeEntry(archive, name);
    manager.CloseXcrArchiveByIndex(archive);
    return content ? std::string(content->begin(), content->end()) : "(unreadable)";
  }

  // Members are built in this order and destroyed in reverse, so the scratch folder exists for the
  // whole life of archives.
  ScratchHome home;
  TestArchives archives;
  XcrManager& manager = TheArchives();
  // 28 + 2 * 532 + 5 + 3 = 1100 bytes long. The damage cases count their offsets from this layout.
  const Bytes sample = MakeArchive({{"first", "12345"}, {"second", "abc"}});
};

TEST_F(Archives, NoReadLeavesItsEntry) {
  archives.Mount("Assets\\A.xcr", {{"first", "12345"}, {"second", "abc"}, {"third", "!"}});
  const EntryId entry = manager.OpenXcrEntry("a.XCR", "SECOND");
  std::array<std::uint8_t, 2> two{};
  EXPECT_EQ(manager.ReadXcrEntry(entry, two), 2);
  // Only the "c" of "abc" is left. A read that does not fit is refused whole instead of returning
  // one byte, and it clears the "ab" that the buffer held.
  EXPECT_EQ(manager.ReadXcrEntry(entry, two), XcrManager::kReadPastEnd);
  EXPECT_THAT(two, testing::Each(0));

  // From the end the distance counts backwards, so 2 lands on byte 1 of the three. The result is a
  // position in the archive file, past header, directory and the 5 bytes of "first", not one
  // within the entry.
  EXPECT_EQ(manager.SeekXcrEntry(entry, 2, SeekOrigin::kEnd), 28 + 3 * 532 + 5 + 1);
  EXPECT_EQ(manager.ReadXcrEntry(entry, two), 2);
  EXPECT_THAT(two, testing::ElementsAre('b', 'c'));
  // Seeking before the entry is not checked here; it is the read that must refuse, or it would
  // return the last byte of "first".
  manager.SeekXcrEntry(entry, -1, SeekOrigin::kStart);
  EXPECT_EQ(manager.ReadXcrEntry(entry, two), XcrManager::kReadPastEnd);

  EXPECT_TRUE(manager.CloseXcrArchive("Assets\\A.xcr"));
  EXPECT_EQ(manager.ReadXcrEntry(entry, two), XcrManager::kEntryNotOpen);
  EXPECT_EQ(manager.OpenXcrEntryInArchive(ArchiveId::kNone, "first"), EntryId::kNone);
}

TEST_F(Archives, AnArchiveIsFoundByItsPathOrByTheBareNameItWasMountedWith) {
  archives.Mount("Assets\\Effects\\Effects1.xcr", {{"which", "first"}});
  home.Write("Lang\\GText.xcr", MakeArchive({{"which", "text"}}));
  home.Write("Other\\Effects1.xcr", MakeArchive({{"which", "second"}}));
  // With a real file under this name, the refusal below can only come from the bare name in use,
  // not from a missing file.
  home.Write("Effects1.xcr", MakeArchive({}));
  ASSERT_NE(manager.OpenXcrArchive("Lang\\GText.xcr"), ArchiveId::kNone);

  using enum XcrError;
  for (const auto& [path, error] : std::vector<std::pair<std::string, XcrError>>{
           {"assets\\effects\\EFFECTS1.XCR", kAlreadyMounted},
           {"Effects1.xcr", kAlreadyMounted},  // The whole text given is a bare name in use.
           {"Other\\Effects1.xcr", kNone},
       }) {
    // Only a text equal to a mounted path or bare name is refused. "Other\\Effects1.xcr" shares
    // its last part with a mounted archive and still mounts.
    const ArchiveId mounted = manager.OpenXcrArchive(path, {.findableByBareName = true});
    EXPECT_EQ(mounted == ArchiveId::kNone ? manager.GetXcrLastError() : kNone, error) << path;
  }
  const auto text = [&](std::string_view archive) {
    const auto content = manager.ReadWholeEntry(archive, "WHICH");
    return content ? std::string(content->begin(), content->end()) : "(unreadable)";
  };
  // Two mounted archives now answer to this bare name, and the one mounted first wins. The full
  // path still reaches the other.
  EXPECT_EQ(text("effects1.xcr"), "first") << "the lower slot";
  EXPECT_EQ(text("Other\\Effects1.xcr"), "second");
  EXPECT_FALSE(manager.HasXcrEntry("GText.xcr", "which")) << "mounted by its path only";
  EXPECT_EQ(manager.GetXcrLastError(), kCannotOpen);
}

TEST_F(Archives, EntryHandlesRunOutAndBadRequestsAreRefused) {
  Bytes damaged = MakeArchive({{"sound", "ok"}, {"checked", "abcd"}});
  damaged[28 + 532 + 528] = 1;  // The verify flag of the second entry,
  damaged.back() = 'x';         // whose last byte no longer matches its checksum.
  home.Write("A.xcr", damaged);
  home.Write("Empty.xcr", MakeArchive({}));
  const ArchiveId archive = manager.OpenXcrArchive("A.xcr");
  ASSERT_NE(manager.OpenXcrArchive("Empty.xcr"), ArchiveId::kNone);

  using enum XcrError;
  EXPECT_EQ(manager.OpenXcrEntry("Empty.xcr", "sound"), EntryId::kNone);
  EXPECT_EQ(manager.GetXcrLastError(), kNoSuchEntry);
  // With its verify flag set, an entry is checked when it is opened, before anything is read from
  // it.
  EXPECT_EQ(manager.OpenXcrEntryInArchive(archive, "checked"), EntryId::kNone);
  EXPECT_EQ(manager.GetXcrLastError(), kChecksumMismatch);

  std::vector<EntryId> open;
  // Filling the table to its exact limit shows that the two failed opens above used up no handle.
  for (int i = 0; i < XcrManager::kMaxOpenEntries; ++i) {
    open.push_back(manager.OpenXcrEntryInArchive(archive, "sound"));
    ASSERT_NE(open.back(), EntryId::kNone) << "a failed open keeps no handle";
  }
  EXPECT_EQ(manager.OpenXcrEntryInArchive(archive, "sound"), EntryId::kNone);
  EXPECT_EQ(manager.GetXcrLastError(), kNoFreeSlot);

  EXPECT_EQ(manager.SeekXcrEntry(open[0], 0, static_cast<SeekOrigin>(3)), std::nullopt);
  EXPECT_EQ(manager.GetXcrLastError(), kBadSeekOrigin);
  EXPECT_TRUE(manager.CloseXcrArchive("a.xcr"));
  EXPECT_EQ(manager.GetXcrEntrySize(open.back()), std::nullopt) << "closed with its archive";
  const ArchiveId again = manager.OpenXcrArchive("A.xcr");
  // The table was full before the archive was closed, so this succeeds only if closing gave the
  // handles back.
  EXPECT_NE(manager.OpenXcrEntryInArchive(again, "sound"), EntryId::kNone);
}

TEST_F(Archives, DamageGivesItsErrorAndDetail) {
  using enum XcrError;
  const auto cut = [&](int length) { return Bytes(sample.begin(), sample.begin() + length); };
  const auto with = [&](int offset, std::uint8_t byte) {
    Bytes damaged = sample;
    damaged[offset] = byte;
    return damaged;
  };
  // The last number is the error detail: 0 for trouble in the header, otherwise the directory
  // entry that failed, counted from 1. A count of 0x7F000002 gives 3 because only 8 bytes follow
  // the two real entries, too few for a third.
  const std::vector<std::tuple<Bytes, XcrError, int>> cases{
      {cut(27), kDamagedDirectory, 0},
      {with(0, 'y'), kWrongMagic, 0},
      {with(23, 0xFF), kDamagedDirectory, 0},            // A negative count.
      {with(23, 0x7F), kDamagedDirectory, 3},            // A huge one.
      {cut(28 + 532 + 9), kDamagedDirectory, 2},         // Inside the directory.
      {cut(28 + 2 * 532 + 7), kDamagedDirectory, 2},     // Inside the last entry.
      {with(28 + 512 + 3, 0x7F), kDamagedDirectory, 1},  // An offset past the end.
      {with(28 + 516 + 3, 0xFF), kDamagedDirectory, 1},  // A negative size.
  };
  for (const auto& [bytes, error, detail] : cases) {
    home.Write("A.xcr", bytes);
    EXPECT_EQ(manager.OpenXcrArchive("A.xcr"), ArchiveId::kNone);
    EXPECT_EQ(std::pair(manager.GetXcrLastError(), manager.GetXcrErrorDetail()),
              std::pair(error, detail));
  }

  // Changes the first content byte, "1" to "9". The archive still mounts, since its directory is
  // sound, and only the entry that was touched becomes unreadable.
  home.Write("A.xcr", with(28 + 2 * 532, '9'));
  EXPECT_EQ(Read("A.xcr", "first"), "(unreadable)");
  EXPECT_EQ(manager.GetXcrLastError(), kChecksumMismatch);
  EXPECT_EQ(Read("A.xcr", "second"), "abc");
}

TEST_F(Archives, TheLastSlotIsKeptForRewriting) {
  // These 127 mounts take every slot open to ordinary use. RemoveXcrEntry below can still work on
  // an archive that OpenXcrArchive has no room for.
  for (int i = 0; i < 127; ++i) archives.Mount(std::to_string(i) + ".xcr", {});
  home.Write("Heroes.xcr", sample);
  EXPECT_EQ(manager.OpenXcrArchive("Heroes.xcr"), ArchiveId::kNone);
  EXPECT_EQ(manager.GetXcrLastError(), XcrError::kNoFreeSlot);
  EXPECT_TRUE(manager.RemoveXcrEntry("Heroes.xcr", "first"));
  // An archive that is mounted cannot be rewritten, even with the reserved slot free.
  EXPECT_FALSE(manager.RemoveXcrEntry("5.xcr", "first"));
  EXPECT_EQ(manager.GetXcrLastError(), XcrError::kAlreadyMounted);
}

TEST_F(Archives, AddingReplacesOnlyTheSameSourceAndRemovingTakesTheLastNamesake) {
  home.Write("H.xcr", MakeArchive({}));
  for (const auto& [path, content] : {std::pair{"a\\hero", "a novice"},
                                      {"index", "roster"},
                                      {"b\\hero", "namesake"},
                                      {"a\\hero", "a veteran by now"}}) {
    home.Write(path, content);
    ASSERT_TRUE(manager.AddXcrEntry("H.xcr", path));
  }
  // The text is not found in the archive's raw bytes although the entry reads back unchanged, so
  // the stored form differs from the plain content.
  EXPECT_THAT(*ReadTextFile("H.xcr"), testing::Not(testing::HasSubstr("roster")));
  EXPECT_EQ(Read("H.xcr", "index"), "roster");

  // The second "a\\hero" took the place of the first, leaving the order a\\hero, index, b\\hero.
  // The last "hero" is therefore the namesake, and the veteran remains.
  ASSERT_TRUE(manager.RemoveXcrEntry("H.xcr", "hero"));
  EXPECT_EQ(Read("H.xcr", "hero"), "a veteran by now");
  ASSERT_TRUE(manager.RemoveXcrEntry("H.xcr", "hero") && manager.RemoveXcrEntry("H.xcr", "index"));
  EXPECT_EQ(ReadWholeFile("H.xcr"), MakeArchive({}));
}

TEST_F(Archives, AnAddedEntryIsNamedAfterItsSourceFileHoweverShort) {
  home.Write("H.xcr", MakeArchive({}));
  // Both kinds of slash end the folder part, and the lookup ignores case. Each file holds its own
  // path as content, which tells the entries apart.
  for (const auto& [source, name] : {std::pair{"i", "i"}, {"a\\j", "j"}, {"b/k.hro", "K.HRO"}}) {
    home.Write(source, source);
    ASSERT_TRUE(manager.AddXcrEntry("H.xcr", source));
    EXPECT_EQ(Read("H.xcr", name), source);
  }
}

TEST_F(Archives, AFullDiskLeavesTheArchiveWhole) {
  home.Write("H.xcr", sample);
  home.Write("hero", "new");
  {
    // The limit is the 1100 bytes of the present archive, while one more entry needs another 532
    // for the directory and 3 for "new".
    const FullDisk full(sample.size());
    EXPECT_FALSE(manager.AddXcrEntry("H.xcr", "hero"));
  }
  EXPECT_EQ(manager.GetXcrLastError(), XcrError::kWriteFailed);
  EXPECT_EQ(ReadWholeFile("H.xcr"), sample);
}

TEST(ArchiveFormat, ChecksumIsOfLittleEndianWords) {
  // The fifth byte forms a word filled up with zeros: 0x04030201 ^ 0x00000010 = 0x04030211.
  EXPECT_EQ(XcrChecksum(Bytes{1, 2, 3, 4, 0x10}), 0x04030211u);
  // Every length, so that whole words and the bytes after them all count in their place.
  std::mt19937 random(11);
  Bytes bytes;
  for (int length = 0; length <= 40; ++length) {
    std::uint32_t wanted = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      wanted ^= std::uint32_t{bytes[i]} << (8 * (i % 4));
    EXPECT_EQ(XcrChecksum(bytes), wanted) << length;
    bytes.push_back(static_cast<std::uint8_t>(random()));
  }
}

}  // namespace
}  // namespace kv
