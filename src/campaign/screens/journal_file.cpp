// The journal file. The game writes it itself, an entry at a time, in the layout that a person
// editing the template would also use.

#include <algorithm>

#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/page_kit.h"
#include "campaign/xml_fields.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "core/xml/xml_document.h"
#include "platform/files.h"

namespace kv {
namespace {

// Turns the outcome of an action or ambush into a dated XML entry in the journal's text, and reads
// such text back into entries. Writing looks up the outcome in the campaign state, formats it with
// its texts escaped, splices it in before the closing tag and replaces the whole file. Parsing has
// to stay in step with formatting, because both spell out the same element and attribute names. No
// journal text is kept between calls.
constexpr std::string_view kClosingTag = "</Journal>";
constexpr std::string_view kLineBreak = "\r\n";
constexpr StringTableId kDateWords{313};
constexpr int kDateWord = 1;

// Field sizes, terminator included.
constexpr std::size_t kParagraphSize = 1024;
constexpr std::size_t kVideoSize = 32;
constexpr std::size_t kHeadingSize = 130;

void AppendLineBreak(std::string& text) { text += kLineBreak; }

// The characters that would otherwise end a text or an attribute.
std::string EscapeXml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  // One pass over the source characters means that the ampersand of a replacement is never escaped
  // a second time. Chained replacements over the whole string would have to treat the ampersand
  // first.
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      case '\'': escaped += "&apos;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// The text pointer refers into the campaign state and owns nothing, so a source has to be used
// before the actions or ambushes change. Null means that no text belongs to the index and outcome.
struct JournalSource {
  const CampaignJournalText* text = nullptr;
  std::string video;
};

// Takes the first video in list order and ignores later ones. A list without a video gives an
// empty name, which makes FormatJournalEntry leave the attribute out.
std::string FirstVideo(const std::vector<CampaignReward>& rewards) {
  const auto video = std::ranges::find(rewards, CampaignRewardKind::kVideo, &CampaignReward::kind);
  return video != rewards.end() ? video->name : std::string{};
}

// For ambushes and battles the outcome is not the array index: 1 reads the text of outcomes[0],
// anything else that of outcomes[1]. A choice uses its outcome directly, so 1 reads outcomes[1].
// Other action types and indexes out of range give an empty source.
JournalSource FindJournalSource(int index, int outcome, bool isAmbush) {
  const CampaignState& state = TheCampaign();
  if (isAmbush) {
    if (index < 0 || index >= std::ssize(state.ambushes)) return {};
    const CampaignAmbush& ambush = state.ambushes[index];
    return {&ambush.outcomes[outcome == 1 ? 0 : 1].journal, FirstVideo(ambush.outcomes[0].rewards)};
  }
  if (index < 0 || index >= std::ssize(state.actions)) return {};
  const CampaignAction& action = state.actions[index];
  if (action.type == CampaignActionType::kBattle) {
    return {&action.outcomes[outcome == 1 ? 0 : 1].journal, FirstVideo(action.outcomes[0].rewards)};
  }
  if (action.type == CampaignActionType::kChoice && (outcome == 0 || outcome == 1)) {
    return {&action.outcomes[outcome].journal, FirstVideo(action.outcomes[outcome].rewards)};
  }
  return {};
}

}  // namespace

std::string FormatJournalEntry(const CampaignJournalText& text, std::string_view heading,
                               std::string_view video) {
  std::string entry = "\t<Entry important=\"";
  entry += text.important ? "yes" : "no";
  entry += '"';
  if (!video.empty()) entry += " video=\"" + EscapeXml(video) + '"';
  entry += '>';
  AppendLineBreak(entry);
  entry += "\t\t<Heading>" + EscapeXml(heading) + "</Heading>";
  AppendLineBreak(entry);
  for (const std::string& paragraph : text.paragraphs) {
    // The first empty paragraph ends the entry, so a text after a gap is not written.
    if (paragraph.empty()) break;
    entry += "\t\t<Paragraph>" + EscapeXml(paragraph) + "</Paragraph>";
    AppendLineBreak(entry);
  }
  entry += "\t</Entry>";
  AppendLineBreak(entry);
  return entry;
}

std::string AppendJournalText(std::string_view journal, std::string_view entry) {
  const std::size_t closing = journal.rfind(kClosingTag);
  // Without a closing tag the position is npos and substr takes the whole journal. With one,
  // whatever follows the last closing tag is dropped, and the tag is put back after the new entry.
  std::string text(journal.substr(0, closing));
  if (closing == std::string_view::npos)
    WriteLogLine("Campaign: the journal has no closing tag; the entry goes at its end");
  text.reserve(text.size() + entry.size() + kClosingTag.size());
  text += entry;
  text += kClosingTag;
  return text;
}

bool AppendCampaignJournalEntry(int index, int outcome, bool isAmbush) {
  static const CampaignJournalText kNoText;
  const JournalSource source = FindJournalSource(index, outcome, isAmbush);
  const std::string path = CampaignJournalFile();
  const std::optional<std::string> journal = path.empty() ? std::nullopt : ReadTextFile(path);
  // An unreadable journal stops here, before anything is written, so it is not replaced by a file
  // that holds just the new entry.
  if (!journal) return false;
  const std::string heading =
      Format(PageString(kDateWords, kDateWord), GetCampaignYear(), GetCampaignDay());
  // An outcome without a source still gets its entry, with the date as heading and no paragraphs.
  const std::string entry =
      FormatJournalEntry(source.text ? *source.text : kNoText, heading, source.video);
  if (!ReplaceFile(path, AppendJournalText(*journal, entry))) {
    WriteLogLine("Campaign: cannot write the journal %s", path);
    return false;
  }
  return true;
}

std::vector<JournalEntry> ParseJournalEntries(std::string_view text) {
  std::vector<JournalEntry> entries;
  XmlDocument document;
  // Text that does not load gives an empty list, which callers cannot tell from a journal without
  // entries.
  if (!document.LoadXmlText(text)) return entries;
  const XmlElement* journal = document.FindXmlElement("Journal");
  if (journal == nullptr) return entries;
  for (const XmlElement* element : journal->Children()) {
    if (element->name != "Entry") continue;
    JournalEntry& entry = entries.emplace_back();
    entry.important =
        GetXmlAttribute(element, "important") == std::optional<std::string_view>("yes");
    entry.video = campaign::AttributeOf(element, "video", kVideoSize);
    std::size_t paragraph = 0;
    for (const XmlElement* child : element->Children()) {
      if (child->name == "Heading") {
        // A heading does not use up a paragraph place, wherever it stands. Any other child counts
        // as a paragraph, whatever its name, and those after the fourth are ignored.
        entry.heading = campaign::TextOf(child, kHeadingSize);
      } else if (paragraph < entry.paragraphs.size()) {
        entry.paragraphs[paragraph++] = campaign::TextOf(child, kParagraphSize);
      }
    }
  }
  return entries;
}

}  // namespace kv
