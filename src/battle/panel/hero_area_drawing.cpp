// The hero's corner of the panel: portrait, bars and the two buttons beside them.
#include <algorithm>

#include "battle/battle_state.h"
#include "battle/panel/command_panel_state.h"
#include "data/experience.h"
#include "display/display_system.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kSmallButtonSize = 30;
constexpr int kDisabledColumn = 3;
constexpr int kInventoryRow = 2;
constexpr int kSpellBookRow = 3;
constexpr Size kFramePiece{24, 42};

// The rows of the bar sheet: each bar's full strip, then its empty one.
constexpr int kHealthRow = 0;
constexpr int kManaRow = 22;
constexpr int kExperienceRow = 44;

}  // namespace

// A maximum of nothing leaves the bar empty rather than dividing by it.
int FilledBarWidth(int width, int value, int maximum) {
  if (maximum <= 0) return 0;
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(width) * value / maximum, 0, width));
}

void CommandPanel::DrawBar(const Rect& bar, int value, int maximum, int fullRow) {
  DisplaySystem& display = TheDisplay();
  const int filled = FilledBarWidth(bar.width, value, maximum);
  display.BlitSurface(surface::kBarStrips, {0, fullRow, filled, bar.height}, kScreen,
                      bar.TopLeft());
  display.BlitSurface(surface::kBarStrips,
                      {filled, fullRow + bar.height, bar.width - filled, bar.height}, kScreen,
                      {bar.x + filled, bar.y});
}

void CommandPanel::DrawHeroArea() {
  DisplaySystem& display = TheDisplay();
  const UnitLogicObject* hero = GetHeroUnit(GetLocalPlayer());
  const bool alive = hero && hero->GetHitPoints() > 0;
  if (!hero) values_[Index(PanelSection::kHero)] = 0;

  const auto button = [&](int row, Rect at) {
    const int column = alive ? 0 : kDisabledColumn;
    display.BlitSurface(
        surface::kPanelSmallButtons,
        {column * kSmallButtonSize, row * kSmallButtonSize, kSmallButtonSize, kSmallButtonSize},
        kScreen, at.TopLeft());
  };
  button(kInventoryRow, layout_.inventoryButton);
  button(kSpellBookRow, layout_.spellBookButton);

  const Rect& portrait = layout_.portrait;
  const Point framePlace{portrait.x - 2, portrait.y};
  if (!alive) {
    display.BlitSurface(surface::kFallenHeroPortrait, Rect::At({}, portrait.Extent()), kScreen,
                        portrait.TopLeft());
    display.BlitSurfaceKeyed(surface::kPortraitFrame, Rect::At({}, kFramePiece), kScreen,
                             framePlace);
    DrawBar(layout_.healthBar, 0, 0, kHealthRow);
    DrawBar(layout_.manaBar, 0, 0, kManaRow);
    return;
  }
  display.BlitSurface(surface::kHeroPortrait, Rect::At({}, portrait.Extent()), kScreen,
                      portrait.TopLeft());
  display.BlitSurfaceKeyed(surface::kPortraitFrame, Rect::At({}, kFramePiece), kScreen, framePlace);
  DrawBar(layout_.healthBar, hero->GetHitPoints(), hero->GetMaxHitPoints(), kHealthRow);
  DrawBar(layout_.manaBar, hero->mana.current, std::max(hero->mana.maximum, 1), kManaRow);
  const int level = hero->record.level + 2;
  const int reached = GetHeroLevelExperience(level - 1);
  DrawBar(layout_.experienceBar, hero->record.experience - reached,
          GetHeroLevelExperience(level) - reached, kExperienceRow);
}

}  // namespace kv
