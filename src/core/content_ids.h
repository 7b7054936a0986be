// The numbers by which code names content. Each is declared beside the code that uses it, and the
// content lint checks that the installation has it.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

namespace kv {

enum class TextId : std::int32_t {};         // A line of the language's numbered texts.
enum class ScreenId : std::int32_t {};       // A screen of the interface definition.
enum class ControlId : std::int32_t {};      // A control definition of the interface.
enum class SurfaceId : std::int32_t {};      // A surface of the graphics configuration.
enum class FontId : std::int32_t {};         // A font, numbered from 1.
enum class CursorId : std::int32_t {};       // A mouse cursor, numbered from 1.
enum class StringTableId : std::int32_t {};  // A table of up to eight interface strings.

template <class T>
concept ContentId =
    std::same_as<T, TextId> || std::same_as<T, ScreenId> || std::same_as<T, ControlId> ||
    std::same_as<T, SurfaceId> || std::same_as<T, FontId> || std::same_as<T, CursorId>;

// Related content is numbered in runs. Clang 16 would try a constraint on this operator too late.
template <class Id>
constexpr std::enable_if_t<ContentId<Id>, Id> operator+(Id first, int offset) {
  return Id{static_cast<std::int32_t>(first) + offset};
}

}  // namespace kv
