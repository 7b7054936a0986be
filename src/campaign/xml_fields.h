// Small readers of the campaign's XML files that keep every value inside its field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/xml/xml_element.h"

namespace kv::campaign {

std::vector<const XmlElement*> ChildrenNamed(const XmlElement* element, std::string_view name);
const XmlElement* FirstChildNamed(const XmlElement* element, std::string_view name);

// A missing text or attribute reads as empty; a longer one is cut to the field and logged.
std::string TextOf(const XmlElement* element, std::size_t fieldSize);
std::string AttributeOf(const XmlElement* element, std::string_view name, std::size_t fieldSize);
std::string Cut(std::string_view text, std::size_t fieldSize);
int NumberOf(const XmlElement* element, std::string_view name);

// Whether another entry fits in a list of at most `limit`; logs the first that does not.
template <class List>
bool HasRoom(const List& list, std::size_t limit, std::string_view what);

// Grows a table whose rows are addressed by an "index" attribute; null for one out of range.
template <class Row>
Row* RowAt(std::vector<Row>& table, int index, std::size_t limit, std::string_view what);

void ReportDropped(std::string_view what, int index);

template <class List>
bool HasRoom(const List& list, std::size_t limit, std::string_view what) {
  if (list.size() < limit) return true;
  ReportDropped(what, static_cast<int>(list.size()));
  return false;
}

template <class Row>
Row* RowAt(std::vector<Row>& table, int index, std::size_t limit, std::string_view what) {
  if (index < 0 || static_cast<std::size_t>(index) >= limit) {
    ReportDropped(what, index);
    return nullptr;
  }
  if (table.size() <= static_cast<std::size_t>(index))
    table.resize(static_cast<std::size_t>(index) + 1);
  return &table[static_cast<std::size_t>(index)];
}

}  // namespace kv::campaign
