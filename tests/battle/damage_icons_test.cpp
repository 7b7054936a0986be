// The kinds of damage share the help box's row of icons without taking any of its own eight.

#include <gtest/gtest.h>

#include <set>

#include "battle/panel/command_panel_state.h"
#include "data/damage.h"

namespace kv {
namespace {

TEST(DamageKindIcons, EachKindHasACellOfItsOwnAfterTheHelpBoxIcons) {
  constexpr int kHelpBoxIcons = 8;
  constexpr int kRowWidth = 384;  // As the content paints surface 393.
  std::set<int> cells;
  for (const DamageType type :
       {DamageType::kPiercing, DamageType::kIce, DamageType::kElectricity, DamageType::kFire,
        DamageType::kMagic, DamageType::kCrushing, DamageType::kSlashing, DamageType::kFlaming}) {
    const std::optional<Rect> icon = GetDamageKindIcon(type);
    ASSERT_TRUE(icon) << ToIndex(type);
    EXPECT_EQ(icon->Extent(), (Size{24, 20}));
    EXPECT_GE(icon->x, kHelpBoxIcons * 24);
    EXPECT_LE(icon->x + icon->width, kRowWidth);
    cells.insert(icon->x);
  }
  EXPECT_EQ(cells.size(), 8u);
  EXPECT_FALSE(GetDamageKindIcon(static_cast<DamageType>(9)));
}

}  // namespace
}  // namespace kv
