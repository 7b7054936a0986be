// The display's last error.
#pragma once

namespace kv {

// When an archive fails to give an image, the archive manager's own code stands here instead.
enum class DisplayError : int {
  kNone = 0,
  kConfigMissing = 5001,
  kConfigDamaged = 5008,  // Detail: a ConfigSection.
  kBadFontNumber = 5010,
  kWindowFailed = 5012,
  kModeFailed = 5015,
  kSurfaceNotCreated = 5018,  // From here to kCopyFailed the detail is the surface's number.
  kBadImage = 5019,
  kNoArchives = 5020,
  kSurfaceNotLoaded = 5021,
  kLockFailed = 5022,
  kAlreadyLocked = 5023,
  kCopyFailed = 5024,
  kNoFreeScreenObject = 5025,
  kDesktopTooShallow = 5026,  // Detail: the desktop's bits per pixel.
};

class DisplayStatus {
 public:
  DisplayError GetDisplayLastError() const { return error_; }
  int GetDisplayErrorDetail() const { return detail_; }

  // Both give false, so that a failing operation can return them.
  bool Fail(DisplayError error) { return Fail(error, detail_); }
  bool Fail(DisplayError error, int detail) {
    error_ = error;
    detail_ = detail;
    return false;
  }

 private:
  DisplayError error_ = DisplayError::kNone;
  int detail_ = 0;
};

}  // namespace kv
