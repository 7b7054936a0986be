// Messages over the map: one main banner, and a line for each side. They keep the pixels beneath
// them, and put those back before the next frame is drawn.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "core/fixed_text.h"
#include "core/geometry.h"
#include "data/players.h"
#include "display/pixel_view.h"

namespace kv {

enum class BannerKind { kCentred, kLower, kCentredShort, kLowerAlternate };

// As a line: any number that is not a side's.
inline constexpr int kMainBanner = -1;
// Other durations count units of 18 drawn frames.
inline constexpr int kUntilCleared = -1;

class Banners {
 public:
  static constexpr Size kBlock{480, 30};  // What each banner keeps of the picture beneath it.
  static constexpr int kLineFrames = 18;  // In a unit of duration.

  // The positions follow the width of the screen.
  explicit Banners(int screenWidth);

  // A side's line has its own kind and colour. The colour is a ramp of the sprites, or -1.
  void ShowOverlayMessage(BannerKind kind, int duration, int colour, int line = kMainBanner);
  void SetOverlayMessageText(std::string_view text, int line = kMainBanner);
  void ClearOverlayMessage(int line = kMainBanner);

  void RestoreOverlayBanners();
  void DrawOverlayBanners();
  bool OverlayBannersNeedFullPresent();  // Counts down after a banner has gone.

  bool IsOverlayMessageShown(int line = kMainBanner) const { return Of(line).visible; }
  Point GetOverlayMessagePosition(int line = kMainBanner) const;
  std::string_view GetOverlayMessageText(int line = kMainBanner) const { return Of(line).text; }

 private:
  struct Banner {
    FixedText<80> text;
    BannerKind kind = BannerKind::kLower;
    int colour = -1;
    bool visible = false;
    int framesLeft = kUntilCleared;
    int presentsOwed = 0;
    std::optional<Point> savedAt;
    PixelBuffer saved;
  };

  static void Show(Banner& banner, int duration);
  static void Clear(Banner& banner);
  void DrawOverlayBanner(Banner& banner, Point at, int ramp);
  static void SaveUnder(Banner& banner, Point at);
  static void RestoreUnder(Banner& banner);
  const Banner& Of(int line) const { return IsSide(line) ? lines_[line] : main_; }
  Banner& Of(int line) { return IsSide(line) ? lines_[line] : main_; }

  std::array<Point, 4> kindAt_;
  Banner main_;
  std::array<Banner, kSideCount> lines_;
};

}  // namespace kv
