// A record of settings under one subkey. The record lists its values once, in
//
//   void Settings(auto& each) { each("MusicVolume", musicVolume, SettingRange{0, 4}); ... }
//
// and what its fields start with is what a missing value reads as.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string_view>

#include "core/fixed_text.h"
#include "core/settings/registry_key.h"
#include "core/settings/setting_range.h"

namespace kv {

class SettingsGroup {
 public:
  // Creates the subkey when it is missing. The empty name is the game's key itself.
  explicit SettingsGroup(std::string_view name);

  static bool Exists(std::string_view name);

  template <class Record>
  Record Load() const {
    Record record;
    const auto read = [&](std::string_view name, auto& field, auto... range) {
      Read(name, field, range...);
    };
    record.Settings(read);
    return record;
  }

  void Save(auto record) {
    const auto write = [&](std::string_view name, const auto& field, auto...) {
      Write(name, field);
    };
    record.Settings(write);
  }

  // A field of one byte is stored as one byte, any wider number as four.
  template <std::integral T>
  void Read(std::string_view name, T& field) const {
    if constexpr (sizeof(T) == 1) {
      field = static_cast<T>(key_.ReadRegistryByte(name, field));
    } else {
      field = static_cast<T>(key_.ReadRegistryInt(name, field));
    }
  }

  // Held to the range as stored, before it is narrowed to the field.
  template <std::integral T>
  void Read(std::string_view name, T& field, SettingRange range) const {
    int stored = 0;
    if constexpr (sizeof(T) == 1) {
      stored = key_.ReadRegistryByte(name, field);
    } else {
      stored = key_.ReadRegistryInt(name, field);
    }
    field = static_cast<T>(std::clamp(stored, range.lowest, range.highest));
  }

  template <std::integral T>
  void Write(std::string_view name, T field) {
    if constexpr (sizeof(T) == 1) {
      key_.WriteRegistryByte(name, field);
    } else {
      key_.WriteRegistryInt(name, field);
    }
  }

  template <std::size_t N>
  void Read(std::string_view name, FixedText<N>& field) const {
    field = key_.ReadRegistryString(name, field);
  }

  void Write(std::string_view name, std::string_view text) { key_.WriteRegistryString(name, text); }

  RegistryKey& Key() { return key_; }

 private:
  RegistryKey key_;
};

}  // namespace kv
