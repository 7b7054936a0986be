// How the tables come out of the installation. Whatever cannot be read is logged by name.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/four_cc.h"
#include "core/xml/xml_document.h"

namespace kv {

// Mounts the archive for the moment, unless it is mounted already.
std::optional<std::string> ReadArchiveText(std::string_view archive, std::string_view entry);
std::optional<XmlDocument> ReadArchiveXml(std::string_view archive, std::string_view entry);
std::optional<std::string> ReadLanguageText(std::string_view fileName);
// For a file that only replaces built-in texts: one that is not there is no fault, and not logged.
std::optional<std::string> ReadOptionalLanguageText(std::string_view fileName);

// A line such as "[HERO_NAME003] Dwarf Lord", without its brackets and the blank after them.
struct KeyedLine {
  std::string_view key;
  std::string_view text;
};

// A line that has no key is logged under the file's name, and left out.
std::vector<KeyedLine> SplitKeyedLines(std::string_view cfgText, std::string_view file);

// A loose XML file that lists what the archive of the same title holds.
struct DefinitionFile {
  int number = 0;  // Among all the files of its folder.
  std::string archive;
  XmlDocument document;
  const XmlElement* root = nullptr;
};

// In the order of their names, without those that are malformed.
std::vector<DefinitionFile> ReadDefinitionFiles(std::string_view folder, std::string_view extension,
                                                std::string_view rootName);

// The names of elements compare without regard to case, and a null element has nothing.
bool IsNamed(const XmlElement* element, std::string_view name);
std::vector<const XmlElement*> ChildrenNamed(const XmlElement* element, std::string_view name);
std::string AttributeText(const XmlElement* element, std::string_view name,
                          std::size_t maxLength = std::string::npos);
int AttributeShort(const XmlElement* element, std::string_view name);  // Kept within 16 bits.
FourCc AttributeCode(const XmlElement* element, std::string_view name);
std::string ElementText(const XmlElement* element, std::size_t maxLength);

bool SameWord(std::string_view one, std::string_view other);

// False, with a line in the log, when a table of `count` entries can take no more.
bool HasRoom(std::size_t count, int capacity, std::string_view file, std::string_view entry);

}  // namespace kv
