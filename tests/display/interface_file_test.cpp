/*
 * Checks the loading of interface files and the codes given to key chords. A small valid file is
 * built in memory and written to a scratch folder, whole, damaged or enlarged, and an
 * InterfaceTables then loads it. The tests look at the result, at the error with the section it
 * names, and at the strings and screens that can be fetched afterwards. The text itself comes from
 * XCIStrings.txt, which is matched to the string tables by position.
 */
#include <gtest/gtest.h>

#include <functional>

#include "display/interface/interface_input.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// One list on one screen, and string tables of two, no and one string.
struct InterfaceFile {
  // A list with a row height of 0 is refused, so the valid file needs one.
  InterfaceFile() { control.list.rowHeight = 20; }

  // The sections must be written in this order. The tables come last, which lets a test add more
  // of them at the end.
  Bytes Encode() const {
    ByteWriter file;
    file.Write(header);
    file.Write(control);
    file.Write(screen);
    file.Write(tables);
    return file.Written();
  }

  XciHeader header{.controlCount = 1, .screenCount = 1, .stringTableCount = 3};
  XciControlDefinition control{.id = ControlId{5}, .kind = ControlKind::kList, .size = {90, 30}};
  XciScreenRecord screen{.itemCount = 1, .items = {{{ControlId{5}}}}};
  std::array<XciStringTableRecord, 3> tables{{{.count = 2}, {}, {.count = 1}}};
};

TEST(InterfaceFile, StringsFollowTheirTablesAndAnUnknownOneIsEmpty) {
  const ScratchHome home;
  home.Write("a.xci", InterfaceFile().Encode());
  InterfaceTables tables;
  // Two lines for tables that need three strings, so loading fails. The same object can be loaded
  // again once the file is complete.
  home.Write("XCIStrings.txt", "123456789Options\r\nshort\n");
  EXPECT_FALSE(tables.LoadInterfaceFile("a.xci"));
  EXPECT_EQ(tables.GetInterfaceLastError(), InterfaceError::kStringsMissing);

  home.Write("XCIStrings.txt", "123456789Options\r\nshort\n123456789" + std::string(90, 'x'));
  ASSERT_TRUE(tables.LoadInterfaceFile("a.xci"));
  // The first 9 characters of a line are not part of the string, and the rest is cut at 70. Table
  // 0 takes two lines and table 1 none, so the third line is the first of table 2. Index 2 of
  // table 0 gives an empty string instead of running on into that line.
  EXPECT_EQ(tables.GetFirstInterfaceString(StringTableId{0}), "Options");
  EXPECT_EQ(tables.GetFirstInterfaceString(StringTableId{2}), std::string(70, 'x'));
  EXPECT_EQ(tables.GetInterfaceString(StringTableId{0}, 2), "");
  EXPECT_EQ(tables.GetInterfaceString(StringTableId{-1}, 0), "");
}

TEST(InterfaceFile, DamageIsRefusedWithItsSection) {
  using enum InterfaceSection;
  const ScratchHome home;
  // Each case spoils one field of a fresh valid file, so the section reported can come from that
  // field alone. A table count of 9 is refused, while the next test loads tables of 8.
  const std::vector<std::pair<std::function<void(InterfaceFile&)>, InterfaceSection>> cases{
      {[](auto& file) { file.header.magic = "xci File 2.00"; }, kMagic},
      {[](auto& file) { file.header.screenCount = -1; }, kHeader},
      {[](auto& file) { file.control.list.rowHeight = 0; }, kControls},
      {[](auto& file) { file.control.kind = ControlKind::kSlider; }, kControls},  // No travel.
      {[](auto& file) { file.screen.itemCount = 65; }, kScreens},
      {[](auto& file) { file.screen.number = ScreenId{1}; }, kScreens},
      {[](auto& file) { file.screen.items[0].control = ControlId{6}; }, kScreens},
      {[](auto& file) { file.header.pointerCount = 1 << 30; }, kPointers},
      {[](auto& file) { file.tables[0].count = 9; }, kStrings},
  };
  for (const auto& [damage, section] : cases) {
    InterfaceFile file;
    damage(file);
    home.Write("a.xci", file.Encode());
    InterfaceTables tables;
    EXPECT_FALSE(tables.LoadInterfaceFile("a.xci"));
    EXPECT_EQ(tables.GetInterfaceLastError(), InterfaceError::kFileDamaged);
    EXPECT_EQ(tables.GetInterfaceErrorDetail(), ToIndex(section));
    // After a refusal no screen may be left behind from the sections that were read before the
    // damage.
    EXPECT_EQ(tables.GetInterfaceScreen(ScreenId{0}), nullptr);
  }
}

// Tables of eight strings each: 512 of them hold the most that a file may have.
TEST(InterfaceFile, AFileOfMoreThan4096StringsIsRefused) {
  const ScratchHome home;
  std::string lines;
  // Enough lines for 513 tables, so the larger file cannot fail for want of strings.
  for (int i = 0; i < 513 * 8; ++i) lines += "123456789Word\n";
  home.Write("XCIStrings.txt", lines);
  for (const int tableCount : {512, 513}) {
    InterfaceFile file;
    file.header.stringTableCount = tableCount;
    for (XciStringTableRecord& table : file.tables) table.count = 8;
    ByteWriter bytes;
    bytes.Append(file.Encode());
    // Encode has already written three tables, so this adds the rest up to the count in the
    // header.
    for (int i = 3; i < tableCount; ++i) bytes.Write(XciStringTableRecord{.count = 8});
    home.Write("a.xci", bytes.Written());

    InterfaceTables tables;
    EXPECT_EQ(tables.LoadInterfaceFile("a.xci"), tableCount == 512) << tableCount;
    // The last string allowed: 511 * 8 + 7 = 4095, counting from 0.
    EXPECT_EQ(tables.GetInterfaceString(StringTableId{511}, 7), tableCount == 512 ? "Word" : "");
    if (tableCount == 513) {
      EXPECT_EQ(tables.GetInterfaceLastError(), InterfaceError::kFileDamaged);
      EXPECT_EQ(tables.GetInterfaceErrorDetail(), ToIndex(InterfaceSection::kStrings));
    }
  }
}

TEST(InterfaceKeys, ChordsHaveTheirCodes) {
  // Plain A and Space give 0, the result for keys without a code of their own here. Letters,
  // digits and function keys are tried away from the start of their run, such as kA + 25, so the
  // offset within the run is checked too.
  const std::vector<std::tuple<Key, RawModifierState, int>> cases{
      {Key::kA, {}, 0},
      {Key::kA, {.ctrl = true}, 1},
      {Key::kA, {.ctrl = true, .alt = true}, 401},
      {Key::kA + 25, {.alt = true}, 490},
      {Key::kDigit0 + 1, {.alt = true}, 449},
      {Key::kDigit0 + 9, {.ctrl = true}, 309},
      {Key::kKeypad0 + 7, {}, 507},
      {Key::kF1 + 11, {}, 277},
      {Key::kTab, {.shift = true}, 11},
      {Key::kEnter, {.shift = true, .ctrl = true}, -2},
      {Key::kEnd, {}, 265},
      {Key::kSpace, {}, 0},
  };
  for (const auto& [key, modifiers, code] : cases) {
    EXPECT_EQ(ToIndex(ToInterfaceKeyCode(key, modifiers)), code);
  }
}

}  // namespace
}  // namespace kv
