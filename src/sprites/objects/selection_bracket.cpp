#include "sprites/objects/selection_bracket.h"

#include <array>

namespace kv {
namespace {

struct BracketPlace {
  Point own;
  Point other;  // Of a side other than the local player's.
  Size size;
};

constexpr std::array<BracketPlace, 7> kBrackets{{
    {{0, 0}, {218, 0}, {44, 33}},
    {{0, 33}, {218, 33}, {65, 49}},
    {{0, 82}, {218, 82}, {97, 73}},
    {{0, 155}, {218, 155}, {141, 105}},
    {{0, 260}, {218, 260}, {197, 147}},
    {{422, 0}, {422, 228}, {300, 228}},
    {{792, 0}, {792, 301}, {396, 301}},  // Beside the tall frames of item slots.
}};

}  // namespace

Rect GetSelectionBracketSource(int sizeClass, bool own) {
  const bool known = sizeClass >= 0 && sizeClass < static_cast<int>(kBrackets.size());
  const BracketPlace& place = kBrackets[known ? sizeClass : 0];
  return Rect::At(own ? place.own : place.other, place.size);
}

}  // namespace kv
