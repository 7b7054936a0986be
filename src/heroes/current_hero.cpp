/*
 * Holds the one record of the local hero, which the rest of the program reads, edits or replaces
 * through the functions here. Saving and deleting go through the hero archive, while a battle's
 * saved state carries its own copy by way of the block. A failed save is reported to the player
 * and also returned to the caller.
 */
#include "heroes/current_hero.h"

#include "battle/battle_state_block.h"
#include "core/component.h"
#include "core/settings/deleted_heroes.h"
#include "core/system/log_file.h"
#include "core/text/game_text.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"
#include "heroes/hero_archive.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr TextId kNotSavedCaption{2001};
constexpr TextId kNotSavedMessage{2002};
constexpr FontId kMessageFont{23};
constexpr int kMessageWidth = 360;
constexpr int kMessageLines = 3;

HeroRecord currentHero;

// In the game's own box, which ends with the game, however it ends. Before the screens exist there
// is only the system's.
void ShowNotSaved() {
  const std::string message = FormatGameString(kNotSavedMessage, currentHero.name);
  if (!Component<InterfaceSystem>::Exists()) {
    return ThePlatform().ShowMessageBox(GetGameString(kNotSavedCaption), message);
  }
  WriteLogLine("%s", message);
  const WrappedLines wrapped =
      FormatWrappedText({message}, kMessageFont, kMessageWidth, kMessageLines);
  MessageBoxContent box{.title = GetGameString(kNotSavedCaption)};
  for (int line = 0; line < kMessageLines; ++line) {
    // Empty lines are left out, so a short message makes a smaller box.
    if (!wrapped[line].empty()) box.lines.push_back(wrapped[line]);
  }
  ShowMessageBox(std::move(box));
}

}  // namespace

const HeroRecord& GetCurrentHero() { return currentHero; }
HeroRecord& EditCurrentHero() { return currentHero; }
void SetCurrentHero(const HeroRecord& hero) { currentHero = hero; }

// A temporary hero counts as saved, so callers need not treat it apart.
bool SaveCurrentHero() {
  if (currentHero.temporary || SaveHero(currentHero)) return true;
  ShowNotSaved();
  return false;
}

// The register is written first: if the deletion then fails, LoadHeroRoster still leaves the hero
// out.
void LoseHeroForGood() {
  // The register keeps a copy of it from coming back with an old archive.
  RememberDeletedHero(currentHero.name.View(), currentHero.IdentityNumber());
  if (!DeleteHeroByName(currentHero.name.View())) {
    WriteLogLine("The fallen hero %s could not be removed from the archive",
                 currentHero.name.View());
  }
}

void StoreCurrentHero(BattleStateBlock& block) {
  block.Put(block_place::kCurrentHero, currentHero);
}

bool RestoreCurrentHero(const BattleStateBlock& block) {
  // Read into a record of its own, so a block without a valid hero leaves the current one
  // untouched.
  HeroRecord saved;
  block.Get(block_place::kCurrentHero, saved);
  if (!saved.IsValid()) return false;
  currentHero = saved;
  return true;
}

}  // namespace kv
