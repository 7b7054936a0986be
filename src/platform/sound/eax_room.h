// The rooms whose reverb a 3D sound can have.
#pragma once

#include <cstdint>

namespace kv {

enum class EaxRoom : std::int16_t {
  kOff = -1,
  kPlain,
  kAlley,  // The menus'.
  kGeneric,
  kHallway,
  kLivingRoom,
  kParkingLot,
  kStoneRoom,
  kUnderwater,
};

}  // namespace kv
