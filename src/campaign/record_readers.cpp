// Reading one location, action, ambush or battle map file into the next row of its table.

#include <algorithm>
#include <array>
#include <utility>

#include "campaign/campaign_model.h"
#include "campaign/scenario_files.h"
#include "campaign/xml_fields.h"
#include "core/system/log_file.h"
#include "core/xml/xml_document.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

using namespace campaign;

// The value of a word, or `otherwise` for a word that the table lacks.
template <class Enum, std::size_t N>
Enum FromWord(const std::array<std::pair<std::string_view, Enum>, N>& words, std::string_view word,
              Enum otherwise) {
  const auto found = std::ranges::find(words, word, &std::pair<std::string_view, Enum>::first);
  return found == words.end() ? otherwise : found->second;
}

constexpr std::array<std::pair<std::string_view, CampaignConditionKind>, 4> kConditionKinds{{
    {"victory", CampaignConditionKind::kVictory},
    {"defeat", CampaignConditionKind::kDefeat},
    {"check", CampaignConditionKind::kCheck},
    {"diplomacy", CampaignConditionKind::kDiplomacy},
}};

constexpr std::array<std::pair<std::string_view, CampaignConditionOp>, 8> kConditionOps{{
    {"assign", CampaignConditionOp::kAssign},
    {"add", CampaignConditionOp::kAdd},
    {"eq", CampaignConditionOp::kEq},
    {"gt", CampaignConditionOp::kGt},
    {"lt", CampaignConditionOp::kLt},
    {"ge", CampaignConditionOp::kGe},
    {"le", CampaignConditionOp::kLe},
    {"ne", CampaignConditionOp::kNe},
}};

constexpr std::array<std::pair<std::string_view, CampaignActionType>, 7> kActionTypes{{
    {"message", CampaignActionType::kMessage},
    {"item", CampaignActionType::kMerchant},
    {"mercenary", CampaignActionType::kMercenary},
    {"battle", CampaignActionType::kBattle},
    {"xp", CampaignActionType::kExperience},
    {"retinue", CampaignActionType::kRetinue},
    {"choice", CampaignActionType::kChoice},
}};

constexpr std::array<std::pair<std::string_view, CampaignRewardKind>, 6> kRewardKinds{{
    {"xp", CampaignRewardKind::kExperience},
    {"crowns", CampaignRewardKind::kCrowns},
    {"video", CampaignRewardKind::kVideo},
    {"item", CampaignRewardKind::kItem},
    {"variable", CampaignRewardKind::kVariable},
    {"bonus", CampaignRewardKind::kBonus},
}};

// An ambush gives none of the campaign's variables or bonuses.
constexpr std::array<std::pair<std::string_view, CampaignRewardKind>, 4> kAmbushRewardKinds{{
    {"xp", CampaignRewardKind::kExperience},
    {"item", CampaignRewardKind::kItem},
    {"crowns", CampaignRewardKind::kCrowns},
    {"video", CampaignRewardKind::kVideo},
}};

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

bool IsSide(int side) { return side >= 0 && side < kSides; }

void ReadParagraphs(const XmlElement* element, std::array<std::string, kParagraphs>& paragraphs) {
  std::size_t next = 0;
  for (const XmlElement* paragraph : ChildrenNamed(element, "Paragraph")) {
    if (next == kParagraphs) {
      ReportDropped("paragraph", static_cast<int>(next));
      break;
    }
    paragraphs[next++] = TextOf(paragraph, kParagraphSize);
  }
}

void ReadConditions(const XmlElement* element, std::vector<CampaignCondition>& conditions) {
  for (const XmlElement* child : ChildrenNamed(element, "Condition")) {
    if (!HasRoom(conditions, kMaxConditions, "condition")) break;
    CampaignCondition condition;
    ReadCampaignCondition(*child, condition);
    if (condition.kind == CampaignConditionKind::kDiplomacy && !IsSide(condition.side)) {
      ReportDropped("condition on side", condition.side);
      continue;
    }
    conditions.push_back(std::move(condition));
  }
}

