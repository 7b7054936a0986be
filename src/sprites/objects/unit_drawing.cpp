// How a unit looks on the map: its ring, its body in its side's colour, and over a selected unit
// its bracket, its bars and its group's number.

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "data/types/army_type.h"
#include "display/display_system.h"
#include "display/surfaces/surface_table.h"
#include "scenario/side_slot.h"
#include "sprites/objects/selection_bracket.h"
#include "sprites/objects/unit_map_object.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/combat/unit_statistics.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr SurfaceId kGroupDigits{321};

constexpr Size kDigit{5, 7};
constexpr Point kFirstDigit{160, 33};
constexpr Size kHealthBar{44, 7};
constexpr Size kManaBar{32, 7};
constexpr int kHealthBarX = 97;
constexpr int kManaBarX = 142;
constexpr int kManaBarY = 112;
// Levels run from 0, unhurt, to 15, so the sheet has 16 health bars of 7 pixels below one another,
// from y 0 to 111.
constexpr int kDamageLevels = 15;
constexpr int kManaLevels = 7;
constexpr int kHeroBadgeLevel = 8;
// ComputeScreenRect in unit_map_object.cpp reserves room with a constant of the same name and
// value; change both together.
constexpr Point kStatusIconOffset{30, 20};
constexpr int kLifetimeBarLength = 30;

// Own units of the two smallest sizes wear their level on the bracket.
constexpr std::array<Point, kHeroBadgeLevel + 1> kLevelBadges{{{0, 0},
                                                               {0, 408},
                                                               {66, 408},
                                                               {132, 408},
                                                               {198, 408},
                                                               {264, 408},
                                                               {264, 408},
                                                               {264, 408},
                                                               {330, 408}}};

// Owners that are not players have no side slot to ask, so they are drawn without a colour ramp.
int SideColourOf(PlayerId player) {
  return IsPlayer(player) ? GetSideSlot(player).colour : kNoColourRamp;
}

// An empty clip stands for the whole view. The result is in view coordinates, with the view's
// corner at 0, 0, and is empty when the clip lies wholly outside.
Rect ClampToView(const Rect& clip) {
  const Rect view = Rect::At({}, TheMapView().GetViewRect().Extent());
  return clip.IsEmpty() ? view : clip.Intersection(view);
}

// Cuts source and target alike to the clip, so a partly covered picture keeps its place, and draws
// nothing when no part is left.
void CopyKeyed(SurfaceId source, const Rect& from, Point to, const Rect& clip) {
  const BlitArea area = ClipBlitToBounds(clip, {Rect::At(to, from.Extent()), from.TopLeft()});
  if (!area.IsEmpty()) {
    TheDisplay().BlitSurfaceKeyed(source, area.SourceRect(), kScreen, area.target.TopLeft());
  }
}

}  // namespace

// Paints from back to front: spray, bracket and bars, ground marker, body, lifetime bar, status
// icon. The order of the calls is the order of the layers, so the body covers its bracket where
// they overlap.
void UnitMapObject::Draw(const Rect& givenClip) {
  const UnitLogicObject* unit = Unit();
  if (!HasMapView() || !HasSpriteBank()) return;
  if (unit != nullptr) {
    if (unit->IsObjectStowed()) return;
    // A concealed unit is still drawn for its owner and for a local player whose hero passes the
    // HeroHasTrait test.
    if (unit->concealment.active && !IsLocalPlayer(unit->GetObjectOwner()) &&
        !HeroHasTrait(GetLocalPlayer())) {
      return;
    }
  }
  const bool shroud = HasFogOfWar() && TheFogOfWar().IsShroudEnabled();
  // Must run before the return below, or effects attached to the unit would stay shown after the
  // shroud has closed over it.
  SetAttachedEffectsShown(!shroud || visible);
  if (shroud && !visible) return;

  const Rect clip = ClampToView(givenClip);
  if (!MeetsClip(clip)) return;
  const Point at = ViewPosition();

  if (spray_.HasLivePoints()) spray_.DrawSprayPoints(clip);
  if (IsDisplaySelected()) DrawBracketAndBars(clip);

  if (marker_.sprite != kNoSprite && !IsCorpse()) {
    int markerFrame = 0;
    if (marker_.perFacing) {
      markerFrame = row;
    } else if (marker_.frameCount > 1) {
      // The ring keeps no clock of its own but follows the body's frame: with 4 ring frames, body
      // frame 6 shows ring frame 2.
      markerFrame = frame % marker_.frameCount;
    }
    DrawSprite({.sprite = marker_.sprite, .frame = markerFrame, .position = at, .clip = clip});
  }

  // The colour goes by record.owner, whereas the tests of who may see what go by GetObjectOwner.
  const PlayerId recordOwner = unit != nullptr ? unit->record.owner : kNeutralPlayer;
  // An illusion is drawn half transparent only for its own side; other players see it solid, so
  // nothing here gives it away. A concealed unit is half transparent for whoever gets to see it.
  const bool seeThrough =
      unit != nullptr && ((unit->IsUnitIllusion() && IsLocalPlayer(unit->GetObjectOwner())) ||
                          unit->concealment.active);
  DrawSprite({.sprite = spriteIndex,
              .action = drawActionOverride_.value_or(action),
              .row = ShownRow(),
              .frame = frame,
              .position = at,
              .clip = clip,
              .ramp = SideColourOf(recordOwner),
              .shadowMode = seeThrough ? std::optional(EffectMode::kSpriteHalf) : std::nullopt,
              .palette = paletteOverride_});

  DrawLifetimeBar(clip);
  if (unit == nullptr || !unit->IsDying()) DrawStatusIcon(clip);
}

