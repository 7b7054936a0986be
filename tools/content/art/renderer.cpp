#include "content/art/renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <span>

namespace kv::content::art {
namespace {

constexpr int kSamplesAcross = 2;  // Each pixel is the mean of 2 x 2 rays.
constexpr float kCellPixels = 3;   // Parts are sorted into cells of this size.
constexpr float kSurface = 0.01f;  // A ray nearer than this has met the model.
constexpr int kMarchSteps = 96;
constexpr float kSameSurface = 0.6f;  // Rays of one pixel that meet this close share their light.
const vec3 kToKey = glm::normalize(vec3(-1, -0.4f, 1.55f));  // From the upper left.
const vec3 kToFill = glm::normalize(vec3(1, -0.2f, 0.35f));
const vec3 kToRim = glm::normalize(vec3(0.35f, 1, 0.45f));  // From behind.
const vec3 kKeyColour(1.08f, 0.97f, 0.8f);
const vec3 kFillColour(0.26f, 0.32f, 0.46f);
const vec3 kRimColour(0.55f, 0.55f, 0.5f);

float Luminance(vec3 colour) { return glm::dot(colour, vec3(0.3f, 0.55f, 0.15f)); }

// The parts whose spheres fall into each cell of a plane, seen along the plane's normal.
class Cells {
 public:
  Cells(vec3 right, vec3 up, const std::vector<Bounds>& bounds) : right_(right), up_(up) {
    std::vector<glm::vec4> spans;  // Left, bottom, right, top, in cells.
    const float stretch = std::max(glm::length(up), 1.0f);
    glm::vec4 all(1e9f, 1e9f, -1e9f, -1e9f);
    for (const Bounds& sphere : bounds) {
      const vec2 middle(glm::dot(sphere.centre, right), glm::dot(sphere.centre, up));
      const glm::vec4 span(middle.x - sphere.radius, middle.y - sphere.radius * stretch,
                           middle.x + sphere.radius, middle.y + sphere.radius * stretch);
      spans.push_back(span / kCellPixels);
      all = glm::vec4(glm::min(vec2(all), vec2(spans.back())),
                      glm::max(vec2(all.z, all.w), vec2(spans.back().z, spans.back().w)));
    }
    if (bounds.empty()) return;
    first_ = glm::ivec2(std::floor(all.x), std::floor(all.y));
    count_ = glm::ivec2(std::floor(all.z), std::floor(all.w)) - first_ + 1;
    cells_.resize(static_cast<std::size_t>(count_.x) * count_.y);
    for (int part = 0; part < std::ssize(spans); ++part) {
      const glm::ivec2 low = glm::ivec2(glm::floor(vec2(spans[part]))) - first_;
      const glm::ivec2 high = glm::ivec2(glm::floor(vec2(spans[part].z, spans[part].w))) - first_;
      for (int y = low.y; y <= high.y; ++y) {
        for (int x = low.x; x <= high.x; ++x) cells_[y * count_.x + x].push_back(part);
      }
    }
  }

  std::span<const int> At(vec3 point) const {
    const glm::ivec2 cell =
        glm::ivec2(glm::floor(vec2(glm::dot(point, right_), glm::dot(point, up_)) / kCellPixels)) -
        first_;
    if (cell.x < 0 || cell.y < 0 || cell.x >= count_.x || cell.y >= count_.y) return {};
    return cells_[cell.y * count_.x + cell.x];
  }

 private:
  vec3 right_, up_;
  glm::ivec2 first_{0}, count_{0};
  std::vector<std::vector<int>> cells_;
};

struct Sample {
  bool hit = false;
  vec3 colour{0};
  float side = 0;
  float shade = 0;
  float depth = 0;
};

class Tracer {
 public:
  Tracer(const Scene& scene, const Camera& camera)
      : scene_(scene),
        up_(0, camera.groundScale, camera.heightScale),
        forward_(glm::normalize(vec3(0, camera.heightScale, -camera.groundScale))),
        bounds_(BoundsWithBlend(scene.parts)),
        screen_(vec3(1, 0, 0), up_, bounds_),
        lightRight_(glm::normalize(glm::cross(kToKey, vec3(0, 0, 1)))),
        light_(lightRight_, glm::cross(lightRight_, kToKey), bounds_) {}

