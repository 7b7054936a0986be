// Feeds any text to the XML parser, as a campaign's files and a player's edits may hold, and walks
// every element that it gives, asking for the attributes and texts that the loaders ask for.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/xml/xml_element.h"
#include "core/xml/xml_parser.h"

namespace {

void Walk(const kv::XmlElement& element) {
  kv::GetXmlElementText(&element);
  for (const kv::XmlEntry& entry : element.entries) {
    if (const auto* attribute = std::get_if<kv::XmlAttribute>(&entry)) {
      kv::GetXmlAttribute(&element, attribute->name);
      kv::GetXmlAttributeInt(&element, attribute->name);
      if (attribute->value) kv::DecodeXmlText(*attribute->value);
    } else if (const auto* text = std::get_if<std::string>(&entry)) {
      kv::DecodeXmlText(*text);
    }
  }
  for (const kv::XmlElement* child : element.Children()) {
    kv::CountXmlChildrenNamed(&element, child->name);
    Walk(*child);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const kv::XmlParseResult parsed = kv::ParseXmlText(text);
  if (parsed.root) Walk(*parsed.root);
  kv::DecodeXmlText(text);
  return 0;
}
