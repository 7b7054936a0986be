// The C library keeps one generator of random numbers for the whole process. The speaker draws
// on it while it speaks, and the music synthesiser fills a table from it when its first instance
// is made; a draw by one in the middle of the other's would change what the other makes.
#pragma once

#include <mutex>

namespace kv::content::sound {

// Held by whoever calls into a library that draws on the C library's generator.
inline std::mutex& SharedDiceTurn() {
  static std::mutex turn;
  return turn;
}

}  // namespace kv::content::sound
