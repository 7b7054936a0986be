// A marker that only the editor shows.
#pragma once

#include <array>

#include "sprites/objects/map_object.h"

namespace kv {

// In the order of their sprites: six start positions by colour, ten numbers and a box.
inline constexpr std::array kDecorationCodeTable{
    "EOSR"_cc, "EOSB"_cc, "EOSG"_cc, "EOSP"_cc, "EOSK"_cc, "EOSY"_cc,
    "EEE0"_cc, "EEE1"_cc, "EEE2"_cc, "EEE3"_cc, "EEE4"_cc, "EEE5"_cc,
    "EEE6"_cc, "EEE7"_cc, "EEE8"_cc, "EEE9"_cc, "EEBX"_cc};

class DecorationMapObject final : public MapObjectBase {
 public:
  static constexpr MapObjectKind kKind = MapObjectKind::kDecoration;

  DecorationMapObject() : MapObjectBase(kKind) {}

  void Init(const MapObjectStart& start) override;
  void Draw(const Rect& clip) override;
};

}  // namespace kv
