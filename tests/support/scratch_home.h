// A machine of a test's own: an empty installation and home folder, on the headless platform.
#pragma once

#include <filesystem>
#include <string_view>

#include "core/stored_record.h"
#include "platform/headless/headless_platform.h"

namespace kv {

class ScratchHome {
 public:
  // Without an installation it makes an empty one.
  explicit ScratchHome(std::filesystem::path installation = {});
  ScratchHome(const ScratchHome&) = delete;
  ~ScratchHome();

  HeadlessPlatform& Machine() { return *platform_; }
  const std::filesystem::path& Root() const { return root_; }

  // A new platform on the same folders, as a new process would have.
  void Restart();

  // These take a game path, and make its folders.
  static void Write(std::string_view path, ByteSpan content);
  static void Write(std::string_view path, std::string_view text);

 private:
  std::filesystem::path root_;
  std::filesystem::path installation_;
  HeadlessPlatform* platform_ = nullptr;
};

}  // namespace kv
