// The picture that a display object starts with.
#pragma once

#include "core/four_cc.h"
#include "sprites/sprite_action.h"

namespace kv {

inline constexpr int kNextDisplayId = -1;

struct MapObjectStart {
  FourCc code;
  SpriteAction action = SpriteAction::kStand;
  int row = 0;
  int frame = 0;
  int id = kNextDisplayId;  // The display object's own number.
};

}  // namespace kv
