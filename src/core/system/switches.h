// What the command line asks for.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

struct Switches {
  bool soundEnabled = true;
  bool musicEnabled = true;
  bool deletesFinishedSaves = true;
  bool simpleSound = false;
  bool multiplayerLog = false;
};

// A switch counts wherever its letters occur in the line, in any case. Also chooses the language.
void ApplyCommandLineSwitches(std::string_view commandLine);
const Switches& TheSwitches();

// 0 when the executable cannot be read.
std::uint32_t ComputeExecutableChecksum();

}  // namespace kv
