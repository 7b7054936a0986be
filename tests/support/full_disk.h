// While it lives, no file can grow past a given length.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace kv {

class FullDisk {
 public:
  explicit FullDisk(rlim_t longestFile) : signalHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &before_);
    const rlimit limit{longestFile, before_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  FullDisk(const FullDisk&) = delete;
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &before_);
    std::signal(SIGXFSZ, signalHandler_);
  }

 private:
  rlimit before_{};
  void (*signalHandler_)(int);
};

}  // namespace kv
