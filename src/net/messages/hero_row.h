// The message that tells the other machines about a side's hero when the battle starts.
#pragma once

#include "heroes/player_hero_row.h"
#include "net/messages/wire_fields.h"

namespace kv {

struct PlayerHeroRecordMessage {
  static constexpr MessageId kId = MessageId::kPlayerHeroRecord;
  static constexpr std::size_t kStoredSize = 339;

  PlayerId side = 0;
  // Only the fields listed below travel. To keep the others of a row, read the stored message over
  // a message that already holds that row.
  PlayerHeroRow row;

  bool IsValid() const;
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(Short(side), row.name, Short(row.achievements), At<26>(), row.unit, row.fallen);
    io(Short(row.attributes), Short(row.derivedValues), At<53>(), Short(row.schoolLevels));
    io(Short(row.maxMana), Short(row.mana), row.experience, Short(row.level));
    io(At<91>(), Short(row.heroClass), Short(row.race), row.nextLevelExperience);
    io(Short(row.kills), Short(row.deeds), Padding<2>(), Short(row.spellsCast), Padding<152>());
    io(At<259>(), row.skills);
  }
};
static_assert(HasStoredSize<PlayerHeroRecordMessage>());

}  // namespace kv
