/*
 * Reads the bands for hire from an XML document in a language archive into one shared table, which
 * the other functions look up or draw from. Loading clears that table first, so both a load and
 * SetMercenaryTable replace all earlier offers. Offers are numbered from 1 while the rows count
 * from 0.
 */
#include "data/mercenaries.h"

#include <utility>

#include "core/system/log_file.h"
#include "core/text/language.h"
#include "data/code_table.h"
#include "data/table_files.h"
#include "data/weighted_draw.h"

namespace kv {
namespace {

constexpr std::string_view kFile = "Mercenaries.xml";
constexpr std::size_t kMaxTextLength = 63;
constexpr std::size_t kMaxUnitNameLength = 31;

std::vector<MercenaryRecord> MercenaryTable;

MercenaryUnits ParseUnits(const XmlElement* element) {
  return {.code = AttributeCode(element, "id"),
          .count = AttributeShort(element, "number"),
          .level = AttributeShort(element, "level"),
          .name = AttributeText(element, "name", kMaxUnitNameLength),
          .text = ElementText(element, kMaxTextLength)};
}

MercenaryRecord ParseOffer(const XmlElement* element) {
  MercenaryRecord offer{.cost = AttributeShort(element, "cost"),
                        .weight = AttributeShort(element, "rarity"),
                        .race = Race{AttributeShort(element, "race")},
                        .quality = AttributeShort(element, "quality")};
  // When an offer has several names, the last one stays.
  for (const XmlElement* name : ChildrenNamed(element, "Name")) {
    offer.name = ElementText(name, kMaxTextLength);
  }
  for (const XmlElement* child : ChildrenNamed(element, "Unit")) {
    const MercenaryUnits units = ParseUnits(child);
    // An offer keeps its first three kinds of unit, and later ones are left out.
    if (HasRoom(offer.units.size(), MercenaryRecord::kMaxUnitKinds, kFile, units.code.Text())) {
      offer.units.push_back(units);
    }
  }
  // Campaigns remember offers by number, so a faulty one keeps its place but is never drawn.
  if (!IsRace(offer.race)) {
    WriteLogLine("%s: %s is of no known race", kFile, offer.name);
    offer.race = Race::kKnight;
    // The weight of 0 is what keeps the offer out of draws. The race above only gives a lookup by
    // number a valid value to work with.
    offer.weight = 0;
  }
  return offer;
}

}  // namespace

bool LoadMercenaryTable() {
  MercenaryTable.clear();
  const auto document = ReadArchiveXml(LanguageFile("Mercenaries.xcr"), kFile);
  if (!document) return false;
  for (const auto* element : ChildrenNamed(document->FindXmlElement("Mercenaries"), "Mercenary")) {
    const MercenaryRecord offer = ParseOffer(element);
    if (HasRoom(MercenaryTable.size(), kMaxMercenaries, kFile, offer.name))
      MercenaryTable.push_back(offer);
  }
  return true;
}

void SetMercenaryTable(std::vector<MercenaryRecord> offers) { MercenaryTable = std::move(offers); }

int GetMercenaryCount() { return static_cast<int>(MercenaryTable.size()); }
const MercenaryRecord& GetMercenaryRecord(int offer) {
  // Offer 1 is row 0, and offer 0 becomes row -1, which yields the blank record.
  return RowOrBlank(MercenaryTable, offer - 1);
}

int PickRandomMercenary(AllowedQualities qualities, Race race) {
  return DrawByWeight(MercenaryTable, [&](const MercenaryRecord& offer) {
    // The quality comes from the file and indexes an array of three, so both bounds are tested
    // before the lookup: a quality of 3 is rejected here.
    return (race == Race::kNone || offer.race == race) && offer.quality >= 0 &&
           offer.quality < std::ssize(qualities) && qualities[offer.quality];
  });
}

}  // namespace kv
