// The small ways in which the rules tell the player what happened to an object.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "world/objects/floating_text.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// Has the command panel draw the unit or building again, if it shows it.
void NotifyPanelOfChange(const LogicObjectBase& object);

// Has its picture, marker and bars drawn again.
void RedrawObject(const LogicObjectBase& object);

void ShowTextOverUnit(const UnitLogicObject& unit, std::string_view text,
                      FloatingTextKind kind = FloatingTextKind::kPlain);

// Keeps a sound that many objects may ask for at once from playing on top of itself.
class SoundLimiter {
 public:
  constexpr explicit SoundLimiter(int gap = 1000) : gap_(gap) {}

  // True at most once in the gap, which is in real milliseconds.
  [[nodiscard]] bool Allow();

 private:
  int gap_;
  std::optional<std::uint32_t> last_;
};

}  // namespace kv
