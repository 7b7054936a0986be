// The campaign's own records: its places, their actions, the ambushes on the ways between them and
// the maps that its battles are fought on.
#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "content/campaign/campaign_writer.h"
#include "content/campaign/campaign_xml.h"
#include "core/text/format.h"

namespace kv::content::campaign {
namespace {

// Coordinates run from 0 to 1199 on both axes.
constexpr int kMapExtent = 1200;
// More than this at once and the menu's close row falls off its ten rows.
constexpr std::size_t kMaxOfferedActions = 7;
// Like the limits on ways and offers below, this counts the entries of one record as they are
// written in the source.
constexpr std::size_t kMaxLocationActions = 12;
constexpr std::size_t kMaxLinks = 16;
constexpr std::size_t kMaxOffers = 8;

// The position of a name is the `nameset` number written for a unit of the retinue, so "human
// male" is 4. Keep the order.
constexpr std::array<std::string_view, 16> kNamingSets{
    "standard",       "generic evil",     "knightly male", "knightly female",
    "human male",     "human female",     "elven male",    "elven female",
    "dwarven male",   "dwarven female",   "wizard male",   "wizard female",
    "barbarian male", "barbarian female", "draconic",      "fey"};

// This list and the next are read with one index and must stay in step: "merchant" is written as
// "item" and "tavern" as "mercenary". The checks in the code use the words of this list, the
// record those of the other.
constexpr std::array<std::string_view, 7> kActionTypes{"message", "merchant", "tavern", "battle",
                                                       "xp",      "retinue",  "choice"};
// The words of the action files for the kinds above.
constexpr std::array<std::string_view, 7> kActionWords{"message", "item",    "mercenary", "battle",
                                                       "xp",      "retinue", "choice"};

// The word itself is written, so the order here carries no meaning.
constexpr std::array<std::string_view, 11> kVictories{
    "standard",  "raze buildings", "kill armies",     "assassins",
    "razefest",  "slugfest",       "fortress",        "king of the castle",
    "merchants", "pitched battle", "capture the flag"};

// The position is written as the terrain's number, so "snow" is 7 and the order must be kept.
constexpr std::array<std::string_view, 10> kTerrains{
    "clear", "grass", "high grass", "oasis", "lava", "sand", "cavern", "snow", "water", "jungle"};

}  // namespace

// Builds the tags in order and checks each reference against the other records as it goes. A
// complaint does not end the work, so one run can report several mistakes in a place. The entry
// takes the place's code with ".loc".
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
  // Without a `label` the name stands a little to the right of the place and above it: a place at
  // 600, 400 gets its text at 614, 392.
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
    // A place that was not found has been complained of above and has no ways to search. A way by
    // sea may go in one direction only.
    if (back != nullptr && !link["sea"].Flag()) {
      // Only the destination of the way back is compared; its days and its kind are its own.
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
    // The ambush is a record of its own, named here by code, and `on` belongs to the place: one
    // ambush can strike on entering one place and on leaving another.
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
  // Variables are numbered from 0 in the order of the entries, and after the loop the index is
  // also their count, which the limit below is tested against.
  int index = 0;
  for (const auto& [id, value] : place["variables"].Entries()) {
    variables.Add(XmlTag("Variable").Set("index", index++).Set("id", id).Set("value", value.Int()));
  }
  if (index > static_cast<int>(kMaxVariables)) Complain(place, code, "at most 20 variables");
  root.Add(variables);
  // A place's conditions may name its own variables and the global ones, and may only test them.
  Conditions(root, place["conditions"], code, {code}, false);
  Entry(code + ".loc", XmlFile(root));
}

// The type decides which parts are written after the name, help and conditions that all actions
// share. The keys allowed are those of all types together, so a key that belongs to another type
// is not complained of. The entry takes the action's code with ".act".
void Writer::WriteAction(const std::string& code, const Source& action) {
  action.AllowOnly({"code",    "type",      "name",    "help",   "replayable",  "conditions",
                    "message", "sell",      "price",   "offers", "description", "map",
                    "cost",    "cost_text", "victory", "defeat", "heading",     "picture",
                    "race",    "unit",      "options"});
  const int type = IndexOf(kActionTypes, action["type"].Text());
  // Without a known type there is no word to write and no part to choose, so the action is left
  // without an entry; other mistakes are complained of and the work goes on.
  if (type < 0) {
    Complain(action["type"], code,
             "an action is a message, merchant, tavern, battle, xp, "
             "retinue or choice");
    return;
  }
  const std::string_view kind = kActionTypes[static_cast<std::size_t>(type)];
  // These places decide which variables the conditions may name, so an action offered in several
  // places can use only global variables and those that all of them have.
  const std::vector<std::string> places = PlacesNaming(code, "actions");
  if (places.empty()) Complain(action, code, "no place offers it");
  XmlTag root("Action");
  root.Set("code", code).Set("type", kActionWords[static_cast<std::size_t>(type)]);
  if (action["replayable"].Flag()) root.Set("replayable", 1);
  root.Add(XmlTag("Name").Text(action["name"].Text(47)));
  root.Add(XmlTag("Help").Text(action["help"].Text(127)));
  // Actions alone may have effects on victory or defeat among their conditions, which is how they
  // mark that they have happened.
  Conditions(root, action["conditions"], code, places, true);
  CheckOnce(action, code, kind);
  if (kind == "message" || kind == "choice" || kind == "xp" || kind == "retinue") {
    root.Add(XmlTag("Message").Text(action["message"].Text(1023)));
  }
  if (kind == "xp" || kind == "retinue")
    root.Add(XmlTag("Heading").Text(action["heading"].Text(127)));
  // Merchants and taverns share one layout of offers. They differ in the names of the tags, in the
  // table that gives the index, in the prices, which only a merchant has, and in the side, which
  // only a tavern has.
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
      // A chance left out is 100, and the bounds of quality are 0.
      tag.Set("type", random ? "random" : "fixed").Set("chance", offer["chance"].Int(100));
      tag.Set("minquality", offer["min"].Int(0)).Set("maxquality", offer["max"].Int(0));
      if (!merchant) tag.Set("side", offer["side"] ? Side(offer["side"], code) : 0);
      // A random offer names nothing, so it gets no index; a fixed one is looked up by its name
      // without quotes and written as the table's number, or 0 if the table lacks it.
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
    // A battle may leave out its cost, which is then 0 with an empty text; the xp and retinue
    // actions below read theirs without a fallback.
    root.Add(XmlTag("Cost")
                 .Set("data", action["cost"].Int(0))
                 .Text(action["cost_text"] ? action["cost_text"].Text(31) : ""));
    const Source victory = action["victory"];
    victory.AllowOnly({"rewards", "diplomacy", "journal"});
    // A battle has a single outcome with rewards, so no option number is passed and its tags carry
    // no `choice`.
    Outcome(root, victory, code, false, std::nullopt);
    // The battle's page sums up what it brings by the short text of its first reward.
    const std::vector<Source> rewards = victory["rewards"].Items();
    // A battle without rewards passes, as there is no first reward to take the text from.
    if (!rewards.empty() && !rewards.front()["short"]) {
      Complain(rewards.front(), code, "a battle's first reward has the short text of its page");
    }
    if (victory["journal"]) root.Add(Journal(victory["journal"], code).Set("type", "victory"));
    // A defeat brings a journal entry and nothing else: rewards or changes of standing are not
    // among its keys.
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
    // Unit codes are written as they stand and not as numbers, so this check is what catches a
    // misspelt one.
    if (!known_.units.contains(unit["code"].Text())) {
      Complain(unit["code"], code, "no unit has the code " + unit["code"].Text());
    }
    XmlTag tag("Unit");
    tag.Set("code", unit["code"].Text()).Set("level", unit["level"].Int());
    // A unit with a `name` keeps it as "fixed"; otherwise `names` picks the set for a random one,
    // so "elven male" is written as nameset 6.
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
    // The bound keeps the loop inside the list if there are fewer than two options and leaves out
    // any beyond the second, after the complaint above. The index is the `choice` number, 0 or 1,
    // which joins an option's text with its rewards, changes of standing and journal.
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

// An ambush is laid out much like a battle, but it belongs to the ways of places and has chances
// instead of a type. Its conditions can only test, and its outcome is written by the rules for
// ambushes. The entry takes its code with ".amb".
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
  // The chances are told apart by position alone: 0, 5, 20, 40 gives ally 0, friend 5, neutral 20
  // and enemy 40. The bound keeps a list of the wrong length from reading past either array.
  for (std::size_t i = 0; i < std::min<std::size_t>(four.size(), 4); ++i) {
    constexpr std::array<std::string_view, 4> kClasses{"ally", "friend", "neutral", "enemy"};
    tag.Set(kClasses[i], four[i].Int());
  }
  root.Add(tag);
  const std::string map = ambush["map"].Text();
  if (Find(records_.battleMaps, map) == nullptr)
    Complain(ambush["map"], code, "no battle map " + map);
  root.Add(XmlTag("Map").Set("code", map));
  // The ambush is looked for in the places' `ambushes`, and the variables of those places are the
  // ones that its conditions may test.
  const std::vector<std::string> places = PlacesNaming(code, "ambushes");
  if (places.empty()) Complain(ambush, code, "no place lies in its way");
  Conditions(root, ambush["conditions"], code, places, false);
  const Source victory = ambush["victory"];
  victory.AllowOnly({"rewards", "diplomacy", "journal"});
  // Passing true complains of variables and bonuses among the rewards and writes changes of
  // standing under `race`.
  Outcome(root, victory, code, true, std::nullopt);
  if (victory["journal"]) root.Add(Journal(victory["journal"], code).Set("type", "victory"));
  if (const Source defeat = ambush["defeat"]) {
    root.Add(Journal(defeat["journal"], code).Set("type", "defeat"));
  }
  Entry(code + ".amb", XmlFile(root));
}

// The file name "random" is a reserved word: such a map is described by its settings, while any
// other name must be a known map. Both kinds then share the battle's settings, sides and heroes.
// The entry takes the map's code with ".map".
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
  // Gathers the maps that battles use by name; random ones have no file to gather.
  if (!random) scenarios_.insert(file);
  root.Add(XmlTag("Name").Set("file", file));
  if (random) {
    const Source settings = map["random"];
    settings.AllowOnly({"size", "terrain", "temples", "animals", "resources"});
    const int terrain = IndexOf(kTerrains, settings["terrain"].Text());
    if (terrain < 0) Complain(settings["terrain"], code, "no family of random maps is called that");
    const int size = settings["size"].Int(128);
    // The size must be a multiple of 64 up to 256: 192 passes, while 96 leaves a remainder of 32
    // and is complained of.
    if (size <= 0 || size > 256 || size % 64 != 0)
      Complain(settings, code, "a map is 64, 128, 192 or 256 tiles");
    root.Add(XmlTag("RandomData")
                 .Set("size", size)
                 .Set("terrain", std::max(terrain, 0))
                 .Set("temples", settings["temples"].Int(0))
                 .Set("animals", settings["animals"].Int(0))
                 .Set("resources", settings["resources"].Int(1)));
  }
  // A map that names no victory is played as "standard", which passes the check below like a
  // written one.
  const std::string victory = map["victory"] ? map["victory"].Text() : "standard";
  if (IndexOf(kVictories, victory) < 0) Complain(map["victory"], code, "no such victory");
  // Whatever is left out here becomes 0, apart from the fog, which is 1.
  root.Add(XmlTag("Battle")
               .Set("points", map["points"].Int(0))
               .Set("hidden", map["hidden"].Int(0))
               .Set("fog", map["fog"].Int(1))
               .Set("level", map["level"].Int(0))
               .Set("quests", map["quests"].Int(0))
               .Set("victory", victory));
  // Counts the sides read so far, which on a random map is also the number that the next side must
  // have.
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
    // These are written only where the source gives them, so a missing setting can be told from a
    // 0.
    if (side["ai"]) tag.Set("ai", side["ai"].Int());
    if (side["relativeai"]) tag.Set("relativeai", side["relativeai"].Int());
    if (side["nohero"].Flag()) tag.Set("nohero", 1);
    if (side["noretinue"].Flag()) tag.Set("noretinue", 1);
    root.Add(tag);
  }
  // The count says how many sides were listed, whether or not their numbers were right.
  if (random && expected < 2) Complain(map, code, "a random map needs the hero's side and another");
  for (const Source& hero : map["heroes"].Items()) {
    hero.AllowOnly({"id", "race", "class", "level", "relativelevel", "name"});
    XmlTag tag("Hero");
    tag.Set("id", hero["id"].Int());
    // Each trait is written only if it is given, so the record shows which of the hero's traits
    // the map sets.
    if (hero["race"]) tag.Set("race", Side(hero["race"], code));
    if (hero["class"]) tag.Set("class", hero["class"].Int());
    if (hero["level"]) tag.Set("level", hero["level"].Int());
    if (hero["relativelevel"]) tag.Set("relativelevel", hero["relativelevel"].Int());
    if (hero["name"]) tag.Text(hero["name"].Text(31));
    root.Add(tag);
  }
  Entry(code + ".map", XmlFile(root));
}

}  // namespace kv::content::campaign
