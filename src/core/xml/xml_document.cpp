/*
 * Owns one parsed tree and answers path searches and child walks with pointers into it. Loading a
 * text replaces the tree, which ends the life of those pointers, so both iterations are emptied
 * along with it.
 */
#include "core/xml/xml_document.h"

#include <algorithm>

#include "core/xml/xml_parser.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

const XmlElement* FindChildByPrefix(const XmlElement& element, std::string_view prefix) {
  for (const XmlElement* const child : element.Children()) {
    // Each name begins with an empty prefix, so an empty one is refused; "Items//Item" therefore
    // finds nothing.
    if (!prefix.empty() && StartsWithNoCase(child->name, prefix)) return child;
  }
  return nullptr;
}

}  // namespace

void XmlDocument::SetXmlDocumentFile(std::string_view path) {
  *this = {};
  path_ = path;
}

bool XmlDocument::LoadXmlDocument() {
  if (const std::optional<std::string> text = ReadTextFile(path_)) return LoadXmlText(*text);
  // Only the error changes here; a tree from an earlier load stays.
  error_ = XmlError::kFileNotFound;
  return false;
}

bool XmlDocument::LoadXmlText(std::string_view text) {
  // Parsing ends before the old tree goes, so the text may point into that tree.
  XmlParseResult result = ParseXmlText(text);
  children_ = namedChildren_ = {};
  root_ = std::move(result.root);
  error_ = result.error;
  return root_ != nullptr;
}

const XmlElement* XmlDocument::FindXmlElement(std::string_view path) const {
  const XmlElement* element = root_.get();
  while (element != nullptr) {
    const std::string_view head = path.substr(0, path.find('/'));
    element = FindChildByPrefix(*element, head);
    // "Items/Item" loses 6 characters and leaves "Item", and the next turn leaves nothing.
    path.remove_prefix(std::min(head.size() + 1, path.size()));
    if (path.empty()) break;
  }
  return element;
}

const XmlElement* XmlDocument::FirstXmlChild(const XmlElement* element) {
  if (element == nullptr) return nullptr;
  children_ = {element->Children()};
  return NextXmlChild();
}

const XmlElement* XmlDocument::FirstXmlChildNamed(const XmlElement* element,
                                                  std::string_view name) {
  if (element == nullptr) return nullptr;
  namedChildren_ = {element->Children()};
  // Names must match exactly here, unlike in FindXmlElement.
  std::erase_if(namedChildren_.elements, [&](const auto* child) { return child->name != name; });
  return NextXmlChildNamed();
}

}  // namespace kv