// How much of a unit's time has run out, for those that have only so long: summoned units, and
// those that must wait before they cast again.
void UnitMapObject::DrawLifetimeBar(const Rect& clip) const {
  const UnitLogicObject* unit = Unit();
  // An end of 0 means that no time is running, so there is no bar.
  if (unit == nullptr || unit->silence.end == 0 || !unit->IsObjectAlive()) return;
  const bool hero = unit->IsHero();
  // A hero's bar is shown to every player who sees him, that of another unit only to its owner.
  if (!hero && !IsLocalPlayer(unit->GetObjectOwner())) return;

  const Silence& time = unit->silence;
  const int length = std::max(time.end - time.start, 1);
  // Multiplying before dividing keeps the fraction in whole numbers: from 1000 to 4000, at clock
  // 2000, it is 1000 * 30 / 3000 = 10 pixels. The length is at least 1, so the division is never
  // by zero, and the clamp keeps the bar inside its frame before the start and after the end.
  const int gone = std::clamp((GetGameClock() - time.start) * kLifetimeBarLength / length, 0,
                              kLifetimeBarLength);
  const Point centre = GetUnitDrawPoint() - TheMapView().GetViewOriginPixels();
  const int height = hero ? 10 : 8;
  // One pixel larger than the inside on each side, which leaves the black edge: 32 by 12 for a
  // hero, 32 by 10 for others.
  const Rect frame{centre.x - 16, centre.y - (hero ? 6 : 5), kLifetimeBarLength + 2, height + 2};
  const Rect inside{frame.x + 1, frame.y + 1, kLifetimeBarLength, height};
  const auto fill = [&](const Rect& area, Rgb colour) {
    if (const Rect cut = area.Intersection(clip); !cut.IsEmpty()) {
      TheDisplay().FillRectRgb(kScreen, cut, colour);
    }
  };
  // Each fill covers part of the one before: black frame, dark ground, then the bright part for
  // the time gone.
  fill(frame, kBlack);
  fill(inside, hero ? Rgb{0, 32, 64} : Rgb{128, 32, 0});
  fill({inside.x, inside.y, gone, height}, hero ? Rgb{0, 64, 128} : Rgb{196, 64, 0});
}

// Only one icon fits, so the order of the tests is the priority: a unit both poisoned and in fear
// shows 6, not 1. Frame 0 is a real icon, which is why nothing to show is an empty optional.
std::optional<int> UnitMapObject::StatusIconFrame() const {
  const UnitLogicObject* unit = Unit();
  if (unit == nullptr) return std::nullopt;
  if (unit->ailments.diseased) return 5;
  if (unit->ailments.poisoned) return 6;
  const UnitConditions conditions = unit->record.conditions;
  if (conditions.Has(UnitCondition::kResisted)) return 7;
  // Under the command of its hero, as the last evaluation of the auras found it.
  if (unit->command.active && IsLocalPlayer(unit->GetObjectOwner())) return 0;
  if (conditions.Has(UnitCondition::kChaos)) return 3;
  if (conditions.Has(UnitCondition::kFear)) return 1;
  if (conditions.Has(UnitCondition::kTerror)) return 2;
  if (conditions.Has(UnitCondition::kAwe)) return 4;
  return std::nullopt;
}

