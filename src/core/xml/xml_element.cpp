/*
 * Answers questions about a parsed tree by walking the entries of an element, where attributes,
 * children and texts stand mixed in document order. A search for a single entry stops at the first
 * that fits. The pointers and views returned belong to the tree and last no longer than it does.
 */
#include "core/xml/xml_element.h"

#include <algorithm>
#include <array>

#include "core/enums.h"
#include "core/text/scanning.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

const XmlAttribute* FindAttribute(const XmlElement* element, std::string_view name) {
  if (element == nullptr) return nullptr;
  for (const XmlEntry& entry : element->entries) {
    const auto* const attribute = std::get_if<XmlAttribute>(&entry);
    // Of two attributes with the same name, the first one counts.
    if (attribute != nullptr && EqualsNoCase(attribute->name, name)) return attribute;
  }
  return nullptr;
}

}  // namespace

std::string_view DescribeXmlError(XmlError error) {
  // The texts stand in the order of XmlError, whose value is the index, so a new error needs its
  // text at the same place.
  static constexpr auto kTexts = std::to_array<std::string_view>({
      "No error",
      "No XML data",
      "First token not start tag",
      "Missing start tag name",
      "Missing end tag name",
      "Unmatched quote",
      "Unmatched end tag",
      "Unexpected token found",
      "Invalid tag found",
      "No elements found",
      "File not found",
  });
  const int index = ToIndex(error);
  return index >= 0 && index < std::ssize(kTexts) ? kTexts[index] : "Unknown";
}

// Builds a new list on each call; the elements stay owned by the entries.
std::vector<const XmlElement*> XmlElement::Children() const {
  std::vector<const XmlElement*> children;
  for (const XmlEntry& entry : entries) {
    if (const auto* child = std::get_if<std::unique_ptr<XmlElement>>(&entry)) {
      children.push_back(child->get());
    }
  }
  return children;
}

bool HasXmlAttribute(const XmlElement* element, std::string_view name) {
  return FindAttribute(element, name) != nullptr;
}

std::optional<std::string_view> GetXmlAttribute(const XmlElement* element, std::string_view name) {
  const XmlAttribute* const attribute = FindAttribute(element, name);
  // In '<a b c="">' both attributes exist, but b has no value and gives nothing, while c gives an
  // empty text.
  if (attribute == nullptr || !attribute->value) return std::nullopt;
  return *attribute->value;
}

int GetXmlAttributeInt(const XmlElement* element, std::string_view name) {
  // A missing attribute, one without a value and one that is no number all give 0; HasXmlAttribute
  // tells the first apart.
  return LeadingInt(GetXmlAttribute(element, name).value_or(""));
}

std::optional<std::string_view> GetXmlElementText(const XmlElement* element) {
  if (element == nullptr) return std::nullopt;
  for (const XmlEntry& entry : element->entries) {
    // Only the first run of text is returned: "<a>one<b/>two</a>" gives "one".
    if (const auto* text = std::get_if<std::string>(&entry)) return *text;
  }
  return std::nullopt;
}

int CountXmlChildrenNamed(const XmlElement* element, std::string_view name) {
  if (element == nullptr) return 0;
  return static_cast<int>(std::ranges::count(element->Children(), name, &XmlElement::name));
}

}  // namespace kv
