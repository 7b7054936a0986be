// The graphics of everything that moves, loaded on demand within a budget.
#pragma once

#include <string>

#include "core/component.h"
#include "core/four_cc.h"

namespace kv {

class SpriteBank {
 public:
  explicit SpriteBank(int imageBudgetBytes);
  ~SpriteBank();

  // The archive that holds the graphic; empty when the tag is not registered.
  std::string GetSpriteNameByTag(FourCc tag) const;

  // While menu screens draw sprites, rather than the battle.
  void SetSpriteBankScreenMode(bool screenMode);

  // One bit for each action. False when the graphic is missing, or the budget nearly spent.
  bool PreloadSpriteActions(FourCc tag, int actionMask);
};

inline bool HasSpriteBank() { return Component<SpriteBank>::Exists(); }
inline SpriteBank& TheSpriteBank() { return Component<SpriteBank>::Get(); }

}  // namespace kv
