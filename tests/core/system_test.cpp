/*
 * Checks what the program derives from its machine and its start: memory budgets, the processor's
 * description, log files and command line switches. The hardware facts are pretended through the
 * scratch home, so the expected figures do not depend on the computer running the tests. Log and
 * switch tests judge by the files left on disk as well as by values in memory.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/files/folders.h"
#include "core/system/heap.h"
#include "core/system/log_file.h"
#include "core/system/switches.h"
#include "core/system/system_info.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(MemoryBudget, FollowsThePhysicalMemory) {
  ScratchHome home;
  // Terrain is given in mebibytes, sprites in bytes. The last row shows the limits: terrain stops
  // at 40, and the sprite budget stays below 2^31 even with 32 GiB.
  for (const auto& [mebibytes, terrain, sprites] : {std::tuple{32, 8, 8 << 20},
                                                    {64, 16, 22'331'648},
                                                    {128, 30, 74'760'448},
                                                    {32768, 40, 2'077'540'607}}) {
    // The product needs 64 bits, since 32768 MiB is 2^35 bytes.
    home.Machine().Pretend().machine.totalMemory = std::uint64_t{1 << 20} * mebibytes;
    ComputeMemoryBudget();
    EXPECT_EQ(TheMemoryBudget().terrainCache, terrain << 20);
    EXPECT_EQ(TheMemoryBudget().spriteImages, sprites);
  }
}

TEST(SystemInfo, NamesAnOldProcessorAndRoundsItsFigures) {
  ScratchHome home;
  MachineFacts& machine = home.Machine().Pretend().machine;
  // Each leaf lists the four registers of the CPUID instruction. Bit 23 in the last one of leaf 1
  // reports MMX.
  machine.processorLeaves = {{0, {2, 0x756E6547, 0x6C65746E, 0x49656E69}},
                             {1, {0x660, 0, 0, 1 << 23}},
                             {2, {0x4001, 0, 0, 0}}};
  machine.totalMemory = 129 << 20;
  EXPECT_EQ(SystemInfo().GetProcessorModel(), "Celeron(TM) processor");
  EXPECT_TRUE(SystemInfo().GetSystemInfoHasMmx());
  // 129 is rounded up to the next multiple of 16.
  EXPECT_EQ(SystemInfo().GetSystemInfoMemoryMb(), 144);
  // The step from 800 to 833 comes at 810, well before the midpoint. From 2 GHz on, the label has
  // one decimal.
  for (const auto& [mhz, label] : {std::pair{809, "Intel 800 MHz"},
                                   {810, "Intel 833 MHz"},
                                   {2024, "Intel 2.0 GHz"},
                                   {2400, "Intel 2.4 GHz"}}) {
    machine.processorMhz = mhz;
    EXPECT_EQ(SystemInfo().GetSystemInfoCpuName(), label);
  }
}

TEST(LogFile, StartsAfreshIndentsAndTakesTheFirstFreeName) {
  const ScratchHome home;
  LogFile("Net_000.log").WriteLogLine("stale");
  LogFile log("Net_000.log");
  // An outdent at the left edge must not count below zero, or the indent after it would give no
  // spaces.
  log.ControlLogFile(LogControl::kOutdent);
  log.ControlLogFile(LogControl::kIndent);
  // The percent sign in the argument is plain text and must not be formatted again.
  log.WriteLogLine("%s\n", "100%d");
  const std::string text = *ReadTextFile(JoinPath(GetUserFolder(), "Net_000.log"));
  EXPECT_THAT(text, testing::EndsWith("---\n   100%d\n"));
  EXPECT_THAT(text, testing::Not(testing::HasSubstr("stale")));
  EXPECT_EQ(FindFreeMultiplayerLogName("Net_%03d.log"), "Net_001.log");
}

TEST(Switches, MatchAnywhereInAnyCase) {
  const ScratchHome home;
  home.Write("vorundale", "program");
  // "log" occurs only inside "catalogue", and that is enough.
  ApplyCommandLineSwitches("vorundale -nosound catalogue crc");
  EXPECT_FALSE(TheSwitches().musicEnabled);
  EXPECT_TRUE(TheSwitches().multiplayerLog);
  EXPECT_TRUE(TheSwitches().deletesFinishedSaves);
  const std::string first = ReadTextFile("C.TXT").value();
  // C.TXT depends on the content of the program file, so a changed program gives another text.
  home.Write("vorundale", "patched");
  ApplyCommandLineSwitches("vorundale CRC");
  EXPECT_NE(ReadTextFile("C.TXT"), first);
}

}  // namespace
}  // namespace kv
