// How long the soak runs. CI keeps a short run of everything; `./check soak` sets these for the
// long one.
#pragma once

#include <cstdlib>

namespace kv {

// SOAK_GAME_HOURS: the game time that all the computer matches take together.
inline double SoakGameHours(double shortRun) {
  const char* const hours = std::getenv("SOAK_GAME_HOURS");
  return hours != nullptr && std::atof(hours) > 0 ? std::atof(hours) : shortRun;
}

// SOAK_EVENTS: the clicks and keys that the random player gives.
inline int SoakEvents(int shortRun) {
  const char* const events = std::getenv("SOAK_EVENTS");
  return events != nullptr && std::atoi(events) > 0 ? std::atoi(events) : shortRun;
}

// SOAK_JOBS: the runs that go side by side, each in a process of its own.
inline int SoakJobs() {
  const char* const jobs = std::getenv("SOAK_JOBS");
  return jobs != nullptr && std::atoi(jobs) > 0 ? std::atoi(jobs) : 2;
}

}  // namespace kv
