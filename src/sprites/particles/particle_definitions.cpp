/*
 * Reads the XML files in the particle folder into a fixed registry of definitions, then answers
 * lookups by id or by place among the permanent ones. LoadParticleDefinitions fills the registry,
 * with ReadChild sorting each child element into the fields it sets. The lookups search just the
 * first `count` entries, so they find nothing until a load has run. Spawning hands a system a
 * reference into the registry, not a copy, so an entry must not move or change while a system uses
 * it.
 */
#include "sprites/particles/particle_definitions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>
#include <string>

#include "core/files/file_list.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "core/xml/xml_document.h"
#include "core/xml/xml_element.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

constexpr std::string_view kFolder = "Assets\\Particles\\";
constexpr std::string_view kDefinitionElement = "Particle";
constexpr int kLargestSizeClass = 4;
// AlphaLevel turns percentages round on this scale: 0 percent gives 15, 100 gives 0, and 50 gives
// 15 - 750 / 100 = 8, since the division drops the fraction.
constexpr int kOpaqueLevel = 15;

// Entries stay where they are, since systems keep pointers to their definitions.
struct ParticleDefinitionRegistry {
  std::array<ParticleDefinition, kMaxParticleDefinitions> definitions{};
  int count = 0;
};
ParticleDefinitionRegistry registry;

// Upper and lower case both pass, but the length must be exactly three, so a missing attribute
// counts as no. The casts are needed because std::tolower is undefined for negative char values.
bool IsYes(std::string_view text) {
  return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'y' &&
         std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
         std::tolower(static_cast<unsigned char>(text[2])) == 's';
}

// A percentage of opacity, as a level of the glow's bias.
int AlphaLevel(int percent) { return kOpaqueLevel - percent * kOpaqueLevel / 100; }

// A missing attribute reads as empty text, so the caller needs no separate test for it.
std::string_view TextAttribute(const XmlElement* element, std::string_view name) {
  return GetXmlAttribute(element, name).value_or("");
}

int Int(const XmlElement* element, std::string_view name) {
  return GetXmlAttributeInt(element, name);
}

Point PointOf(const XmlElement* element, std::string_view x, std::string_view y) {
  return {Int(element, x), Int(element, y)};
}

ParticleSpread SpreadOf(const XmlElement* element) {
  return {PointOf(element, "x", "y"), PointOf(element, "varx", "vary")};
}

// Takes a track of any value type, as it touches just the span. The caller sets `target`, and the
// plain element of the pair sets `initial`, so the two elements may come in either order.
void SetSpan(auto& track, const XmlElement* element) {
  track.start = Int(element, "start");
  track.end = Int(element, "end");
}

// A child given twice overwrites what the first gave.
void ReadChild(ParticleDefinition& definition, const XmlElement& child) {
  const XmlElement* e = &child;
  const std::string_view name = child.name;
  if (name == "Number") {
    definition.total = Int(e, "total");
    // InitParticleSystem makes this many slots, so a negative number becomes none.
    definition.maxAlive = std::max(Int(e, "max"), 0);
    definition.perRelease = Int(e, "release");
    definition.releaseInterval = Int(e, "interval");
    definition.particleLife = Int(e, "life");
  } else if (name == "Graphics") {
    definition.look.initial = {Int(e, "frame"), AlphaLevel(Int(e, "alpha"))};
    definition.redChance = Int(e, "red");
    definition.greenChance = Int(e, "green");
    definition.blueChance = Int(e, "blue");
  } else if (name == "AnimGraphics") {
    // Without this element `end` stays 0, so the look never leaves its initial value. The other
    // Anim elements work the same way.
    SetSpan(definition.look, e);
    definition.look.target = {Int(e, "frame"), AlphaLevel(Int(e, "alpha"))};
  } else if (name == "Emitter") {
    definition.emitter.initial = SpreadOf(e);
  } else if (name == "AnimEmitter") {
    SetSpan(definition.emitter, e);
    definition.emitter.target = SpreadOf(e);
  } else if (name == "Velocity") {
    definition.velocity.initial = SpreadOf(e);
  } else if (name == "AnimVelocity") {
    SetSpan(definition.velocity, e);
    definition.velocity.target = SpreadOf(e);
  } else if (name == "Force") {
    definition.force.initial = PointOf(e, "x", "y");
  } else if (name == "AnimForce") {
    SetSpan(definition.force, e);
    definition.force.target = PointOf(e, "x", "y");
  } else if (name == "PForce") {
    definition.particleForce.initial = PointOf(e, "x", "y");
  } else if (name == "AnimPForce") {
    SetSpan(definition.particleForce, e);
    definition.particleForce.target = PointOf(e, "x", "y");
  }
}

