// The graphics that a battle loads before its first frame.
#include "battle/sprite_preload.h"

#include <gtest/gtest.h>

#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/spell_id.h"
#include "sprites/graphics/indexed_picture.h"
#include "support/bare_world.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

// A bitmap costs one byte of the budget for each pixel.
TestAction Costing(int bytes) {
  return {SpriteAction::kStand,
          {.frameSize = {bytes, 1}},
          EncodeIndexedBitmap({{{bytes, 1}, Bytes(bytes)}})};
}

// The healing spells show "EZ20" as the hero casts them; a spell of the school the hero has no
// skill in brings nothing.
TEST(BattleSpritePreload, TheLocalHerosSpellsBringTheEffectsTheyShow) {
  BareWorld world;
  TestArchives archives;
  TestDisplay display{world.Home()};
  PlayerHeroRow& row = EditPlayerHeroRow(0);

  for (const auto& [skill, loaded] : {std::pair{0, 0}, {2, 50}}) {
    SCOPED_TRACE(skill);
    row = {};
    row.schoolLevels[SpellSchool::kHealing] = skill;
    const TestSprites sprites({{"EZ20"_cc, {Costing(50)}, SpriteCategory::kEffect}});
    EXPECT_TRUE(PreloadBattleSprites());
    EXPECT_EQ(TheSpriteBank().GetUsedBytes(), loaded);
  }
  row = {};
}

}  // namespace
}  // namespace kv
