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

#include "content/campaign/campaign_writer.h"
#include "content/campaign/campaign_xml.h"
#include "core/text/format.h"
#include "core/xml/xml_document.h"
#include "platform/files.h"
#include "scenario/scenario_header.h"

namespace kv::content::campaign {
namespace {

// WriteAll complains when places are written but none of them has this code.
constexpr std::string_view kStart = "LOC_SUNDEREDISLE";
// Collect holds whatever key it reads to this length, so the name of a bonus and the file name of
// a cut scene's video are limited to 31 characters as well as the codes.
constexpr std::size_t kCodeLength = 31;

// WriteGlobals only asks whether a bonus's type is among these words and then writes the word
// itself, not its position. The order is therefore free, but the spelling must match exactly,
// spaces and lower case included.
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

// Reads each content file whose name ends in `file` and maps the Name of each `row` under `root`
// to its number. A file that does not load as XML, or has no such root element, is passed over
// without complaint, so its names later count as unknown. The count starts again at 1 in each
// file.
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
        // emplace keeps the first entry, so when a name appears twice it stands for the lower
        // number within a file.
        if (child->name == "Name") names.emplace(GetXmlElementText(child).value_or(""), index);
      }
      // A row without a Name still takes a number. If the second of three rows has none, the third
      // is still number 3, in step with its position in the table.
      ++index;
    }
  }
  return names;
}

// Gathers the names from two places: the item, band and unit names come from content files, but
// the maps come from the products already added to the workshop. A map whose product is added
// after this call is not known to the campaign.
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
      // The 4 is the length of the extension, which both tests above have made certain of.
      // "Scenario/Foo.SCN" has 16 characters and its name starts at 9, so 16 - 9 - 4 = 3
      // characters remain: "Foo".
      const std::string name = product.path.substr(folder, product.path.size() - folder - 4);
      known.maps[name] = product.path;
      ScenarioHeader header;
      // A map whose header cannot be read stays in `maps` but gets no entry in `sides`, so a
      // lookup there must allow for a known map without a count.
      if (ReadRecord(ByteSpan(product.content), header)) known.sides[name] = header.playerCount;
    }
  }
  return known;
}

// Appends the entries to `into` in the order written, which later gives each bonus its index. An
// entry with a bad or repeated code is reported and left out, so the codes in a table are unique
// and never empty.
void Collect(const Source& list, Table<Source>& into, std::string_view key, std::string_view what) {
  for (const Source& entry : list.Items()) {
    const std::string code = entry[key].Text();
    if (code.empty() || code.size() > kCodeLength) {
      entry[key].Complain(
          Format("a %s needs a code of 1 to %d characters", what, static_cast<int>(kCodeLength)));
      continue;
    }
    // The table is filled across all campaign files, so a code repeated in another file is caught
    // too. The first entry stays and the complaint gives its place.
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
    // There is one journal for the whole campaign: when several files have one, the last file read
    // decides.
    if (file["journal"]) records.journal = file["journal"];
  }
  return records;
}

}  // namespace

std::string WithoutQuotes(std::string name) {
  std::erase_if(name, [](char c) { return c == '\'' || c == '"'; });
  return name;
}

void Writer::WriteGlobals() {
  if (records_.globals.size() > kMaxVariables) {
    // A global is kept as a bare id and value without its source, so the complaint is pinned to
    // the first place instead. front() relies on PlanCampaign, which builds no Writer when there
    // are no places.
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
  // After the loop `index` equals the number of bonuses: 20 pass and 21 do not. The list cannot be
  // empty when front() is reached.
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
    // The condition is optional, and since children are written in the order they are added, it
    // must stay after the loop over the texts.
    if (hint["when"]) tag.Add(Condition(hint["when"], "hint", {}, false));
    hints.Add(tag);
  }
  Entry("Global.hnt", XmlFile(hints));
}

void Writer::WriteCutScenes() {
  for (const auto& [video, scene] : records_.cutScenes) {
    scene.AllowOnly({"video", "voice", "voicedelay", "captions"});
    // At least five characters means one or more before the extension, so the name cut out below
    // is never empty: "intro.bik" has 9 characters and 9 - 4 leaves "intro". A video that fails
    // gets no caption file.
    if (video.size() < 5 || !video.ends_with(".bik")) {
      Complain(scene["video"], video, "a cut scene's video is a file name ending in .bik");
      continue;
    }
    XmlTag root("CutScene");
    if (scene["voice"]) root.Set("voice", scene["voice"].Text());
    if (scene["voicedelay"]) root.Set("voicedelay", scene["voicedelay"].Int());
    for (const Source& caption : scene["captions"].Items()) {
      caption.AllowOnly({"time", "text"});
      // Times are in thousandths of a second. SceneSeconds adds up the same values to set the
      // length of the video, so a change of unit here has to be made there too.
      if (caption["time"].Int() <= 0) Complain(caption["time"], video, "a caption stays a while");
      root.Add(XmlTag("Text").Set("time", caption["time"].Int()).Text(caption["text"].Text(511)));
    }
    const std::string name = video.substr(0, video.size() - 4);
    workshop_.Add(Product::TextFile("English/Campaign/" + name + ".xml", XmlFile(root)));
  }
}

// The hero's journal starts as this template, and must end with its closing tag.
void Writer::WriteJournal() {
  // The outer element is put together by hand because an XmlTag without text or children is
  // written as a single self-closing tag. This way a campaign without a journal still gets
  // separate opening and closing tags.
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
    // A depth of 1 indents the entry by one tab, as a child of the journal element.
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
    // One more than the highest id seen, starting at 1 because the hero is 0 and needs no entry.
    // With characters 1 and 2 it ends at 3, so speakers 0 to 2 are accepted and 3 is not. The
    // characters must be read before the messages for this check to work.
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
  // The records go first because the copying at the end walks `scenarios_`, which has to hold all
  // its names by then.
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
    // Unknown names are skipped here, and a map drawn for the campaign already lies in the right
    // folder under the same name, so it needs no copy.
    if (known == known_.maps.end() || known->second.starts_with("CampaignScenario/")) continue;
    // Finds the skirmish map's product by its path and adds its content again under the new one:
    // "Scenario/Foo.SCN" also becomes "CampaignScenario/Foo.scn". The loop must stop right after
    // Add, since that can change the list being walked.
    for (const Product& product : workshop_.Products()) {
      if (product.path == known->second) {
        workshop_.Add(Product::File("CampaignScenario/" + file + ".scn", product.content));
        break;
      }
    }
  }
}

}  // namespace kv::content::campaign

namespace kv::content {

// Without a single place nothing is written, not even the global files or the journal template,
// and the Writer may count on a first place. The Writer keeps only a reference to `records`, so
// they must outlive it, while it takes over what FindKnown returns.
void PlanCampaign(Workshop& workshop) {
  const campaign::Records records = campaign::ReadRecords(workshop);
  if (records.locations.empty()) return;
  campaign::Writer(workshop, records, campaign::FindKnown(workshop)).WriteAll();
}

}  // namespace kv::content
