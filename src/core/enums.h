// Enums as numbers, as table indexes and as sets of flags.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <type_traits>

namespace kv {

template <class E>
  requires std::is_enum_v<E>
constexpr int ToIndex(E value) {
  return static_cast<int>(value);
}

// A table with one row for each enumerator.
template <class E, class T, std::size_t N>
struct EnumArray {
  std::array<T, N> rows;

  // The key is not checked against N. Enumerators used as keys must lie in 0 to N - 1; a negative
  // one would become a huge index.
  constexpr T& operator[](E key) { return rows[static_cast<std::size_t>(key)]; }
  constexpr const T& operator[](E key) const { return rows[static_cast<std::size_t>(key)]; }
  constexpr auto begin() { return rows.begin(); }
  constexpr auto end() { return rows.end(); }
  constexpr auto begin() const { return rows.begin(); }
  constexpr auto end() const { return rows.end(); }
  static constexpr std::size_t size() { return N; }
  constexpr bool operator==(const EnumArray& other) const { return rows == other.rows; }
};

// The enumerators 0 to N - 1, for loops.
template <class E, std::size_t N>
constexpr std::array<E, N> AllOf() {
  std::array<E, N> all{};
  // The numbers are cast straight to E, so this suits only an enum whose values start at 0 and
  // have no gaps.
  for (std::size_t i = 0; i < N; ++i) all[i] = static_cast<E>(i);
  return all;
}

// A set of an enum's bit masks, stored in the enum's own width.
template <class E>
class Flags {
 public:
  using Bits = std::underlying_type_t<E>;

  constexpr Flags() = default;
  // Being implicit, this lets a single enumerator stand where a Flags is expected, as in Has and
  // Set.
  constexpr Flags(E flag) : bits_(static_cast<Bits>(flag)) {}
  constexpr Flags(std::initializer_list<E> flags) {
    for (const E flag : flags) Set(flag);
  }
  static constexpr Flags FromBits(Bits bits) { return Flags(static_cast<E>(bits)); }

  constexpr Bits ToBits() const { return bits_; }
  constexpr bool IsEmpty() const { return bits_ == 0; }
  constexpr bool Has(E flag) const { return HasAny(flag); }
  constexpr bool HasAny(Flags flags) const { return (bits_ & flags.bits_) != 0; }
  // An empty argument makes this true but HasAny false. With bits 5 and an argument of 6, HasAny
  // is true through the shared 4, while HasAll is false because 4 is not 6.
  constexpr bool HasAll(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }

  constexpr void Set(Flags flags, bool on = true) {
    // The operators promote a narrow Bits to int, so the result is cut back to the stored width.
    // Clearing 2 from 7 leaves 5.
    bits_ = static_cast<Bits>(on ? bits_ | flags.bits_ : bits_ & ~flags.bits_);
  }
  constexpr void Clear(Flags flags) { Set(flags, false); }

  constexpr Flags operator|(Flags other) const { return FromBits(bits_ | other.bits_); }
  constexpr Flags operator&(Flags other) const { return FromBits(bits_ & other.bits_); }
  constexpr bool operator==(const Flags&) const = default;
  constexpr void Fields(auto& io) { io(bits_); }

 private:
  Bits bits_ = 0;
};

}  // namespace kv
