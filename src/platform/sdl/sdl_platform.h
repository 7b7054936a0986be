// The platform that people play on.
#pragma once

#include <filesystem>
#include <memory>

namespace kv {

class Platform;

std::unique_ptr<Platform> MakeSdlPlatform(const std::filesystem::path& gameFolder);

}  // namespace kv
