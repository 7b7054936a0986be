/*
 * Runs the game's platform on SDL. CollectEvents drains SDL's queue through Translate, which
 * updates the pointer and modifiers and posts the game's own events to the base class. Drawing,
 * gamma and the conversion of coordinates are left to the SdlWindow, which exists only between
 * OpenWindow and CloseWindow; without it most window calls do nothing. If video cannot start, the
 * object still serves for the clock, folders and timers.
 */
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>

#include "platform/platform.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sound/openal_device.h"

namespace kv {
namespace {

using Kind = WindowEvent::Kind;

// SDL falls back to drivers that show nothing, on which a game would run unseen for ever.
bool StartVideo() {
  // The hints precede the window they affect. The first leaves the desktop's compositor running,
  // and the second lets the click that gives the window focus reach the game as well.
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  // A driver named in the environment is accepted even if it shows nothing, so
  // SDL_VIDEODRIVER=dummy counts as video.
  return std::getenv("SDL_VIDEODRIVER") != nullptr || (driver != "offscreen" && driver != "dummy");
}

// SDL itself turns SIGTERM and SIGINT into its quit event.
class SdlPlatform final : public Platform {
 public:
  explicit SdlPlatform(const std::filesystem::path& gameFolder)
      : Platform(gameFolder), hasVideo_(StartVideo()) {}

  ~SdlPlatform() override {
    // Members are destroyed only after this body, so the window has to be released by hand while
    // SDL is still running.
    window_.reset();
    SDL_Quit();
  }

  const MachineFacts& Machine() override {
    // Probed at the first call and kept from then on.
    if (!machine_) machine_ = ProbeMachine();
    return *machine_;
  }

  std::uint32_t Milliseconds() const override { return SDL_GetTicks(); }

  std::int64_t CalendarMilliseconds() const override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
  }

  PointerPosition Pointer() const override { return pointer_; }
  RawModifierState Modifiers() const override { return ModifiersFromSdl(SDL_GetModState()); }

  // Held keys go through the same translation as key events, so either Shift key answers for
  // kShift, and a letter follows the keyboard layout.
  bool IsKeyDown(Key key) const override {
    int count = 0;
    const Uint8* const held = SDL_GetKeyboardState(&count);
    for (int i = 0; i < count; ++i) {
      const auto scancode = static_cast<SDL_Scancode>(i);
      if (held[i] && KeyFromSdl({scancode, SDL_GetKeyFromScancode(scancode)}) == key) return true;
    }
    return false;
  }

  bool IsButtonDown(MouseButton button) const override {
    const Uint32 mask = button == MouseButton::kLeft ? SDL_BUTTON_LMASK : SDL_BUTTON_RMASK;
    return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
  }

  std::optional<Desktop> DescribeDesktop() const override {
    SDL_DisplayMode mode{};
    if (!hasVideo_ || SDL_GetDesktopDisplayMode(0, &mode) != 0) return std::nullopt;
    SDL_version version{};
    // The version of the SDL library in use at run time stands in for a driver version, with 0 as
    // its fourth part.
    SDL_GetVersion(&version);
    const char* const name = SDL_GetDisplayName(0);
    return Desktop{mode.w,
                   mode.h,
                   static_cast<int>(SDL_BITSPERPIXEL(mode.format)),
                   mode.refresh_rate,
                   name != nullptr ? name : "",
                   SDL_GetCurrentVideoDriver(),
                   {version.major, version.minor, version.patch, 0}};
  }

  std::unique_ptr<SoundDevice> OpenSoundDevice() override { return OpenSoundCard(); }

  PixelFormat ScreenFormat() const override { return PixelFormat::k565; }

  bool OpenWindow(std::string_view title, int width, int height, bool windowed) override {
    if (!hasVideo_) return false;
    // The setting can turn full screen into a window, but not the reverse. The new window is made
    // before the assignment destroys an earlier one; if that fails, window_ ends up null.
    window_ = SdlWindow::Open(std::string(title), width, height,
                              windowed || Settings().IsSwitchedOn("Windowed"));
    if (!window_) return false;
    // The middle of the picture serves until the first mouse event: 400, 300 for 800 by 600.
    pointer_ = {width / 2, height / 2};
    SDL_ShowCursor(SDL_DISABLE);
    // Needed for the SDL_TEXTINPUT events from which Translate makes kCharacter.
    SDL_StartTextInput();
    return true;
  }

  void CloseWindow() override {
    window_.reset();
    SDL_ShowCursor(SDL_ENABLE);
  }

  bool SetPictureSize(int width, int height) override {
    if (!window_) return false;
    window_->SetPictureSize(width, height);
    // The mouse has not moved, but the same spot in the window now lies on another pixel of the
    // picture.
    SDL_Point inWindow{};
    SDL_GetMouseState(&inWindow.x, &inWindow.y);
    pointer_ = window_->ToPicture(inWindow.x, inWindow.y);
    return true;
  }

  void MoveWindow(int x, int y) override {
    if (window_ && window_->IsWindowed()) SDL_SetWindowPosition(window_->Handle(), x, y);
  }

  // A desktop window stays where the player put it when another one takes the focus.
  void MinimiseWindow() override {
    if (window_ && !window_->IsWindowed()) SDL_MinimizeWindow(window_->Handle());
  }

