// The sheets of the boxes over the map, in colours that tell each row and digit apart.
#pragma once

#include <vector>

#include "battleview/hud/hud_drawing.h"
#include "support/test_sprites.h"

namespace kv {

// A box of row r shows code kBoxCode + r, with a transparent corner; digit d shows kDigitCode + d.
inline constexpr int kBoxCode = 100;
inline constexpr int kDigitCode = 20;
inline constexpr Size kBoxFrame{60, 20};
inline constexpr Size kDigitFrame{7, 10};

inline std::vector<TestGraphic> HudSheets() {
  IndexedPicture boxes{{kBoxFrame.width, kBoxFrame.height * 18}, {}};
  for (int y = 0; y < boxes.size.height; ++y) {
    for (int x = 0; x < boxes.size.width; ++x) {
      const bool corner = x < 2 && y % kBoxFrame.height < 2;
      boxes.codes.push_back(corner ? sprite_code::kTransparent
                                   : static_cast<std::uint8_t>(kBoxCode + y / kBoxFrame.height));
    }
  }
  IndexedPicture digits{{kDigitFrame.width * 12, kDigitFrame.height}, {}};
  for (int y = 0; y < digits.size.height; ++y) {
    for (int x = 0; x < digits.size.width; ++x) {
      digits.codes.push_back(static_cast<std::uint8_t>(kDigitCode + x / kDigitFrame.width));
    }
  }
  const auto sheet = [](const IndexedPicture& picture, Size frame, int frames) {
    return TestAction{.header = {.frameCount = frames, .frameSize = frame},
                      .sheet = MakeSheet(picture)};
  };
  return {{kHudBoxesSprite, {sheet(boxes, kBoxFrame, 1)}},
          {kHudDigitsSprite, {sheet(digits, kDigitFrame, 12)}},
          {kHelpBoxSprite, {sheet(boxes, {500, 50}, 1)}}};
}

}  // namespace kv
