// Reading an action's file: the parts that every action has, and those of its type.

#include "campaign/record_parts.h"
#include "campaign/scenario_files.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"

namespace kv {
namespace {

using namespace campaign;

// The words of the root's "type" attribute. They differ from the names in places: "item" is a
// merchant and "xp" is experience.
constexpr std::array<std::pair<std::string_view, CampaignActionType>, 7> kActionTypes{{
    {"message", CampaignActionType::kMessage},
    {"item", CampaignActionType::kMerchant},
    {"mercenary", CampaignActionType::kMercenary},
    {"battle", CampaignActionType::kBattle},
    {"xp", CampaignActionType::kExperience},
    {"retinue", CampaignActionType::kRetinue},
    {"choice", CampaignActionType::kChoice},
}};

// 0 or 1, or nothing for another number.
std::optional<std::size_t> ChoiceOf(const XmlElement* element) {
  // The result indexes both optionTexts and outcomes, hence the strict range.
  const int choice = NumberOf(element, "choice");
  if (choice == 0 || choice == 1) return static_cast<std::size_t>(choice);
  ReportDropped("choice", choice);
  return std::nullopt;
}

// Serves merchants and mercenaries alike; the flag picks the limit for the index and whether the
// side is checked.
void ReadOffers(const XmlElement* list, std::string_view name, bool mercenaries,
                std::vector<CampaignOffer>& offers) {
  // A second list in the same file replaces the first instead of adding to it.
  offers.clear();
  for (const XmlElement* element : ChildrenNamed(list, name)) {
    if (!HasRoom(offers, kMaxOffers, "offer")) break;
    // Only the exact word "random" makes a random offer; a missing type means a fixed one.
    CampaignOffer offer{.random = GetXmlAttribute(element, "type").value_or("") == "random",
                        .side = NumberOf(element, "side"),
                        .index = NumberOf(element, "index"),
                        .chance = NumberOf(element, "chance"),
                        .minQuality = NumberOf(element, "minquality"),
                        .maxQuality = NumberOf(element, "maxquality")};
    const int limit = mercenaries ? kMaxMercenaries : kMaxItems;
    // The index matters only to a fixed offer, so a random one passes with any number. A fixed
    // offer out of range is reported but stays in the list, pointing at entry 0.
    if (!offer.random && (offer.index < 0 || offer.index >= limit)) {
      ReportDropped("offer of index", offer.index);
      offer.index = 0;
    }
    if (mercenaries && !IsCampaignSide(offer.side)) offer.side = 0;
    offers.push_back(offer);
  }
}

// The message belongs to the whole action; the other parts each belong to one of the two options
// and name it in their "choice" attribute.
void ReadChoicePart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  if (name == "Message") {
    action.message = TextOf(child, kParagraphSize);
    return;
  }
  // ReadCampaignActionFile hands over every child, also Name, Help and Conditions. They must leave
  // here, before ChoiceOf would report them for having no valid choice.
  if (name != "Option" && name != "Journal" && name != "Diplomacy" && name != "Reward") return;
  const auto choice = ChoiceOf(child);
  if (!choice) return;
  CampaignOutcome& outcome = action.outcomes[*choice];
  if (name == "Option") action.optionTexts[*choice] = TextOf(child, kNameSize);
  if (name == "Journal") ReadJournal(child, outcome.journal);
  if (name == "Diplomacy") AddDiplomacy(child, "side", outcome.diplomacy);
  if (name == "Reward") AddActionReward(child, outcome.rewards);
}

// Outcome 0 is victory and outcome 1 defeat. Rewards and diplomacy go to victory alone; only the
// journal can have an entry for either.
void ReadBattlePart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  CampaignOutcome& victory = action.outcomes[0];
  if (name == "Description") action.description = TextOf(child, kParagraphSize);
  if (name == "Reward") AddActionReward(child, victory.rewards);
  if (name == "Diplomacy") AddDiplomacy(child, "side", victory.diplomacy);
  if (name == "Map") action.battleMapCode = AttributeOf(child, "code", kCodeSize);
  // The number is what is paid; the element's text, when there is one, is shown in place of it on
  // the battle's page, unless the cost is 0.
  if (name == "Cost") {
    action.cost = NumberOf(child, "data");
    action.costText = TextOf(child, kNameSize);
  }
  if (name == "Journal") {
    // Any type but "victory", or none at all, puts the entry under defeat.
    const bool won = GetXmlAttribute(child, "type").value_or("") == "victory";
    ReadJournal(child, action.outcomes[won ? 0 : 1].journal);
  }
}

// Shared by experience and retinue actions. Both take Heading and Message; after that the meaning
// of Data depends on the type, and Unit counts only for a retinue.
void ReadStoryPart(const XmlElement* child, CampaignAction& action) {
  const std::string_view name = child->name;
  if (name == "Heading") action.heading = TextOf(child, kLineSize);
  if (name == "Message") action.message = TextOf(child, kParagraphSize);
  if (name != "Data" && name != "Unit") return;
  if (action.type == CampaignActionType::kExperience && name == "Data") {
    action.cost = NumberOf(child, "cost");
    action.picture = NumberOf(child, "image");
  }
  // An experience action is complete here; what follows describes the unit that joins.
  if (action.type != CampaignActionType::kRetinue) return;
  if (name == "Data") {
    action.cost = NumberOf(child, "cost");
    action.race = NumberOf(child, "race");
    if (!IsCampaignSide(action.race)) action.race = 0;
  } else {
    // The name is random unless the attribute says "fixed", so leaving it out also gives a random
    // one. Only the field for the chosen way is filled: the naming set or the unit's own name.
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

// Sees one child at a time and goes by action.type, which must be set before the first call.
// Elements that the type does not know are passed over silently.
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

}  // namespace

// Appends one action to the campaign's list, which holds at most kMaxActions.
bool ReadCampaignActionFile(std::string_view text) {
  return AppendRecord(TheCampaign().actions, kMaxActions, text, "Action",
                      [](const XmlElement* root, CampaignAction& action) {
                        // Must come before the loop, because ReadActionPart interprets the
                        // children by this type. The type that the action already has is handed
                        // over as the fallback.
                        action.type = FromWord(
                            kActionTypes, GetXmlAttribute(root, "type").value_or(""), action.type);
                        // Both a missing attribute and "0" mean that the action cannot be
                        // repeated.
                        action.replayable = HasXmlAttribute(root, "replayable") &&
                                            NumberOf(root, "replayable") != 0;
                        for (const XmlElement* child : root->Children()) {
                          if (child->name == "Name") action.name = TextOf(child, kActionNameSize);
                          if (child->name == "Help") action.help = TextOf(child, kLineSize);
                          if (child->name == "Conditions") ReadConditions(child, action.conditions);
                          // Called for the common elements too, so a type may read its own meaning
                          // into any name.
                          ReadActionPart(child, action);
                        }
                      });
}

}  // namespace kv
