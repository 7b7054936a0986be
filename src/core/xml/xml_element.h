// The tree of an XML text. All names, values and texts in it are decoded.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kv {

enum class XmlError {
  kNone,
  kNoData,
  kFirstTokenNotStartTag,
  kMissingStartTagName,
  kMissingEndTagName,
  kUnmatchedQuote,
  kUnmatchedEndTag,
  kUnexpectedToken,
  kInvalidTag,
  kNoElements,
  kFileNotFound,
};

std::string_view DescribeXmlError(XmlError error);

struct XmlAttribute {
  std::string name;
  std::optional<std::string> value;
};

// A comment, a CDATA section or the like.
struct XmlVerbatimSection {
  std::string_view opening;
  std::string_view closing;
  std::string content;
};

struct XmlElement;
using XmlEntry =
    std::variant<XmlAttribute, std::unique_ptr<XmlElement>, std::string, XmlVerbatimSection>;

struct XmlElement {
  std::string name;  // Empty for the root, whose children are the top-level elements.
  bool isDeclaration = false;
  std::vector<XmlEntry> entries;  // In document order.

  std::vector<const XmlElement*> Children() const;
};

// These take a null element, which has nothing. Attribute names compare without regard to case,
// the names of children exactly.
bool HasXmlAttribute(const XmlElement* element, std::string_view name);
std::optional<std::string_view> GetXmlAttribute(const XmlElement* element, std::string_view name);
int GetXmlAttributeInt(const XmlElement* element, std::string_view name);
std::optional<std::string_view> GetXmlElementText(const XmlElement* element);
int CountXmlChildrenNamed(const XmlElement* element, std::string_view name);

}  // namespace kv
