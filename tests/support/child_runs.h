// Long runs, each in a child process of its own, a few at a time. Every child sends one plain
// result back down a pipe; a child that crashes, or ends without sending it, leaves its result
// empty, so that the caller reports it instead of losing it.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <iostream>
#include <optional>
#include <type_traits>
#include <vector>

namespace kv {

template <typename Result, typename Run>
std::vector<std::optional<Result>> RunInChildren(std::size_t count, int atOnce, Run run) {
  static_assert(std::is_trivially_copyable_v<Result>, "a result crosses a pipe as bytes");
  struct Running {
    pid_t child;
    int pipe;
    std::size_t index;
  };
  std::vector<std::optional<Result>> results(count);
  std::vector<Running> running;
  std::size_t next = 0;
  while (next < count || !running.empty()) {
    while (next < count && static_cast<int>(running.size()) < atOnce) {
      int ends[2];
      if (pipe(ends) != 0) return results;
      // Whatever waits in the buffers would otherwise be written again by the child.
      std::cout.flush();
      std::fflush(nullptr);
      const pid_t child = fork();
      if (child == 0) {
        close(ends[0]);
        const Result result = run(next);
        const bool sent = write(ends[1], &result, sizeof result) == sizeof result;
        _exit(sent ? 0 : 1);
      }
      close(ends[1]);
      if (child < 0) {
        close(ends[0]);
        ++next;
        continue;
      }
      running.push_back({child, ends[0], next++});
    }
    int status = 0;
    const pid_t ended = waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (auto it = running.begin(); it != running.end(); ++it) {
      if (it->child != ended) continue;
      Result result;
      if (read(it->pipe, &result, sizeof result) == sizeof result && WIFEXITED(status) &&
          WEXITSTATUS(status) == 0) {
        results[it->index] = result;
      }
      close(it->pipe);
      running.erase(it);
      break;
    }
  }
  return results;
}

}  // namespace kv
