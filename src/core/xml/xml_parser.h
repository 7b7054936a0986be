// A small, forgiving XML parser for the game's own files.
//
// It has ways of its own, on which the data relies. A tag matches an open element when it begins
// with that element's name, in any case; a start tag that matches closes the element, so a child's
// name must never begin with its parent's. Raw quotation marks and angle brackets are dropped.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/xml/xml_element.h"

namespace kv {

struct XmlParseResult {
  std::unique_ptr<XmlElement> root;  // Null after an error.
  XmlError error = XmlError::kNone;
};

// A zero byte ends the text. Elements that are still open there are closed silently.
XmlParseResult ParseXmlText(std::string_view text);

std::string DecodeXmlText(std::string_view raw);

}  // namespace kv