void UnitMapObject::DrawStatusIcon(const Rect& clip) const {
  const std::optional<int> iconFrame = StatusIconFrame();
  if (!iconFrame || statusIconSprite_ == kNoSprite) return;
  const Point centre = GetUnitDrawPoint() - TheMapView().GetViewOriginPixels();
  DrawSprite({.sprite = statusIconSprite_,
              .frame = *iconFrame,
              .position = centre - kStatusIconOffset,
              .clip = clip});
}

void UnitMapObject::DrawBracketAndBars(const Rect& clip) const {
  const UnitLogicObject* unit = Unit();
  if (unit == nullptr) return;
  const int maximum = unit->GetMaxHitPoints();
  // The health left is rounded down, so a scratch already shows: 59 of 60 points give 15 - 14 = 1,
  // 40 of 60 give 5. Points above the maximum would come out negative and are raised to 0.
  int damage =
      maximum > 0 ? kDamageLevels - unit->GetHitPoints() * kDamageLevels / maximum : kDamageLevels;
  damage = std::max(damage, 0);
  if (damage > kDamageLevels) return;  // Below nothing: it is as good as gone.

  const SpriteBank& bank = TheSpriteBank();
  const SpriteAction shown = ShownAction();
  const int sizeClass = bank.GetSpriteSelectionSize(spriteIndex, shown);
  const bool own = IsLocalPlayer(unit->record.owner);
  Rect source = GetSelectionBracketSource(sizeClass, own);
  if (own && sizeClass <= 1) {
    // Heroes always take the last entry of the table. Other levels are clamped to 0 to 8, which
    // keeps the index inside its nine entries; level 0 leaves the bracket unshifted.
    const int level = unit->IsHero() ? kHeroBadgeLevel : std::clamp(unit->record.level, 0, 8);
    source = source.Moved(kLevelBadges[level]);
  }
  const Point corner = ViewPosition() - bank.GetSpriteSelectionOffset(spriteIndex, shown);
  const Size size = source.Extent();

  if (own) {
    // Drawn before the bracket, whose pixels therefore lie over the digit in the lower right
    // corner. Digits stand side by side in the sheet, so group 3 is taken from x = 160 + 3 * 5 =
    // 175.
    if (const std::optional<int> group = FindControlGroupOf(unit->GetObjectId());
        group && *group >= 0) {
      const Rect digit = Rect::At(kFirstDigit + Point{*group * kDigit.width, 0}, kDigit);
      CopyKeyed(kGroupDigits, digit,
                corner + Point{size.width - kDigit.width, size.height - kDigit.height}, clip);
    }
  }
  CopyKeyed(surface::kBracketsAndBars, source, corner, clip);

  // Centred one pixel below the bracket: under one 60 wide, the bar begins 30 - 22 = 8 pixels from
  // its left edge. ComputeScreenRect allows 8 pixels there, the gap and the bar's 7.
  const Point bar = corner + Point{size.width / 2 - kHealthBar.width / 2, size.height + 1};
  CopyKeyed(surface::kBracketsAndBars,
            Rect::At({kHealthBarX, damage * kHealthBar.height}, kHealthBar), bar, clip);
  // Goes on top of the health bar from the same left edge, so it must be drawn after it; only the
  // unit's owner sees it.
  if (IsLocalPlayer(unit->GetObjectOwner()) && unit->mana.maximum > 0) {
    // Scaled to eighths and capped at 7, so seven eighths already look full. With 15 of 40, 15 * 8
    // / 40 = 3, and the bar is taken from y = (7 - 3) * 7 + 112 = 140.
    const int mana =
        std::clamp(unit->mana.current * (kManaLevels + 1) / unit->mana.maximum, 0, kManaLevels);
    CopyKeyed(surface::kBracketsAndBars,
              Rect::At({kManaBarX, (kManaLevels - mana) * kManaBar.height + kManaBarY}, kManaBar),
              bar, clip);
  }
}

}  // namespace kv
