// A small writer of the campaign's XML records: elements with attributes and escaped text.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::content::campaign {

// "&", "<", ">" and both quotes as XML writes them.
std::string EscapeXml(std::string_view text);

class XmlTag {
 public:
  explicit XmlTag(std::string name) : name_(std::move(name)) {}

  XmlTag& Set(std::string_view attribute, std::string_view value);
  XmlTag& Set(std::string_view attribute, int value);
  XmlTag& Text(std::string_view text);
  XmlTag& Add(const XmlTag& child);

  // The element and its children, indented by `depth` tabs, each line ending in CR LF.
  std::string Written(int depth = 0) const;

 private:
  std::string name_;
  std::vector<std::pair<std::string, std::string>> attributes_;
  std::string text_;
  std::vector<XmlTag> children_;
};

// A whole file: the declaration, then the root element.
std::string XmlFile(const XmlTag& root);

}  // namespace kv::content::campaign
