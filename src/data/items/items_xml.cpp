/*
 * Reads the items and sets from an XML file in the language's archive and installs them as the
 * item table. LoadItemsXml fills a table of its own and hands it over when complete. Items are
 * parsed before sets, because sets refer to them by number. An unknown set member or power place
 * is logged and left out without failing the load.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "core/system/log_file.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "data/items/item_powers.h"
#include "data/items/item_table.h"
#include "data/table_files.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Items.xml";

constexpr std::size_t kMaxNameLength = 39;
constexpr std::size_t kMaxDescriptionLength = 255;
constexpr std::size_t kMaxPowerTextLength = 99;
constexpr std::size_t kMaxSetNameLength = 31;
constexpr std::size_t kMaxSetPowerTextLength = 63;

// In the order of ItemRarity.
constexpr auto kRarityWords =
    std::to_array<std::string_view>({"cursed", "minor", "lesser", "greater", "artifact", "set"});

// The word's position is the enum's value, so "greater" at index 3 gives kGreater. A missing or
// unknown word counts as minor.
ItemRarity ParseRarity(std::string_view word) {
  for (int rarity = 0; rarity < std::ssize(kRarityWords); ++rarity) {
    if (SameWord(kRarityWords[rarity], word)) return ItemRarity{rarity};
  }
  return ItemRarity::kMinor;
}

ItemPower ParsePower(const XmlElement* element, std::size_t maxTextLength) {
  ItemPower power{
      .kind = FindPowerKind(AttributeText(element, "type")).value_or(EffectKind::kEmpty),
      .value = AttributeShort(element, "data"),
      .level = AttributeShort(element, "level"),
      .chance = AttributeShort(element, "chance"),
      .text = ElementText(element, maxTextLength)};
  // An element without text gets a description made from the fields just filled in, cut to the
  // limit.
  if (power.text.empty()) power.text = DescribeItemPower(power).substr(0, maxTextLength);
  return power;
}

void AddPower(ItemRecord& item, const XmlElement* element) {
  // The id picks one of the places 0 to 2, so powers may come in any order. A repeated id
  // overwrites the power but is counted again, hence the cap below.
  const int index = GetXmlAttributeInt(element, "id");
  if (index < 0 || index >= ItemRecord::kMaxPowers) {
    WriteLogLine("%s: %s cannot have a power %d", kFile, item.name, index);
    return;
  }
  item.powers[index] = ParsePower(element, kMaxPowerTextLength);
  item.powerCount = std::min(item.powerCount + 1, ItemRecord::kMaxPowers);
}

ItemRecord ParseItem(const XmlElement* element) {
  // These values stand when an element is left out; without a Data element the weight stays 0, so
  // the item is never drawn.
  ItemRecord item{.name = "unnamed", .value = 1};
  for (const XmlElement* child : element->Children()) {
    if (IsNamed(child, "Name")) {
      item.name = ElementText(child, kMaxNameLength);
    } else if (IsNamed(child, "Description")) {
      item.description = ElementText(child, kMaxDescriptionLength);
    } else if (IsNamed(child, "Image")) {
      item.iconRow = AttributeShort(child, "iconrow");
      item.iconColumn = AttributeShort(child, "iconcol");
    } else if (IsNamed(child, "Data")) {
      item.value = AttributeShort(child, "value");
      item.setNumber = AttributeShort(child, "set");
      // The names cross here: the attribute "rarity" is the weight in random draws, and "level"
      // holds the word for the rarity.
      item.weight = AttributeShort(child, "rarity");
      item.rarity = ParseRarity(AttributeText(child, "level"));
    } else if (IsNamed(child, "Power")) {
      AddPower(item, child);
    }
  }
  return item;
}

// Being listed in a set overrides what the item says of itself.
void AddSetMember(ItemTable& table, int item) {
  ItemSet& set = table.sets.back();
  if (item < 1 || item > std::ssize(table.items)) {
    WriteLogLine("%s: %s lists the unknown item %d", kFile, set.name, item);
    return;
  }
  ItemRecord& member = table.items[item - 1];
  if (!HasRoom(set.items.size(), ItemSet::kMaxItems, kFile,
               Format("item %d of %s", item, set.name))) {
    return;
  }
  set.items.push_back(item);
  // The set being filled is the last one, so the size is its index plus one: the third set has
  // index 2 and number 3.
  member.setNumber = static_cast<int>(table.sets.size());
}

void AddSet(ItemTable& table, const XmlElement* element) {
  ItemSet& set = table.sets.emplace_back();
  for (const XmlElement* child : element->Children()) {
    if (IsNamed(child, "Name")) set.name = ElementText(child, kMaxSetNameLength);
    if (IsNamed(child, "Power")) set.power = ParsePower(child, kMaxSetPowerTextLength);
    if (IsNamed(child, "Item")) AddSetMember(table, GetXmlAttributeInt(child, "id"));
  }
}

}  // namespace

bool LoadItemsXml() {
  // Emptied first, so that a file that cannot be read leaves no earlier catalogue behind.
  SetItemTable({});
  const auto document = ReadArchiveXml(LanguageFile("Items.xcr"), kFile);
  if (!document) return false;

  ItemTable table;
  for (const XmlElement* element : ChildrenNamed(document->FindXmlElement("Items"), "Item")) {
    const ItemRecord item = ParseItem(element);
    // Up to the limit an element is kept however little it holds, so the fifth Item element is
    // item 5.
    if (HasRoom(table.items.size(), kMaxItems, kFile, item.name)) table.items.push_back(item);
  }
  for (const XmlElement* element : ChildrenNamed(document->FindXmlElement("Sets"), "Set")) {
    if (HasRoom(table.sets.size(), kMaxItemSets, kFile, "another set")) AddSet(table, element);
  }
  SetItemTable(std::move(table));
  return true;
}

}  // namespace kv
