// A list of texts that grows to reach any index it is given; the gaps hold empty texts.
#pragma once

#include <string_view>
#include <vector>

#include "core/text/game_string.h"

namespace kv {

class GameStringArray {
 public:
  int GetStringArraySize() const { return static_cast<int>(elements_.size()); }
  int GetStringArrayUpperBound() const { return GetStringArraySize() - 1; }
  void SetStringArraySize(int size) { elements_.resize(size); }
  void RemoveAllFromStringArray() { elements_ = {}; }
  void FreeStringArrayExtra() { elements_.shrink_to_fit(); }

  // These three need indexes that exist.
  const GameString& GetStringArrayAt(int index) const { return elements_[index]; }
  void SetStringArrayAt(int index, std::string_view text) { elements_[index] = text; }
  void RemoveFromStringArray(int index, int count);

  void SetStringArrayAtGrow(int index, GameString text);
  void InsertIntoStringArray(int index, GameString text, int count);
  void InsertStringArrayAt(int index, GameStringArray other);

  // These two return the index of the first new element.
  int AddToStringArray(GameString text);
  int AppendStringArray(GameStringArray other);

 private:
  void GrowTo(int size);

  std::vector<GameString> elements_;
};

}  // namespace kv
