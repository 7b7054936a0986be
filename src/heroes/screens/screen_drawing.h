// What the heroes' screens draw by themselves, each in its owner-drawn control.
#pragma once

namespace kv {

struct Rect;

void DrawHeroPortrait(const Rect& area);
void DrawSideUnitPreview(const Rect& area);
void DrawHeroInfoPage();
void RefreshAttributePointScreen();
void RefreshSkillPointScreen();

}  // namespace kv
