/*
 * Makes a temporary folder, points HOME into it and installs a headless platform on top. Restart
 * replaces the platform and the process state but leaves the folders, so files outlast it.
 */
#include "support/scratch_home.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>

#include "core/system/log_file.h"
#include "core/system/process_state.h"
#include "platform/files.h"

namespace kv {

ScratchHome::ScratchHome(std::filesystem::path installation)
    : installation_(std::move(installation)) {
  // mkdtemp overwrites the six X's in place, so name then holds the real path.
  std::string name = std::filesystem::temp_directory_path() / "vorundale-test-XXXXXX";
  EXPECT_NE(mkdtemp(name.data()), nullptr);
  root_ = name;
  if (installation_.empty()) installation_ = root_ / "game";
  std::filesystem::create_directories(installation_);

  setenv("HOME", (root_ / "home").c_str(), 1);
  // A value inherited from the user's session would take precedence over HOME.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("XDG_DOCUMENTS_DIR");
  Restart();
}

ScratchHome::~ScratchHome() {
  InstallPlatform(nullptr);
  // An installation made here goes too, as it lies inside the root.
  std::filesystem::remove_all(root_);
}

void ScratchHome::Restart() {
  TheStartupLog() = {};
  ResetProcessState();
  auto platform = std::make_unique<HeadlessPlatform>(installation_);
  platform_ = platform.get();
  InstallPlatform(std::move(platform));
}

void ScratchHome::Write(std::string_view path, ByteSpan content) {
  std::filesystem::create_directories(ResolvePath(path).parent_path());
  ASSERT_TRUE(ReplaceFile(path, content)) << path;
}

void ScratchHome::Write(std::string_view path, std::string_view text) {
  Write(path, BytesOf(text));
}

}  // namespace kv
