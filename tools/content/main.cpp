// content_builder REPOSITORY INSTALLATION: turns the text in content/ into the game's data files.

#include <unistd.h>

#include <iostream>

#include "content/frame/product_cache.h"
#include "content/stages.h"

int main(int argc, char** argv) {
  using namespace kv::content;
  if (argc != 3) {
    std::cerr << "usage: content_builder REPOSITORY INSTALLATION\n";
    return 2;
  }
  const std::filesystem::path repository = std::filesystem::absolute(argv[1]);
  const BuildReport report = Build({.repository = repository,
                                    .sources = {repository / "content"},
                                    .installation = std::filesystem::absolute(argv[2]),
                                    .cache = ProductCache::UsersFolder(),
                                    .showsProgress = isatty(STDERR_FILENO) != 0},
                                   AllStages());
  for (const std::string& mistake : report.mistakes) std::cerr << mistake << '\n';
  if (!report.mistakes.empty()) return 1;
  std::cout << "Content: " << report.jobsRun << " made, " << report.jobsCached
            << " from the cache\n";
}
