// The pieces that the campaign's records share: peoples, variables, conditions and effects,
// paragraphs, rewards and outcomes, the journal's entries, and the rule that some actions happen
// once only.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "content/campaign/campaign_writer.h"
#include "content/campaign/campaign_xml.h"
#include "core/text/format.h"

namespace kv::content::campaign {
namespace {

// These limits are only checked, never used to cut a list: an entry beyond the limit draws a
// complaint and still goes through the same loop as the rest.
constexpr std::size_t kMaxConditions = 8;
constexpr std::size_t kMaxParagraphs = 4;
constexpr std::size_t kMaxRewards = 4;

// A people's position here is the number that the records carry, counted from 0, so "undead" is
// written as 2. Moving a name or putting one in the middle changes the meaning of the numbers
// after it.
constexpr std::array<std::string_view, 16> kSides{
    "knight",   "dwarf",    "undead",   "barbarian", "minotaur",   "orc",
    "high elf", "wood elf", "dark elf", "fey",       "dark dwarf", "daemon",
    "empire",   "saurian",  "swarm",    "blightfolk"};

// Only membership counts here, since the word itself is written to the record; unlike the peoples,
// these may stand in any order.
constexpr std::array<std::string_view, 6> kTests{"eq", "gt", "lt", "ge", "le", "ne"};

}  // namespace

// An unknown word draws a complaint and then counts as 0, the number of "knight", so callers can
// write the result without testing it for -1.
int Writer::Side(const Source& word, std::string_view code) const {
  const int side = IndexOf(kSides, word.Text());
  if (side < 0) Complain(word, code, "'" + word.Text() + "' is none of the sixteen peoples");
  return std::max(side, 0);
}

// Searches from the places towards the code, since an action or ambush does not itself say where
// it belongs. The `list` is "actions" or "ambushes". A place that names the code twice comes up
// twice in the result, which does no harm to the checks made with it.
std::vector<std::string> Writer::PlacesNaming(std::string_view code, std::string_view list) const {
  std::vector<std::string> places;
  for (const auto& [place, source] : records_.locations) {
    for (const Source& entry : source[list].Items()) {
      // Actions are listed as bare codes, while ambushes are records with a `code` and an `on`;
      // both forms are read here.
      const std::string named = entry.IsText() ? entry.Text() : entry["code"].Text();
      if (named == code) places.push_back(place);
    }
  }
  return places;
}

// A global variable satisfies the check at once. Otherwise each of the places must declare the
// variable, because the same action may be taken at any of them: if it is offered in two places
// and only the first has the variable, the complaint names the second. The search ends at the
// first place that lacks it.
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
  // With no places the loop above has nothing to look at, so only a global variable could have
  // passed.
  if (places.empty()) Complain(where, code, "no global variable is named " + id);
}

// Turns one entry into one tag, and the key found first decides its kind: `diplomacy`, then
// `victory` or `defeat`, and a `check` of a variable if none of those is there. The `places` are
// those whose own variables the entry may name, and `effects` says whether it may change a
// variable as well as test one.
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
  // The loop returns at the first kind it finds, so setting a variable on both outcomes takes two
  // entries, one with `victory` and one with `defeat`.
  for (const std::string_view kind : {"victory", "defeat"}) {
    if (!condition[kind]) continue;
    if (!effects) Complain(condition, code, "a place's conditions are tests only");
    const std::string id = condition[kind].Text();
    CheckVariable(condition, code, id, places);
    // The presence of `add` chooses the operation: `add` of 2 is written as action "add" with
    // value 2, while `set` of 1 becomes action "assign" with value 1.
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

// Actions pass `effects` as true; places and ambushes pass false, which limits them to tests.
void Writer::Conditions(XmlTag& into, const Source& list, std::string_view code,
                        const std::vector<std::string>& places, bool effects) const {
  const std::vector<Source> conditions = list.Items();
  // An empty list adds no tag at all, rather than an empty "Conditions".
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

// Callers put one more attribute on the returned tag to say when the entry is due: `type` for a
// victory or defeat, `choice` for an option.
XmlTag Writer::Journal(const Source& journal, std::string_view code) const {
  journal.AllowOnly({"important", "text"});
  XmlTag tag = Paragraphs("Journal", journal["text"], code);
  tag.Set("important", journal["important"].Flag() ? "yes" : "no");
  return tag;
}

// Every kind of reward writes to the same `type` and `data` attributes, so an entry should name
// just one kind. The two texts go with any of them.
void Writer::Reward(XmlTag& into, const Source& reward, std::string_view code, bool ambush,
                    std::optional<int> choice) const {
  reward.AllowOnly(
      {"crowns", "xp", "item", "video", "variable", "value", "bonus", "text", "short"});
  XmlTag tag("Reward");
  // Only the options of a choice pass a number, which ties the reward to its option; option 0
  // still gets the attribute, as the test is for presence and not for the value.
  if (choice) tag.Set("choice", *choice);
  if (reward["crowns"]) tag.Set("type", "crowns").Set("data", reward["crowns"].Int());
  if (reward["xp"]) tag.Set("type", "xp").Set("data", reward["xp"].Int());
  if (reward["item"]) {
    // The table is searched by the name without its quotes, and the record gets the table's number
    // for the item. An unknown name is complained of and written as 0.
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
    // The variable must be global or belong to every place that offers this action, just as for
    // the action's conditions.
    CheckVariable(reward, code, id, PlacesNaming(code, "actions"));
    // Here `data` holds the new value and `name` the variable, whereas for the other kinds `data`
    // says what is given.
    tag.Set("type", "variable").Set("data", reward["value"].Int()).Set("name", id);
  }
  if (reward["bonus"]) {
    // The bonus is written as its position among the campaign's bonuses, so their order matters to
    // the records.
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
    // An ambush writes the people's number under `race`, an action under `side`; the number itself
    // is found in the same way.
    tag.Set(ambush ? "race" : "side", Side(change["side"], code));
    // The bounds are optional and fall back to -20 and 20.
    tag.Set("modification", change["change"].Int()).Set("min", change["min"].Int(-20));
    tag.Set("max", change["max"].Int(20));
    into.Add(tag);
  }
}

// A battle, a choice or a hire happens once only by its conditions: a test that it has not
// happened, and an effect that marks it. A choice's first option counts as a defeat.
void Writer::CheckOnce(const Source& action, std::string_view code, std::string_view kind) {
  // Messages, merchants, taverns and xp actions may be used again without being marked, so they
  // need no such conditions.
  if (kind != "battle" && kind != "choice" && kind != "retinue") return;
  if (action["replayable"].Flag()) return;
  bool tested = false;
  bool marked = false;
  bool markedOnDefeat = false;
  for (const Source& condition : action["conditions"].Items()) {
    // Each entry adds what it has, so the test and the effects may stand in any order and in
    // separate entries.
    tested |= static_cast<bool>(condition["check"]);
    marked |= static_cast<bool>(condition["victory"]);
    markedOnDefeat |= static_cast<bool>(condition["defeat"]);
  }
  // A battle with a `check` and a `victory` passes; a choice with the same two does not, for it
  // would stay unmarked after one of its options.
  if (!tested || !marked || (kind == "choice" && !markedOnDefeat)) {
    Complain(action, code,
             kind == "choice" ? "a choice made once tests a variable and sets it on either option"
                              : "an action done once tests a variable and sets it on victory");
  }
}

}  // namespace kv::content::campaign
