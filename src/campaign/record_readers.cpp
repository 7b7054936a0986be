// Reading one location, ambush or battle map file into the next row of its table.

#include "campaign/record_parts.h"
#include "campaign/scenario_files.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

using namespace campaign;

// Turns the XML text of a location, an ambush or a battle map into one row of the matching table
// in TheCampaign(). Each public reader gives AppendRecord its table, limit and root name, and a
// function that walks the root's children in document order; a Part function then picks the fields
// by the element's name. AppendRecord fills a local row and adds it only when the text parses, so
// a failed read leaves the table without a half-filled row. Codes stay plain text here, and
// ResolveCampaignReferences later turns them into indices.
constexpr std::array<std::pair<std::string_view, CampaignVictoryKind>, 11> kVictoryKinds{{
    {"standard", CampaignVictoryKind::kStandard},
    {"raze buildings", CampaignVictoryKind::kRazeBuildings},
    {"kill armies", CampaignVictoryKind::kKillArmies},
    {"assassins", CampaignVictoryKind::kAssassins},
    {"razefest", CampaignVictoryKind::kRazefest},
    {"slugfest", CampaignVictoryKind::kSlugfest},
    {"fortress", CampaignVictoryKind::kFortress},
    {"king of the castle", CampaignVictoryKind::kKingOfTheCastle},
    {"merchants", CampaignVictoryKind::kMerchants},
    {"pitched battle", CampaignVictoryKind::kPitchedBattle},
    {"capture the flag", CampaignVictoryKind::kCaptureTheFlag},
}};

// The ambush has two outcomes: index 0 is the victory and index 1 the other result. Rewards and
// diplomacy changes go to index 0 alone; a journal can go to either.
void ReadAmbushPart(const XmlElement* child, CampaignAmbush& ambush) {
  const std::string_view name = child->name;
  if (name == "Name") ambush.name = TextOf(child, kActionNameSize);
  if (name == "Description") ambush.description = TextOf(child, kParagraphSize);
  if (name == "Reward") AddAmbushReward(child, ambush.outcomes[0].rewards);
  if (name == "Chances") {
    // The order of the four chances is fixed by position: ally, friend, neutral, enemy. Code that
    // reads the array by index depends on it.
    ambush.chances = {NumberOf(child, "ally"), NumberOf(child, "friend"),
                      NumberOf(child, "neutral"), NumberOf(child, "enemy")};
  }
  if (name == "Diplomacy") AddDiplomacy(child, "race", ambush.outcomes[0].diplomacy);
  if (name == "Map") ambush.battleMapCode = AttributeOf(child, "code", kCodeSize);
  if (name == "Conditions") ReadConditions(child, ambush.conditions);
  if (name == "Journal") {
    // The comparison is exact, so a missing type, or "Victory" with a capital, files the journal
    // under outcome 1.
    const bool won = GetXmlAttribute(child, "type").value_or("") == "victory";
    ReadJournal(child, ambush.outcomes[won ? 0 : 1].journal);
  }
}

void ReadLocationLinks(const XmlElement* element, CampaignLocation& location) {
  location.links.clear();  // A second list starts again from its first link.
  for (const XmlElement* child : ChildrenNamed(element, "Link")) {
    // Stops at the first link without room, so the links kept are the first kMaxLinks in document
    // order.
    if (!HasRoom(location.links, kMaxLinks, "link")) break;
    const auto type = GetXmlAttribute(child, "type");
    // The target index is not set here, since the location it names may not be read yet. A link
    // without a type goes by land; with one, only the exact word "Land" does, so "land" or "Sea"
    // both give false.
    location.links.push_back({.code = AttributeOf(child, "code", kCodeSize),
                              .text = TextOf(child, kLineSize),
                              .travelTime = NumberOf(child, "traveltime"),
                              .byLand = !type || *type == "Land"});
  }
}

