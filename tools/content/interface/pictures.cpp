/*
 * Turns a picture's description into pixels, either as a ready strip from the kit or from layers.
 * For layers, PaintPicture runs PaintLayers once for each frame, and each run starts a new Relief,
 * lays the layers on it in the order written, and lights it at the end. The first telling key
 * found in a layer picks the function that lays it, while the tables below turn names in the text
 * into functions and kinds. Layers share just the relief and the height of the ground, so their
 * order matters.
 */
#include "content/interface/pictures.h"

#include <array>

#include "content/interface/fonts.h"
#include "content/interface/kit.h"
#include "content/painting/marks.h"
#include "content/painting/vista.h"

namespace kv::content {
namespace {

// The finish is made anew for each layer from a colour; `colour` serves when the layer names none.
struct Material {
  std::string_view name;
  Finish (*finish)(vec3);
  vec3 colour;
};

const auto kMaterials = std::to_array<Material>({
    {"gold", Metal, kGold},
    {"steel", Metal, kSteel},
    {"iron", Metal, kIron},
    {"stone", Stone, kGranite},
    {"parchment", Parchment, kVellum},
    {"enamel", Enamel, kCrimson},
    {"leather", Leather, kSoot},
    {"flat", Flat, kSoot},
    {"water", Water, kSoot},
});

constexpr auto kMarks = std::to_array<Named<MarkKind>>({
    {"tree", MarkKind::kTree},
    {"pine", MarkKind::kPine},
    {"peak", MarkKind::kPeak},
    {"hill", MarkKind::kHill},
    {"reed", MarkKind::kReed},
    {"wave", MarkKind::kWave},
    {"ruin", MarkKind::kRuin},
    {"dot", MarkKind::kDot},
});

// The function itself is the value, so that PaintLayers can compare it with LaySlab.
constexpr auto kKitParts = std::to_array<Named<void (*)(Relief&, Area, float)>>({
    {"slab", LaySlab},
    {"frame", LayFrame},
    {"well", LayWell},
    {"parchment", LayParchment},
    {"braid", LayBraid},
    {"studs", LayStuds},
});

constexpr auto kStrips = std::to_array<Named<Image (*)(Size, vec3)>>({
    {"button", PaintButton},
    {"check box", PaintCheckBox},
    {"radio button", PaintRadioButton},
    {"slider", PaintSlider},
    {"meter", PaintMeter},
});

vec2 ReadSpot(const Source& pair) { return {pair[0].Real(), pair[1].Real()}; }

std::vector<vec2> ReadSpots(const Source& list) {
  std::vector<vec2> spots;
  for (const Source& pair : list.Items()) spots.push_back(ReadSpot(pair));
  return spots;
}

// The first key found decides, in the order polygon, stroke, disc, lettering; a later one in the
// same layer is then not drawn. Lettering whose face does not open goes on to the box, as does a
// layer with none of these keys.
Shape ReadOutline(const Source& layer) {
  if (layer["polygon"]) {
    std::vector<vec2> corners = ReadSpots(layer["polygon"]);
    if (const float sway = layer["sway"].Real(0); sway > 0 && !corners.empty()) {
      // A coast drawn by hand: the way round is shaken as a line would be, and closed again.
      corners.push_back(corners.front());
      corners = Meander(corners, sway, layer["seed"].Int(1));
      corners.pop_back();
    }
    return Polygon(corners);
  }
  if (layer["stroke"]) return Stroke(ReadSpots(layer["stroke"]), layer["width"].Real());
  if (layer["disc"]) return Disc(ReadSpot(layer["disc"]), layer["radius"].Real());
  if (layer["lettering"]) {
    if (const auto face = OpenFontFace(layer["face"])) {
      return Lettering(*face, layer["lettering"].Text(), ReadSpot(layer["at"]), layer["size"].Int(),
                       layer["tracking"].Real(0));
    }
  }
  return Box(layer["box"].ToRect(), layer["radius"].Real(0));
}

VistaPlan ReadVista(const Source& vista, vec2 size) {
  vista.AllowOnly({"sun", "shore", "crag", "crag_width", "towers"});
  VistaPlan plan{size, ReadSpot(vista["sun"]), vista["shore"].Real(), ReadSpot(vista["crag"]),
                 vista["crag_width"].Real()};
  for (const Source& tower : vista["towers"].Items()) {
    tower.AllowOnly({"x", "width", "top", "roof"});
    plan.towers.push_back(
        {tower["x"].Real(), tower["width"].Real(), tower["top"].Real(), tower["roof"].Real(0)});
  }
  return plan;
}

// Around a coast: lines on the water that fade as they go out.
void LayRipples(Relief& relief, const Shape& shape, const Source& ripples) {
  ripples.AllowOnly({"count", "spacing", "width", "colour", "strength"});
  const int count = ripples["count"].Int(3);
  const float spacing = ripples["spacing"].Real(6);
  const vec3 colour = Tint(ripples["colour"].Colour(Rgb{200, 220, 224}));
  for (int i = 1; i <= count; ++i) {
    // Worked out from the left, so the division is one of floats. By default the three lines get
    // 0.5, 0.33 and 0.17, at 6, 12 and 18 out from the shape. A count of 0 skips the loop, and the
    // division with it.
    const float strength = ripples["strength"].Real(0.5f) * (count + 1 - i) / count;
    relief.Tint(Rim(Grown(shape, spacing * i), ripples["width"].Real(1.2f)), colour, strength, 0.4f,
                0);
  }
}

// Many small signs, scattered over an area, set out along a line, or at the points given.
void LayMarks(Relief& relief, const Source& layer) {
  layer.AllowOnly({"marks", "over", "along", "at", "spacing", "sway", "size", "colour", "outline",
                   "seed", "above"});
  const MarkStyle style{layer["marks"].OneOf(kMarks).value, layer["size"].Real(8),
                        Tint(layer["colour"].Colour(Rgb{90, 110, 60})), layer["outline"].Real(0)};
  const int seed = layer["seed"].Int(1);
  const float spacing = layer["spacing"].Real(style.size);
  std::vector<vec2> feet;
  // `over` goes before `along`, and `at` is read only when both are absent.
  if (layer["over"]) {
    feet = ScatterOver(Polygon(ReadSpots(layer["over"])), spacing, seed);
  } else if (layer["along"]) {
    feet = SpacedAlong(ReadSpots(layer["along"]), spacing, layer["sway"].Real(0), seed);
  } else {
    feet = ReadSpots(layer["at"]);
  }
  // A wood drawn over a coast keeps to the land.
  const float above = layer["above"].Real(-1e6f);
  for (std::size_t i = 0; i < feet.size(); ++i) {
    // The height is that of the relief as laid so far, so the coast must come earlier among the
    // layers. Skipped feet still use up their index: with seed 2 the foot at index 5 gets 2005
    // whether or not its neighbours are drawn, so a change of `above` does not alter the marks
    // that stay.
    if (relief.HeightAt(feet[i]) > above)
      LayMark(relief, style, feet[i], seed * 1000 + static_cast<int>(i));
  }
}

void LayRiverLayer(Relief& relief, const Source& layer) {
  layer.AllowOnly({"river", "width", "sway", "colour", "outline", "seed"});
  const auto line = Meander(ReadSpots(layer["river"]), layer["sway"].Real(0), layer["seed"].Int(1));
  // Here `width` is a pair, unlike the single number of a stroke.
  const vec2 widths = layer["width"] ? ReadSpot(layer["width"]) : vec2(2, 5);
  LayRiver(relief, line, widths, Tint(layer["colour"].Colour(Rgb{60, 100, 120})),
           layer["outline"].Real(0));
}

void LayTint(Relief& relief, const Source& layer) {
  layer.AllowOnly({"tint", "colour", "strength", "softness", "ragged", "above"});
  relief.Tint(Polygon(ReadSpots(layer["tint"])), Tint(layer["colour"].Colour()),
              layer["strength"].Real(1), layer["softness"].Real(1), layer["ragged"].Real(0),
              layer["above"].Real(-1e6f));
}

// `time` runs from 0 to 1 over the frames.
void LayShape(Relief& relief, const Source& layer, float ground, float time) {
  // ReadOutline reads the same layer, so this list holds its keys too; a key added in either place
  // must be added here.
  layer.AllowOnly({"polygon", "stroke",  "disc",    "lettering", "box",      "width",
                   "radius",  "face",    "at",      "size",      "tracking", "rim",
                   "turn",    "spin",    "of",      "colour",    "rise",     "bevel",
                   "cut",     "outline", "ripples", "sway",      "seed"});
  Shape shape = ReadOutline(layer);
  // Ripples follow the whole outline, so they are laid before `rim` narrows the shape.
  if (layer["ripples"]) LayRipples(relief, shape, layer["ripples"]);
  if (layer["rim"]) shape = Rim(shape, layer["rim"].Real());
  // The turn is about the centre of the picture, not of the shape, so a shape off centre travels
  // round it. A spin of 1 over 4 frames adds 0, 0.25, 0.5 and 0.75.
  if (const float turns = layer["turn"].Real(0) + layer["spin"].Real(0) * time; turns != 0) {
    shape = Turned(shape, relief.Bounds().Centre(), turns);
  }
  // Laid before the shape itself, so that the shape lies over it and the grown margin shows
  // around.
  if (const float outline = layer["outline"].Real(0); outline > 0) {
    relief.Lay(Grown(shape, outline), {ground, ground}, Flat(kSoot * 0.4f));
  }

  const Material& material = layer["of"].OneOf(kMaterials);
  const vec3 colour = layer["colour"] ? Tint(layer["colour"].Colour()) : material.colour;
  const float bevel = layer["bevel"].Real(2);
  // Without `rise` the height follows the bevel: a bevel of 2 gives 1.6, so on top of one slab the
  // two heights are 4 and 5.6.
  relief.Lay(shape,
             {ground, ground + layer["rise"].Real(bevel * 0.8f), bevel, !layer["cut"].Flag()},
             material.finish(colour));
}

Image PaintLayers(const Source& picture, float time) {
  Relief relief(picture["size"].ToSize());
  float ground = 0;
  for (const Source& layer : picture["layers"].Items()) {
    if (layer["vista"]) {
      // Grown by 1 so that the edge of the box falls outside the picture.
      relief.Lay(Grown(Box(relief.Bounds()), 1), {},
                 Vista(ReadVista(layer["vista"], relief.Bounds().Extent())));
    } else if (layer["marks"]) {
      LayMarks(relief, layer);
    } else if (layer["river"]) {
      LayRiverLayer(relief, layer);
    } else if (layer["tint"]) {
      LayTint(relief, layer);
    } else if (layer["kit"]) {
      // Only a slab is a ground for what follows; wells and the rest lie side by side in it.
      layer.AllowOnly({"kit", "rect"});
      const auto lay = layer["kit"].OneOf(kKitParts).value;
      lay(relief, layer["rect"] ? layer["rect"].ToRect() : relief.Bounds(), ground);
      // The ground rises for every later kit part and shape, even where the slab's rect does not
      // reach: after two slabs it is 8.
      if (lay == LaySlab) ground += kSlabHeight;
    } else {
      LayShape(relief, layer, ground, time);
    }
  }
  // The first frame has time 0 and goes without, so a picture of one frame has no glint. With 4
  // frames the others get 0.2, 0.4 and 0.6.
  if (picture["glint"].Flag() && time > 0) relief.Glint(time * 0.8f);
  return relief.Light();
}

}  // namespace

Image PaintPicture(const Source& picture) {
  // A strip goes by its size and colour alone; `frames` and `layers` are not read.
  if (picture["strip"]) {
    const vec3 colour = picture["colour"] ? Tint(picture["colour"].Colour()) : kCrimson;
    return picture["strip"].OneOf(kStrips).value(picture["size"].ToSize(), colour);
  }
  // Zero or less counts as one frame, so Stack gets at least one image. The time, i / count, stops
  // short of 1, so a full spin does not end on a copy of its first frame.
  const int count = std::max(picture["frames"].Int(1), 1);
  std::vector<Image> frames;
  for (int i = 0; i < count; ++i)
    frames.push_back(PaintLayers(picture, static_cast<float>(i) / count));
  return Stack(frames);
}

}  // namespace kv::content
