/*
 * Keeps a sprite bank of the hero figures for as long as a screen needs it, and draws figures,
 * unit pictures and the hero portrait. Opening and closing are counted, so each OpenHeroFigures
 * needs its own CloseHeroFigures. Figures and unit pictures are drawn from whatever bank is
 * loaded, this one or another, and are left out without one. ShowHeroPortrait notes what the
 * portrait area has to show, and DrawHeroPortrait later paints from that note.
 */
#include "heroes/screens/hero_figures.h"

#include "heroes/screens/screen_drawing.h"

#include <algorithm>

#include "core/archives/xcr_manager.h"
#include "display/display_system.h"
#include "heroes/hero_looks.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {
namespace {

constexpr int kFigureCapacity = 512;
constexpr int kFigureImageBudget = 8'000'000;
constexpr SpriteAction kFigureAction = SpriteAction::kWalk;
constexpr int kTowardsViewer = 4;  // The row of a sheet in which a figure faces the viewer.
constexpr int kFeetAboveFrame = 12;

struct PortraitShown {
  bool hasPicture = false;
  FourCc figure;
};

int figureUsers = 0;
bool bankIsOurs = false;
PortraitShown shown;

}  // namespace

void OpenHeroFigures() {
  // The use is counted even when a bank is already there, so that the matching close finds the
  // count right.
  if (figureUsers++ > 0 || HasSpriteBank()) return;
  SpriteBank& bank = Component<SpriteBank>::Create(kFigureImageBudget, kFigureCapacity);
  bank.SetSpriteBankScreenMode(true);
  bank.AddSpriteCategoryCount(SpriteCategory::kArmy, kHeroFigureCount);
  for (int i = 0; i < kHeroFigureCount; ++i) {
    bank.LoadSpriteAniHeader(SpriteCategory::kArmy, i, GetHeroFigure(i).code,
                             GetHeroFigure(i).archive);
  }
  bankIsOurs = true;
}

void CloseHeroFigures() {
  if (figureUsers == 0 || --figureUsers > 0) return;
  // A bank that was loaded before the first open belongs to other code and stays.
  if (bankIsOurs) Component<SpriteBank>::Destroy();
  bankIsOurs = false;
}

int GetHeroFigureFrameCount(FourCc figure) {
  if (!HasSpriteBank()) return 0;
  SpriteBank& bank = TheSpriteBank();
  return bank.GetSpriteActionFrameCount(bank.FindSpriteByTag(figure), kFigureAction);
}

void DrawHeroFigure(FourCc figure, int frame, Point feet, const Rect& clip) {
  if (!HasSpriteBank()) return;
  DrawSprite({.sprite = TheSpriteBank().FindSpriteByTag(figure),
              .action = kFigureAction,
              .row = kTowardsViewer,
              .frame = frame,
              .position = feet,
              .clip = clip,
              .ramp = 0});
}

void DrawUnitPicture(FourCc code, int frame, Point corner, int ramp) {
  if (!HasSpriteBank()) return;
  const SpriteIndex sprite = TheSpriteBank().FindSpriteByTag(code);
  if (sprite == kNoSprite) return;
  DrawSprite({.sprite = sprite,
              .action = SpriteAction::kInterface,
              .frame = frame,
              .position = corner,
              .clip = TheDisplay().GetDisplayBounds(),
              .ramp = ramp});
}

void ShowHeroPortrait(int portrait, FourCc figure) {
  DisplaySystem& display = TheDisplay();
  const std::string picture = PortraitFileName(portrait);
  shown = {.hasPicture = TheArchives().HasXcrEntry(kPortraitArchive, picture), .figure = figure};
  // The picture is only looked up and named here; DrawHeroPortrait has it loaded.
  if (shown.hasPicture) {
    display.SetSurfaceArchiveName(surface::kHeroPortrait, kPortraitArchive);
    display.SetSurfaceImageFile(surface::kHeroPortrait, picture);
  }
}

bool HasPortraitPictures(Race race) {
  return std::ranges::any_of(GetRacePortraits(race), [](int portrait) {
    return TheArchives().HasXcrEntry(kPortraitArchive, PortraitFileName(portrait));
  });
}

void DrawHeroPortrait(const Rect& area) {
  DisplaySystem& display = TheDisplay();
  // A picture that is listed but fails to load gives way to the figure as well.
  if (shown.hasPicture && display.EnsureSurfaceLoaded(surface::kHeroPortrait)) {
    display.BlitSurface(surface::kHeroPortrait, Rect::At({}, area.Extent()), kScreen,
                        area.TopLeft());
    return;
  }
  // For an area whose bottom is at y 200 the feet stand at y 188, in the middle of its width.
  const Point feet{area.Centre().x, area.Bottom() - kFeetAboveFrame};
  DrawHeroFigure(shown.figure, 0, feet, area);
}

}  // namespace kv
