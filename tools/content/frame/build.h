// One run of the content builder.
#pragma once

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "content/frame/workshop.h"

namespace kv::content {

struct Stage {
  void (*plan)(Workshop&);
  // The files and folders of the repository whose code decides what its jobs make.
  std::vector<std::string_view> code;
  // A last step for what each of its jobs made, and the code that decides what it does. What the
  // jobs made is kept in the cache both before and after it, so that a change to the last step
  // alone does not make everything again.
  void (*finish)(std::vector<Product>&) = nullptr;
  std::vector<std::string_view> finishCode;
};

// All paths are absolute.
struct BuildRequest {
  std::filesystem::path repository;
  std::vector<std::filesystem::path> sources;
  std::filesystem::path installation;
  std::filesystem::path cache;
  bool showsProgress = false;
  int threads = 0;  // All cores when 0.
  // With a path, a line for each job that is made is written there: its place in the order that
  // jobs start and its name, the processor time of its own thread between the pieces that it
  // shared, and of each piece, and of its last step; then the time that planning and installing
  // took.
  std::filesystem::path jobTimes;
  // Sees every product before it is installed.
  std::function<void(const std::vector<Product>&)> inspect;
};

struct BuildReport {
  std::vector<std::string> mistakes;  // With any, the installation is left as it was.
  int jobsRun = 0;
  int jobsCached = 0;
};

BuildReport Build(const BuildRequest& request, std::span<const Stage> stages);

}  // namespace kv::content