// An element that comes twice overwrites the single values of the first, while ambushes and
// actions are added to those already there.
void ReadLocationPart(const XmlElement* child, CampaignLocation& location) {
  const std::string_view name = child->name;
  if (name == "Name") location.name = TextOf(child, kNameSize);
  if (name == "Description") ReadParagraphs(child, location.description);
  if (name == "Diplomacy") {
    location.owner = NumberOf(child, "owner");
    location.enemy = NumberOf(child, "enemy");
    // An owner that is no campaign side becomes side 0, so later code can use the owner as a side
    // number.
    if (!IsCampaignSide(location.owner)) location.owner = 0;
  }
  if (name == "Position") {
    location.x = NumberOf(child, "x");
    location.y = NumberOf(child, "y");
  }
  if (name == "Text") {
    location.labelX = NumberOf(child, "x");
    location.labelY = NumberOf(child, "y");
  }
  if (name == "Links") ReadLocationLinks(child, location);
  if (name == "Ambushes") {
    for (const XmlElement* entry : ChildrenNamed(child, "Ambush")) {
      if (!HasRoom(location.ambushes, kMaxLocationAmbushes, "ambush of a location")) break;
      const std::string_view type = GetXmlAttribute(entry, "type").value_or("");
      // Any type other than "enter" or "leave", a missing one included, makes the ambush count for
      // both directions.
      location.ambushes.push_back({.code = AttributeOf(entry, "code", kCodeSize),
                                   .type = type == "enter"   ? CampaignAmbushType::kEnter
                                           : type == "leave" ? CampaignAmbushType::kLeave
                                                             : CampaignAmbushType::kBoth});
    }
  }
  if (name == "Actions") {
    for (const XmlElement* entry : ChildrenNamed(child, "Action")) {
      if (!HasRoom(location.actions, kMaxLocationActions, "action of a location")) break;
      location.actions.push_back({.code = AttributeOf(entry, "code", kCodeSize)});
    }
  }
  if (name == "Variables") {
    for (const XmlElement* entry : ChildrenNamed(child, "Variable")) {
      // The index attribute chooses the row, not the order in the file. RowAt can give null, and
      // that variable is then skipped while the loop goes on.
      CampaignVariable* row = RowAt(location.variables, NumberOf(entry, "index"),
                                    kMaxLocationVariables, "variable of a location");
      if (row != nullptr) *row = {AttributeOf(entry, "id", kCodeSize), NumberOf(entry, "value")};
    }
  }
  if (name == "Conditions") ReadConditions(child, location.conditions);
}

// Sides are stored by their id, so they may stand in the file in any order; sidePresent tells a
// side that was read from one that still has its defaults.
void ReadMapSide(const XmlElement* element, CampaignBattleMap& map) {
  const int slot = NumberOf(element, "id");
  // The check comes before the cast and before either array is touched, as both are indexed by the
  // slot.
  if (slot < 0 || slot >= static_cast<int>(kBattleSlots)) return ReportDropped("map side", slot);
  const auto at = static_cast<std::size_t>(slot);
  map.sidePresent[at] = true;
  CampaignBattleSide& side = map.sides[at];
  const int race = NumberOf(element, "race");
  // A race number outside the campaign sides falls back to the knights instead of being cast to an
  // enum value with no meaning.
  side.race = IsCampaignSide(race) ? static_cast<Race>(race) : Race::kKnight;
  side.resourceLevel = NumberOf(element, "resources");
  side.team = NumberOf(element, "team");
  // The attribute alone is not enough: nohero="0" leaves the hero in, nohero="1" takes him out.
  side.noHero = HasXmlAttribute(element, "nohero") && NumberOf(element, "nohero") != 0;
  side.noRetinue = HasXmlAttribute(element, "noretinue") && NumberOf(element, "noretinue") != 0;
  // Both levels are written only when their attribute is there, so that a missing one keeps the
  // row's default and is not mistaken for a level that was read.
  if (HasXmlAttribute(element, "ai")) side.computerLevel = NumberOf(element, "ai");
  if (HasXmlAttribute(element, "relativeai"))
    side.relativeComputerLevel = NumberOf(element, "relativeai");
}

