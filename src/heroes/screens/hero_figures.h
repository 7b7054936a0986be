// Heroes and their units drawn outside a battle: portraits, figures and unit pictures.
#pragma once

#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/race.h"
#include "sprites/sprite_renderer.h"

namespace kv {

namespace surface {
inline constexpr SurfaceId kHeroPortrait{14};
}

// The hero screens keep a bank of the hero figures while any of them is open.
void OpenHeroFigures();
void CloseHeroFigures();

int GetHeroFigureFrameCount(FourCc figure);
// Walking towards the viewer, its feet at the point.
void DrawHeroFigure(FourCc figure, int frame, Point feet, const Rect& clip);

// A unit type's interface picture, by the frame of its sheet that the screen shows, its top left
// at the point, in a side's colour ramp or with none. Nothing is drawn while no sprite bank is
// loaded or the type has no sheet.
void DrawUnitPicture(FourCc code, int frame, Point corner, int ramp = kNoColourRamp);

// What the portrait controls show. Where the portrait's picture is missing, the hero's figure
// stands in for it.
void ShowHeroPortrait(int portrait, FourCc figure);
// Whether any portrait open to the race has its picture.
bool HasPortraitPictures(Race race);

}  // namespace kv
