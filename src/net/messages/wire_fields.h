// What the payloads' field lists and range checks have in common.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <tuple>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "net/message_id.h"
#include "world/object_id.h"

namespace kv {

// Whether the cell lies on the battle's map or, while there is none, on the largest one.
bool IsMapCell(Cell cell);

// A new object's id, or none when the host is to assign it.
constexpr bool IsNewObjectId(ObjectId id) { return id == kNoObject || IsRegistryId(id); }

constexpr bool IsCountUpTo(int count, int limit) { return count >= 0 && count <= limit; }

namespace wire {

template <class T>
constexpr auto Byte(T& field) {
  return As<std::uint8_t>(field);
}

template <class T>
constexpr auto Short(T& field) {
  return As<std::int16_t>(field);
}

template <class Stored, class Position>
struct Coordinates {
  Position& position;
  constexpr void Fields(auto& io) const { io(As<Stored>(position.x), As<Stored>(position.y)); }
};

// A cell or a point with each coordinate in another width.
template <class Stored, class Position>
constexpr Coordinates<Stored, Position> XY(Position& position) {
  return {position};
}

template <int Width, class T, bool kSaturates>
struct BitField {
  static constexpr int kWidth = Width;
  static constexpr std::uint32_t kMask = (1u << Width) - 1;
  T& field;

  constexpr std::uint32_t Get() const {
    const int value = static_cast<int>(field);
    return static_cast<std::uint32_t>(kSaturates ? std::clamp<int>(value, 0, kMask) : value) &
           kMask;
  }
  constexpr void Set(std::uint32_t bits) const { field = static_cast<T>(bits & kMask); }
};

// The low bits of an id, an index or a flag.
template <int Width, class T>
constexpr BitField<Width, T, false> Bits(T& field) {
  return {field};
}

// A quantity, sent as the nearest value that fits.
template <int Width>
constexpr BitField<Width, int, true> Amount(int& field) {
  return {field};
}

template <int Width>
struct SpareBits {
  static constexpr int kWidth = Width;
  constexpr std::uint32_t Get() const { return 0; }
  constexpr void Set(std::uint32_t) const {}
};

// Bit fields that fill one, two or four bytes, from the lowest bit up.
template <class... Parts>
class Packed {
 public:
  constexpr explicit Packed(Parts... parts) : parts_(parts...) {}

  template <class Io>
  constexpr void Fields(Io& io) const {
    std::uint64_t bits = 0;
    EachPart([&](const auto& part, int shift) { bits |= std::uint64_t{part.Get()} << shift; });
    auto word = static_cast<stored::Bits<kWidth / 8>>(bits);
    io(word);
    if constexpr (Io::kReads) {
      EachPart([&](const auto& part, int shift) { part.Set(word >> shift); });
    }
  }

 private:
  static constexpr int kWidth = (Parts::kWidth + ...);
  static_assert(kWidth == 8 || kWidth == 16 || kWidth == 32);

  constexpr void EachPart(auto visit) const {
    int shift = 0;
    std::apply([&](const Parts&... part) { ((visit(part, shift), shift += Parts::kWidth), ...); },
               parts_);
  }

  std::tuple<Parts...> parts_;
};

}  // namespace wire

// The objects that one message names. Each message stores the count and the ids in its own way.
template <int Capacity>
struct ObjectIdList {
  int count = 0;
  std::array<ObjectId, Capacity> ids{};

  constexpr bool IsFull() const { return count == Capacity; }
  constexpr bool IsValid() const { return IsCountUpTo(count, Capacity); }
  constexpr void Add(ObjectId id) {
    if (!IsFull()) ids[count++] = id;
  }
  constexpr auto begin() const { return ids.begin(); }
  constexpr auto end() const { return ids.begin() + count; }
};

}  // namespace kv
