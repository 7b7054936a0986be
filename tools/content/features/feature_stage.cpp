#include "content/features/feature_stage.h"

#include <algorithm>
#include <set>

#include "content/words/word_stages.h"
#include "core/stored_record.h"
#include "data/types/scenery_type.h"

namespace kv::content {
namespace {

// The game keeps the first 19 letters of a name in the type record.
constexpr std::size_t kMaxName = 19;
constexpr std::size_t kMaxFamilyName = 19;

struct Feature {
  SceneryType type;
  int icon = 0;
  int delay = 0;
  int firstFrame = 0;
};

// Scenery codes begin with an F; the letters after it say how much it hides behind it.
FourCc ReadFeatureCode(const Source& value) {
  const std::string text = value.Text();
  const bool fits =
      text.size() == FourCc::kLength && text[0] == 'F' && std::ranges::all_of(text, [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
      });
  if (!fits) value.Complain("'" + text + "' is no four-letter code beginning with F");
  return FourCc::FromText(text);
}

// The marks that the battle's minimap draws for scenery, in the order of its sheet of small marks.
enum class MapMark { kNone = 0, kBroadleaves = 1, kConifers = 2, kThicket = 3, kRock = 4 };

// Woods, thickets and stones show on the minimap unless a feature names a mark of its own; the
// letters after the F say which it is, as they say how much it hides.
MapMark MapMarkOf(FourCc code) {
  const std::string kind = code.Text().substr(1, 2);
  if (kind == "PP") return MapMark::kConifers;
  if (kind == "PB" || kind == "PW" || kind == "PM") return MapMark::kBroadleaves;
  if (kind == "SH") return MapMark::kThicket;
  if (kind == "RB" || kind == "SA") return MapMark::kRock;
  return MapMark::kNone;
}

int ReadNumber(const Source& value, std::string_view name, int highest) {
  const int number = value.Int(0);
  if (number < 0 || number > highest) {
    value.Complain("'" + std::string(name) + "' should lie from 0 to " + std::to_string(highest));
  }
  return std::clamp(number, 0, highest);
}

Feature ReadFeature(const Source& entry) {
  entry.AllowOnly({"code", "name", "footprint", "walk_through", "flat", "ambient_sound", "icon",
                   "delay", "first_frame"});
  Feature feature;
  feature.type.code = ReadFeatureCode(entry["code"]);
  const std::string name = entry["name"].Text(kMaxName);
  if (name.empty()) entry.Complain("'name' is missing");
  feature.type.name = std::string_view(name);
  const Size size = entry["footprint"] ? entry["footprint"].ToSize() : Size{1, 1};
  if (size.width < 1 || size.height < 1 || size.width > TypeFootprint::kMaxWidth ||
      size.height > TypeFootprint::kMaxHeight) {
    entry["footprint"].Complain("is no footprint");
  }
  feature.type.footprint = {.width = std::clamp(size.width, 1, TypeFootprint::kMaxWidth),
                            .height = std::clamp(size.height, 1, TypeFootprint::kMaxHeight)};
  feature.type.nonBlocking = entry["walk_through"].Flag();
  feature.type.flat = entry["flat"].Flag();
  if (feature.type.flat && !feature.type.nonBlocking) {
    entry["flat"].Complain("is only for what can be walked through");
  }
  feature.type.ambientSound = entry["ambient_sound"].Flag();
  feature.icon = entry["icon"] ? ReadNumber(entry["icon"], "icon", 255)
                               : static_cast<int>(MapMarkOf(feature.type.code));
  feature.delay = ReadNumber(entry["delay"], "delay", 10000);
  feature.firstFrame = ReadNumber(entry["first_frame"], "first_frame", 255);
  return feature;
}

std::string FeatureLine(const Feature& feature) {
  return "  <Feature name=\"" + EscapeXml(std::string(feature.type.name.View())) + "\" id=\"" +
         feature.type.code.Text() + "\" delay=\"" + std::to_string(feature.delay) + "\" frame1=\"" +
         std::to_string(feature.firstFrame) + "\" icon=\"" + std::to_string(feature.icon) +
         "\"/>\n";
}

}  // namespace

// Each file is one family: its list, and an archive of the same name with the type records.
void PlanFeatures(Workshop& workshop) {
  std::set<FourCc> written;
  for (const Workshop::SourceFile& file : workshop.ListFiles("features")) {
    if (file.path.extension() != ".toml") continue;
    const Source source = workshop.ReadSource(file);
    source.AllowOnly({"family", "feature"});
    const std::string family = source["family"].Text(kMaxFamilyName);
    if (family.empty()) {
      source.Complain("'family' is missing");
      continue;
    }
    const std::string archive = "Assets/Features/" + family + ".xcr";
    std::string list = "<?xml version=\"1.0\"?>\n<Features name=\"" + EscapeXml(family) + "\">\n";
    for (const Source& entry : source["feature"].Items()) {
      const Feature feature = ReadFeature(entry);
      if (!written.insert(feature.type.code).second) {
        entry["code"].Complain(feature.type.code.Text() + " is written twice");
        continue;
      }
      list += FeatureLine(feature);
      const auto bytes = WriteRecord(feature.type);
      workshop.Add(Product::Entry(archive, feature.type.code.Text() + ".FEA",
                                  Bytes(bytes.begin(), bytes.end())));
    }
    workshop.Add(Product::TextFile("Assets/Features/" + family + ".en", list + "</Features>\n"));
  }
}

}  // namespace kv::content