void ReadJournal(const XmlElement* element, CampaignJournalText& journal) {
  journal.present = true;
  journal.important = GetXmlAttribute(element, "important").value_or("") == "yes";
  ReadParagraphs(element, journal.paragraphs);
}

void AddDiplomacy(const XmlElement* element, std::string_view sideName,
                  std::vector<CampaignDiplomacyChange>& changes) {
  if (!HasRoom(changes, kMaxDiplomacyChanges, "diplomacy change")) return;
  const CampaignDiplomacyChange change{.side = NumberOf(element, sideName),
                                       .modification = NumberOf(element, "modification"),
                                       .minimum = NumberOf(element, "min"),
                                       .maximum = NumberOf(element, "max")};
  if (!IsSide(change.side)) return ReportDropped("diplomacy change of side", change.side);
  changes.push_back(change);
}

bool IsValidRewardIndex(const CampaignReward& reward) {
  if (reward.kind == CampaignRewardKind::kItem) return reward.data >= 0 && reward.data < kMaxItems;
  if (reward.kind == CampaignRewardKind::kBonus) {
    return reward.data >= 0 && reward.data < static_cast<int>(kMaxBonuses);
  }
  return true;
}

void AddReward(CampaignReward reward, std::vector<CampaignReward>& rewards) {
  if (!HasRoom(rewards, kMaxRewards, "reward")) return;
  if (!IsValidRewardIndex(reward)) return ReportDropped("reward of index", reward.data);
  rewards.push_back(std::move(reward));
}

void AddActionReward(const XmlElement* element, std::vector<CampaignReward>& rewards) {
  CampaignReward reward;
  reward.text = TextOf(element, kLineSize);
  reward.shortText = AttributeOf(element, "shorttext", kLineSize);
  reward.name = AttributeOf(element, "data", kNameSize);
  reward.kind = FromWord(kRewardKinds, GetXmlAttribute(element, "type").value_or(""), reward.kind);
  if (reward.kind != CampaignRewardKind::kVideo) reward.data = NumberOf(element, "data");
  if (reward.kind == CampaignRewardKind::kVariable)
    reward.name = AttributeOf(element, "name", kCodeSize);
  AddReward(std::move(reward), rewards);
}

void AddAmbushReward(const XmlElement* element, std::vector<CampaignReward>& rewards) {
  CampaignReward reward;
  reward.text = TextOf(element, kLineSize);
  reward.kind =
      FromWord(kAmbushRewardKinds, GetXmlAttribute(element, "type").value_or(""), reward.kind);
  if (reward.kind == CampaignRewardKind::kVideo) {
    reward.name = AttributeOf(element, "data", kNameSize);
  } else {
    reward.data = NumberOf(element, "data");
  }
  AddReward(std::move(reward), rewards);
}

// 0 or 1, or nothing for another number.
std::optional<std::size_t> ChoiceOf(const XmlElement* element) {
  const int choice = NumberOf(element, "choice");
  if (choice == 0 || choice == 1) return static_cast<std::size_t>(choice);
  ReportDropped("choice", choice);
  return std::nullopt;
}

void ReadOffers(const XmlElement* list, std::string_view name, bool mercenaries,
                std::vector<CampaignOffer>& offers) {
  offers.clear();
  for (const XmlElement* element : ChildrenNamed(list, name)) {
    if (!HasRoom(offers, kMaxOffers, "offer")) break;
    CampaignOffer offer{.random = GetXmlAttribute(element, "type").value_or("") == "random",
                        .side = NumberOf(element, "side"),
                        .index = NumberOf(element, "index"),
                        .chance = NumberOf(element, "chance"),
                        .minQuality = NumberOf(element, "minquality"),
                        .maxQuality = NumberOf(element, "maxquality")};
    const int limit = mercenaries ? kMaxMercenaries : kMaxItems;
    if (!offer.random && (offer.index < 0 || offer.index >= limit)) {
      ReportDropped("offer of index", offer.index);
      offer.index = 0;
    }
    if (mercenaries && !IsSide(offer.side)) offer.side = 0;
    offers.push_back(offer);
  }
}

