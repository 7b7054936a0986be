/*
 * Paints the buttons, boxes, sliders and meters of the interface, and offers the slabs, frames and
 * ornaments from which larger pictures are put together. Shapes are laid on a Relief one after
 * another, with heights and a finish, and Light turns the result into an image. What is laid later
 * covers what lies below, so the order of the calls is part of the drawing. Controls with several
 * looks are painted once for each and joined into one sheet, whose order must match what the game
 * expects.
 */
#include "content/interface/kit.h"

#include <array>
#include <numbers>

#include "core/enums.h"
#include "display/interface/slider_geometry.h"

namespace kv::content {
namespace {

// In the order of a button's strip.
enum class Look { kNormal, kLit, kPressed, kDisabled };
// The strips are painted by walking through this array, so its order is the order of the frames.
constexpr std::array kLooks{Look::kNormal, Look::kLit, Look::kPressed, Look::kDisabled};

constexpr float kFrameWidth = 3.5f;

// A disabled face drops its own colour for a fixed grey, so disabled buttons of different colours
// look alike.
vec3 FaceColour(vec3 colour, Look look) {
  switch (look) {
    case Look::kLit: return colour * 1.35f + 0.03f;
    case Look::kPressed: return colour * 0.9f;
    case Look::kDisabled: return Tint(0x45403E);
    default: return colour;
  }
}

// Pressed keeps the gold of the normal look; there the sunken face makes the difference.
Finish Trim(Look look) {
  return Metal(look == Look::kDisabled ? kIron : look == Look::kLit ? kGold * 1.18f : kGold);
}

// The game's pictures have no soft edges, so a dark line takes the place of one.
void LayOutline(Relief& relief, const Shape& shape, float ground) {
  relief.Lay(shape, {ground, ground}, Flat(kSoot * 0.4f));
}

// A cushion of colour in a metal rim.
void LayBoss(Relief& relief, const Shape& shape, float rimWidth, const Finish& face, Look look) {
  LayOutline(relief, shape, 0);
  // Leaves room for one unit of outline and then the rim: with a rim of 3 the face begins 4 units
  // inside the edge. The rim is laid last, over the scorched border of the face.
  const Shape inside = Grown(shape, -1 - rimWidth);
  relief.Lay(inside, look == Look::kPressed ? Moulding{0, -2.5f, 4} : Moulding{0.5f, 3, 7}, face);
  relief.Scorch(inside, 4, vec3(0.62f));
  relief.Lay(Rim(Grown(shape, -1), rimWidth), {1, 2.6f, rimWidth / 2}, Trim(look));
}

// Four looks without the mark, then four with it. The box is centred in its frame.
Image PaintTickStrip(Size size, float roundness, auto layMark) {
  // Frames follow as mark times four plus look, so ticked and pressed is frame 4 + 2 = 6.
  std::vector<Image> frames;
  for (const bool ticked : {false, true}) {
    for (const Look look : kLooks) {
      Relief relief(size);
      const vec2 centre = relief.Bounds().Centre();
      // The shorter side sets the box: a frame of 40 by 20 gets a half of 10. A roundness of 1
      // makes the corner radius equal to it, which gives a circle.
      const float half = std::min(size.width, size.height) / 2.0f;
      const Shape box = Box({centre - half, centre + half}, half * roundness);
      LayOutline(relief, box, 0);
      relief.Lay(Grown(box, -3), {0, -1.5f, 3}, Leather(look == Look::kLit ? kSoot * 2.0f : kSoot));
      relief.Lay(Rim(Grown(box, -1), 2.5f), {1, 2.4f, 1.25f}, Trim(look));
      if (ticked) layMark(relief, centre, half, look);
      frames.push_back(relief.Light());
    }
  }
  return Stack(frames);
}

Image PaintSliderSquare(int side, SliderFrame frame, bool vertical, vec3 colour) {
  using enum SliderFrame;
  const Look look = frame == kFirstArrowPressed || frame == kSecondArrowPressed ? Look::kPressed
                    : frame == kFirstArrowUnavailable || frame == kSecondArrowUnavailable
                        ? Look::kDisabled
                        : Look::kNormal;
  Relief relief({side, side});
  const vec2 centre = relief.Bounds().Centre();
  // The thumb is the one square that shows the colour of the slider, and it has no arrow, so it is
  // finished here.
  if (frame == kThumb) {
    LayBoss(relief, Disc(centre, side / 2.0f), 2.2f, Enamel(colour * 1.45f), look);
    return relief.Light();
  }
  LayBoss(relief, Box(relief.Bounds(), 2), 1.5f, Stone(kGranite * 0.6f), look);
  const float reach = side * 0.24f;
  const Shape up = Polygon({centre + vec2(0, -reach), centre + vec2(reach, reach * 0.7f),
                            centre + vec2(-reach, reach * 0.7f)});
  // The arrow is drawn pointing up and then turned: 0 and 0.5 for an upright slider, -0.25 and
  // 0.25 for a horizontal one. The comparison needs the frames of the second arrow to be numbered
  // after those of the first.
  const float turns = (vertical ? 0 : -0.25f) + (frame >= kSecondArrow ? 0.5f : 0);
  // A pressed arrow is laid low, to go with the sunken face under it.
  const float base = look == Look::kPressed ? -2 : 3;
  relief.Lay(Turned(up, centre, turns), {base, base + 1, 1.5f},
             Trim(look == Look::kNormal ? Look::kLit : look));
  return relief.Light();
}

}  // namespace

void LaySlab(Relief& relief, Area area, float ground) {
  LayOutline(relief, Box(area, 3), ground);
  relief.Lay(Box(area.Inset(1), 3), {ground, ground + kSlabHeight, 5, false}, Stone(kGranite));
}

void LayFrame(Relief& relief, Area area, float ground) {
  // The dark band is 5.5 wide and the gold, 3.5 wide, starts 1 further in, so a dark line of 1
  // shows on both sides of it.
  LayOutline(relief, Rim(Box(area, 2), kFrameWidth + 2), ground);
  relief.Lay(Rim(Box(area.Inset(1), 2), kFrameWidth),
             {ground + 0.5f, ground + 2.5f, kFrameWidth / 2}, Metal(kGold));
}

void LayWell(Relief& relief, Area area, float ground) {
  relief.Lay(Box(area, 2), {ground, ground - 3, 7}, Leather(kSoot * 1.25f));
  // The frame comes after the leather, so that it covers the leather's edge.
  LayFrame(relief, area, ground);
}

void LayParchment(Relief& relief, Area area, float ground) {
  relief.Lay(Box(area, 2), {ground - 1.5f, ground - 1.5f}, Parchment(kVellum));
  relief.Scorch(Box(area, 2), 13, {0.66f, 0.5f, 0.32f});
  LayFrame(relief, area, ground);
}

// Two strands wind along a groove, each passing over the other in turn.
void LayBraid(Relief& relief, Area area, float ground) {
  constexpr float kPi = std::numbers::pi_v<float>;
  const int along = area.Extent().x >= area.Extent().y ? 0 : 1;
  const float breadth = area.Extent()[1 - along];
  const float length = area.Extent()[along];
  // Rounded to whole half waves, so that the strands meet in the middle at both ends. A braid of
  // 110 by 20 gets 110 / 22 = 5 of them. As the length is the longer side, there is at least one.
  const float pace = kPi * std::round(length / (1.1f * breadth)) / length;
  // Swing and half the strand's thickness come to 0.27 + 0.19 = 0.46 of the breadth, which stays
  // inside the half that is available on each side.
  const float swing = breadth * 0.27f;
  const float thickness = breadth * 0.19f;
  const Shape groove = Box(area);
  relief.Lay(groove, {ground - 1, ground - 3, 1.5f}, Stone(kGranite * 0.45f));

  // The first round lays both strands whole, the second lays again the stretches where a strand is
  // on top. The strands are half a wave apart, so where they cross their cosines are 1 and -1 and
  // just one of them is laid over the other.
  for (const bool onlyWhereOver : {false, true}) {
    for (const float start : {0.0f, kPi}) {
      const auto phase = [=](vec2 at) { return (at - area.low)[along] * pace + start; };
      const auto strand = [=](vec2 at) {
        // A distance greater than zero means outside the shape, so nothing is laid here.
        if (onlyWhereOver && std::cos(phase(at)) < 0) return breadth;
        const float aside = (at - area.Centre())[1 - along] - swing * std::sin(phase(at));
        // Dividing by the slope turns the sideways distance into one across the strand; without it
        // the strand would look thinner where it runs aslant.
        const float slant = std::hypot(1.0f, swing * pace * std::cos(phase(at)));
        return std::max(std::abs(aside) / slant - thickness, groove.distance(at));
      };
      const auto finish = [=, stone = Stone(kGranite * 1.2f)](vec2 at) {
        Grain grain = stone(at);
        grain.bump = std::cos(phase(at));
        return grain;
      };
      relief.Lay({area, strand}, {ground - 2.5f, ground - 0.3f, thickness}, finish);
    }
  }
}

// The studs are centred on the corners and so reach 3.6 beyond the area, for which the caller must
// leave room.
void LayStuds(Relief& relief, Area area, float ground) {
  constexpr float kRadius = 3.6f;
  for (const vec2 corner :
       {area.low, area.high, vec2(area.low.x, area.high.y), vec2(area.high.x, area.low.y)}) {
    relief.Lay(Disc(corner, kRadius), {ground + 0.5f, ground + kRadius, kRadius}, Metal(kGold));
  }
}

Image PaintButton(Size size, vec3 colour) {
  std::vector<Image> frames;
  for (const Look look : kLooks) {
    Relief relief(size);
    // Low buttons get a thinner rim: 2 at a height of 27, 3 from 28 on.
    LayBoss(relief, Box(relief.Bounds(), 3), size.height < 28 ? 2 : 3,
            Enamel(FaceColour(colour, look)), look);
    frames.push_back(relief.Light());
  }
  return Stack(frames);
}

// The colour is left unused: the tick is of metal like the rim.
Image PaintCheckBox(Size size, vec3) {
  return PaintTickStrip(size, 0.2f, [](Relief& relief, vec2 centre, float half, Look look) {
    // The points are fractions of the half side. With a half of 10 the stroke runs from (-4.2,
    // 0.2) by (-1.2, 3.8) to (4.4, -4) around the centre.
    const Shape tick =
        Stroke({centre + half * vec2(-0.42f, 0.02f), centre + half * vec2(-0.12f, 0.38f),
                centre + half * vec2(0.44f, -0.4f)},
               half * 0.3f);
    relief.Lay(tick, {1.5f, 2.5f, 1.4f}, Trim(look == Look::kNormal ? Look::kLit : look));
  });
}

Image PaintRadioButton(Size size, vec3 colour) {
  return PaintTickStrip(size, 1, [&](Relief& relief, vec2 centre, float half, Look look) {
    const float radius = half * 0.5f;
    relief.Lay(Disc(centre, radius), {0.5f, radius, radius},
               Enamel(FaceColour(colour, look) * 1.7f));
  });
}

Image PaintSlider(Size size, vec3 colour) {
  constexpr int kSquares = 7;
  const bool vertical = size.height > size.width;
  // The places of the squares are asked of the geometry instead of being worked out again here, so
  // the sheet follows any change to it.
  const SliderGeometry geometry(
      {.style = vertical ? ControlStyle::kVerticalSlider : ControlStyle::kHorizontalSlider,
       .size = size});
  // The sheet ends where the last square ends, which holds as long as no other frame lies further
  // right or below. The constant must equal the number of slider frames.
  const Rect last = geometry.FrameSource(SliderFrame{kSquares - 1});
  Image sheet({last.Right(), last.Bottom()});

  Relief track(size);
  const Shape groove = Box(track.Bounds().Inset(geometry.Square() * 0.18f));
  track.Lay(groove, {0, -2, 3}, Leather(kSoot));
  track.Lay(Rim(groove, 1.5f), {0.5f, 1.3f, 0.75f}, Metal(kGold * 0.7f));
  Paste(track.Light(), sheet, {});
  for (const SliderFrame frame : AllOf<SliderFrame, kSquares>()) {
    Paste(PaintSliderSquare(geometry.Square(), frame, vertical, colour), sheet,
          geometry.FrameSource(frame).TopLeft());
  }
  return sheet;
}

// The empty bar and then the full one: side by side when upright, else one above the other.
Image PaintMeter(Size size, vec3 colour) {
  // A meter of 100 by 20 has its full bar at (0, 20) on a sheet of 100 by 40; one of 20 by 100 has
  // it at (20, 0) on a sheet of 40 by 100.
  const Point second = size.height > size.width ? Point{size.width, 0} : Point{0, size.height};
  Image sheet({size.width + second.x, size.height + second.y});
  for (const bool full : {false, true}) {
    Relief relief(size);
    // The empty bar is laid as pressed and so looks hollow, while the full one stands out.
    LayBoss(relief, Box(relief.Bounds(), 3), 2, full ? Enamel(colour * 1.3f) : Leather(kSoot),
            full ? Look::kNormal : Look::kPressed);
    Paste(relief.Light(), sheet, full ? second : Point{});
  }
  return sheet;
}

}  // namespace kv::content