  // A point of the screen, in pixels from the ground point, with y upwards. A ray that meets the
  // same surface as `beside`, a ray of the same pixel, takes its light rather than working it out
  // again; the four rays of a pixel still find its edges.
  Sample Trace(vec2 screen, const Sample* beside) const {
    const vec3 origin =
        vec3(screen.x, 0, 0) + up_ * (screen.y / glm::dot(up_, up_)) - forward_ * 500.0f;
    // Nearest first, so that the parts behind are passed over. Each thread keeps its lists from
    // ray to ray, since a picture casts millions of rays.
    thread_local std::vector<std::pair<float, int>> entries;
    thread_local std::vector<int> near;
    entries.clear();
    near.clear();
    float from = 1e9f, to = -1e9f;
    for (const int part : screen_.At(origin)) {
      if (const auto span = Meets(part, origin, forward_)) {
        entries.emplace_back(span->x, part);
        from = std::min(from, span->x);
        to = std::max(to, span->y);
      }
    }
    std::ranges::sort(entries);
    for (const auto& entry : entries) near.push_back(entry.second);
    Sample sample;
    float t = std::max(from, 0.0f);
    for (int step = 0; !near.empty() && t < to && step < kMarchSteps; ++step) {
      const vec3 point = origin + forward_ * t;
      const float distance = Distance(near, point);
      if (distance < kSurface) {
        sample.hit = true;
        sample.depth = t;
        if (beside != nullptr && std::abs(beside->depth - t) < kSameSurface) {
          sample.colour = beside->colour;
          sample.side = beside->side;
          sample.shade = beside->shade;
        } else {
          Shade(near, point, sample);
        }
        return sample;
      }
      t += std::max(distance * 0.9f, kSurface);
    }
    return sample;
  }

  // How dark the figure's shadow is on the ground seen at this point of the screen. Soft as it
  // is, once for each pixel is enough.
  float GroundShadow(vec2 screen) const {
    const vec3 origin = vec3(screen.x, 0, 0) + up_ * (screen.y / glm::dot(up_, up_));
    return 1 - SoftShadow(origin - forward_ * (origin.z / forward_.z), 0.5f);
  }

 private:
  static std::vector<Bounds> BoundsWithBlend(const std::vector<Part>& parts) {
    std::vector<Bounds> bounds;
    for (const Part& part : parts) {
      Bounds sphere = BoundsOf(part);
      sphere.radius += part.blend + 0.05f;
      bounds.push_back(sphere);
    }
    return bounds;
  }

  // Where a ray enters and leaves a part's sphere, if it does.
  std::optional<vec2> Meets(int part, vec3 origin, vec3 direction) const {
    const vec3 offset = origin - bounds_[part].centre;
    const float b = glm::dot(offset, direction);
    const float c = glm::dot(offset, offset) - bounds_[part].radius * bounds_[part].radius;
    const float d = b * b - c;
    if (d < 0) return std::nullopt;
    const float root = std::sqrt(d);
    if (-b + root < 0) return std::nullopt;
    return vec2(-b - root, -b + root);
  }

  // A part whose sphere lies farther off than the nearest surface so far, and its blend, cannot
  // change the answer, and is passed over without working out its shape.
  float Distance(std::span<const int> parts, vec3 point) const {
    float distance = 1e9f, share = 0;
    for (const int part : parts) {
      const float blend = scene_.parts[part].blend;
      if (IsBeyond(part, point, distance + blend)) continue;
      distance = SmoothMin(distance, CutDistanceTo(scene_.parts[part], point), blend, share);
    }
    return distance;
  }

  // Whether the part's sphere lies farther from the point than this, without a square root.
  bool IsBeyond(int part, vec3 point, float reach) const {
    const float outside = reach + bounds_[part].radius;
    const vec3 offset = point - bounds_[part].centre;
    return outside < 0 || glm::dot(offset, offset) > outside * outside;
  }

  // What the surface is made of here, melted together where parts blend.
  Material MaterialAt(std::span<const int> parts, vec3 point, vec3 normal) const {
    float distance = 1e9f, share = 0;
    Material mixed;
    for (const int part : parts) {
      distance = SmoothMin(distance, CutDistanceTo(scene_.parts[part], point),
                           scene_.parts[part].blend, share);
      const Material& own = scene_.materials[scene_.parts[part].material];
      mixed.colour = glm::mix(own.colour * PatternTint(scene_.parts[part], point, normal),
                              mixed.colour, share);
      mixed.metal = glm::mix(own.metal, mixed.metal, share);
      mixed.side = glm::mix(own.side, mixed.side, share);
      mixed.shine = glm::mix(own.shine, mixed.shine, share);
      mixed.glow = glm::mix(own.glow, mixed.glow, share);
    }
    return mixed;
  }

  vec3 Normal(std::span<const int> parts, vec3 point) const {
    constexpr float h = 0.05f;
    const vec3 a(1, -1, -1), b(-1, -1, 1), c(-1, 1, -1), d(1, 1, 1);
    const vec3 sum = a * Distance(parts, point + a * h) + b * Distance(parts, point + b * h) +
                     c * Distance(parts, point + c * h) + d * Distance(parts, point + d * h);
    return glm::length(sum) > 1e-9f ? glm::normalize(sum) : -forward_;
  }

