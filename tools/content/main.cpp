// Turns the text in content/, and in any further source folders, into the game's data files.

#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include <string_view>
#include <vector>

#include "content/contact/contact_sheets.h"
#include "content/frame/product_cache.h"
#include "content/stages.h"

int main(int argc, char** argv) {
  using namespace kv::content;
  // Options come first: --threads=N holds the jobs to N cores, --contact-sheets=FOLDER writes
  // a picture of every sprite sheet and piece of terrain there, and --job-times=FILE writes how
  // much processor time each job that was made took.
  int threads = 0;
  std::filesystem::path contactSheets;
  std::filesystem::path jobTimes;
  std::vector<std::string_view> words;
  for (int i = 1; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (word.starts_with("--threads=")) {
      threads = std::atoi(argv[i] + word.find('=') + 1);
    } else if (word.starts_with("--contact-sheets=")) {
      contactSheets = std::filesystem::absolute(word.substr(word.find('=') + 1));
    } else if (word.starts_with("--job-times=")) {
      jobTimes = std::filesystem::absolute(word.substr(word.find('=') + 1));
    } else {
      words.push_back(word);
    }
  }
  if (words.size() < 2) {
    std::cerr
        << "usage: content_builder [--threads=N] [--contact-sheets=FOLDER] [--job-times=FILE] "
           "REPOSITORY INSTALLATION [SOURCES...]\n";
    return 2;
  }
  const std::filesystem::path repository = std::filesystem::absolute(words[0]);
  std::vector sources{repository / "content"};
  for (std::size_t i = 2; i < words.size(); ++i)
    sources.push_back(std::filesystem::absolute(words[i]));

  BuildRequest request{.repository = repository,
                       .sources = sources,
                       .installation = std::filesystem::absolute(words[1]),
                       .cache = ProductCache::UsersFolder(),
                       .showsProgress = isatty(STDERR_FILENO) != 0,
                       .threads = threads,
                       .jobTimes = jobTimes};
  if (!contactSheets.empty()) {
    request.inspect = [&contactSheets](const std::vector<Product>& products) {
      std::cout << "Contact sheets: " << WriteContactSheets(products, contactSheets) << " in "
                << contactSheets.string() << '\n';
    };
  }
  const BuildReport report = Build(request, AllStages());
  for (const std::string& mistake : report.mistakes) std::cerr << mistake << '\n';
  if (!report.mistakes.empty()) return 1;
  std::cout << "Content: " << report.jobsRun << " made, " << report.jobsCached
            << " from the cache\n";
}
