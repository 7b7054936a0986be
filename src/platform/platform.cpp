/*
 * Holds what the back ends have in common: folders, the claim on the game's folder, timers,
 * waiting and the event queue. A back end supplies the clock, CollectEvents and Sleep, and Idle,
 * Wait and PollEvent are built on these. Events enter at the back through PostEvent and leave at
 * the front through PollEvent, which also keeps track of whether the pointer is in the window. One
 * installed platform serves the whole process, and InstallPlatform must come before ThePlatform.
 */
#include "platform/platform.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <utility>

#include "platform/files.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<Platform> installedPlatform;

// The longest sleep between two looks at the window, which keeps it responsive.
constexpr int kLongestSleepMs = 20;

// An unset variable and a relative path give the same answer, none, so the caller's own default
// takes over in both cases.
std::optional<fs::path> FolderFromEnvironment(const char* variable) {
  const char* const value = std::getenv(variable);
  if (value == nullptr || !fs::path(value).is_absolute()) return std::nullopt;
  return value;
}

fs::path HomeFolder() {
  if (const auto home = FolderFromEnvironment("HOME")) return *home;
  const passwd* const user = getpwuid(getuid());
  return user != nullptr ? user->pw_dir : P_tmpdir;
}

// The environment wins, then the first usable line of user-dirs.dirs, then "Documents" at home.
// With the home /home/u, the line XDG_DOCUMENTS_DIR="$HOME/Texts" gives /home/u/Texts.
fs::path DocumentsFolder(const fs::path& home, const fs::path& settings) {
  if (const auto documents = FolderFromEnvironment("XDG_DOCUMENTS_DIR")) return *documents;

  constexpr std::string_view kAssignment = "XDG_DOCUMENTS_DIR=\"";
  constexpr std::string_view kHome = "$HOME";
  std::istringstream lines(ReadTextFile((settings / "user-dirs.dirs").native()).value_or(""));
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with(kAssignment)) continue;
    std::string folder = line.substr(kAssignment.size());
    // Without a closing quote find returns npos, and the minimum then keeps the rest of the line.
    folder.resize(std::min(folder.size(), folder.find('"')));
    if (folder.starts_with(kHome)) folder.replace(0, kHome.size(), home.native());
    if (folder.starts_with('/')) return folder;
  }
  return home / "Documents";
}

// An empty path means that no parent would take a folder; the destructor tests for it. mkdtemp
// writes the final name over the X's, hence the writable string.
fs::path MakeScratchFolder(const fs::path& fallback) {
  for (const fs::path& parent :
       {FolderFromEnvironment("TMPDIR").value_or(P_tmpdir), fs::path(P_tmpdir), fallback}) {
    std::string name = parent / "vorundale-XXXXXX";
    if (mkdtemp(name.data()) != nullptr) return name;
  }
  return {};
}

PlatformFolders FindFolders(const fs::path& gameFolder) {
  const fs::path home = HomeFolder();
  const fs::path settings = FolderFromEnvironment("XDG_CONFIG_HOME").value_or(home / ".config");
  return {gameFolder, DocumentsFolder(home, settings), settings / "kestrava-vorundale-iii",
          MakeScratchFolder(home)};
}

}  // namespace

// folders_ has to stay declared before settings_, whose initialiser reads it.
Platform::Platform(const fs::path& gameFolder)
    : folders_(FindFolders(gameFolder)), settings_(folders_.settings / "settings.txt") {}

Platform::~Platform() {
  if (claimDescriptor_ >= 0) close(claimDescriptor_);
  // With an error code remove_all reports a failure instead of throwing, which a destructor must
  // not do.
  std::error_code ignored;
  if (!folders_.scratch.empty()) fs::remove_all(folders_.scratch, ignored);
}

// The lock is on the folder itself, so no lock file is left behind. One claim is held at a time:
// once it is made, further calls return true without looking at their argument.
bool Platform::ClaimFolder(std::string_view folder) {
  if (claimDescriptor_ >= 0) return true;
  // O_CLOEXEC keeps the descriptor out of programs started from here, which would otherwise hold
  // the lock beyond our end.
  const int descriptor = open(ResolvePath(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return true;  // No other copy can be using a folder that is not there.
  // LOCK_NB returns at once instead of waiting for the other copy. Only EWOULDBLOCK means that
  // somebody holds the lock; after another error, as where locks are not supported, the game may
  // go on.
  if (flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(descriptor);
    return false;
  }
  claimDescriptor_ = descriptor;
  return true;
}

TimerId Platform::StartTimer(int periodMs, TimerScope scope, std::function<void()> work) {
  return timers_.Start(Milliseconds(), periodMs, scope, std::move(work));
}

void Platform::Idle() {
  if (HasEvents()) return;
  Sleep(timers_.MillisecondsUntilDue(Milliseconds(), TimerScope::kMainLoop, kLongestSleepMs), true);
}

// The work comes before the test of the time, so even a wait of 0 ms collects events and runs the
// due timers once. The events stay queued for PollEvent.
void Platform::Wait(int milliseconds) {
  const std::uint32_t end = Milliseconds() + milliseconds;
  for (;;) {
    CollectEvents();
    timers_.RunDue(Milliseconds(), TimerScope::kAlsoInWaits);
    const std::uint32_t now = Milliseconds();
    if (HasReached(now, end)) return;
    // Unsigned subtraction survives the clock's wrap: from 4294967290 a wait of 20 ms ends at 14,
    // and 14 - 4294967290 is again 20.
    const int longest = std::min(static_cast<int>(end - now), kLongestSleepMs);
    Sleep(timers_.MillisecondsUntilDue(now, TimerScope::kAlsoInWaits, longest), false);
  }
}

std::optional<WindowEvent> Platform::PollEvent() {
  if (events_.empty()) CollectEvents();
  if (events_.empty()) return std::nullopt;
  const WindowEvent event = events_.front();
  events_.pop_front();
  // Taken as the events are, so that the game learns it in their order.
  using enum WindowEvent::Kind;
  if (event.kind == kPointerLeft) pointerInWindow_ = false;
  if (event.kind == kPointerMove || event.kind == kButtonDown || event.kind == kDoubleClick ||
      event.kind == kWheel) {
    pointerInWindow_ = true;
  }
  return event;
}

void Platform::PostEvent(const WindowEvent& event) {
  if (event.kind == WindowEvent::Kind::kTimer &&
      std::ranges::count(events_, event.kind, &WindowEvent::kind) > 0) {
    return;
  }
  events_.push_back(event);
}

void Platform::ShowMessageBox(std::string_view caption, std::string_view message) {
  std::cerr << caption << ": " << message << '\n';
  ShowDialog(caption, message);
}

// Valid only while a platform is installed.
Platform& ThePlatform() { return *installedPlatform; }

bool IsPlatformInstalled() { return installedPlatform != nullptr; }

void InstallPlatform(std::unique_ptr<Platform> platform) {
  installedPlatform = std::move(platform);
}

fs::path ExecutablePath() {
  std::error_code ignored;
  return fs::read_symlink("/proc/self/exe", ignored);
}

// Arguments are joined by single spaces and not quoted: "/opt/bin/play", "-a", "b" becomes "play
// -a b".
std::string JoinCommandLine(std::span<char* const> arguments) {
  if (arguments.empty()) return {};
  std::string line = fs::path(arguments.front()).filename();
  for (const char* const argument : arguments.subspan(1)) line.append(" ").append(argument);
  return line;
}

}  // namespace kv
