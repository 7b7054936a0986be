// The pieces that the campaign's record files share.

#include "campaign/record_parts.h"

#include "campaign/scenario_files.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/xml/xml_document.h"
#include "data/items/item_table.h"

namespace kv {
namespace campaign {
namespace {

// Turns XML elements shared by several campaign files into conditions, rewards, journal texts and
// diplomacy changes. ReadRecordFile parses a file's text and hands its root element to the
// caller's reader, which can use the other functions on the elements below it. Words in attributes
// are looked up in the tables here. Lists have upper limits, and an entry that is over the limit
// or fails its check is logged or reported and left out, while the rest of the file is still read.
constexpr std::array<std::pair<std::string_view, CampaignConditionKind>, 4> kConditionKinds{{
    {"victory", CampaignConditionKind::kVictory},
    {"defeat", CampaignConditionKind::kDefeat},
    {"check", CampaignConditionKind::kCheck},
    {"diplomacy", CampaignConditionKind::kDiplomacy},
}};

// The words of a condition's "action" attribute; two of them change a value and six compare.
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

// An item or bonus in its table, and a video that lies in the video folder.
bool IsValidReward(const CampaignReward& reward) {
  // Crowns, experience and variables pass with any number. Items and bonuses must lie from 0 up to
  // but not including their table's size, and a video must be a bare file name, without a folder.
  switch (reward.kind) {
    case CampaignRewardKind::kItem: return reward.data >= 0 && reward.data < kMaxItems;
    case CampaignRewardKind::kBonus:
      return reward.data >= 0 && reward.data < static_cast<int>(kMaxBonuses);
    case CampaignRewardKind::kVideo: return IsBareFileName(reward.name);
    default: return true;
  }
}

// Both kinds of reward come through here, so the limit and the check apply equally to actions and
// ambushes. A reward that fails the check takes up no place in the list.
void AddReward(CampaignReward reward, std::vector<CampaignReward>& rewards) {
  if (!HasRoom(rewards, kMaxRewards, "reward")) return;
  if (!IsValidReward(reward)) {
    WriteLogLine("Campaign: a reward of %d \"%s\" is left out", reward.data, reward.name);
    return;
  }
  rewards.push_back(std::move(reward));
}

}  // namespace

// Fills the array from the front. With fewer paragraphs than places, the later places keep what
// they held before.
void ReadParagraphs(const XmlElement* element, std::array<std::string, kParagraphs>& paragraphs) {
  std::size_t next = 0;
  for (const XmlElement* paragraph : ChildrenNamed(element, "Paragraph")) {
    if (next == kParagraphs) {
      // Reported once, at the first paragraph too many; the others after it are skipped with it.
      ReportDropped("paragraph", static_cast<int>(next));
      break;
    }
    paragraphs[next++] = TextOf(paragraph, kParagraphSize);
  }
}

// Adds to the list that is passed in, so conditions already there count towards the limit.
void ReadConditions(const XmlElement* element, std::vector<CampaignCondition>& conditions) {
  for (const XmlElement* child : ChildrenNamed(element, "Condition")) {
    if (!HasRoom(conditions, kMaxConditions, "condition")) break;
    CampaignCondition condition;
    ReadCampaignCondition(*child, condition);
    // Only diplomacy conditions name a side. One with an unknown side is skipped and the next is
    // still read, whereas a full list ends the loop.
    if (condition.kind == CampaignConditionKind::kDiplomacy && !IsCampaignSide(condition.side)) {
      ReportDropped("condition on side", condition.side);
      continue;
    }
    conditions.push_back(std::move(condition));
  }
}

// Marks the journal as present even when it has no paragraphs, so it should be called only for an
// entry that exists. Only the exact word "yes" makes it important.
void ReadJournal(const XmlElement* element, CampaignJournalText& journal) {
  journal.present = true;
  journal.important = GetXmlAttribute(element, "important").value_or("") == "yes";
  ReadParagraphs(element, journal.paragraphs);
}

// The caller names the attribute that holds the side, so elements that call it differently can
// share this code. Minimum and maximum are taken as written, without comparing them.
void AddDiplomacy(const XmlElement* element, std::string_view sideName,
                  std::vector<CampaignDiplomacyChange>& changes) {
  if (!HasRoom(changes, kMaxDiplomacyChanges, "diplomacy change")) return;
  const CampaignDiplomacyChange change{.side = NumberOf(element, sideName),
                                       .modification = NumberOf(element, "modification"),
                                       .minimum = NumberOf(element, "min"),
                                       .maximum = NumberOf(element, "max")};
  if (!IsCampaignSide(change.side)) return ReportDropped("diplomacy change of side", change.side);
  changes.push_back(change);
}

// The "data" attribute is a file name for a video and a number for the other kinds. An item with
// data "12" gets the number 12 and also the name "12", which the log line shows if the item is
// left out.
void AddActionReward(const XmlElement* element, std::vector<CampaignReward>& rewards) {
  CampaignReward reward;
  reward.text = TextOf(element, kLineSize);
  reward.shortText = AttributeOf(element, "shorttext", kLineSize);
  reward.name = AttributeOf(element, "data", kNameSize);
  reward.kind = FromWord(kRewardKinds, GetXmlAttribute(element, "type").value_or(""), reward.kind);
  if (reward.kind != CampaignRewardKind::kVideo) reward.data = NumberOf(element, "data");
  // A variable's name stands in its own attribute and replaces the text taken from "data" above,
  // so this must come after that line.
  if (reward.kind == CampaignRewardKind::kVariable)
    reward.name = AttributeOf(element, "name", kCodeSize);
  AddReward(std::move(reward), rewards);
}

// Works like an action's reward but with the shorter word table, and reads no short text. The name
// is filled only for a video.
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

// Returns false only when the text cannot be parsed; a missing root element is not checked here,
// so the reader has to expect that. The document ends with this call, so the reader must copy what
// it needs and keep no element pointers.
bool ReadRecordFile(std::string_view text, std::string_view rootName,
                    const std::function<void(const XmlElement*)>& read) {
  XmlDocument document;
  if (!document.LoadXmlText(text)) {
    WriteLogLine("Campaign: a %s file is no XML document (%s)", rootName,
                 DescribeXmlError(document.Error()));
    return false;
  }
  read(document.FindXmlElement(rootName));
  return true;
}

}  // namespace campaign

// Diplomacy conditions read a side and a rating, the others a variable's code and a value; the
// fields of the other form keep what they held. The side is not checked here. ReadConditions does
// that, and a direct caller must do it for itself.
void ReadCampaignCondition(const XmlElement& element, CampaignCondition& condition) {
  using namespace campaign;
  // The condition's present kind is the fallback for the lookup, so the caller's initial value
  // matters when the word is not in the table. The operation works the same way.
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

}  // namespace kv