  // 1 in full light, less where the model stands between the point and the key light.
  float SoftShadow(vec3 point, float start) const {
    thread_local std::vector<int> near;
    near.clear();
    float to = 0;
    for (const int part : light_.At(point)) {
      if (const auto span = Meets(part, point, kToKey)) {
        near.push_back(part);
        to = std::max(to, span->y);
      }
    }
    float light = 1;
    for (float t = start; !near.empty() && t < to;) {
      const float distance = Distance(near, point + kToKey * t);
      light = std::min(light, 5 * distance / t);
      if (light < 0.01f) return 0;
      t += std::clamp(distance, 0.3f, 2.5f);
    }
    return glm::smoothstep(0.0f, 1.0f, std::clamp(light, 0.0f, 1.0f));
  }

  // Six steps out along the normal: the less room there is, the darker the crease.
  float Openness(std::span<const int> parts, vec3 point, vec3 normal) const {
    float closed = 0, weight = 1;
    for (int i = 1; i <= 6; ++i) {
      const float step = 0.55f * i;
      closed += weight * (step - Distance(parts, point + normal * step));
      weight *= 0.75f;
    }
    return std::clamp(1 - 0.16f * closed, 0.0f, 1.0f);
  }

  // A sky that is not there, for metal to mirror: bright at the horizon, dark below it.
  static vec3 FalseSky(vec3 direction) {
    const float z = direction.z;
    if (z >= 0) {
      return glm::mix(vec3(0.98f, 0.93f, 0.82f), vec3(0.32f, 0.42f, 0.62f),
                      std::pow(std::min(z * 1.4f, 1.0f), 0.5f));
    }
    return glm::mix(vec3(0.42f, 0.36f, 0.28f), vec3(0.08f, 0.07f, 0.06f),
                    std::pow(std::min(-z * 2.5f, 1.0f), 0.6f));
  }

  void Shade(std::span<const int> near, vec3 point, Sample& sample) const {
    const vec3 normal = Normal(near, point);
    const Material material = MaterialAt(near, point, normal);
    const vec3 toEye = -forward_;
    const float shadow = SoftShadow(point + normal * 0.1f, 0.3f);
    const float open = Openness(near, point, normal);
    const float key = std::max(glm::dot(normal, kToKey), 0.0f) * shadow;
    const float fill = std::max(glm::dot(normal, kToFill), 0.0f);
    const float edge = std::pow(1 - std::max(glm::dot(normal, toEye), 0.0f), 2.5f);
    const float rim = edge * std::max(glm::dot(normal, kToRim) + 0.3f, 0.0f);
    const vec3 ambient =
        glm::mix(vec3(0.2f, 0.17f, 0.12f), vec3(0.36f, 0.4f, 0.48f), normal.z * 0.5f + 0.5f) * open;
    const vec3 light = kKeyColour * key + kFillColour * fill + ambient;
    const vec3 halfway = glm::normalize(kToKey + toEye);
    const float gloss = 12 + 60 * material.shine;
    const float highlight =
        std::pow(std::max(glm::dot(normal, halfway), 0.0f), gloss) * shadow * material.shine;

    const vec3 matte = material.colour * light;
    const vec3 mirror = material.colour *
                        (0.35f + 0.65f * FalseSky(glm::reflect(forward_, normal))) *
                        (0.45f + 0.55f * open) * (0.6f + 0.4f * shadow);
    vec3 colour = glm::mix(matte, mirror * 1.1f + matte * 0.2f, material.metal) +
                  kKeyColour * highlight * (0.4f + 0.6f * material.metal) + kRimColour * rim * 0.5f;
    // Darker towards the feet, so that figures stand on the ground rather than float above it.
    colour *= glm::mix(0.7f, 1.0f, glm::smoothstep(0.0f, scene_.height * 0.45f, point.z));
    colour = glm::mix(colour, material.colour, material.glow);

    sample.side = material.side;
    sample.shade = Luminance(colour) / std::max(Luminance(material.colour), 0.05f) * 0.62f;
    sample.colour = glm::clamp(colour, 0.0f, 1.0f);
  }

