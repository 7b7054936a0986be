#include "battleview/overlays/banners.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "display/display_system.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {
namespace {

constexpr FontId kBannerFont{6};
constexpr int kTextTop = 5;
constexpr int kTextMargin = 8;       // Between a moved text and the edge of its block.
constexpr int kClearedPresents = 4;  // Enough for the restored pixels to reach the screen.
constexpr int kLinesLeft = 20;
constexpr int kLinesTop = 60;
constexpr int kLinePitch = 30;

constexpr std::array<FourCc, 4> kBackgrounds{"ETX0"_cc, "ETX1"_cc, "ETX2"_cc, "ETX3"_cc};

struct KindLayout {
  bool centred;
  int textX;  // From the banner's left edge.
};
constexpr std::array<KindLayout, 4> kLayouts{{{true, 240}, {false, 30}, {true, 160}, {false, 30}}};

std::array<Point, 4> KindPositions(int screenWidth) {
  switch (screenWidth) {
    case 1600: return {{{560, 555}, {20, 910}, {640, 555}, {20, 910}}};
    case 1280: return {{{400, 475}, {20, 730}, {480, 475}, {20, 730}}};
    case 1024: return {{{272, 345}, {20, 480}, {352, 345}, {20, 480}}};
    default: return {{{160, 275}, {20, 380}, {240, 275}, {20, 380}}};
  }
}

bool IsBannerKind(BannerKind kind) {
  return kind >= BannerKind::kCentred && kind <= BannerKind::kLowerAlternate;
}

// The short centred banner keeps its text a third of the way into its block, which leaves too
// little room on the left for a long notice: such a text moves right until it starts inside the
// block.
int CentredTextLeft(const Rect& block, int centre, int width) {
  const int left = centre - width / 2;
  const int room = block.x + block.width - kTextMargin - width;
  return std::max(std::min(left, room), block.x + kTextMargin);
}

int FramesOf(int duration) {
  return duration == kUntilCleared ? kUntilCleared : duration * Banners::kLineFrames;
}

}  // namespace

Banners::Banners(int screenWidth) : kindAt_(KindPositions(screenWidth)) {
  main_.saved = PixelBuffer(kBlock);
  for (Banner& line : lines_) line.saved = PixelBuffer(kBlock);
}

Point Banners::GetOverlayMessagePosition(int line) const {
  if (IsSide(line)) return {kLinesLeft, kLinesTop + kLinePitch * line};
  return kindAt_[static_cast<std::size_t>(main_.kind)];
}

void Banners::Show(Banner& banner, int duration) {
  banner.visible = true;
  banner.presentsOwed = 0;
  banner.framesLeft = FramesOf(duration);
}

void Banners::Clear(Banner& banner) {
  banner.presentsOwed = kClearedPresents;
  banner.visible = false;
}

// A side's line takes its kind and colour from the side when it is drawn.
void Banners::ShowOverlayMessage(BannerKind kind, int duration, int colour, int line) {
  if (IsSide(line)) {
    Show(lines_[line], duration);
    return;
  }
  if (!IsBannerKind(kind)) return;
  main_.kind = kind;
  if (colour != -2) main_.colour = colour;
  Show(main_, duration);
}

void Banners::SetOverlayMessageText(std::string_view text, int line) { Of(line).text = text; }

void Banners::ClearOverlayMessage(int line) { Clear(Of(line)); }

void Banners::SaveUnder(Banner& banner, Point at) {
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const PixelView under = screen.Pixels();
  const Rect block = Rect::At(at, kBlock).Intersection(under.Bounds());
  if (block.IsEmpty()) return;
  CopyPixels(under.Part(block), banner.saved.View());
  banner.savedAt = block.TopLeft();
}

void Banners::RestoreUnder(Banner& banner) {
  if (!banner.savedAt) return;
  const Point at = *banner.savedAt;
  banner.savedAt.reset();
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  CopyPixels(banner.saved.View(), screen.Pixels().Part(Rect::At(at, kBlock)));
}

// Whatever the background's size and the text's length, nothing is drawn outside the block that
// was saved, so that the next frame's restore leaves no trace.
void Banners::DrawOverlayBanner(Banner& banner, Point at, int ramp) {
  const BannerKind kind = &banner == &main_ ? banner.kind : BannerKind::kLower;
  const auto index = static_cast<std::size_t>(kind);
  const Rect block = Rect::At(at, kBlock);
  if (HasSpriteBank()) {
    DrawSprite({.sprite = TheSpriteBank().FindSpriteByTag(kBackgrounds[index]),
                .position = at,
                .clip = block,
                .ramp = ramp});
  }
  const std::string_view text = banner.text.View();
  if (text.empty()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip clip(display, block);
  const Point textAt = at + Point{kLayouts[index].textX, kTextTop};
  if (kLayouts[index].centred) {
    const int width = display.MeasureTextWidth(kBannerFont, text);
    display.DrawTextLeft(kBannerFont, {CentredTextLeft(block, textAt.x, width), textAt.y}, text);
  } else {
    display.DrawTextLeft(kBannerFont, textAt, text);
  }
}

void Banners::DrawOverlayBanners() {
  const auto draw = [&](Banner& banner, Point at, int ramp) {
    if (!banner.visible) return;
    SaveUnder(banner, at);
    DrawOverlayBanner(banner, at, ramp);
    // A banner shown until cleared counts down from -1 and so never reaches 0.
    if (--banner.framesLeft == 0) {
      banner.framesLeft = kUntilCleared;
      Clear(banner);
    }
  };
  if (main_.visible) draw(main_, GetOverlayMessagePosition(), main_.colour);
  for (int line = 0; line < kSideCount; ++line) {
    draw(lines_[line], GetOverlayMessagePosition(line), GetSideSlot(line).colour);
  }
}

// Each puts back what it saved where it saved it, though the main banner's kind may have changed.
void Banners::RestoreOverlayBanners() {
  RestoreUnder(main_);
  for (Banner& line : lines_) RestoreUnder(line);
}

bool Banners::OverlayBannersNeedFullPresent() {
  bool full = false;
  const auto owed = [&](Banner& banner) {
    if (banner.presentsOwed > 0) {
      --banner.presentsOwed;
      return true;
    }
    return false;
  };
  if (owed(main_)) full = true;
  for (Banner& line : lines_) {
    if (owed(line) || line.visible) full = true;
  }
  return full || main_.visible;
}

}  // namespace kv