  void Present(const Frame& frame) override {
    if (window_) window_->Present(frame);
  }

  void SetGamma(const GammaRamp& ramp) override {
    if (window_) window_->SetGamma(ramp);
  }

  void MovePointer(PointerPosition position) override {
    if (!window_) return;
    const SDL_Point target = window_->ToWindow(position);
    SDL_WarpMouseInWindow(window_->Handle(), target.x, target.y);
    // Set at once, so that Pointer() is right before SDL reports the movement.
    pointer_ = position;
  }

  void ConfinePointer(bool confined) override {
    if (window_) SDL_SetWindowMouseGrab(window_->Handle(), confined ? SDL_TRUE : SDL_FALSE);
  }

  void AllowScreenSaver(bool allowed) override {
    allowed ? SDL_EnableScreenSaver() : SDL_DisableScreenSaver();
  }

 private:
  void CollectEvents() override {
    for (SDL_Event event; SDL_PollEvent(&event) != 0;) Translate(event);
  }

  void Sleep(int milliseconds, bool wakeOnEvent) override {
    if (wakeOnEvent && window_) {
      // With a null event SDL leaves what woke it in its queue, where the next CollectEvents finds
      // it.
      SDL_WaitEventTimeout(nullptr, milliseconds);
    } else {
      SDL_Delay(milliseconds);
    }
  }

  void ShowDialog(std::string_view caption, std::string_view message) override {
    if (!hasVideo_) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, Utf8FromLatin1(caption).c_str(),
                             Utf8FromLatin1(message).c_str(), nullptr);
  }

  // The modifiers follow the stream of key events: SDL's own state is already at its end.
  void Post(WindowEvent event) {
    // Events carry the state at their own place in the stream, so pointer_ and modifiers_ must be
    // updated before Post is called.
    event.pointer = pointer_;
    event.modifiers = modifiers_;
    PostEvent(event);
  }

  void Translate(const SDL_Event& event) {
    // A request to quit counts even without a window, so it comes before the test. What follows
    // may need window_ to convert coordinates.
    if (event.type == SDL_QUIT) return Post({Kind::kCloseRequested});
    if (!window_) return;
    switch (event.type) {
      case SDL_WINDOWEVENT: return TranslateWindowChange(event.window);
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        modifiers_ = ModifiersFromSdl(event.key.keysym.mod);
        return Post({.kind = event.type == SDL_KEYDOWN ? Kind::kKeyDown : Kind::kKeyUp,
                     .key = KeyFromSdl(event.key.keysym)});
      case SDL_TEXTINPUT:
        // One SDL event can hold several characters, and each gets an event of its own. As an
        // unsigned char, E9 arrives as 233 and not as a negative number.
        for (const unsigned char character : Latin1FromUtf8(event.text.text)) {
          Post({.kind = Kind::kCharacter, .character = character});
        }
        return;
      case SDL_MOUSEMOTION:
        pointer_ = window_->ToPicture(event.motion.x, event.motion.y);
        return Post({Kind::kPointerMove});
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP: return TranslateButton(event.button);
      case SDL_MOUSEWHEEL:
        // Purely sideways scrolling has y = 0 and is dropped.
        if (event.wheel.y != 0) Post({.kind = Kind::kWheel, .wheel = event.wheel.y});
        return;
    }
  }

  void TranslateButton(const SDL_MouseButtonEvent& event) {
    if (event.button != SDL_BUTTON_LEFT && event.button != SDL_BUTTON_RIGHT) return;
    // SDL counts quick clicks in a row, so presses 1, 2, 3, 4 become button down, double click,
    // button down, double click. A release is kButtonUp whatever the count.
    const Kind press = event.clicks % 2 == 0 ? Kind::kDoubleClick : Kind::kButtonDown;
    pointer_ = window_->ToPicture(event.x, event.y);
    Post({.kind = event.state == SDL_PRESSED ? press : Kind::kButtonUp,
          .button = event.button == SDL_BUTTON_LEFT ? MouseButton::kLeft : MouseButton::kRight});
  }

  void TranslateWindowChange(const SDL_WindowEvent& event) {
    switch (event.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED: return Post({Kind::kActivated});
      case SDL_WINDOWEVENT_FOCUS_LOST: return Post({Kind::kDeactivated});
      case SDL_WINDOWEVENT_LEAVE: return Post({Kind::kPointerLeft});
      case SDL_WINDOWEVENT_EXPOSED:
      // The kept picture is shown at once, so the window is filled before the game reacts to
      // kExposed.
      case SDL_WINDOWEVENT_SIZE_CHANGED: window_->Repaint(); return Post({Kind::kExposed});
    }
  }

  bool hasVideo_;
  std::unique_ptr<SdlWindow> window_;
  std::optional<MachineFacts> machine_;
  // In pixels of the picture, as of the last event translated or the last move made here.
  PointerPosition pointer_;
  RawModifierState modifiers_;
};

}  // namespace

std::unique_ptr<Platform> MakeSdlPlatform(const std::filesystem::path& gameFolder) {
  return std::make_unique<SdlPlatform>(gameFolder);
}

}  // namespace kv
