// Records in files and messages. One field list reads a record, writes it and gives its size:
//
//   struct Sample {
//     static constexpr std::size_t kStoredSize = 12;
//     FourCc code;
//     int level = 0;
//     bool veteran = false;
//     std::array<std::int16_t, 2> values{};
//     constexpr void Fields(auto& io) {
//       io(code, As<std::int16_t>(level), veteran, Padding<1>(), At<8>(), values);
//     }
//   };
//   static_assert(HasStoredSize<Sample>());
//
// A field is an integer, bool, enum or float (little-endian, in its own width), an array of fields,
// or a type with a field list of its own. Nothing is aligned unless the list says so.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace kv {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Bytes that are written as zero and ignored when read.
template <std::size_t N>
struct Padding {
  constexpr void Fields(auto& io) const { io.Skip(N); }
};

// Checks at compile time that the next field lies at this offset of the record.
template <std::size_t Offset>
struct At {
  constexpr void Fields(auto& io) const { io.ExpectOffset(Offset); }
  static constexpr bool kTransparent = true;
};

template <class Stored, class T>
struct StoredAs {
  T& field;
  constexpr void Fields(auto& io) const { io.template Narrow<Stored>(field); }
};

// Stores a number or an enum, or each one of an array, in another width than it has in memory.
template <class Stored, class T>
constexpr StoredAs<Stored, T> As(T& field) {
  return {field};
}

namespace stored {

template <class T>
concept Scalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
concept Sequence = requires(T& items) { items.begin() != items.end(); };

template <std::size_t N>
using Bits = std::conditional_t<
    N == 1, std::uint8_t,
    std::conditional_t<N == 2, std::uint16_t,
                       std::conditional_t<N == 4, std::uint32_t, std::uint64_t>>>;

// Walks a field list down to its scalars, which `Io` counts, reads or writes.
template <class Io>
class Walker {
 public:
  constexpr void operator()(auto&&... fields) { (Visit(fields), ...); }

  template <class Stored, class T>
  constexpr void Narrow(T& field) {
    if constexpr (Sequence<T>) {
      for (auto& item : field) Narrow<Stored>(item);
    } else {
      auto value = static_cast<Stored>(field);
      Self().Transfer(value);
      if constexpr (Io::kReads) field = static_cast<T>(value);
    }
  }

  constexpr void ExpectOffset(std::size_t) {}

  template <class T>
  constexpr void VisitRecord(T& record) {
    record.Fields(Self());
  }

 private:
  constexpr Io& Self() { return static_cast<Io&>(*this); }

  template <class T>
  constexpr void Visit(T& field) {
    if constexpr (std::is_same_v<T, bool>) {
      Narrow<std::uint8_t>(field);
    } else if constexpr (Scalar<T>) {
      Self().Transfer(field);
    } else if constexpr (requires { T::kTransparent; }) {
      field.Fields(Self());
    } else if constexpr (requires { field.Fields(Self()); }) {
      Self().VisitRecord(field);
    } else {
      for (auto& item : field) Visit(item);
    }
  }
};

class Counter : public Walker<Counter> {
 public:
  static constexpr bool kReads = false;

  constexpr void Transfer(auto& value) { size_ += sizeof value; }
  constexpr void Skip(std::size_t count) { size_ += count; }
  constexpr void ExpectOffset(std::size_t offset) {
    if (size_ - recordStart_ != offset) throw "a field is not at its stated offset";
  }
  constexpr void VisitRecord(auto& record) {
    const std::size_t outer = recordStart_;
    recordStart_ = size_;
    record.Fields(*this);
    recordStart_ = outer;
  }
  constexpr std::size_t Total() const { return size_; }

 private:
  std::size_t size_ = 0;
  std::size_t recordStart_ = 0;
};

// Fills a buffer that is known to be large enough.
class Encoder : public Walker<Encoder> {
 public:
  static constexpr bool kReads = false;

  explicit Encoder(std::span<std::uint8_t> bytes) : bytes_(bytes) {}

  template <class T>
  void Transfer(const T& value) {
    const auto bits = std::bit_cast<Bits<sizeof(T)>>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
      bytes_[position_++] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }
  void Skip(std::size_t count) {
    std::ranges::fill(bytes_.subspan(position_, count), std::uint8_t{0});
    position_ += count;
  }

 private:
  std::span<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

// Reads from a buffer that is known to be large enough.
class Decoder : public Walker<Decoder> {
 public:
  static constexpr bool kReads = true;

  explicit Decoder(ByteSpan bytes) : bytes_(bytes) {}

  template <class T>
  void Transfer(T& value) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      bits |= std::uint64_t{bytes_[position_++]} << (8 * i);
    value = std::bit_cast<T>(static_cast<Bits<sizeof(T)>>(bits));
  }
  void Skip(std::size_t count) { position_ += count; }

 private:
  ByteSpan bytes_;
  std::size_t position_ = 0;
};

template <class T>
constexpr std::size_t CountFields() {
  T record{};
  Counter counter;
  counter(record);
  return counter.Total();
}

}  // namespace stored

// Whether the field list adds up to the record's kStoredSize. Assert it below every record.
template <class T>
consteval bool HasStoredSize() {
  return stored::CountFields<T>() == T::kStoredSize;
}

template <class T>
struct IsRecordArray : std::false_type {};
template <class T, std::size_t N>
struct IsRecordArray<std::array<T, N>> : std::true_type {};

template <class T>
consteval std::size_t StoredSize() {
  if constexpr (requires { T::kStoredSize; }) {
    return T::kStoredSize;
  } else if constexpr (IsRecordArray<T>::value) {
    // Counted once for its element: a large table would take the compiler long to walk.
    return std::tuple_size_v<T> * StoredSize<typename T::value_type>();
  } else {
    return stored::CountFields<T>();
  }
}

// The record's stored bytes.
template <class T>
std::array<std::uint8_t, StoredSize<T>()> WriteRecord(const T& record) {
  std::array<std::uint8_t, StoredSize<T>()> bytes{};
  stored::Encoder encoder(bytes);
  encoder(const_cast<T&>(record));  // One field list serves both directions; encoding only reads.
  return bytes;
}

// Reads a record from the front of `bytes`. With too few of them it is left as it was.
template <class T>
[[nodiscard]] bool ReadRecord(ByteSpan bytes, T& record) {
  if (bytes.size() < StoredSize<T>()) return false;
  stored::Decoder decoder(bytes);
  decoder(record);
  return true;
}

// Reads one record after another from memory.
class ByteReader {
 public:
  explicit ByteReader(ByteSpan bytes) : rest_(bytes) {}

  template <class T>
  [[nodiscard]] bool Read(T& record) {
    if (!ReadRecord(rest_, record)) return false;
    rest_ = rest_.subspan(StoredSize<T>());
    return true;
  }

  [[nodiscard]] std::optional<ByteSpan> Take(std::size_t count) {
    if (count > rest_.size()) return std::nullopt;
    const ByteSpan taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

  ByteSpan Rest() const { return rest_; }

 private:
  ByteSpan rest_;
};

// Collects one record after another in memory.
class ByteWriter {
 public:
  template <class T>
  void Write(const T& record) {
    Append(WriteRecord(record));
  }
  void Append(ByteSpan more) {
    const std::size_t end = bytes_.size();
    bytes_.resize(end + more.size());
    std::ranges::copy(more, bytes_.data() + end);
  }

  const Bytes& Written() const { return bytes_; }

 private:
  Bytes bytes_;
};

}  // namespace kv
