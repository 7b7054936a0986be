// The values that an option offers. A stored value beyond them, written by hand or by another
// program, reads as the nearest one that the option offers.
#pragma once

namespace kv {

struct SettingRange {
  int lowest;
  int highest;
};

}  // namespace kv
