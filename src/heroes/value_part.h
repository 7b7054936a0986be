// Which part of a value a question about a hero is after.
#pragma once

namespace kv {

// For a formula: what it has gained, and its base. For a skill's level: the items' share, and what
// the hero has learned.
enum class ValuePart { kGained, kTotal, kBase };

constexpr int SelectValuePart(ValuePart part, int base, int gained) {
  if (part == ValuePart::kBase) return base;
  return part == ValuePart::kGained ? gained : base + gained;
}

}  // namespace kv
