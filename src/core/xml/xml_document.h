// An XML file, read whole. The game writes no XML.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_element.h"

namespace kv {

class XmlDocument {
 public:
  // Drops any earlier tree.
  void SetXmlDocumentFile(std::string_view path);
  [[nodiscard]] bool LoadXmlDocument();
  // For an archive's entry, which needs no file of its own.
  [[nodiscard]] bool LoadXmlText(std::string_view text);
  XmlError Error() const { return error_; }

  // Each name of a path such as "Items/Item" takes the first child that begins with it, in any
  // case, and the search never turns back.
  const XmlElement* FindXmlElement(std::string_view path) const;

  // A document has one iteration of each kind; starting one abandons its earlier run.
  const XmlElement* FirstXmlChild(const XmlElement* element);
  const XmlElement* NextXmlChild() { return children_.Next(); }
  const XmlElement* FirstXmlChildNamed(const XmlElement* element, std::string_view name);
  const XmlElement* NextXmlChildNamed() { return namedChildren_.Next(); }

 private:
  struct Iteration {
    std::vector<const XmlElement*> elements;
    std::size_t position = 0;

    const XmlElement* Next() { return position < elements.size() ? elements[position++] : nullptr; }
  };

  std::string path_;
  std::unique_ptr<XmlElement> root_;
  Iteration children_;
  Iteration namedChildren_;
  XmlError error_ = XmlError::kNone;
};

}  // namespace kv
