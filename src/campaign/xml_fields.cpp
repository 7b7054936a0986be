// The bounded readers of the campaign's XML files.

#include "campaign/xml_fields.h"

#include <algorithm>

#include "core/system/log_file.h"

namespace kv::campaign {

// A null element gives an empty list, so lookups can be chained without a test at each step. The
// pointers belong to the XML tree and must not outlive it.
std::vector<const XmlElement*> ChildrenNamed(const XmlElement* element, std::string_view name) {
  std::vector<const XmlElement*> named;
  if (element == nullptr) return named;
  for (const XmlElement* child : element->Children()) {
    if (child->name == name) named.push_back(child);
  }
  return named;
}

const XmlElement* FirstChildNamed(const XmlElement* element, std::string_view name) {
  const auto named = ChildrenNamed(element, name);
  return named.empty() ? nullptr : named.front();
}

// Keeps at most fieldSize - 1 characters: with a size of 8, a text of 7 passes whole and one of 8
// loses its last character. The size must be at least 1.
std::string Cut(std::string_view text, std::size_t fieldSize) {
  if (text.size() < fieldSize) return std::string(text);
  WriteLogLine("Campaign: \"%s...\" is cut to %d characters", text.substr(0, 20),
               static_cast<int>(fieldSize - 1));
  return std::string(text.substr(0, fieldSize - 1));
}

// An element without text gives an empty string, the same as one whose text is empty.
std::string TextOf(const XmlElement* element, std::size_t fieldSize) {
  return Cut(GetXmlElementText(element).value_or(""), fieldSize);
}

std::string AttributeOf(const XmlElement* element, std::string_view name, std::size_t fieldSize) {
  return Cut(GetXmlAttribute(element, name).value_or(""), fieldSize);
}

int NumberOf(const XmlElement* element, std::string_view name) {
  return GetXmlAttributeInt(element, name);
}

void ReportDropped(std::string_view what, int index) {
  WriteLogLine("Campaign: %s %d does not fit and is left out", what, index);
}

}  // namespace kv::campaign