  const Scene& scene_;
  vec3 up_;
  vec3 forward_;
  std::vector<Bounds> bounds_;
  Cells screen_;
  vec3 lightRight_;
  Cells light_;
};

// The four rays of a pixel become one pixel: figure, shadow or nothing.
ShotPixel Gather(std::span<const Sample> samples, float& depth, auto groundShadow) {
  int hits = 0;
  ShotPixel pixel;
  float side = 0;
  depth = 1e9f;
  for (const Sample& sample : samples) {
    if (sample.hit) {
      ++hits;
      pixel.colour += sample.colour;
      side += sample.side;
      pixel.shade += sample.shade;
      depth = std::min(depth, sample.depth);
    }
  }
  if (2 * hits >= std::ssize(samples)) {
    pixel.colour /= static_cast<float>(hits);
    pixel.shade /= static_cast<float>(hits);
    pixel.kind = 2 * side >= hits ? ShotPixel::kSide : ShotPixel::kColour;
    return pixel;
  }
  pixel = {};
  pixel.shade = std::clamp(groundShadow(), 0.0f, 1.0f);
  pixel.kind = pixel.shade > 0.12f ? ShotPixel::kShadow : ShotPixel::kEmpty;
  return pixel;
}

bool IsFigure(const ShotPixel& pixel) {
  return pixel.kind == ShotPixel::kColour || pixel.kind == ShotPixel::kSide;
}

// Sharpens, darkens the pixels that lie behind a nearer edge, and rings the figure with a line of
// half its darkness, so that it reads against any ground.
void Finish(Shot& shot, const std::vector<float>& depths) {
  const Shot before = shot;
  const Size size = shot.size;
  const auto depthAt = [&](int x, int y) { return depths[y * size.width + x]; };
  constexpr std::array<Point, 4> kBeside{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      ShotPixel& pixel = shot.At(x, y);
      vec3 around(0);
      float aroundShade = 0;
      int figures = 0, sides = 0;
      bool behindEdge = false;
      for (const Point step : kBeside) {
        const int nx = x + step.x, ny = y + step.y;
        if (nx < 0 || ny < 0 || nx >= size.width || ny >= size.height) continue;
        const ShotPixel& next = before.At(nx, ny);
        if (!IsFigure(next)) continue;
        ++figures;
        sides += next.kind == ShotPixel::kSide;
        around += next.colour;
        aroundShade += next.shade;
        if (IsFigure(pixel) && depthAt(nx, ny) < depthAt(x, y) - 2.5f) behindEdge = true;
      }
      if (IsFigure(pixel)) {
        if (figures == 4) {
          pixel.colour =
              glm::clamp(pixel.colour + 0.35f * (pixel.colour - around / 4.0f), 0.0f, 1.0f);
          pixel.shade += 0.35f * (pixel.shade - aroundShade / 4);
        }
        if (behindEdge) {
          pixel.colour *= 0.7f;
          pixel.shade *= 0.7f;
        }
      } else if (figures > 0) {
        pixel.kind = 2 * sides > figures ? ShotPixel::kSide : ShotPixel::kColour;
        pixel.colour = around / static_cast<float>(figures) * 0.42f;
        pixel.shade = aroundShade / static_cast<float>(figures) * 0.42f;
      }
    }
  }
}

}  // namespace

Shot Render(const Scene& scene, const Camera& camera, Size size, Point hotspot) {
  const Tracer tracer(scene, camera);
  Shot shot{size, std::vector<ShotPixel>(static_cast<std::size_t>(size.width) * size.height)};
  std::vector<float> depths(shot.pixels.size());
  std::array<Sample, kSamplesAcross * kSamplesAcross> samples;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const Sample* shaded = nullptr;
      for (int i = 0; i < std::ssize(samples); ++i) {
        const vec2 inside((i % kSamplesAcross + 0.5f) / kSamplesAcross,
                          (i / kSamplesAcross + 0.5f) / kSamplesAcross);
        samples[i] = tracer.Trace(vec2(x - hotspot.x + inside.x, hotspot.y - y - inside.y), shaded);
        if (shaded == nullptr && samples[i].hit) shaded = &samples[i];
      }
      shot.At(x, y) = Gather(samples, depths[y * size.width + x], [&] {
        if (!scene.shadow) return 0.0f;
        return tracer.GroundShadow(vec2(x - hotspot.x + 0.5f, hotspot.y - y - 0.5f));
      });
    }
  }
  Finish(shot, depths);
  return shot;
}

Rect ScreenExtent(const std::vector<Part>& parts, const Camera& camera) {
  vec2 low(1e9f), high(-1e9f);
  const auto add = [&](vec3 point, float radius) {
    const vec2 screen(point.x, point.y * camera.groundScale + point.z * camera.heightScale);
    low = glm::min(low, screen - radius);
    high = glm::max(high, screen + radius);
  };
  for (const Part& part : parts) {
    const Bounds sphere = BoundsOf(part);
    add(sphere.centre, sphere.radius + part.blend);
    // Its shadow on the ground, softened a little beyond the sphere.
    const float across = std::max(sphere.centre.z, 0.0f) / kToKey.z;
    add(vec3(vec2(sphere.centre) - vec2(kToKey) * across, 0), sphere.radius * 1.2f);
  }
  // Screen y runs down.
  return Rect{static_cast<int>(std::floor(low.x)) - 2, -static_cast<int>(std::ceil(high.y)) - 2,
              static_cast<int>(std::ceil(high.x - low.x)) + 4,
              static_cast<int>(std::ceil(high.y - low.y)) + 4};
}

}  // namespace kv::content::art
