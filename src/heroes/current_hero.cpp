#include "heroes/current_hero.h"

#include "battle/battle_state_block.h"
#include "core/settings/deleted_heroes.h"
#include "core/system/log_file.h"
#include "core/text/game_text.h"
#include "heroes/hero_archive.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr TextId kNotSavedCaption{2001};
constexpr TextId kNotSavedMessage{2002};

HeroRecord currentHero;

}  // namespace

const HeroRecord& GetCurrentHero() { return currentHero; }
HeroRecord& EditCurrentHero() { return currentHero; }
void SetCurrentHero(const HeroRecord& hero) { currentHero = hero; }

bool SaveCurrentHero() {
  if (currentHero.temporary || SaveHero(currentHero)) return true;
  // Heroes are saved as screens close, which would take a box of the game's own away with them.
  ThePlatform().ShowMessageBox(GetGameString(kNotSavedCaption),
                               FormatGameString(kNotSavedMessage, currentHero.name));
  return false;
}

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
  HeroRecord saved;
  block.Get(block_place::kCurrentHero, saved);
  if (!saved.IsValid()) return false;
  currentHero = saved;
  return true;
}

}  // namespace kv
