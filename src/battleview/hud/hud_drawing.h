// What the boxes over the map have in common: their pictures, and the digits on them.
#pragma once

#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

inline constexpr FourCc kHudBoxesSprite = "ERIX"_cc;
inline constexpr FourCc kHudDigitsSprite = "ERNX"_cc;
inline constexpr FourCc kHelpBoxSprite = "EMDH"_cc;

// Frames of the digits' sheet after 0 to 9.
inline constexpr int kDigitSeparatorFrame = 10;
inline constexpr int kDigitColonFrame = 11;
inline constexpr int kDigitPitch =
    7;  // Of the counters; the countdown and scores space theirs wider.

// The whole view when the rectangle has a negative value, as the frame's callers give it.
Rect ViewClipOf(const Rect& clip, Size view);

// Drawn in the day's palette, whatever the light, and cut to the clip rectangle (view pixels).
void DrawHudFrame(FourCc sheet, int row, int frame, Point at, const Rect& clip);

// Right-aligned: the last digit is at `last`, and each before it one pitch to the left. Only the
// lowest `maxDigits` are shown.
void DrawHudNumber(int value, int maxDigits, Point last, int pitch, const Rect& clip);
int CountDigits(int value, int maxDigits);

}  // namespace kv
