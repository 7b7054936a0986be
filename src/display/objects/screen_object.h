// Outside the battle view, everything on the screen is a screen object: a rectangle with a depth
// and a content.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "display/fonts/text_painter.h"
#include "display/rgb.h"
#include "display/surfaces/graphics_config.h"

namespace kv {

enum class ScreenObjectId : int { kNone = -1 };

enum class ScreenObjectFade { kNone = 0, kOut = 1, kIn = 3 };

// The object only occupies its rectangle.
struct NoContent {};

struct FillContent {
  Rgb colour;
};

// Shows an area of the object's own size; with the colour key when the object is transparent.
struct PictureContent {
  SurfaceId surface{};
  Point source;
};

struct AnimationContent {
  AnimationId animation{};
};

// What a callback is asked to draw: only `part`, which is relative to the object's `origin`.
struct DrawRequest {
  SurfaceId surface{};
  Point origin;
  Rect part;

  constexpr Rect PartOnSurface() const { return part.Moved(origin); }
};

struct CallbackContent {
  std::function<void(const DrawRequest&)> draw;
};

struct GradientContent {
  Rgb first;
  Rgb second;
  std::optional<Rgb> third;  // With it there are two bands.
};

struct ScreenObjectCaption {
  std::string text;  // Empty for none.
  FontId font{};
  Point offset;  // From the object's corner.
  TextAlignment alignment = TextAlignment::kLeft;
  TextCurve curve = TextCurve::kStraight;
};

struct ScreenObjectContent {
  std::variant<NoContent, FillContent, PictureContent, AnimationContent, CallbackContent,
               GradientContent>
      body;
  ScreenObjectCaption caption;
};

// What the creator of an object says about it.
struct ScreenObjectSetup {
  Rect area;
  bool transparent = false;
  int depth = 0;  // Larger is in front.
  bool visible = true;
  ScreenObjectContent content;
  Rect opaqueArea;  // Of a transparent object: the screen area that it covers all the same.
};

struct ScreenObject : ScreenObjectSetup {
  struct Slide {
    Point target;
    int stepsLeft = 0;
    bool removeAtEnd = false;
    std::function<void()> onEnd;
  };

  struct Fade {
    static constexpr int kSteps = 16;

    ScreenObjectFade kind = ScreenObjectFade::kNone;
    int step = 0;
    int stepMs = 0;
    std::uint32_t nextStepTime = 0;
    bool removeAtEnd = false;

    // How many sixteenths of what lies behind show through.
    int Level() const { return kind == ScreenObjectFade::kIn ? kSteps - step : step; }
  };

  std::optional<Slide> slide;
  std::optional<Fade> fade;
  int frame = 0;  // Of an animation.
  std::uint32_t nextFrameTime = 0;

  // The screen area in which nothing behind this object shows.
  Rect CoveredArea() const {
    if (fade) return {};
    return transparent ? opaqueArea : area;
  }
};

}  // namespace kv
