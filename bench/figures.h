// Prints a benchmark's figures, one to a line, and remembers whether all met their targets.
#pragma once

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "core/text/format.h"

namespace kv {

class Figures {
 public:
  void AtMost(std::string_view name, double value, std::string_view unit, double target) {
    std::cout << Format("%s %.3g %s (target: at most %g)%s\n", name, value, unit, target,
                        value <= target ? "" : " MISSED");
    missed_ = missed_ || value > target;
  }

  void AtLeast(std::string_view name, double value, std::string_view unit, double target) {
    std::cout << Format("%s %.3g %s (target: at least %g)%s\n", name, value, unit, target,
                        value >= target ? "" : " MISSED");
    missed_ = missed_ || value < target;
  }

  int ExitCode() const { return missed_ ? EXIT_FAILURE : EXIT_SUCCESS; }

 private:
  bool missed_ = false;
};

}  // namespace kv
