/*
 * Turns a sight class into a radius by table and adds a fixed cone.
 */
#include "data/sight.h"

#include <array>

namespace kv {
namespace {

constexpr int kCone = 4;

// clang-format off
constexpr std::array kRadiusByClass{
    4,  4,  7,  7,  7,  10, 10, 10, 10, 13, 13, 13, 13, 16, 16, 16, 19, 19, 19,
    13, 13, 13, 16, 16, 16,
    13, 13, 13, 16, 16, 16,
    13, 13, 13, 16, 16, 16,
    13, 13, 13, 16, 16, 16,
    13, 13, 13, 16, 16, 16};
// clang-format on

}  // namespace

SightParameters GetSightParameters(int sightClass, int currentRadius) {
  // Class 2 gives radius 7, while a negative class, like one past the end, keeps currentRadius.
  const bool listed = sightClass >= 0 && sightClass < std::ssize(kRadiusByClass);
  return {.radius = listed ? kRadiusByClass[sightClass] : currentRadius, .cone = kCone};
}

}  // namespace kv
