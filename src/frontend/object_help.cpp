// The words that the help box over the map shows for the object under the pointer.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "battleview/map_view.h"
#include "core/four_cc.h"
#include "core/text/language.h"
#include "display/fonts/word_wrap.h"
#include "frontend/help.h"
#include "platform/files.h"
#include "world/objects/logic_object.h"

namespace kv {
namespace {

constexpr std::string_view kHelpFile = "Help.cfg";
constexpr FontId kHelpFont{14};
constexpr int kHelpTextWidth = 480;
constexpr std::size_t kCodeLength = 4;

struct ObjectHelpLines {
  std::string name;
  std::string description;
};

// Keyed by object code and refilled by each load. An entry may have only one of its two texts; the
// other is then empty.
std::map<FourCc, ObjectHelpLines> helpLines;

// A line is "[CODE_Name] words" or "[CODE_Desc] words"; anything else is passed over.
void ReadHelpLine(std::string_view line) {
  const std::size_t close = line.find(']');
  // The shortest line let through has 7 characters, "[CODE_]", which keeps the look at position 5
  // inside the line.
  if (line.size() < kCodeLength + 3 || line.front() != '[' || close == std::string_view::npos ||
      line[kCodeLength + 1] != '_') {
    return;
  }
  const FourCc code = FourCc::FromText(line.substr(1, kCodeLength));
  // In "[CODE_Name] words" the bracket is at 10, so the field starts at 6 and is 10 - 4 - 2 = 4
  // characters long.
  const std::string_view field = line.substr(kCodeLength + 2, close - kCodeLength - 2);
  std::string_view text = line.substr(close + 1);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.remove_suffix(1);
  // The first of the two lines creates the entry and the second completes it, in either order. A
  // repeated line replaces the earlier text.
  if (field == "Name") helpLines[code].name = std::string(text);
  if (field == "Desc") helpLines[code].description = std::string(text);
}

}  // namespace

void LoadObjectHelpLines() {
  // Cleared before the file is read, so a missing file leaves no words from an earlier load.
  helpLines.clear();
  const std::optional<std::string> file = ReadTextFile(LanguageFile(kHelpFile));
  if (!file) return;
  std::string_view rest = *file;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    ReadHelpLine(rest.substr(0, end));
    // A last line without a line break takes all that remains, which ends the loop.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
  }
}

std::optional<std::string> GetObjectHelpName(FourCc code) {
  const auto found = helpLines.find(code);
  if (found == helpLines.end()) return std::nullopt;
  // For a code that has only a description this is an empty string, not nullopt.
  return found->second.name;
}

void ShowObjectHelp(const LogicObjectBase* object) {
  if (!HasMapView()) return;
  MapView& view = TheMapView();
  // No object is treated like an object without words. Past the next line the object is therefore
  // known not to be null.
  const auto found = object ? helpLines.find(object->GetObjectCode()) : helpLines.end();
  if (found == helpLines.end()) return view.RefreshEventNotice();

  const ObjectHelpLines& lines = found->second;
  // The description gets two lines at most. The first wrap tells where it ended, the second starts
  // from there, and what does not fit in the second is left out.
  const WrappedLine first = WrapTextToWidth(kHelpFont, lines.description, kHelpTextWidth);
  const std::string_view rest =
      first.end > 0 ? std::string_view(lines.description).substr(first.end) : std::string_view();
  view.ShowEventNotice({.kind = static_cast<int>(object->GetObjectCode().Value()),
                        .title = lines.name,
                        .middleLeft = first.text,
                        .bottomLeft = WrapTextToWidth(kHelpFont, rest, kHelpTextWidth).text});
}

}  // namespace kv
