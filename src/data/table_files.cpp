/*
 * Reads loose files and archive entries and turns them into text, parsed XML or keyed lines for
 * the code that fills the tables. A failed read or parse is logged where it is noticed and then
 * travels on as an empty optional, so the next step can pass it along without logging it twice.
 * The small helpers further down give a plain default for a missing element or attribute, which
 * lets callers chain them without a test at each step.
 */
#include "data/table_files.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "core/text/game_string.h"
#include "core/text/language.h"
#include "platform/files.h"

namespace kv {
namespace {

std::optional<XmlDocument> ParseXml(const std::optional<std::string>& text, std::string_view name) {
  // The reader has already logged a missing text, so it passes through silently here.
  if (!text) return std::nullopt;
  XmlDocument document;
  if (document.LoadXmlText(*text)) return document;
  WriteLogLine("%s is malformed: %s", name, DescribeXmlError(document.Error()));
  return std::nullopt;
}

std::optional<std::string> ReadLooseText(std::string_view path) {
  auto text = ReadTextFile(path);
  if (!text) WriteLogLine("Cannot read %s", path);
  return text;
}

}  // namespace

std::optional<std::string> ReadArchiveText(std::string_view archive, std::string_view entry) {
  const ArchiveId mountedHere = TheArchives().OpenXcrArchive(archive);
  const auto bytes = TheArchives().ReadWholeEntry(archive, entry);
  // Closing comes before the result is tested, so that a failed read does not leave behind what
  // this call mounted.
  TheArchives().CloseXcrArchiveByIndex(mountedHere);
  if (bytes) return std::string(bytes->begin(), bytes->end());
  WriteLogLine("Cannot read %s from %s", entry, archive);
  return std::nullopt;
}

std::optional<XmlDocument> ReadArchiveXml(std::string_view archive, std::string_view entry) {
  return ParseXml(ReadArchiveText(archive, entry), entry);
}

std::optional<std::string> ReadLanguageText(std::string_view fileName) {
  return ReadLooseText(LanguageFile(fileName));
}

std::optional<std::string> ReadOptionalLanguageText(std::string_view fileName) {
  const std::string path = LanguageFile(fileName);
  if (!FileExists(path)) return std::nullopt;
  return ReadLooseText(path);
}

// The keys and texts are views into the characters of cfgText, which must outlive the result.
std::vector<KeyedLine> SplitKeyedLines(std::string_view cfgText, std::string_view file) {
  constexpr std::size_t kQuotedLength = 40;
  std::vector<KeyedLine> lines;
  while (const auto line = ReadCfgLine(cfgText)) {
    const std::size_t close = line->find(']');
    if (!line->starts_with('[') || close == std::string_view::npos) {
      WriteLogLine("%s: no key in brackets begins \"%s\"", file, line->substr(0, kQuotedLength));
      continue;
    }
    // In "[AB] Cat" the bracket closes at 3, so the key is the 2 characters from 1 and the text
    // starts at 5. For a bare "[AB]" that start would lie past the size of 4, where substr throws,
    // so min turns it into an empty text.
    lines.push_back({line->substr(1, close - 1), line->substr(std::min(close + 2, line->size()))});
  }
  return lines;
}

std::vector<DefinitionFile> ReadDefinitionFiles(std::string_view folder, std::string_view extension,
                                                std::string_view rootName) {
  const auto names = ListFolder(JoinPath(folder, Format("*.%s", extension)));
  std::vector<DefinitionFile> files;
  // Skipped files use up a number too: if the second of three is malformed, the others keep 0 and
  // 2.
  for (int number = 0; number < std::ssize(names); ++number) {
    const std::string path = JoinPath(folder, names[number]);
    auto document = ParseXml(ReadLooseText(path), path);
    if (!document) continue;
    if (const XmlElement* root = document->FindXmlElement(rootName)) {
      // The root points into the document, so the two are kept together in one entry.
      files.push_back({number, GetFileBaseName(path) + ".xcr", std::move(*document), root});
    } else {
      WriteLogLine("%s has no <%s> element", path, rootName);
    }
  }
  return files;
}

bool IsNamed(const XmlElement* element, std::string_view name) {
  return element != nullptr && SameWord(element->name, name);
}

std::vector<const XmlElement*> ChildrenNamed(const XmlElement* element, std::string_view name) {
  if (element == nullptr) return {};
  auto children = element->Children();
  std::erase_if(children, [&](const XmlElement* child) { return !IsNamed(child, name); });
  return children;
}

std::string AttributeText(const XmlElement* element, std::string_view name, std::size_t maxLength) {
  return std::string(GetXmlAttribute(element, name).value_or("").substr(0, maxLength));
}

int AttributeShort(const XmlElement* element, std::string_view name) {
  // A value of 40000 becomes 32767, and -40000 becomes -32768.
  return std::clamp<int>(GetXmlAttributeInt(element, name), INT16_MIN, INT16_MAX);
}

FourCc AttributeCode(const XmlElement* element, std::string_view name) {
  return FourCc::FromText(AttributeText(element, name));
}

std::string ElementText(const XmlElement* element, std::size_t maxLength) {
  return std::string(GetXmlElementText(element).value_or("").substr(0, maxLength));
}

bool SameWord(std::string_view one, std::string_view other) {
  return CompareStrings(one, other, LetterCase::kIgnored) == 0;
}

bool HasRoom(std::size_t count, int capacity, std::string_view file, std::string_view entry) {
  // With a capacity of 9, a count of 8 passes and 9 is refused. A negative int given as the count
  // turns into a huge value and is refused as well.
  if (std::cmp_less(count, capacity)) return true;
  WriteLogLine("%s: no room for %s, since the limit is %d", file, entry, capacity);
  return false;
}

}  // namespace kv
