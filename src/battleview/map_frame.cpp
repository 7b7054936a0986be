// One frame of the battle: the world moves on, the layers are drawn where something changed, and
// the result goes to the screen, all under the display lock.
#include "audio/world_sounds.h"
#include "battle/input/pointer_mode.h"
#include "battleview/detail_level.h"
#include "battleview/fog_of_war.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "panels/game_panel.h"
#include "sprites/object_grid.h"

namespace kv {
namespace {

constexpr Rgb kDragColour{0, 255, 0};

// The four one-pixel edges of a rubber band.
void InvalidateEdges(DirtyRegion& dirty, const Rect& band) {
  for (const Rect& edge :
       {Rect{band.x, band.y, band.width, 1}, Rect{band.x, band.y, 1, band.height},
        Rect{band.x, band.Bottom() - 1, band.width, 1},
        Rect{band.Right() - 1, band.y, 1, band.height}}) {
    dirty.InvalidateMapRect(edge, Merge::kNo);
  }
}

// Banners belong to the map, beneath an open panel: where one crosses the panel, the panel is drawn
// again over it. The banner kept the panel's pixels, so its restore leaves no trace either.
void DrawPanelOverBanners(GamePanel& panel, const GameViewOverlays& overlays) {
  const auto cover = [&](int line) {
    if (!overlays.IsOverlayMessageShown(line)) return;
    const Rect banner = Rect::At(overlays.GetOverlayMessagePosition(line), Banners::kBlock);
    const Rect crossed = banner.Intersection(panel.Area());
    if (!crossed.IsEmpty()) panel.Draw(crossed);
  };
  cover(kMainBanner);
  for (int line = 0; line < kSideCount; ++line) cover(line);
}

}  // namespace

void MapView::DrawMapViewFrame() {
  DisplaySystem& display = TheDisplay();
  UpdateHeroHeartbeat();
  if (display.IsDisplayBlanked()) {
    display.FillRectRgb(kScreen, GetViewRect(), kBlack);
    display.DrawBlankScreenPicture();
    return;
  }
  if (IsWallLineDragging()) InvalidateMapView();
  if (HasGameViewOverlays()) TheGameViewOverlays().SyncRainVolume();

  const DisplayLock lock(display);
  UpdateDetailLevel();
  scrollCopied_ = false;
  const bool loaded = scenarioLoaded_;
  if ((NeedsFullRedraw() || IsDirty()) && !loaded) {
    display.FillRectRgb(kScreen, GetViewRect(), kBlack);
    DrawMapViewBottomPanel();
  } else {
    PrepareLayers();
    if (NeedsFullRedraw()) {
      DrawLayers(Rect::At({}, GetViewRect().Extent()));
    } else if (IsDirty()) {
      MergeDirtyRects();
      for (const Rect& slot : DirtyRects()) {
        if (!slot.IsEmpty()) DrawLayers(slot);
      }
    }
    if (HasGameViewOverlays()) {
      GameViewOverlays& overlays = TheGameViewOverlays();
      overlays.UpdateRain();
      overlays.DrawRangeCircles();
      if (overlays.PathLinesNeedDrawing()) overlays.DrawPathLines();
      overlays.DrawOverlayBanners();
      if (panel_) DrawPanelOverBanners(*panel_, overlays);
    }
  }

  if (IsPlacementCursorActive()) DrawPlacementCursor();
  DrawDragRectangle();
  DrawBottomPanelForFrame(IsPresentedWhole());

  const std::uint32_t now = ThePlatform().Milliseconds();
  display.StepScreenObjectMoves();
  display.StepScreenObjectAnimations(now);
  display.ComposeScreenObjects();
  display.DrawMouseCursor(now);
  PresentView(scrollCopied_ || IsPresentedWhole());
  display.PresentDisplayFrame(kPresentOnly);
  display.SaveCursorBackground();

  previousDrag_ = drag_;
  previousOrigin_ = GetViewOrigin();
  ClearDirtyRects();
}

// What changes before anything is drawn: pictures that overlays left are taken away, the picture
// moves with the view, and the world, the countdown and the fog move on.
void MapView::PrepareLayers() {
  const bool overlays = HasGameViewOverlays();
  if (overlays) TheGameViewOverlays().RestoreOverlayBanners();
  if (previousOrigin_ != GetViewOrigin()) scrollCopied_ = ScrollViewBySelfCopy();
  if (scenarioLoaded_ && HasObjectGrid()) TheObjectGrid().UpdateObjectGrid();
  if (IsCountdownRunning()) StepCountdown();
  ExpireEventNotice();
  InvalidateCountBoxIfChanged();

  drag_ = GetDragRectangle();
  if (previousDrag_ && drag_ != previousDrag_) InvalidateEdges(*this, *previousDrag_);

  if (overlays) {
    GameViewOverlays& shown = TheGameViewOverlays();
    shown.RestoreRangeCircles();
    shown.RestoreRainBackground();
    shown.StepDayNightClock();
    shown.StepLightning();
    if (shown.PathLinesNeedDrawing()) shown.ErasePathLines();
  }
  if (HasFogOfWar()) {
    FogOfWar& fog = TheFogOfWar();
    const CellRect around = GetViewTiles(1);
    if (fog.IsShroudEnabled()) fog.UpdateShroudPieces(around);
    if (fog.IsFogLayerEnabled()) fog.UpdateFogPieces(around);
  }
  if (HasObjectGrid()) TheObjectGrid().RefreshObjectFogFlags(GetMapTiles());
}

// From the ground up. Each layer draws only within the rectangle.
void MapView::DrawLayers(const Rect& clip) {
  DrawTerrain(clip);
  const bool fog = HasFogOfWar();
  if (fog && TheFogOfWar().IsShroudEnabled()) TheFogOfWar().DrawShroudLayer(clip);
  if (HasObjectGrid()) {
    TheObjectGrid().DrawObjectGridRows(clip);
    TheObjectGrid().DrawFloatingTexts(clip);
  }
  if (fog && TheFogOfWar().IsFogLayerEnabled()) TheFogOfWar().DrawFogLayer(clip);
  DrawResourceCounters(clip);
  DrawCountBox(clip);
  if (IsCountdownRunning()) DrawCountdownBox(clip);
  if (AreScoreBoxesShown()) DrawScoreBoxes(clip);
  DrawEventNotice(clip);
  if (panel_) panel_->Draw(clip.Moved(GetViewRect().TopLeft()));
}

void MapView::DrawDragRectangle() {
  if (!drag_) return;
  InvalidateEdges(*this, *drag_);
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip clip(display, GetViewRect());
  display.DrawRectOutlineRgb(kScreen, drag_->Moved(GetViewRect().TopLeft()), kDragColour);
}

void MapView::DrawBottomPanelForFrame(bool whole) {
  if (whole) {
    DrawMapViewBottomPanel();
  } else if (IsDirty()) {
    for (const Rect& slot : DirtyRects()) DrawMapViewBottomPanel(slot);
  }
}

// Rain, range circles and banners draw past the dirty rectangles, so while they are about the
// whole view is presented. The last two count down their own need on every call.
bool MapView::IsPresentedWhole() {
  if (NeedsFullRedraw()) return true;
  if (!HasGameViewOverlays()) return false;
  GameViewOverlays& overlays = TheGameViewOverlays();
  return overlays.IsRaining() || overlays.RangeCirclesNeedFullPresent() ||
         overlays.OverlayBannersNeedFullPresent();
}

void MapView::PresentView(bool whole) {
  DisplaySystem& display = TheDisplay();
  const Rect view = GetViewRect();
  if (whole) {
    display.PresentRect(view);
    return;
  }
  if (IsDirty()) {
    for (const Rect& slot : DirtyRects()) {
      if (!slot.IsEmpty()) display.PresentRect(slot.Moved(view.TopLeft()).Intersection(view));
    }
  }
  display.PresentCursorRect(CursorRect::kCurrent);
  display.PresentCursorRect(CursorRect::kPrevious);
}

}  // namespace kv
