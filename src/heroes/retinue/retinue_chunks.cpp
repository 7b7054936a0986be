// The retinue's part of a saved battle: the choices made before it, and the campaign's battle map.

#include <array>
#include <cstdint>

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "core/files/binary_file.h"
#include "core/fixed_text.h"
#include "data/types/type_tables.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "scenario/chunk.h"

namespace kv {
namespace {

// Writes and reads two blocks of a saved battle through small fixed-size records that stand
// between the file and the live state. The retinue block carries the recruits and the veterans'
// flags, and they go back into the shared choices only after the whole record has been read and
// checked. The campaign block carries a map code, which selects the battle again once the campaign
// has been opened for the current hero. The readers take in the record alone and look at no tag.
constexpr FourCc kRetinueTag = "SREC"_cc;
constexpr FourCc kCampaignMapTag = "SGCC"_cc;

// Eight counts and eight types of four bytes each, then eight flags of one byte: 32 + 32 + 8 = 72.
struct StoredRetinueChoices {
  static constexpr std::size_t kStoredSize = 72;

  PerRetinueSlot<std::int32_t> recruitCounts{};
  PerRetinueSlot<std::int32_t> recruitTypes{};
  PerRetinueSlot<bool> veteranChosen{};

  // A count or a type that the tables cannot hold makes the block unusable.
  bool IsValid() const {
    for (int place = 0; place < kRetinueSlotCount; ++place) {
      // Type -1 passes because it marks a place without recruits.
      if (recruitCounts[place] < 0 || recruitTypes[place] < -1 ||
          recruitTypes[place] >= kMaxArmyTypes) {
        return false;
      }
    }
    return true;
  }
  constexpr void Fields(auto& io) { io(recruitCounts, recruitTypes, veteranChosen); }
};
static_assert(HasStoredSize<StoredRetinueChoices>());

struct StoredCampaignMap {
  static constexpr std::size_t kStoredSize = 64;

  FixedText<64> code;
  constexpr void Fields(auto& io) { io(code); }
};
static_assert(HasStoredSize<StoredCampaignMap>());

}  // namespace

bool WriteRetinueChunk(BinaryFile& file) {
  const RetinueChoices& choices = GetRetinueChoices();
  // The flags are copied whole, but the live counts and types are plain ints and go over one by
  // one into the fixed-width arrays.
  StoredRetinueChoices stored{.veteranChosen = choices.veteranChosen};
  for (int place = 0; place < kRetinueSlotCount; ++place) {
    stored.recruitCounts[place] = choices.recruitCounts[place];
    stored.recruitTypes[place] = choices.recruitTypes[place];
  }
  return WriteChunk(file, kRetinueTag, stored);
}

bool ReadRetinueChunk(BinaryFile& file) {
  StoredRetinueChoices stored;
  // Nothing has been changed at this point, so a failed read or a refused record leaves the
  // present choices as they were.
  if (!file.ReadRecord(stored) || !stored.IsValid()) return false;
  RetinueChoices& choices = EditRetinueChoices();
  for (int place = 0; place < kRetinueSlotCount; ++place) {
    choices.recruitCounts[place] = stored.recruitCounts[place];
    choices.recruitTypes[place] = stored.recruitTypes[place];
  }
  choices.veteranChosen = stored.veteranChosen;
  return true;
}

// A failed write leaves the file to its owner, who decides what becomes of it.
bool WriteCampaignMapChunk(BinaryFile& file) {
  return WriteChunk(file, kCampaignMapTag,
                    StoredCampaignMap{.code = GetSelectedCampaignBattleMapCode()});
}

bool ReadCampaignMapChunk(BinaryFile& file) {
  // The hero's name is set before the campaign is opened. Both steps come before the read, so they
  // have run even when this returns false.
  SetCampaignHeroName(GetCurrentHero().name.View());
  static_cast<void>(OpenCampaign(true));
  StoredCampaignMap stored;
  if (!file.ReadRecord(stored)) return false;
  SelectCampaignBattleMap(stored.code.View());
  return true;
}

}  // namespace kv
