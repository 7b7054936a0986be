/*
 * Builds an element tree through chained calls and turns it into text in one recursive walk.
 * Attribute values and texts are kept raw and escaped only when written, so callers must not
 * escape them first; element and attribute names go out as given. Add copies the child, so a child
 * has to be finished before it is added.
 */
#include "content/campaign/campaign_xml.h"

namespace kv::content::campaign {

std::string EscapeXml(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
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

XmlTag& XmlTag::Set(std::string_view attribute, std::string_view value) {
  attributes_.emplace_back(attribute, value);
  return *this;
}

XmlTag& XmlTag::Set(std::string_view attribute, int value) {
  return Set(attribute, std::to_string(value));
}

XmlTag& XmlTag::Text(std::string_view text) {
  text_ = text;
  return *this;
}

XmlTag& XmlTag::Add(const XmlTag& child) {
  children_.push_back(child);
  return *this;
}

std::string XmlTag::Written(int depth) const {
  std::string line(static_cast<std::size_t>(depth), '\t');
  line += "<" + name_;
  for (const auto& [name, value] : attributes_)
    line += " " + name + "=\"" + EscapeXml(value) + "\"";
  // An empty element closes itself, one with only text stays on one line, and children each start
  // a line of their own, after any text.
  if (children_.empty() && text_.empty()) return line + "/>\r\n";
  line += ">" + EscapeXml(text_);
  if (children_.empty()) return line + "</" + name_ + ">\r\n";
  line += "\r\n";
  for (const XmlTag& child : children_) line += child.Written(depth + 1);
  return line + std::string(static_cast<std::size_t>(depth), '\t') + "</" + name_ + ">\r\n";
}

std::string XmlFile(const XmlTag& root) { return "<?xml version=\"1.0\"?>\r\n" + root.Written(); }

}  // namespace kv::content::campaign