void ReadChoicePart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  if (name == "Message") {
    action.message = TextOf(child, kParagraphSize);
    return;
  }
  if (name != "Option" && name != "Journal" && name != "Diplomacy" && name != "Reward") return;
  const auto choice = ChoiceOf(child);
  if (!choice) return;
  CampaignOutcome& outcome = action.outcomes[*choice];
  if (name == "Option") action.optionTexts[*choice] = TextOf(child, kNameSize);
  if (name == "Journal") ReadJournal(child, outcome.journal);
  if (name == "Diplomacy") AddDiplomacy(child, "side", outcome.diplomacy);
  if (name == "Reward") AddActionReward(child, outcome.rewards);
}

void ReadBattlePart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  CampaignOutcome& victory = action.outcomes[0];
  if (name == "Description") action.description = TextOf(child, kParagraphSize);
  if (name == "Reward") AddActionReward(child, victory.rewards);
  if (name == "Diplomacy") AddDiplomacy(child, "side", victory.diplomacy);
  if (name == "Map") action.battleMapCode = AttributeOf(child, "code", kCodeSize);
  if (name == "Cost") {
    action.cost = NumberOf(child, "data");
    action.costText = TextOf(child, kNameSize);
  }
  if (name == "Journal") {
    const bool won = GetXmlAttribute(child, "type").value_or("") == "victory";
    ReadJournal(child, action.outcomes[won ? 0 : 1].journal);
  }
}

void ReadStoryPart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  if (name == "Heading") action.heading = TextOf(child, kLineSize);
  if (name == "Message") action.message = TextOf(child, kParagraphSize);
  if (name != "Data" && name != "Unit") return;
  if (action.type == CampaignActionType::kExperience && name == "Data") {
    action.cost = NumberOf(child, "cost");
    action.picture = NumberOf(child, "image");
  }
  if (action.type != CampaignActionType::kRetinue) return;
  if (name == "Data") {
    action.cost = NumberOf(child, "cost");
    action.race = NumberOf(child, "race");
    if (!IsSide(action.race)) action.race = 0;
  } else {
    action.randomName = GetXmlAttribute(child, "name").value_or("") != "fixed";
    if (action.randomName) {
      action.namingSet = AttributeOf(child, "nameset", kNameSize);
    } else {
      action.unitName = TextOf(child, kNameSize);
    }
    action.level = NumberOf(child, "level");
    action.unitCode = FourCc::FromText(GetXmlAttribute(child, "code").value_or(""));
  }
}

void ReadActionPart(const XmlElement* child, CampaignAction& action) {
  switch (action.type) {
    case CampaignActionType::kMessage:
      if (child->name == "Message") action.message = TextOf(child, kParagraphSize);
      break;
    case CampaignActionType::kChoice: ReadChoicePart(child, action); break;
    case CampaignActionType::kMerchant:
      if (child->name == "Sell") action.sellPrice = NumberOf(child, "price");
      if (child->name == "Items") {
        action.itemsPrice = NumberOf(child, "price");
        ReadOffers(child, "Item", false, action.offers);
      }
      break;
    case CampaignActionType::kMercenary:
      if (child->name == "Mercenaries") ReadOffers(child, "Mercenary", true, action.offers);
      break;
    case CampaignActionType::kBattle: ReadBattlePart(child, action); break;
    case CampaignActionType::kExperience:
    case CampaignActionType::kRetinue: ReadStoryPart(child, action); break;
    default: break;
  }
}