// A file that cannot be read, or holds no definition, leaves the entry empty.
ParticleDefinition LoadParticleDefinition(const std::string& path) {
  ParticleDefinition definition;
  XmlDocument document;
  document.SetXmlDocumentFile(path);
  if (!document.LoadXmlDocument()) return definition;
  const XmlElement* element = document.FindXmlElement(kDefinitionElement);
  if (element == nullptr) return definition;

  definition.name = TextAttribute(element, "name");
  definition.id = TextAttribute(element, "id");
  definition.graphic = FourCc::FromText(TextAttribute(element, "graphic"));
  definition.temporary = IsYes(TextAttribute(element, "temporary"));
  definition.lifetime = Int(element, "lifetime");
  // The boxes come in five sizes.
  definition.sizeClass = std::clamp(Int(element, "size"), 0, kLargestSizeClass);
  for (const XmlElement* child : element->Children()) ReadChild(definition, *child);
  return definition;
}

// English uses the plain extension. In another language the language code is itself the extension,
// so the files of all languages can share one folder.
std::string SearchPattern() {
  if (GetLanguageId() == LanguageId::kEnglish) return Format("%s*.xml", kFolder);
  return Format("%s*.%s", kFolder, LanguageCode());
}

}  // namespace

void LoadParticleDefinitions() {
  // Entries are refilled in place, so a pointer from an earlier load would see new contents.
  // Systems made from the old definitions must be gone by now.
  registry = {};
  FileSearch search;
  for (std::optional<std::string> name = search.FindFirstFileName(SearchPattern());
       name && registry.count < kMaxParticleDefinitions; name = search.FindNextFileName()) {
    // The count rises for each file found, even one that gave an empty definition. Once the
    // registry is full, the remaining files are left out.
    registry.definitions[registry.count++] = LoadParticleDefinition(std::string(kFolder) + *name);
  }
  // Reached both when the files run out and when the registry is full, so the search is closed
  // either way.
  search.EndFileSearch();
}

ParticleSystemMapObject* SpawnParticleSystemByName(Point worldPixel, std::string_view id) {
  const auto used = std::span(registry.definitions).first(registry.count);
  // Where two files give the same id, the one loaded first wins.
  const auto found = std::ranges::find_if(
      used, [id](const ParticleDefinition& each) { return each.id.View() == id; });
  if (found == used.end()) return nullptr;
  return AllocParticleSystemObject(worldPixel, *found);
}

int CountPermanentParticleDefs() {
  return static_cast<int>(
      std::ranges::count_if(std::span(registry.definitions).first(registry.count),
                            [](const ParticleDefinition& each) { return !each.temporary; }));
}

// Counts from 0, so `n` should be below CountPermanentParticleDefs. A negative or larger `n` gives
// null.
const ParticleDefinition* GetNthPermanentParticleDef(int n) {
  for (const ParticleDefinition& each : std::span(registry.definitions).first(registry.count)) {
    // The order of the tests matters: `n` goes down only at a permanent entry. With permanent,
    // temporary, permanent and n = 1, the first lowers n to 0, the second is passed over and the
    // third is returned.
    if (!each.temporary && n-- == 0) return &each;
  }
  return nullptr;
}

}  // namespace kv
