// A campaign is written as places, actions, ambushes and battle maps in TOML; the stage checks that
// everything a record names is there (places, actions, ambushes, battle maps, items, bands of
// mercenaries, units, variables, bonuses and videos) and writes each record as one XML file.
#include "content/campaign/campaign_stage.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/campaign/campaign_xml.h"
#include "core/text/format.h"
#include "core/xml/xml_document.h"
#include "platform/files.h"
#include "scenario/scenario_header.h"

namespace kv::content {
namespace {

using campaign::XmlFile;
using campaign::XmlTag;

constexpr std::string_view kArchive = "English/Campaign.xcr";
constexpr std::string_view kStart = "LOC_SUNDEREDISLE";
constexpr int kMapExtent = 1200;
// More than this at once and the menu's close row falls off its ten rows.
constexpr std::size_t kMaxOfferedActions = 7;
constexpr std::size_t kMaxLocationActions = 12;
constexpr std::size_t kMaxLinks = 16;
constexpr std::size_t kMaxConditions = 8;
constexpr std::size_t kMaxRewards = 4;
constexpr std::size_t kMaxOffers = 8;
constexpr std::size_t kMaxParagraphs = 4;
constexpr std::size_t kMaxVariables = 20;
constexpr std::size_t kCodeLength = 31;

constexpr std::array<std::string_view, 16> kSides{
    "knight",   "dwarf",    "undead",   "barbarian", "minotaur",   "orc",
    "high elf", "wood elf", "dark elf", "fey",       "dark dwarf", "daemon",
    "empire",   "saurian",  "swarm",    "blightfolk"};

constexpr std::array<std::string_view, 16> kNamingSets{
    "standard",       "generic evil",     "knightly male", "knightly female",
    "human male",     "human female",     "elven male",    "elven female",
    "dwarven male",   "dwarven female",   "wizard male",   "wizard female",
    "barbarian male", "barbarian female", "draconic",      "fey"};

constexpr std::array<std::string_view, 7> kActionTypes{"message", "merchant", "tavern", "battle",
                                                       "xp",      "retinue",  "choice"};
// The words of the action files for the kinds above.
constexpr std::array<std::string_view, 7> kActionWords{"message", "item",    "mercenary", "battle",
                                                       "xp",      "retinue", "choice"};

constexpr std::array<std::string_view, 6> kTests{"eq", "gt", "lt", "ge", "le", "ne"};

constexpr std::array<std::string_view, 11> kVictories{
    "standard",  "raze buildings", "kill armies",     "assassins",
    "razefest",  "slugfest",       "fortress",        "king of the castle",
    "merchants", "pitched battle", "capture the flag"};

constexpr std::array<std::string_view, 23> kBonusWords{"armor",
                                                       "combat",
                                                       "resistance",
                                                       "vision",
                                                       "speed attack",
                                                       "mana regen",
                                                       "immunity disease",
                                                       "speed",
                                                       "hero skill",
                                                       "cold resistance",
                                                       "fire resistance",
                                                       "electricity resistance",
                                                       "magic resistance",
                                                       "morale",
                                                       "spell casting",
                                                       "spell range",
                                                       "mana discount",
                                                       "assassin",
                                                       "vampirism",
                                                       "critical hit",
                                                       "immunity poison",
                                                       "life regen",
                                                       "none"};

template <std::size_t N>
int IndexOf(const std::array<std::string_view, N>& words, std::string_view word) {
  const auto found = std::ranges::find(words, word);
  return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

// The game's XML reader drops raw quotes and apostrophes from a text, as the item table writes
// them, so names are compared without them.
std::string WithoutQuotes(std::string name) {
  std::erase_if(name, [](char c) { return c == '\'' || c == '"'; });
  return name;
}

// What the rest of the content offers a campaign to name.
struct Known {
  std::map<std::string, int> items;        // By name: the number in the item table, from 1.
  std::map<std::string, int> mercenaries;  // Likewise.
  std::set<std::string> units;
  std::map<std::string, std::string> maps;  // Skirmish map name: its scenario's path.
  std::map<std::string, int> sides;         // Skirmish map name: how many sides it has.
};

std::map<std::string, int> NamesInTable(const Workshop& workshop, std::string_view file,
                                        std::string_view root, std::string_view row) {
  std::map<std::string, int> names;
  for (const auto& [path, name] : workshop.ListFiles("files")) {
    if (!name.ends_with(file)) continue;
    XmlDocument document;
    if (!document.LoadXmlText(ReadTextFile(path.native()).value_or(""))) continue;
    const XmlElement* table = document.FindXmlElement(root);
    if (table == nullptr) continue;
    // The game numbers items and bands from 1, as their tables' headers say.
    int index = 1;
    for (const XmlElement* entry : table->Children()) {
      if (entry->name != row) continue;
      for (const XmlElement* child : entry->Children()) {
        if (child->name == "Name") names.emplace(GetXmlElementText(child).value_or(""), index);
      }
      ++index;
    }
  }
  return names;
}

Known FindKnown(Workshop& workshop) {
  Known known;
  known.items = NamesInTable(workshop, "Items.xml", "Items", "Item");
  known.mercenaries = NamesInTable(workshop, "Mercenaries.xml", "Mercenaries", "Mercenary");
  for (const Source& file : workshop.ReadSources("rules")) {
    for (const Source& unit : file["unit"].Items()) known.units.insert(unit["code"].Text());
  }
  for (const Product& product : workshop.Products()) {
    // Skirmish maps, and the maps that are drawn for the campaign alone.
    const bool skirmish = product.path.starts_with("Scenario/") && product.path.ends_with(".SCN");
    const bool own =
        product.path.starts_with("CampaignScenario/") && product.path.ends_with(".scn");
    if (skirmish || own) {
      const std::size_t folder = product.path.find('/') + 1;
      const std::string name = product.path.substr(folder, product.path.size() - folder - 4);
      known.maps[name] = product.path;
      ScenarioHeader header;
      if (ReadRecord(ByteSpan(product.content), header)) known.sides[name] = header.playerCount;
    }
  }
  return known;
}

constexpr std::array<std::string_view, 10> kTerrains{
    "clear", "grass", "high grass", "oasis", "lava", "sand", "cavern", "snow", "water", "jungle"};

template <class Row>
using Table = std::vector<std::pair<std::string, Row>>;

// Every record of the campaign in the order written, with the source it was written in.
struct Records {
  Table<Source> locations, actions, ambushes, battleMaps, bonuses, cutScenes;
  std::vector<std::pair<std::string, int>> globals;
  std::vector<Source> hints, conversations;
  std::optional<Source> journal;
};

template <class Row>
const Row* Find(const Table<Row>& table, std::string_view code) {
  const auto found = std::ranges::find(table, code, &std::pair<std::string, Row>::first);
  return found == table.end() ? nullptr : &found->second;
}

template <class Row>
int IndexIn(const Table<Row>& table, std::string_view code) {
  const auto found = std::ranges::find(table, code, &std::pair<std::string, Row>::first);
  return found == table.end() ? -1 : static_cast<int>(found - table.begin());
}

void Collect(const Source& list, Table<Source>& into, std::string_view key, std::string_view what) {
  for (const Source& entry : list.Items()) {
    const std::string code = entry[key].Text();
    if (code.empty() || code.size() > kCodeLength) {
      entry[key].Complain(
          Format("a %s needs a code of 1 to %d characters", what, static_cast<int>(kCodeLength)));
      continue;
    }
    if (const Source* earlier = Find(into, code)) {
      entry.Complain(Format("%s %s is already given at %s", what, code, earlier->Place()));
      continue;
    }
    into.emplace_back(code, entry);
  }
}

Records ReadRecords(const Workshop& workshop) {
  Records records;
  for (const Source& file : workshop.ReadSources("campaign")) {
    file.AllowOnly({"location", "action", "ambush", "battle_map", "variables", "bonus", "hint",
                    "cut_scene", "journal", "conversation"});
    Collect(file["location"], records.locations, "code", "place");
    Collect(file["action"], records.actions, "code", "action");
    Collect(file["ambush"], records.ambushes, "code", "ambush");
    Collect(file["battle_map"], records.battleMaps, "code", "battle map");
    Collect(file["cut_scene"], records.cutScenes, "video", "cut scene");
    Collect(file["bonus"], records.bonuses, "name", "bonus");
    for (const auto& [id, value] : file["variables"].Entries()) {
      if (Find(records.globals, id) != nullptr)
        value.Complain("variable " + id + " is given twice");
      records.globals.emplace_back(id, value.Int());
    }
    for (const Source& hint : file["hint"].Items()) records.hints.push_back(hint);
    for (const Source& talk : file["conversation"].Items()) records.conversations.push_back(talk);
    if (file["journal"]) records.journal = file["journal"];
  }
  return records;
}

// Writes the records, and complains about whatever one names that is not there.
class Writer {
 public:
  Writer(Workshop& workshop, const Records& records, Known known)
      : workshop_(workshop), records_(records), known_(std::move(known)) {}

  void WriteAll();

 private:
  void Entry(std::string name, const std::string& text) {
    workshop_.Add(
        Product::Entry(std::string(kArchive), std::move(name), Bytes(text.begin(), text.end())));
  }
  // "file:line: code: message".
  static void Complain(const Source& where, std::string_view code, std::string_view message) {
    where.Complain(std::string(code) + ": " + std::string(message));
  }

  int Side(const Source& word, std::string_view code) const;
  // The variable must be global, or one of each place's own.
  void CheckVariable(const Source& where, std::string_view code, const std::string& id,
                     const std::vector<std::string>& places) const;
  XmlTag Condition(const Source& condition, std::string_view code,
                   const std::vector<std::string>& places, bool effects) const;
  void Conditions(XmlTag& into, const Source& list, std::string_view code,
                  const std::vector<std::string>& places, bool effects) const;
  XmlTag Paragraphs(std::string name, const Source& texts, std::string_view code) const;
  void Reward(XmlTag& into, const Source& reward, std::string_view code, bool ambush,
              std::optional<int> choice) const;
  void Outcome(XmlTag& into, const Source& outcome, std::string_view code, bool ambush,
               std::optional<int> choice) const;
  XmlTag Journal(const Source& journal, std::string_view code) const;
  std::vector<std::string> PlacesNaming(std::string_view code, std::string_view list) const;
  static void CheckOnce(const Source& action, std::string_view code, std::string_view kind);

  void WriteLocation(const std::string& code, const Source& place);
  void WriteAction(const std::string& code, const Source& action);
  void WriteAmbush(const std::string& code, const Source& ambush);
  void WriteBattleMap(const std::string& code, const Source& map);
  void WriteGlobals();
  void WriteHints();
  void WriteCutScenes();
  void WriteJournal();
  void WriteConversations();

  Workshop& workshop_;
  const Records& records_;
  Known known_;
  std::set<std::string> scenarios_;
};

int Writer::Side(const Source& word, std::string_view code) const {
  const int side = IndexOf(kSides, word.Text());
  if (side < 0) Complain(word, code, "'" + word.Text() + "' is none of the sixteen peoples");
  return std::max(side, 0);
}

std::vector<std::string> Writer::PlacesNaming(std::string_view code, std::string_view list) const {
  std::vector<std::string> places;
  for (const auto& [place, source] : records_.locations) {
    for (const Source& entry : source[list].Items()) {
      const std::string named = entry.IsText() ? entry.Text() : entry["code"].Text();
      if (named == code) places.push_back(place);
    }
  }
  return places;
}

void Writer::CheckVariable(const Source& where, std::string_view code, const std::string& id,
                           const std::vector<std::string>& places) const {
  if (Find(records_.globals, id) != nullptr) return;
  for (const std::string& place : places) {
    const Source* source = Find(records_.locations, place);
    if (source == nullptr || !(*source)["variables"][id]) {
      Complain(where, code, "no global variable and no variable of " + place + " is named " + id);
      return;
    }
  }
  if (places.empty()) Complain(where, code, "no global variable is named " + id);
}

XmlTag Writer::Condition(const Source& condition, std::string_view code,
                         const std::vector<std::string>& places, bool effects) const {
  condition.AllowOnly(
      {"check", "diplomacy", "victory", "defeat", "is", "value", "rating", "set", "add"});
  XmlTag tag("Condition");
  if (condition["diplomacy"]) {
    tag.Set("type", "diplomacy").Set("side", Side(condition["diplomacy"], code));
    tag.Set("action", condition["is"].Text()).Set("rating", condition["rating"].Int());
    if (IndexOf(kTests, condition["is"].Text()) < 0) Complain(condition, code, "no such test");
    return tag;
  }
  for (const std::string_view kind : {"victory", "defeat"}) {
    if (!condition[kind]) continue;
    if (!effects) Complain(condition, code, "a place's conditions are tests only");
    const std::string id = condition[kind].Text();
    CheckVariable(condition, code, id, places);
    const bool add = static_cast<bool>(condition["add"]);
    tag.Set("type", kind).Set("action", add ? "add" : "assign").Set("id", id);
    tag.Set("value", add ? condition["add"].Int() : condition["set"].Int());
    return tag;
  }
  const std::string id = condition["check"].Text();
  CheckVariable(condition, code, id, places);
  if (IndexOf(kTests, condition["is"].Text()) < 0) Complain(condition, code, "no such test");
  tag.Set("type", "check").Set("action", condition["is"].Text()).Set("id", id);
  tag.Set("value", condition["value"].Int());
  return tag;
}

void Writer::Conditions(XmlTag& into, const Source& list, std::string_view code,
                        const std::vector<std::string>& places, bool effects) const {
  const std::vector<Source> conditions = list.Items();
  if (conditions.empty()) return;
  if (conditions.size() > kMaxConditions) Complain(list, code, "at most 8 conditions");
  XmlTag tag("Conditions");
  for (const Source& condition : conditions) tag.Add(Condition(condition, code, places, effects));
  into.Add(tag);
}

XmlTag Writer::Paragraphs(std::string name, const Source& texts, std::string_view code) const {
  XmlTag tag(std::move(name));
  const std::vector<Source> paragraphs = texts.Items();
  if (paragraphs.size() > kMaxParagraphs) Complain(texts, code, "at most 4 paragraphs");
  for (const Source& paragraph : paragraphs) {
    tag.Add(XmlTag("Paragraph").Text(paragraph.Text(1023)));
  }
  return tag;
}

XmlTag Writer::Journal(const Source& journal, std::string_view code) const {
  journal.AllowOnly({"important", "text"});
  XmlTag tag = Paragraphs("Journal", journal["text"], code);
  tag.Set("important", journal["important"].Flag() ? "yes" : "no");
  return tag;
}

void Writer::Reward(XmlTag& into, const Source& reward, std::string_view code, bool ambush,
                    std::optional<int> choice) const {
  reward.AllowOnly(
      {"crowns", "xp", "item", "video", "variable", "value", "bonus", "text", "short"});
  XmlTag tag("Reward");
  if (choice) tag.Set("choice", *choice);
  if (reward["crowns"]) tag.Set("type", "crowns").Set("data", reward["crowns"].Int());
  if (reward["xp"]) tag.Set("type", "xp").Set("data", reward["xp"].Int());
  if (reward["item"]) {
    const auto item = known_.items.find(WithoutQuotes(reward["item"].Text()));
    if (item == known_.items.end())
      Complain(reward["item"], code, "the item table has no such item");
    tag.Set("type", "item").Set("data", item == known_.items.end() ? 0 : item->second);
  }
  if (reward["video"]) {
    if (Find(records_.cutScenes, reward["video"].Text()) == nullptr) {
      Complain(reward["video"], code, "no cut scene is written for that video");
    }
    tag.Set("type", "video").Set("data", reward["video"].Text());
  }
  if (reward["variable"] || reward["bonus"]) {
    if (ambush) Complain(reward, code, "an ambush gives no variables and no bonuses");
  }
  if (reward["variable"]) {
    const std::string id = reward["variable"].Text();
    CheckVariable(reward, code, id, PlacesNaming(code, "actions"));
    tag.Set("type", "variable").Set("data", reward["value"].Int()).Set("name", id);
  }
  if (reward["bonus"]) {
    const int bonus = IndexIn(records_.bonuses, reward["bonus"].Text());
    if (bonus < 0) Complain(reward["bonus"], code, "no bonus has that name");
    tag.Set("type", "bonus").Set("data", std::max(bonus, 0));
  }
  if (reward["short"]) tag.Set("shorttext", reward["short"].Text(127));
  if (reward["text"]) tag.Text(reward["text"].Text(127));
  into.Add(tag);
}

// The rewards, the changes of standing and the journal of a battle's victory or of an option.
void Writer::Outcome(XmlTag& into, const Source& outcome, std::string_view code, bool ambush,
                     std::optional<int> choice) const {
  const std::vector<Source> rewards = outcome["rewards"].Items();
  if (rewards.size() > kMaxRewards) Complain(outcome["rewards"], code, "at most 4 rewards");
  for (const Source& reward : rewards) Reward(into, reward, code, ambush, choice);
  for (const Source& change : outcome["diplomacy"].Items()) {
    change.AllowOnly({"side", "change", "min", "max"});
    XmlTag tag("Diplomacy");
    if (choice) tag.Set("choice", *choice);
    tag.Set(ambush ? "race" : "side", Side(change["side"], code));
    tag.Set("modification", change["change"].Int()).Set("min", change["min"].Int(-20));
    tag.Set("max", change["max"].Int(20));
    into.Add(tag);
  }
}

// A battle, a choice or a hire happens once only by its conditions: a test that it has not
// happened, and an effect that marks it. A choice's first option counts as a defeat.
void Writer::CheckOnce(const Source& action, std::string_view code, std::string_view kind) {
  if (kind != "battle" && kind != "choice" && kind != "retinue") return;
  if (action["replayable"].Flag()) return;
  bool tested = false;
  bool marked = false;
  bool markedOnDefeat = false;
  for (const Source& condition : action["conditions"].Items()) {
    tested |= static_cast<bool>(condition["check"]);
    marked |= static_cast<bool>(condition["victory"]);
    markedOnDefeat |= static_cast<bool>(condition["defeat"]);
  }
  if (!tested || !marked || (kind == "choice" && !markedOnDefeat)) {
    Complain(action, code,
             kind == "choice" ? "a choice made once tests a variable and sets it on either option"
                              : "an action done once tests a variable and sets it on victory");
  }
}

void Writer::WriteLocation(const std::string& code, const Source& place) {
  place.AllowOnly({"code", "name", "description", "owner", "enemy", "at", "label", "links",
                   "ambushes", "actions", "variables", "conditions"});
  XmlTag root("Location");
  root.Set("code", code);
  root.Add(XmlTag("Name").Text(place["name"].Text(31)));
  root.Add(Paragraphs("Description", place["description"], code));
  root.Add(XmlTag("Diplomacy")
               .Set("owner", Side(place["owner"], code))
               .Set("enemy", Side(place["enemy"], code)));
  const Point at = place["at"].ToPoint();
  if (at.x < 0 || at.y < 0 || at.x >= kMapExtent || at.y >= kMapExtent) {
    Complain(place["at"], code, "a place lies on the map of 1200 by 1200 pixels");
  }
  root.Add(XmlTag("Position").Set("x", at.x).Set("y", at.y));
  const Point label = place["label"] ? place["label"].ToPoint() : at + Point{14, -8};
  root.Add(XmlTag("Text").Set("x", label.x).Set("y", label.y));

  const std::vector<Source> links = place["links"].Items();
  if (links.size() > kMaxLinks) Complain(place["links"], code, "at most 16 ways");
  XmlTag ways("Links");
  for (const Source& link : links) {
    link.AllowOnly({"to", "days", "way", "sea"});
    const std::string to = link["to"].Text();
    if (Find(records_.locations, to) == nullptr) Complain(link["to"], code, "no place " + to);
    if (link["days"].Int() < 1) Complain(link["days"], code, "a journey takes a day or more");
    // A way by land is written from both ends, or the way back would sail.
    const Source* back = Find(records_.locations, to);
    if (back != nullptr && !link["sea"].Flag()) {
      const auto returns = std::ranges::any_of((*back)["links"].Items(), [&](const Source& other) {
        return other["to"].Text() == code;
      });
      if (!returns) Complain(link, code, "a way by land is written at both its ends");
    }
    ways.Add(XmlTag("Link")
                 .Set("code", to)
                 .Set("traveltime", link["days"].Int())
                 .Set("type", link["sea"].Flag() ? "Sea" : "Land")
                 .Text(link["way"].Text(127)));
  }
  root.Add(ways);

  XmlTag ambushes("Ambushes");
  for (const Source& ambush : place["ambushes"].Items()) {
    ambush.AllowOnly({"code", "on"});
    const std::string name = ambush["code"].Text();
    if (Find(records_.ambushes, name) == nullptr) Complain(ambush, code, "no ambush " + name);
    const std::string on = ambush["on"].Text();
    if (on != "enter" && on != "leave" && on != "both") {
      Complain(ambush["on"], code, "an ambush strikes on 'enter', 'leave' or 'both'");
    }
    ambushes.Add(XmlTag("Ambush").Set("code", name).Set("type", on));
  }
  root.Add(ambushes);

  const std::vector<Source> actions = place["actions"].Items();
  if (actions.size() > kMaxLocationActions) Complain(place["actions"], code, "at most 12 actions");
  XmlTag listed("Actions");
  for (const Source& action : actions) {
    if (Find(records_.actions, action.Text()) == nullptr) {
      Complain(action, code, "no action " + action.Text());
    }
    listed.Add(XmlTag("Action").Set("code", action.Text()));
  }
  root.Add(listed);

  XmlTag variables("Variables");
  int index = 0;
  for (const auto& [id, value] : place["variables"].Entries()) {
    variables.Add(XmlTag("Variable").Set("index", index++).Set("id", id).Set("value", value.Int()));
  }
  if (index > static_cast<int>(kMaxVariables)) Complain(place, code, "at most 20 variables");
  root.Add(variables);
  Conditions(root, place["conditions"], code, {code}, false);
  Entry(code + ".loc", XmlFile(root));
}

void Writer::WriteAction(const std::string& code, const Source& action) {
  action.AllowOnly({"code",    "type",      "name",    "help",   "replayable",  "conditions",
                    "message", "sell",      "price",   "offers", "description", "map",
                    "cost",    "cost_text", "victory", "defeat", "heading",     "picture",
                    "race",    "unit",      "options"});
  const int type = IndexOf(kActionTypes, action["type"].Text());
  if (type < 0) {
    Complain(action["type"], code,
             "an action is a message, merchant, tavern, battle, xp, "
             "retinue or choice");
    return;
  }
  const std::string_view kind = kActionTypes[static_cast<std::size_t>(type)];
  const std::vector<std::string> places = PlacesNaming(code, "actions");
  if (places.empty()) Complain(action, code, "no place offers it");
  XmlTag root("Action");
  root.Set("code", code).Set("type", kActionWords[static_cast<std::size_t>(type)]);
  if (action["replayable"].Flag()) root.Set("replayable", 1);
  root.Add(XmlTag("Name").Text(action["name"].Text(47)));
  root.Add(XmlTag("Help").Text(action["help"].Text(127)));
  Conditions(root, action["conditions"], code, places, true);
  CheckOnce(action, code, kind);
  if (kind == "message" || kind == "choice" || kind == "xp" || kind == "retinue") {
    root.Add(XmlTag("Message").Text(action["message"].Text(1023)));
  }
  if (kind == "xp" || kind == "retinue")
    root.Add(XmlTag("Heading").Text(action["heading"].Text(127)));
  if (kind == "merchant" || kind == "tavern") {
    const std::vector<Source> offers = action["offers"].Items();
    if (offers.empty() || offers.size() > kMaxOffers) Complain(action, code, "1 to 8 offers");
    const bool merchant = kind == "merchant";
    XmlTag list(merchant ? "Items" : "Mercenaries");
    if (merchant) {
      root.Add(XmlTag("Sell").Set("price", action["sell"].Int()));
      list.Set("price", action["price"].Int());
    }
    for (const Source& offer : offers) {
      offer.AllowOnly({"item", "band", "random", "side", "chance", "min", "max"});
      XmlTag tag(merchant ? "Item" : "Mercenary");
      const bool random = offer["random"].Flag();
      tag.Set("type", random ? "random" : "fixed").Set("chance", offer["chance"].Int(100));
      tag.Set("minquality", offer["min"].Int(0)).Set("maxquality", offer["max"].Int(0));
      if (!merchant) tag.Set("side", offer["side"] ? Side(offer["side"], code) : 0);
      if (!random) {
        const Source name = offer[merchant ? "item" : "band"];
        const auto& table = merchant ? known_.items : known_.mercenaries;
        const auto found = table.find(WithoutQuotes(name.Text()));
        if (found == table.end())
          Complain(name, code,
                   "no " + std::string(merchant ? "item" : "band of mercenaries") + " is named " +
                       name.Text());
        tag.Set("index", found == table.end() ? 0 : found->second);
      }
      list.Add(tag);
    }
    root.Add(list);
  }
  if (kind == "battle") {
    root.Add(XmlTag("Description").Text(action["description"].Text(1023)));
    const std::string map = action["map"].Text();
    if (Find(records_.battleMaps, map) == nullptr)
      Complain(action["map"], code, "no battle map " + map);
    root.Add(XmlTag("Map").Set("code", map));
    root.Add(XmlTag("Cost")
                 .Set("data", action["cost"].Int(0))
                 .Text(action["cost_text"] ? action["cost_text"].Text(31) : ""));
    const Source victory = action["victory"];
    victory.AllowOnly({"rewards", "diplomacy", "journal"});
    Outcome(root, victory, code, false, std::nullopt);
    // The battle's page sums up what it brings by the short text of its first reward.
    const std::vector<Source> rewards = victory["rewards"].Items();
    if (!rewards.empty() && !rewards.front()["short"]) {
      Complain(rewards.front(), code, "a battle's first reward has the short text of its page");
    }
    if (victory["journal"]) root.Add(Journal(victory["journal"], code).Set("type", "victory"));
    if (const Source defeat = action["defeat"]) {
      defeat.AllowOnly({"journal"});
      root.Add(Journal(defeat["journal"], code).Set("type", "defeat"));
    }
  }
  if (kind == "xp") {
    root.Add(
        XmlTag("Data").Set("cost", action["cost"].Int()).Set("image", action["picture"].Int(0)));
  }
  if (kind == "retinue") {
    root.Add(
        XmlTag("Data").Set("cost", action["cost"].Int()).Set("race", Side(action["race"], code)));
    const Source unit = action["unit"];
    unit.AllowOnly({"code", "level", "name", "names"});
    if (!known_.units.contains(unit["code"].Text())) {
      Complain(unit["code"], code, "no unit has the code " + unit["code"].Text());
    }
    XmlTag tag("Unit");
    tag.Set("code", unit["code"].Text()).Set("level", unit["level"].Int());
    if (unit["name"]) {
      tag.Set("name", "fixed").Text(unit["name"].Text(31));
    } else {
      const int set = IndexOf(kNamingSets, unit["names"].Text());
      if (set < 0) Complain(unit["names"], code, "no naming set is called that");
      tag.Set("name", "random").Set("nameset", std::max(set, 0));
    }
    root.Add(tag);
  }
  if (kind == "choice") {
    const std::vector<Source> options = action["options"].Items();
    if (options.size() != 2) Complain(action["options"], code, "a choice has two options");
    for (int c = 0; c < static_cast<int>(std::min<std::size_t>(options.size(), 2)); ++c) {
      const Source& option = options[static_cast<std::size_t>(c)];
      option.AllowOnly({"text", "rewards", "diplomacy", "journal"});
      root.Add(XmlTag("Option").Set("choice", c).Text(option["text"].Text(31)));
      Outcome(root, option, code, false, c);
      if (option["journal"]) root.Add(Journal(option["journal"], code).Set("choice", c));
    }
  }
  Entry(code + ".act", XmlFile(root));
}

void Writer::WriteAmbush(const std::string& code, const Source& ambush) {
  ambush.AllowOnly(
      {"code", "name", "description", "chances", "map", "conditions", "victory", "defeat"});
  XmlTag root("Ambush");
  root.Set("code", code);
  root.Add(XmlTag("Name").Text(ambush["name"].Text(47)));
  root.Add(XmlTag("Description").Text(ambush["description"].Text(1023)));
  const Source chances = ambush["chances"];
  const std::vector<Source> four = chances.Items();
  if (four.size() != 4) Complain(chances, code, "four chances: ally, friend, neutral, enemy");
  XmlTag tag("Chances");
  for (std::size_t i = 0; i < std::min<std::size_t>(four.size(), 4); ++i) {
    constexpr std::array<std::string_view, 4> kClasses{"ally", "friend", "neutral", "enemy"};
    tag.Set(kClasses[i], four[i].Int());
  }
  root.Add(tag);
  const std::string map = ambush["map"].Text();
  if (Find(records_.battleMaps, map) == nullptr)
    Complain(ambush["map"], code, "no battle map " + map);
  root.Add(XmlTag("Map").Set("code", map));
  const std::vector<std::string> places = PlacesNaming(code, "ambushes");
  if (places.empty()) Complain(ambush, code, "no place lies in its way");
  Conditions(root, ambush["conditions"], code, places, false);
  const Source victory = ambush["victory"];
  victory.AllowOnly({"rewards", "diplomacy", "journal"});
  Outcome(root, victory, code, true, std::nullopt);
  if (victory["journal"]) root.Add(Journal(victory["journal"], code).Set("type", "victory"));
  if (const Source defeat = ambush["defeat"]) {
    root.Add(Journal(defeat["journal"], code).Set("type", "defeat"));
  }
  Entry(code + ".amb", XmlFile(root));
}

void Writer::WriteBattleMap(const std::string& code, const Source& map) {
  map.AllowOnly({"code", "file", "random", "victory", "points", "hidden", "fog", "level", "quests",
                 "sides", "heroes"});
  XmlTag root("Map");
  root.Set("code", code);
  const std::string file = map["file"].Text();
  const bool random = file == "random";
  if (!random && !known_.maps.contains(file)) {
    Complain(map["file"], code, "no map of content/maps is named " + file);
  }
  if (!random) scenarios_.insert(file);
  root.Add(XmlTag("Name").Set("file", file));
  if (random) {
    const Source settings = map["random"];
    settings.AllowOnly({"size", "terrain", "temples", "animals", "resources"});
    const int terrain = IndexOf(kTerrains, settings["terrain"].Text());
    if (terrain < 0) Complain(settings["terrain"], code, "no family of random maps is called that");
    const int size = settings["size"].Int(128);
    if (size <= 0 || size > 256 || size % 64 != 0)
      Complain(settings, code, "a map is 64, 128, 192 or 256 tiles");
    root.Add(XmlTag("RandomData")
                 .Set("size", size)
                 .Set("terrain", std::max(terrain, 0))
                 .Set("temples", settings["temples"].Int(0))
                 .Set("animals", settings["animals"].Int(0))
                 .Set("resources", settings["resources"].Int(1)));
  }
  const std::string victory = map["victory"] ? map["victory"].Text() : "standard";
  if (IndexOf(kVictories, victory) < 0) Complain(map["victory"], code, "no such victory");
  root.Add(XmlTag("Battle")
               .Set("points", map["points"].Int(0))
               .Set("hidden", map["hidden"].Int(0))
               .Set("fog", map["fog"].Int(1))
               .Set("level", map["level"].Int(0))
               .Set("quests", map["quests"].Int(0))
               .Set("victory", victory));
  int expected = 0;
  for (const Source& side : map["sides"].Items()) {
    side.AllowOnly({"id", "race", "resources", "team", "ai", "relativeai", "nohero", "noretinue"});
    const int id = side["id"].Int();
    // A random map has as many sides as the leading slots that are given.
    if (id < 0 || id > 7 || (random && id != expected)) {
      Complain(side["id"], code, "sides are numbered 0 to 7, and on a random map without a gap");
    }
    // The set-up takes no more sides from a scenario than it has.
    if (!random && known_.sides.contains(file) && id >= known_.sides.at(file)) {
      Complain(side["id"], code, Format("%s has only %d sides", file, known_.sides.at(file)));
    }
    ++expected;
    XmlTag tag("Side");
    tag.Set("id", id)
        .Set("race", side["race"] ? Side(side["race"], code) : 0)
        .Set("resources", side["resources"].Int(1));
    tag.Set("team", side["team"].Int(0));
    if (side["ai"]) tag.Set("ai", side["ai"].Int());
    if (side["relativeai"]) tag.Set("relativeai", side["relativeai"].Int());
    if (side["nohero"].Flag()) tag.Set("nohero", 1);
    if (side["noretinue"].Flag()) tag.Set("noretinue", 1);
    root.Add(tag);
  }
  if (random && expected < 2) Complain(map, code, "a random map needs the hero's side and another");
  for (const Source& hero : map["heroes"].Items()) {
    hero.AllowOnly({"id", "race", "class", "level", "relativelevel", "name"});
    XmlTag tag("Hero");
    tag.Set("id", hero["id"].Int());
    if (hero["race"]) tag.Set("race", Side(hero["race"], code));
    if (hero["class"]) tag.Set("class", hero["class"].Int());
    if (hero["level"]) tag.Set("level", hero["level"].Int());
    if (hero["relativelevel"]) tag.Set("relativelevel", hero["relativelevel"].Int());
    if (hero["name"]) tag.Text(hero["name"].Text(31));
    root.Add(tag);
  }
  Entry(code + ".map", XmlFile(root));
}

void Writer::WriteGlobals() {
  if (records_.globals.size() > kMaxVariables) {
    Complain(records_.locations.front().second, "", "at most 20 global variables");
  }
  XmlTag variables("Globals");
  int index = 0;
  for (const auto& [id, value] : records_.globals) {
    variables.Add(XmlTag("Variable").Set("index", index++).Set("id", id).Set("value", value));
  }
  Entry("Global.var", XmlFile(variables));

  XmlTag bonuses("Bonuses");
  index = 0;
  for (const auto& [name, bonus] : records_.bonuses) {
    bonus.AllowOnly({"name", "description", "type", "data", "level"});
    const std::string type = bonus["type"].Text();
    if (IndexOf(kBonusWords, type) < 0) Complain(bonus["type"], name, "no such kind of bonus");
    bonuses.Add(XmlTag("Bonus")
                    .Set("index", index++)
                    .Add(XmlTag("Name").Text(bonus["name"].Text(31)))
                    .Add(XmlTag("Description").Text(bonus["description"].Text(127)))
                    .Add(XmlTag("Data")
                             .Set("data", bonus["data"].Int())
                             .Set("level", bonus["level"].Int(0))
                             .Set("type", type)));
  }
  if (index > 20) Complain(records_.bonuses.front().second, "", "at most 20 bonuses");
  Entry("Global.bon", XmlFile(bonuses));
}

// A hint's texts come before its condition, which is how the game reads them.
void Writer::WriteHints() {
  XmlTag hints("Hints");
  for (const Source& hint : records_.hints) {
    hint.AllowOnly({"texts", "when"});
    const std::vector<Source> texts = hint["texts"].Items();
    XmlTag tag("Hint");
    tag.Set("levels", static_cast<int>(texts.size()));
    for (int level = 0; level < static_cast<int>(texts.size()); ++level) {
      tag.Add(XmlTag("Text")
                  .Set("level", level)
                  .Text(texts[static_cast<std::size_t>(level)].Text(1023)));
    }
    if (hint["when"]) tag.Add(Condition(hint["when"], "hint", {}, false));
    hints.Add(tag);
  }
  Entry("Global.hnt", XmlFile(hints));
}

void Writer::WriteCutScenes() {
  for (const auto& [video, scene] : records_.cutScenes) {
    scene.AllowOnly({"video", "voice", "voicedelay", "captions"});
    if (video.size() < 5 || !video.ends_with(".bik")) {
      Complain(scene["video"], video, "a cut scene's video is a file name ending in .bik");
      continue;
    }
    XmlTag root("CutScene");
    if (scene["voice"]) root.Set("voice", scene["voice"].Text());
    if (scene["voicedelay"]) root.Set("voicedelay", scene["voicedelay"].Int());
    for (const Source& caption : scene["captions"].Items()) {
      caption.AllowOnly({"time", "text"});
      if (caption["time"].Int() <= 0) Complain(caption["time"], video, "a caption stays a while");
      root.Add(XmlTag("Text").Set("time", caption["time"].Int()).Text(caption["text"].Text(511)));
    }
    const std::string name = video.substr(0, video.size() - 4);
    workshop_.Add(Product::TextFile("English/Campaign/" + name + ".xml", XmlFile(root)));
  }
}

// The hero's journal starts as this template, and must end with its closing tag.
void Writer::WriteJournal() {
  std::string text = "<?xml version=\"1.0\"?>\r\n<Journal>\r\n";
  if (records_.journal) {
    const Source& opening = *records_.journal;
    opening.AllowOnly({"heading", "important", "text"});
    XmlTag withHeading("Entry");
    withHeading.Set("important", opening["important"].Flag() ? "yes" : "no");
    withHeading.Add(XmlTag("Heading").Text(opening["heading"].Text(129)));
    for (const Source& paragraph : opening["text"].Items()) {
      withHeading.Add(XmlTag("Paragraph").Text(paragraph.Text(1023)));
    }
    text += withHeading.Written(1);
  }
  text += "</Journal>";
  workshop_.Add(Product::TextFile("English/journal.xml", text));
}

void Writer::WriteConversations() {
  for (const Source& talk : records_.conversations) {
    talk.AllowOnly({"name", "characters", "messages", "flag"});
    const std::string name = talk["name"].Text();
    if (!name.ends_with(".nis") || name.find_first_of("\\/") != std::string::npos) {
      Complain(talk["name"], name, "a conversation is a bare file name ending in .nis");
    }
    XmlTag root("NIS");
    int characters = 1;
    for (const Source& character : talk["characters"].Items()) {
      character.AllowOnly({"id", "portrait", "name"});
      const int id = character["id"].Int();
      if (id < 1 || id > 7) Complain(character["id"], name, "characters 1 to 7; 0 is the hero");
      characters = std::max(characters, id + 1);
      root.Add(XmlTag("Character")
                   .Set("id", id)
                   .Set("portrait", character["portrait"].Int())
                   .Text(character["name"].Text(63)));
    }
    for (const Source& message : talk["messages"].Items()) {
      message.AllowOnly({"character", "condition", "text"});
      const int speaker = message["character"].Int(0);
      if (speaker < 0 || speaker >= characters) Complain(message, name, "no such character");
      XmlTag tag("Message");
      if (message["condition"]) tag.Set("condition", message["condition"].Text());
      root.Add(tag.Set("character", speaker).Text(message["text"].Text(1023)));
    }
    if (talk["flag"]) root.Add(XmlTag("Flag").Set("id", talk["flag"].Int()));
    Entry(name, XmlFile(root));
  }
}

void Writer::WriteAll() {
  if (Find(records_.locations, kStart) == nullptr && !records_.locations.empty()) {
    records_.locations.front().second.Complain("the campaign begins at " + std::string(kStart) +
                                               ", which is not written");
  }
  for (const auto& [code, place] : records_.locations) WriteLocation(code, place);
  for (const auto& [code, action] : records_.actions) WriteAction(code, action);
  for (const auto& [code, ambush] : records_.ambushes) WriteAmbush(code, ambush);
  for (const auto& [code, map] : records_.battleMaps) WriteBattleMap(code, map);
  WriteGlobals();
  WriteHints();
  WriteCutScenes();
  WriteJournal();
  WriteConversations();
  // The battles on skirmish maps are fought on copies in the campaign's own folder.
  for (const std::string& file : scenarios_) {
    const auto known = known_.maps.find(file);
    if (known == known_.maps.end() || known->second.starts_with("CampaignScenario/")) continue;
    for (const Product& product : workshop_.Products()) {
      if (product.path == known->second) {
        workshop_.Add(Product::File("CampaignScenario/" + file + ".scn", product.content));
        break;
      }
    }
  }
}

}  // namespace

void PlanCampaign(Workshop& workshop) {
  const Records records = ReadRecords(workshop);
  if (records.locations.empty()) return;
  Writer(workshop, records, FindKnown(workshop)).WriteAll();
}

}  // namespace kv::content
