/*
 * Keeps and draws the score boxes at the right of the view. Scores given to SetPlayerScores go
 * straight into state_, while those in sideScores_ are copied there by UpdatePlayerScores, which
 * also shows and hides the boxes in automatic mode. DrawScoreBoxes reads state_ and stacks a row
 * for each side that qualifies.
 */
#include "battleview/hud/score_boxes.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battleview/dirty_region.h"
#include "battleview/hud/hud_drawing.h"
#include "battleview/map_camera.h"

namespace kv {
namespace {

constexpr int kFirstColourRow = 10;  // Of the boxes' sheet, one for each side colour.
constexpr int kRowPitch = 21;
constexpr int kDigitsStart = 24;
constexpr int kScorePitch = 8;
constexpr int kScoreDigits = 4;

}  // namespace

Rect ScoreBoxes::GetScoreBoxesRect() const {
  return {camera_.GetMapViewScreenWidth() - 70, 90, 60, 125};
}

void ScoreBoxes::SetScoreBoxesVisible(bool visible) {
  // InvalidateScoreBoxes does nothing while the boxes are hidden, so this call covers hiding them
  // and the one after the change covers showing them.
  InvalidateScoreBoxes();
  state_.shown = visible;
  state_.automatic = false;
  InvalidateScoreBoxes();
}

void ScoreBoxes::SetPlayerScores(const SideScores& scores) {
  state_.scores = scores;
  InvalidateScoreBoxes();
}

void ScoreBoxes::SetScoreBoxState(const ScoreBoxState& state) {
  state_ = state;
  dirty_.InvalidateMapView();
}

// Shown by themselves, the boxes come when the first side has a score and go when none has.
void ScoreBoxes::UpdatePlayerScores() {
  // Boxes shown by SetScoreBoxesVisible are left alone; hidden ones can still be brought up here.
  if (state_.shown && !state_.automatic) return;
  bool anyShown = false;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const SideScore& record = sideScores_[side];
    if (!IsSidePresent(side) || !record.shown) continue;
    anyShown = true;
    if (record.score != state_.scores[side]) dirty_.InvalidateMapView();
    state_.scores[side] = record.score;
  }
  if (state_.shown && !anyShown) {
    // Must come before shown is cleared, or nothing would be marked.
    InvalidateScoreBoxes();
    state_.shown = state_.automatic = false;
  } else if (!state_.shown && anyShown) {
    state_.shown = state_.automatic = true;
    dirty_.InvalidateMapView();
  }
}

void ScoreBoxes::InvalidateScoreBoxes() {
  if (state_.shown) dirty_.InvalidateMapRect(GetScoreBoxesRect());
}

// A row for each side with a score, one under the other, without gaps.
void ScoreBoxes::DrawScoreBoxes(const Rect& clip) const {
  if (!state_.shown) return;
  const Rect box = GetScoreBoxesRect();
  const Rect part = box.Intersection(ViewClipOf(clip, camera_.GetViewRect().Extent()));
  if (part.IsEmpty()) return;
  int y = box.y;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const int score = state_.scores[side];
    // In automatic mode a side also needs its own record to be shown, so an old score left in
    // state_ takes no row.
    if (score < 0 || (state_.automatic && !sideScores_[side].shown)) continue;
    const int colour = IsSidePresent(side) ? GetSideSlot(side).colour : 0;
    DrawHudFrame(kHudBoxesSprite, kFirstColourRow + colour, 0, {box.x, y}, part);
    // The units digit stands 24 + 3 * 8 = 48 pixels from the box's left, and a score of 12345 is
    // drawn as 9999.
    const Point units{box.x + kDigitsStart + (kScoreDigits - 1) * kScorePitch, y + 5};
    DrawHudNumber(std::min(score, kMaxShownScore), kScoreDigits, units, kScorePitch, part);
    y += kRowPitch;
  }
}

}  // namespace kv
