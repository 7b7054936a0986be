#include "content/frame/build.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iostream>
#include <mutex>
#include <numeric>
#include <thread>

#include "content/frame/installation.h"
#include "content/frame/product_cache.h"
#include "content/frame/shared_work.h"
#include "core/text/format.h"
#include "platform/files.h"

namespace kv::content {
namespace {

std::string DigestOfCode(std::span<const std::string_view> names,
                         const std::filesystem::path& repository) {
  std::string code;
  for (const std::string_view name : names) {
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

// Whether the job's products came from the cache, before or after its last step; they are only
// made when neither is there. Whatever was made beside a mistake may be wrong, and the mistake must
// show again, so it is not kept.
bool MakeOrFind(const Job& job, const ProductCache& cache, const Mistakes& mistakes,
                std::vector<Product>& products, JobTimes* times) {
  const std::string key = Digest(job.name + '\n' + job.inputs);
  const std::string finishedKey = job.finish ? Digest(key + '\n' + job.finishInputs) : key;
  if (auto finished = cache.Find(finishedKey)) {
    products = std::move(*finished);
    return true;
  }
  std::optional<std::vector<Product>> made = job.finish ? cache.Find(key) : std::nullopt;
  const bool wasCached = made.has_value();
  if (!wasCached) {
    const double started = ThreadSeconds();
    TimeSharesOnThisThread(times);
    made = job.work();
    TimeSharesOnThisThread(nullptr);
    if (times != nullptr) times->work = ThreadSeconds() - started;
    if (mistakes.All().empty()) cache.Keep(key, *made);
  }
  products = std::move(*made);
  if (job.finish) {
    const double started = ThreadSeconds();
    job.finish(products);
    if (times != nullptr) times->finish = ThreadSeconds() - started;
    if (mistakes.All().empty()) cache.Keep(finishedKey, products);
  }
  return wasCached;
}

// After its place in the order that jobs start, its name, then the seconds of the job's thread
// beyond its work and its last step (looking in and keeping in the cache), of the last step, and of
// the work, as the thread's own time between shares and a bracketed list for each share.
std::string TimeLine(const std::string& name, double took, const JobTimes& times) {
  std::string line = name + Format("\t%.4f\t%.4f", took - times.work - times.finish, times.finish);
  for (std::size_t i = 0; i < times.alone.size(); ++i) {
    line += Format("\t%.4f", times.alone[i]);
    if (i >= times.shared.size()) continue;
    line += "\t[";
    for (std::size_t j = 0; j < times.shared[i].size(); ++j) {
      line += Format(j == 0 ? "%.4f" : ",%.4f", times.shared[i][j]);
    }
    line += "]";
  }
  return line + '\n';
}

// Returns the lines of the job times, if they are asked for.
std::string RunJobs(Workshop& workshop, const BuildRequest& request, const Mistakes& mistakes,
                    BuildReport& report) {
  const ProductCache cache(request.cache);
  const std::vector<Job>& jobs = workshop.Jobs();
  // The long jobs that share nothing start first, so that none of them runs on alone at the end;
  // the others keep the order of their planning.
  std::vector<std::size_t> order(jobs.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::stable_partition(order, [&](std::size_t i) { return jobs[i].startsEarly; });
  std::atomic<std::size_t> next = 0;
  std::mutex finishing;
  WorkSharing sharing;
  std::size_t finished = 0;
  std::string timeLines;
  if (jobs.empty()) sharing.Close();

  const auto work = [&] {
    for (std::size_t n = next++; n < jobs.size(); n = next++) {
      const std::size_t i = order[n];
      std::vector<Product> products;
      JobTimes times;
      const double started = ThreadSeconds();
      const bool wasCached = MakeOrFind(jobs[i], cache, mistakes, products,
                                        request.jobTimes.empty() ? nullptr : &times);
      const double took = ThreadSeconds() - started;

      const std::scoped_lock lock(finishing);
      if (!request.jobTimes.empty() && !wasCached)
        timeLines += Format("%d\t", n) + TimeLine(jobs[i].name, took, times);
      for (Product& product : products) workshop.Add(std::move(product));
      ++(wasCached ? report.jobsCached : report.jobsRun);
      if (request.showsProgress) {
        ShowProgress(report.jobsCached + report.jobsRun, jobs.size(), jobs[i].name);
      }
      if (++finished == jobs.size()) sharing.Close();
    }
    // The jobs that are still running may have work to share.
    sharing.HelpUntilClosed();
  };
  std::vector<std::jthread> workers;
  const unsigned threads = request.threads > 0 ? static_cast<unsigned>(request.threads)
                                               : std::thread::hardware_concurrency();
  for (unsigned i = 0; i < std::max(threads, 1u); ++i) {
    workers.emplace_back(work);
  }
  workers.clear();
  return timeLines;
}

}  // namespace

BuildReport Build(const BuildRequest& request, std::span<const Stage> stages) {
  const double started = ThreadSeconds();
  Mistakes mistakes;
  Workshop workshop(request.sources, mistakes);
  for (const Stage& stage : stages) {
    const std::size_t firstJob = workshop.Jobs().size();
    stage.plan(workshop);
    const std::string code = DigestOfCode(stage.code, request.repository);
    const std::string finishCode =
        stage.finish ? DigestOfCode(stage.finishCode, request.repository) : "";
    for (Job& job : std::span(workshop.Jobs()).subspan(firstJob)) {
      job.inputs += code;
      job.finish = stage.finish;
      job.finishInputs = finishCode;
    }
  }

  const double planned = ThreadSeconds();

  BuildReport report;
  const std::string timeLines = RunJobs(workshop, request, mistakes, report);
  if (request.inspect && mistakes.All().empty()) request.inspect(workshop.Products());
  const double ran = ThreadSeconds();
  Install(std::move(workshop.Products()), request.installation, mistakes);
  if (!request.jobTimes.empty()) {
    std::ofstream(request.jobTimes)
        << timeLines
        << Format("planning\t%.4f\ninstalling\t%.4f\n", planned - started, ThreadSeconds() - ran);
  }
  report.mistakes = mistakes.All();
  return report;
}

}  // namespace kv::content
