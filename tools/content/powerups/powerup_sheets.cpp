#include "content/powerups/powerup_sheets.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "content/painting/image.h"
#include "content/powerups/motifs.h"
#include "content/rules/price_resources.h"
#include "core/text/format.h"
#include "data/research/research_costs.h"

namespace kv::content {
namespace {

constexpr int kBigSize = 90;
constexpr Size kSmallCell{32, 50};
constexpr int kMaxPips = 9;

constexpr auto kMaterials = std::to_array<Named<Finish (*)(vec3)>>({
    {"stone", Stone},
    {"bone", Parchment},
    {"leather", Leather},
    {"iron", Metal},
    {"enamel", Enamel},
});

constexpr auto kHallForms = std::to_array<Named<HallForm>>({
    {"castle", HallForm::kCastle},
    {"spire", HallForm::kSpire},
    {"tent", HallForm::kTent},
    {"pyramid", HallForm::kPyramid},
    {"mound", HallForm::kMound},
    {"tree", HallForm::kTree},
    {"barrow", HallForm::kBarrow},
});

constexpr auto kWeapons = std::to_array<Named<WeaponForm>>({
    {"sword", WeaponForm::kSword},
    {"axe", WeaponForm::kAxe},
    {"claw", WeaponForm::kClaw},
    {"spear", WeaponForm::kSpear},
});

struct Place {
  Motif motif = nullptr;
  int level = 0;  // 0 for a research that has no levels.
  // What of the big picture its price takes, which the production page writes over it.
  CostColumn costs;
};

RaceLook ReadLook(const Source& race) {
  return {.hallMaterial = race["material"].OneOf(kMaterials).value,
          .hall = Tint(race["hall"].Colour()),
          .roof = Tint(race["colour"].Colour()),
          .metal = Tint(race["metal"].Colour()),
          .field = Tint(race["field"].Colour()),
          .hallForm = race["hall_form"].OneOf(kHallForms).value,
          .weapon = race["weapon"].OneOf(kWeapons).value};
}

// The levels of a family of researches end in 0, 1, 2...; those of a building in 1, 2, 3...
int LevelOf(const std::string& code) {
  const char last = code.back();
  if (last < '0' || last > '9') return 0;
  return code.front() == 'P' ? last - '0' + 1 : last - '0';
}

std::optional<Place> ReadPlace(const Source& code, const Source& name) {
  const std::string text = code.Text();
  if (!name) {
    code.Complain("'" + text + "' has no picture: give it a motif");
    return std::nullopt;
  }
  const Motif motif = FindMotif(name.Text());
  if (motif == nullptr) {
    name.Complain("there is no motif named '" + name.Text() + "'");
    return std::nullopt;
  }
  return Place{motif, LevelOf(text)};
}

void LayFrame(Relief& relief, Area cell, const RaceLook& look, float scale) {
  relief.Lay(Box(cell.Inset(scale * 1), scale * 9), {0, scale * 3, scale * 4},
             look.hallMaterial(look.hall));
  relief.Lay(Box(cell.Inset(scale * 6), scale * 6), {scale * 3, scale * 1.5f, scale * 2, false},
             Enamel(look.field));
}

// Small gold studs, one for each level, so that the steps of a family tell apart.
void LayPips(Relief& relief, vec2 middle, int level, float pitch, float radius) {
  const int count = std::min(level, kMaxPips);
  for (int i = 0; i < count; ++i) {
    const vec2 at = middle + vec2((i - (count - 1) / 2.0f) * pitch, 0);
    relief.Lay(Grown(Disc(at, radius), 0.6f), {1, 1}, Flat(kSoot * 0.4f));
    relief.Lay(Disc(at, radius), {1, 1 + radius * 0.8f, radius}, Metal(kGold));
  }
}

// Where a motif's shapes reach in its square, in design units, from a painting of it alone.
Area MotifReach(const Place& place, const RaceLook& look) {
  Relief scratch({kBigSize, kBigSize});
  Brush brush(scratch, Area(vec2(0), vec2(kMotifSquare)), look);
  place.motif(brush, place.level);
  return brush.Reach();
}

// A motif enlarged to fill a room and centred in it: its square, and what of that it covers.
struct Framed {
  Area square;
  Area drawn;
};

Framed FrameMotif(const Area& reach, const Area& room) {
  const vec2 extent = reach.Extent();
  if (extent.x <= 0 || extent.y <= 0) return {room, room};
  const float scale = std::min(room.Extent().x / extent.x, room.Extent().y / extent.y);
  const vec2 low = room.Centre() - reach.Centre() * scale;
  return {{low, low + kMotifSquare * scale}, {low + reach.low * scale, low + reach.high * scale}};
}

// The production page writes the costs up the left of the big picture, a line for each resource
// from the bottom, so the motif and its studs keep out of there, as the pictures of units and
// buildings do: in the strip beside the costs, full height, unless the strip above them shows the
// motif much larger.
constexpr float kMotifLow = 10, kMotifHigh = 80;  // Inside the enamel field, clear of its edge.
constexpr float kStudsRoom = 8;                   // Below the motif.
constexpr float kCostGap = 2;
constexpr float kAboveMustGain = 1.25f;

Framed BigMotifPlace(const Place& place, const Area& reach, bool keep) {
  const float studs = place.level > 0 && !keep ? kStudsRoom : 0;
  const Area beside(vec2(CostColumnWidth(place.costs.digits) + kCostGap, kMotifLow),
                    vec2(kMotifHigh, kMotifHigh - studs));
  const float costsTop = static_cast<float>(CostColumnTop(place.costs.lines)) - kCostGap;
  const Area above(vec2(kMotifLow), vec2(kMotifHigh, std::min(costsTop, kMotifHigh) - studs));
  const vec2 extent = glm::max(reach.Extent(), vec2(1));
  const auto fits = [&extent](const Area& room) {
    return std::min(room.Extent().x / extent.x, room.Extent().y / extent.y);
  };
  return FrameMotif(reach, fits(above) > fits(beside) * kAboveMustGain ? above : beside);
}

Image PaintBig(const Place& place, const RaceLook& look) {
  Relief relief({kBigSize, kBigSize});
  const Area cell(vec2(0), vec2(kBigSize));
  LayFrame(relief, cell, look, 1);
  const bool keep = place.motif == FindMotif("hall");
  const Framed framed = BigMotifPlace(place, MotifReach(place, look), keep);
  Brush brush(relief, framed.square, look);
  place.motif(brush, place.level);
  if (!keep) {
    // Under the motif, closer together in the narrow strip.
    const float pitch = std::min(7.0f, framed.drawn.Extent().x / std::max(place.level, 1));
    LayPips(relief, {framed.drawn.Centre().x, framed.drawn.high.y + 4.5f}, place.level, pitch,
            std::min(2.6f, pitch * 0.4f));
  }
  return relief.Light();
}

Image PaintSmall(const Place& place, const RaceLook& look) {
  Relief relief(kSmallCell);
  LayFrame(relief, Area(vec2(0), vec2(kSmallCell.width, kSmallCell.height)), look, 0.4f);
  Brush brush(relief, Area(vec2(3, 8), vec2(29, 34)), look);
  place.motif(brush, place.level);
  if (place.motif != FindMotif("hall")) LayPips(relief, {16, 41}, place.level, 3.2f, 1.3f);
  return relief.Light();
}

// What cannot be bought yet: greyed and darkened, as the units' pictures are.
Image Dimmed(const Image& picture) {
  Image dim = picture;
  ForEachPoint(dim.Bounds(), [&](Point at) {
    vec4& pixel = dim[at];
    const float grey = glm::dot(vec3(pixel), vec3(0.3f, 0.55f, 0.15f));
    pixel = vec4(glm::mix(vec3(pixel), vec3(grey), 0.75f) * 0.55f, pixel.a);
  });
  return dim;
}

std::vector<Product> PaintSheets(const std::string& sheet, const std::vector<Place>& places,
                                 const RaceLook& look) {
  const int count = static_cast<int>(places.size());
  Image big({kBigSize * count, 2 * kBigSize});
  Image small({kSmallCell.width * count, kSmallCell.height});
  for (int i = 0; i < count; ++i) {
    const Image picture = PaintBig(places[i], look);
    Paste(picture, big, {kBigSize * i, 0});
    Paste(Dimmed(picture), big, {kBigSize * i, kBigSize});
    Paste(PaintSmall(places[i], look), small, {kSmallCell.width * i, 0});
  }
  return {Product::Entry("Assets/Graphics.xcr", "Powerups" + sheet + ".bmp", ToIndexedBmp(big)),
          Product::Entry("Assets/Graphics.xcr", "Powerups" + sheet + "_Small.bmp",
                         ToIndexedBmp(small))};
}

std::optional<Source> ReadRoster(const Workshop& workshop) {
  for (const Workshop::SourceFile& file : workshop.ListFiles("rules")) {
    if (file.nameInRoom == "roster.toml") return workshop.ReadSource(file);
  }
  return std::nullopt;
}

}  // namespace

void PlanPowerupSheets(Workshop& workshop) {
  const auto roster = ReadRoster(workshop);
  if (!roster) return;
  // A building's price comes from the cost model, which this stage does not run: its upgrade
  // leaves the costs the room of the most digits.
  const std::map<FourCc, int> buildingPrices = ReadBuildingPriceResources(workshop);
  for (const Source& file : workshop.ReadSources("screens")) {
    const Source powerups = file["powerups"];
    if (!powerups) continue;
    powerups.AllowOnly({"motifs", "races"});
    const Source motifs = powerups["motifs"];
    for (const auto& [name, race] : powerups["races"].Entries()) {
      race.AllowOnly({"sheet", "material", "hall", "colour", "metal", "field", "hall_form",
                      "weapon", "motifs"});
      const Source entry = (*roster)[name];
      if (!entry) {
        race.Complain("the roster has no race '" + name + "'");
        continue;
      }
      std::vector<Place> places;
      std::string inputs = race.Fingerprint();
      for (const Source& code : entry["research"].Items()) {
        const std::string text = code.Text();
        const Source own = race["motifs"][text];
        const Source motif = own ? own : motifs[text];
        const FourCc tag = FourCc::FromText(text);
        const auto building = buildingPrices.find(tag);
        const CostColumn costs = building != buildingPrices.end()
                                     ? CostColumn{building->second, kMostCostDigits}
                                     : CostColumnOf(GetResearchBaseCost(tag).amounts);
        if (auto place = ReadPlace(code, motif)) {
          place->costs = costs;
          places.push_back(*place);
        }
        if (motif) {
          inputs += text + "=" + motif.Text() + Format(":%d,%d;", costs.lines, costs.digits);
        }
      }
      if (places.empty()) continue;
      const std::string sheet = race["sheet"].Text();
      const RaceLook look = ReadLook(race);
      workshop.Add(
          Job{"Powerups" + sheet, inputs, [=] { return PaintSheets(sheet, places, look); }});
    }
  }
}

}  // namespace kv::content