void ReadAmbushPart(const XmlElement* child, CampaignAmbush& ambush) {
  const std::string_view name = child->name;
  if (name == "Name") ambush.name = TextOf(child, kActionNameSize);
  if (name == "Description") ambush.description = TextOf(child, kParagraphSize);
  if (name == "Reward") AddAmbushReward(child, ambush.outcomes[0].rewards);
  if (name == "Chances") {
    ambush.chances = {NumberOf(child, "ally"), NumberOf(child, "friend"),
                      NumberOf(child, "neutral"), NumberOf(child, "enemy")};
  }
  if (name == "Diplomacy") AddDiplomacy(child, "race", ambush.outcomes[0].diplomacy);
  if (name == "Map") ambush.battleMapCode = AttributeOf(child, "code", kCodeSize);
  if (name == "Conditions") ReadConditions(child, ambush.conditions);
  if (name == "Journal") {
    const bool won = GetXmlAttribute(child, "type").value_or("") == "victory";
    ReadJournal(child, ambush.outcomes[won ? 0 : 1].journal);
  }
}

void ReadLocationLinks(const XmlElement* element, CampaignLocation& location) {
  location.links.clear();  // A second list starts again from its first link.
  for (const XmlElement* child : ChildrenNamed(element, "Link")) {
    if (!HasRoom(location.links, kMaxLinks, "link")) break;
    const auto type = GetXmlAttribute(child, "type");
    location.links.push_back({.code = AttributeOf(child, "code", kCodeSize),
                              .text = TextOf(child, kLineSize),
                              .travelTime = NumberOf(child, "traveltime"),
                              .byLand = !type || *type == "Land"});
  }
}

void ReadLocationPart(const XmlElement* child, CampaignLocation& location) {
  const std::string_view name = child->name;
  if (name == "Name") location.name = TextOf(child, kNameSize);
  if (name == "Description") ReadParagraphs(child, location.description);
  if (name == "Diplomacy") {
    location.owner = NumberOf(child, "owner");
    location.enemy = NumberOf(child, "enemy");
    if (!IsSide(location.owner)) location.owner = 0;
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
      CampaignVariable* row = RowAt(location.variables, NumberOf(entry, "index"),
                                    kMaxLocationVariables, "variable of a location");
      if (row != nullptr) *row = {AttributeOf(entry, "id", kCodeSize), NumberOf(entry, "value")};
    }
  }
  if (name == "Conditions") ReadConditions(child, location.conditions);
}

void ReadMapSide(const XmlElement* element, CampaignBattleMap& map) {
  const int slot = NumberOf(element, "id");
  if (slot < 0 || slot >= static_cast<int>(kBattleSlots)) return ReportDropped("map side", slot);
  const auto at = static_cast<std::size_t>(slot);
  map.sidePresent[at] = true;
  CampaignBattleSide& side = map.sides[at];
  const int race = NumberOf(element, "race");
  side.race = IsSide(race) ? static_cast<Race>(race) : Race::kKnight;
  side.resourceLevel = NumberOf(element, "resources");
  side.team = NumberOf(element, "team");
  side.noHero = HasXmlAttribute(element, "nohero") && NumberOf(element, "nohero") != 0;
  side.noRetinue = HasXmlAttribute(element, "noretinue") && NumberOf(element, "noretinue") != 0;
  if (HasXmlAttribute(element, "ai")) side.computerLevel = NumberOf(element, "ai");
  if (HasXmlAttribute(element, "relativeai"))
    side.relativeComputerLevel = NumberOf(element, "relativeai");
}

