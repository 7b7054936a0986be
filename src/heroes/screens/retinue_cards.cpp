// The retinue screen's cards as they are drawn: the unit's picture, its rank and combat value, and
// while recruiting its cost and whether it can still be chosen.
#include "heroes/screens/retinue_cards.h"

#include <algorithm>
#include <string>

#include "battle/battle_state.h"
#include "data/players.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "display/display_system.h"
#include "display/surfaces/surface_table.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/retinue_screens.h"
#include "sprites/graphics/ani_file.h"

namespace kv {

using namespace retinue_screen;

namespace {

// Paints one card at a time onto the screen surface, for the veterans on one side and the recruits
// or candidates on the other. Both drawing functions ask CardCorner where the card lies, which
// lets a carried card be drawn away from its resting place, then lay the unit picture down first
// and the marks over it. Recruiting decides whether costs and availability are shown. Empty places
// draw nothing, and neither the hero nor the choices are changed.
constexpr FontId kCostFont{5};
constexpr FontId kValueFont{2};

// The pictures on the cards.
constexpr SurfaceId kRankStars{395};
constexpr Rect kSmallStar{0, 0, 11, 14};
constexpr Rect kLargeStar{10, 0, 16, 15};
constexpr int kHighestShownLevel = 19;
constexpr int kLevelsPerLargeStar = 5;
constexpr SurfaceId kCombatIcon{396};
constexpr Rect kCombatIconArea{0, 0, 12, 12};
constexpr SurfaceId kVeteranFrames{400};
constexpr Size kFrameSize{132, 109};
constexpr Point kFrameOffset{-11, -2};
constexpr SurfaceId kTooDear{401};
constexpr Rect kTooDearArea{0, 0, 20, 22};

// The units on the cards are the local player's, so they wear its side's colour.
int LocalSideRamp() {
  const PlayerId local = GetLocalPlayer();
  // The side slot is looked up only for a proper player; otherwise the picture gets no colour
  // ramp.
  return IsPlayer(local) ? GetSideSlot(local).colour : kNoColourRamp;
}

void DrawCardPicture(FourCc code, Point corner) {
  DrawUnitPicture(code, interface_frame::kPicture, corner + kPictureOffset, LocalSideRamp());
}

// A carried card draws its marks two pixels up and to the left, as if lifted.
void DrawRank(int level, Point corner, bool carried) {
  const Point lift = carried ? Point{-2, -2} : Point{};
  DisplaySystem& display = TheDisplay();
  // The cap keeps the columns to three large and five small stars, which is what level 19 gives.
  level = std::min(level, kHighestShownLevel);
  // One large star stands for five levels, and the small column shows the remainder plus one.
  // Level 7 gives one large and three small stars, and level 0 still shows one small star.
  for (int k = 0; k < level / kLevelsPerLargeStar; ++k) {
    display.BlitSurfaceKeyed(kRankStars, kLargeStar, kScreen,
                             corner + lift + Point{65, 1 + 15 * k});
  }
  for (int k = 0; k < level % kLevelsPerLargeStar + 1; ++k) {
    display.BlitSurfaceKeyed(kRankStars, kSmallStar, kScreen,
                             corner + lift + Point{77, 1 + 15 * k});
  }
}

// The icon and the number share the same lift, so they stay together when the card is carried.
void DrawCombatValue(int combat, Point corner, bool carried) {
  const Point lift = carried ? Point{-2, -2} : Point{};
  TheDisplay().BlitSurfaceKeyed(kCombatIcon, kCombatIconArea, kScreen,
                                corner + lift + Point{4, 79});
  TheDisplay().DrawTextLeft(kValueFont, corner + lift + Point{22, 80}, std::to_string(combat));
}

}  // namespace

void DrawRetinueVeteranCard(int card) {
  // The card number indexes the retinue and the position tables, so one out of range is turned
  // away first.
  if (card < 0 || card >= kRetinueSlotCount) return;
  const RetinueSlot& veteran = GetCurrentHero().retinue[card];
  if (!veteran.inUse) return;
  const bool carried = IsCarried(VeteranCard(card));
  const Point at = CardCorner(VeteranCard(card), {kVeteranX[card], kCardY[card]});
  DrawCardPicture(veteran.code, at);
  if (Recruiting()) {
    // A cost of zero draws no figure at all.
    if (const int cost = VeteranCost(card); cost > 0) {
      TheDisplay().DrawTextLeft(kCostFont, at + Point{4, 5}, CostText(cost));
    }
    const bool chosen = GetRetinueChoices().veteranChosen[card];
    if (chosen || !IsVeteranSelectable(card)) {
      // The two frames lie side by side in the surface: the one for a chosen veteran at x 0, the
      // one for a veteran that cannot be selected at x 132. Chosen takes precedence, and a veteran
      // that is selectable but not chosen gets no frame.
      const Rect frame{chosen ? 0 : kFrameSize.width, 0, kFrameSize.width, kFrameSize.height};
      TheDisplay().BlitSurfaceKeyed(kVeteranFrames, frame, kScreen, at + kFrameOffset);
    }
  }
  // Drawn after the frame, so the stars and combat value lie on top of it.
  DrawRank(veteran.unit.level, at, carried);
  DrawCombatValue(veteran.unit.combat, at, carried);
}

void DrawRetinueRecruitCard(int card) {
  if (card < 0 || card >= kRetinueSlotCount) return;
  const RetinueChoices& choices = GetRetinueChoices();
  const Point at = CardCorner(LeftCard(card), {kLeftX[card], kCardY[card]});
  if (Recruiting()) {
    // While recruiting the place holds a type and not a unit, so the combat value comes from the
    // type table and no rank is drawn.
    const int type = choices.recruitTypes[card];
    if (type < 0) return;
    DrawCardPicture(GetArmyTypeAt(type).code, at);
    if (const int cost = RecruitCost(card); cost > 0) {
      TheDisplay().DrawTextLeft(kCostFont, at + Point{4, 5}, CostText(cost));
    }
    // The mark is laid over the picture, which remains visible, so the player still sees what the
    // place offers.
    if (!IsRecruitAffordable(card)) {
      TheDisplay().BlitSurfaceKeyed(kTooDear, kTooDearArea, kScreen, at + Point{64, 4});
    }
    DrawCombatValue(GetArmyTypeAt(type).combat, at, false);
    return;
  }
  const UnitRecord& candidate = choices.candidates[card];
  if (candidate.typeIndex < 0) return;
  const bool carried = IsCarried(LeftCard(card));
  // A candidate has no stored code as a veteran slot does, so its picture is found through the
  // type index; the test above keeps -1 out of that lookup.
  DrawCardPicture(GetArmyTypeAt(candidate.typeIndex).code, at);
  DrawRank(candidate.level, at, carried);
  DrawCombatValue(candidate.combat, at, carried);
}

}  // namespace kv
