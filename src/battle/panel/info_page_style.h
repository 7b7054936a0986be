// What the pages of the command panel's middle share: their fonts, their line labels and the
// pictures that more than one of them draws from.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace surface {
inline constexpr SurfaceId kBattleMarks{102};
}  // namespace surface

constexpr FontId kSmallFont{2};
constexpr FontId kNameFont{5};
constexpr int kLabelPitch = 14;
constexpr int kGroupPitch = 29;
// A unit's health tile on the group and garrison pages is this many pixels for each cell it takes.
constexpr int kHealthCell = 28;

// What each line of the one-unit page is called.
constexpr TextId kCombatLabel{258};
constexpr TextId kHitPointsLabel{259};
constexpr TextId kSpeedLabel{260};
constexpr TextId kDamageLabel{261};
constexpr TextId kArmourLabel{262};
constexpr TextId kResistanceLabel{263};
constexpr TextId kWorkingLabel{264};
constexpr TextId kExperienceLine{265};

}  // namespace kv