void ReadMapHero(const XmlElement* element, CampaignBattleMap& map) {
  const int slot = NumberOf(element, "id");
  if (slot < 0 || slot >= static_cast<int>(kBattleSlots)) return ReportDropped("map hero", slot);
  const auto at = static_cast<std::size_t>(slot);
  map.heroPresent[at] = true;
  CampaignBattleHero& hero = map.heroes[at];
  if (HasXmlAttribute(element, "race")) {
    const int race = NumberOf(element, "race");
    if (IsSide(race)) hero.race = static_cast<Race>(race);
  }
  if (HasXmlAttribute(element, "class")) {
    const auto heroClass = static_cast<HeroClass>(NumberOf(element, "class"));
    if (IsHeroClass(heroClass)) hero.heroClass = heroClass;
  }
  if (HasXmlAttribute(element, "level")) hero.level = NumberOf(element, "level");
  if (HasXmlAttribute(element, "relativelevel"))
    hero.relativeLevel = NumberOf(element, "relativelevel");
  if (GetXmlElementText(element)) hero.name = TextOf(element, kNameSize);
}

void ReadMapPart(const XmlElement* child, CampaignBattleMap& map) {
  const std::string_view name = child->name;
  if (name == "Name") {
    map.file = AttributeOf(child, "file", kCodeSize);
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
    const auto found = std::ranges::find_if(
        kVictoryKinds, [&](const auto& entry) { return EqualsNoCase(entry.first, word); });
    map.victory = found == kVictoryKinds.end() ? CampaignVictoryKind::kStandard : found->second;
  }
  if (name == "Side") ReadMapSide(child, map);
  if (name == "Hero") ReadMapHero(child, map);
}

// The root of one record's file, or nothing when the text is not XML.
template <class Read>
bool ReadRecordFile(std::string_view text, std::string_view rootName, Read read) {
  XmlDocument document;
  if (!document.LoadXmlText(text)) {
    WriteLogLine("Campaign: a %s file is no XML document (%s)", rootName,
                 DescribeXmlError(document.Error()));
    return false;
  }
  read(document.FindXmlElement(rootName));
  return true;
}

template <class Row, class Fill>
bool AppendRecord(std::vector<Row>& table, std::size_t limit, std::string_view text,
                  std::string_view rootName, Fill fill) {
  if (!HasRoom(table, limit, rootName)) return false;
  Row row;
  if (!ReadRecordFile(text, rootName, [&](const XmlElement* root) {
        row.code = AttributeOf(root, "code", kCodeSize);
        if (root == nullptr) return;
        fill(root, row);
      })) {
    return false;
  }
  table.push_back(std::move(row));
  return true;
}

}  // namespace

void ReadCampaignCondition(const XmlElement& element, CampaignCondition& condition) {
  condition.kind =
      FromWord(kConditionKinds, GetXmlAttribute(&element, "type").value_or(""), condition.kind);
  condition.op =
      FromWord(kConditionOps, GetXmlAttribute(&element, "action").value_or(""), condition.op);
  if (condition.kind == CampaignConditionKind::kDiplomacy) {
    condition.side = NumberOf(&element, "side");
    condition.value = NumberOf(&element, "rating");
  } else {
    condition.variable = AttributeOf(&element, "id", kCodeSize);
    condition.value = NumberOf(&element, "value");
  }
}

bool ReadCampaignLocationFile(std::string_view text) {
  return AppendRecord(TheCampaign().locations, kMaxLocations, text, "Location",
                      [](const XmlElement* root, CampaignLocation& location) {
                        for (const XmlElement* child : root->Children()) {
                          ReadLocationPart(child, location);
                        }
                      });
}

bool ReadCampaignActionFile(std::string_view text) {
  return AppendRecord(TheCampaign().actions, kMaxActions, text, "Action",
                      [](const XmlElement* root, CampaignAction& action) {
                        action.type = FromWord(
                            kActionTypes, GetXmlAttribute(root, "type").value_or(""), action.type);
                        action.replayable = HasXmlAttribute(root, "replayable") &&
                                            NumberOf(root, "replayable") != 0;
                        for (const XmlElement* child : root->Children()) {
                          if (child->name == "Name") action.name = TextOf(child, kActionNameSize);
                          if (child->name == "Help") action.help = TextOf(child, kLineSize);
                          if (child->name == "Conditions") ReadConditions(child, action.conditions);
                          ReadActionPart(child, action);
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
