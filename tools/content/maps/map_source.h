// A map's file, and the file of the map whose ground it shares.
#pragma once

#include <string_view>
#include <utility>

#include "content/frame/source.h"

namespace kv::content {

// A map as the builder reads it. A map that shares its ground with another names that one in
// `shares`; each of its own top-level keys then replaces the other's whole, a list of tables
// included, so that nothing is spliced and a reader sees at once which file says what.
class MapSource {
 public:
  explicit MapSource(Source own, Source shared = {})
      : own_(std::move(own)), shared_(std::move(shared)) {}

  // A key that neither file gives is missing from this map's own file, and is reported there.
  Source operator[](std::string_view key) const {
    Source mine = own_[key];
    return mine || !shared_ ? mine : shared_[key];
  }
  const Source& Own() const { return own_; }

 private:
  Source own_;
  Source shared_;
};

}  // namespace kv::content
