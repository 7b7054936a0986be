#include "content/frame/build.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

#include "content/frame/installation.h"
#include "content/frame/product_cache.h"
#include "core/text/format.h"
#include "platform/files.h"

namespace kv::content {
namespace {

std::string DigestOfCode(const Stage& stage, const std::filesystem::path& repository) {
  std::string code;
  for (const std::string_view name : stage.code) {
    code += ReadTextFile((repository / name).native()).value_or("");
    for (const auto& file : FilesBelow(repository / name)) {
      code += ReadTextFile(file.native()).value_or("");
    }
  }
  return Digest(code);
}

void ShowProgress(std::size_t done, std::size_t total, std::string_view name) {
  constexpr std::size_t kBarLength = 30;
  std::cerr << Format("\r[%-30s] %d/%d %-32.32s", std::string(done * kBarLength / total, '#'), done,
                      total, done < total ? name : "")
            << (done < total ? "" : "\n");
}

void RunJobs(Workshop& workshop, const BuildRequest& request, const Mistakes& mistakes,
             BuildReport& report) {
  const ProductCache cache(request.cache);
  const std::vector<Job>& jobs = workshop.Jobs();
  std::atomic<std::size_t> next = 0;
  std::mutex finishing;

  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const std::string key = Digest(jobs[i].name + '\n' + jobs[i].inputs);
      std::optional<std::vector<Product>> products = cache.Find(key);
      const bool wasCached = products.has_value();
      if (!wasCached) products = jobs[i].work();
      // Whatever was made beside a mistake may be wrong, and the mistake must show again.
      if (!wasCached && mistakes.All().empty()) cache.Keep(key, *products);
      if (jobs[i].finish) jobs[i].finish(*products);

      const std::scoped_lock lock(finishing);
      for (Product& product : *products) workshop.Add(std::move(product));
      ++(wasCached ? report.jobsCached : report.jobsRun);
      if (request.showsProgress) {
        ShowProgress(report.jobsCached + report.jobsRun, jobs.size(), jobs[i].name);
      }
    }
  };
  std::vector<std::jthread> workers;
  const unsigned threads = request.threads > 0 ? static_cast<unsigned>(request.threads)
                                               : std::thread::hardware_concurrency();
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
    workers.emplace_back(work);
  }
}

}  // namespace

BuildReport Build(const BuildRequest& request, std::span<const Stage> stages) {
  Mistakes mistakes;
  Workshop workshop(request.sources, mistakes);
  for (const Stage& stage : stages) {
    const std::size_t firstJob = workshop.Jobs().size();
    stage.plan(workshop);
    const std::string code = DigestOfCode(stage, request.repository);
    for (Job& job : std::span(workshop.Jobs()).subspan(firstJob)) job.inputs += code;
  }

  BuildReport report;
  RunJobs(workshop, request, mistakes, report);
  if (request.inspect && mistakes.All().empty()) request.inspect(workshop.Products());
  Install(std::move(workshop.Products()), request.installation, mistakes);
  report.mistakes = mistakes.All();
  return report;
}

}  // namespace kv::content
