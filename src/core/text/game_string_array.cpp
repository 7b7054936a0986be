/*
 * Edits a vector of texts in place. Setting with growth and inserting first lengthen the list
 * until the index can be used, while removal expects its whole range to exist.
 */
#include "core/text/game_string_array.h"

#include <algorithm>
#include <utility>

namespace kv {

// The maximum keeps the list from shrinking: a size of 5 stays 5 when 3 is asked for.
void GameStringArray::GrowTo(int size) { SetStringArraySize(std::max(size, GetStringArraySize())); }

void GameStringArray::RemoveFromStringArray(int index, int count) {
  elements_.erase(elements_.begin() + index, elements_.begin() + index + count);
}

void GameStringArray::SetStringArrayAtGrow(int index, GameString text) {
  // Setting needs the element itself, hence the extra 1; an insertion may also happen just past
  // the end.
  GrowTo(index + 1);
  elements_[index] = std::move(text);
}

void GameStringArray::InsertIntoStringArray(int index, GameString text, int count) {
  GrowTo(index);
  elements_.insert(elements_.begin() + index, count, text);
}

void GameStringArray::InsertStringArrayAt(int index, GameStringArray other) {
  // Leaving before the growth means that an empty list adds no gaps.
  if (other.elements_.empty()) return;
  GrowTo(index);
  elements_.insert(elements_.begin() + index, other.elements_.begin(), other.elements_.end());
}

int GameStringArray::AddToStringArray(GameString text) {
  elements_.push_back(std::move(text));
  return GetStringArrayUpperBound();
}

int GameStringArray::AppendStringArray(GameStringArray other) {
  const int first = GetStringArraySize();
  InsertStringArrayAt(first, std::move(other));
  return first;
}

}  // namespace kv