// Every property of the hero is optional: a missing attribute, or a race or class that is not
// valid, leaves the default of CampaignBattleHero in place.
void ReadMapHero(const XmlElement* element, CampaignBattleMap& map) {
  const int slot = NumberOf(element, "id");
  if (slot < 0 || slot >= static_cast<int>(kBattleSlots)) return ReportDropped("map hero", slot);
  const auto at = static_cast<std::size_t>(slot);
  map.heroPresent[at] = true;
  CampaignBattleHero& hero = map.heroes[at];
  if (HasXmlAttribute(element, "race")) {
    const int race = NumberOf(element, "race");
    if (IsCampaignSide(race)) hero.race = static_cast<Race>(race);
  }
  if (HasXmlAttribute(element, "class")) {
    const auto heroClass = static_cast<HeroClass>(NumberOf(element, "class"));
    if (IsHeroClass(heroClass)) hero.heroClass = heroClass;
  }
  if (HasXmlAttribute(element, "level")) hero.level = NumberOf(element, "level");
  if (HasXmlAttribute(element, "relativelevel"))
    hero.relativeLevel = NumberOf(element, "relativelevel");
  // An element without text keeps the default name.
  if (GetXmlElementText(element)) hero.name = TextOf(element, kNameSize);
}

void ReadMapPart(const XmlElement* child, CampaignBattleMap& map) {
  const std::string_view name = child->name;
  if (name == "Name") {
    map.file = AttributeOf(child, "file", kCodeSize);
    // The name becomes part of a path, so it must not lead out of the scenario folder.
    if (!map.file.empty() && !IsBareFileName(map.file)) {
      WriteLogLine("Campaign: the battle map file \"%s\" is refused", map.file);
      map.file.clear();
    }
    // Tested after the refusal above, so a refused name, now empty, never counts as random.
    // "Random" and "RANDOM" both do.
    map.random = EqualsNoCase(map.file, "random");
  }
  if (name == "RandomData") {
    map.size = NumberOf(child, "size");
    map.terrain = NumberOf(child, "terrain");
    map.temples = NumberOf(child, "temples");
    map.animals = NumberOf(child, "animals");
    map.resources = NumberOf(child, "resources");
  }
  if (name == "Battle") {
    map.points = NumberOf(child, "points");
    map.hidden = NumberOf(child, "hidden");
    map.fog = NumberOf(child, "fog");
    map.level = NumberOf(child, "level");
    map.quests = NumberOf(child, "quests");
    const std::string_view word = GetXmlAttribute(child, "victory").value_or("");
    // FromWord compares exactly, so the table is searched here without regard to case: "Kill
    // Armies" finds kKillArmies. An unknown or missing word gives kStandard.
    const auto found = std::ranges::find_if(
        kVictoryKinds, [&](const auto& entry) { return EqualsNoCase(entry.first, word); });
    map.victory = found == kVictoryKinds.end() ? CampaignVictoryKind::kStandard : found->second;
  }
  if (name == "Side") ReadMapSide(child, map);
  if (name == "Hero") ReadMapHero(child, map);
}

}  // namespace

bool ReadCampaignLocationFile(std::string_view text) {
  return AppendRecord(TheCampaign().locations, kMaxLocations, text, "Location",
                      [](const XmlElement* root, CampaignLocation& location) {
                        // Runs only when the root is there; without it the row is still added,
                        // with its defaults and whatever code AttributeOf gives for a null
                        // element.
                        for (const XmlElement* child : root->Children()) {
                          ReadLocationPart(child, location);
                        }
                      });
}

bool ReadCampaignAmbushFile(std::string_view text) {
  return AppendRecord(TheCampaign().ambushes, kMaxAmbushes, text, "Ambush",
                      [](const XmlElement* root, CampaignAmbush& ambush) {
                        for (const XmlElement* child : root->Children()) {
                          ReadAmbushPart(child, ambush);
                        }
                      });
}

bool ReadCampaignBattleMapFile(std::string_view text) {
  return AppendRecord(TheCampaign().battleMaps, kMaxBattleMaps, text, "Map",
                      [](const XmlElement* root, CampaignBattleMap& map) {
                        for (const XmlElement* child : root->Children()) ReadMapPart(child, map);
                      });
}

}  // namespace kv
