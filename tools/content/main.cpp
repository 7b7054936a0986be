// Turns the text in content/, and in any further source folders, into the game's data files.

#include <unistd.h>

#include <iostream>

#include "content/frame/product_cache.h"
#include "content/stages.h"

int main(int argc, char** argv) {
  using namespace kv::content;
  if (argc < 3) {
    std::cerr << "usage: content_builder REPOSITORY INSTALLATION [SOURCES...]\n";
    return 2;
  }
  const std::filesystem::path repository = std::filesystem::absolute(argv[1]);
  std::vector sources{repository / "content"};
  for (int i = 3; i < argc; ++i) sources.push_back(std::filesystem::absolute(argv[i]));

  const BuildReport report = Build({.repository = repository,
                                    .sources = sources,
                                    .installation = std::filesystem::absolute(argv[2]),
                                    .cache = ProductCache::UsersFolder(),
                                    .showsProgress = isatty(STDERR_FILENO) != 0},
                                   AllStages());
  for (const std::string& mistake : report.mistakes) std::cerr << mistake << '\n';
  if (!report.mistakes.empty()) return 1;
  std::cout << "Content: " << report.jobsRun << " made, " << report.jobsCached
            << " from the cache\n";
}
