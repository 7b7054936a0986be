// What the heroes bring into a battle, and what becomes of it afterwards.
#pragma once

#include <array>

#include "data/players.h"
#include "heroes/retinue/retinue_slot.h"

namespace kv {

class BinaryFile;
class UnitLogicObject;

struct RetinueRecruits {
  int armyTypeIndex = -1;  // -1: the race offers nothing in this place.
  int count = 0;
};

template <class T>
using PerRetinueSlot = std::array<T, kRetinueSlotCount>;

// The local player's choices.
void ResetRetinueChoices();
RetinueRecruits GetRetinueRecruitEntry(int place);
bool GetRetinueVeteranFlag(int slot);
// For the campaign's two companions.
bool IsCompanionChosen(int companion);
void SetCompanionChosen(int companion, bool chosen);

// All of them, whatever has been spent.
int GetRetinuePoints();
// For the campaign's crowns.
void BuyRetinuePoints(int points, int price);
int GetVeteranCost(int armyTypeIndex, int level);

// A general converts buildings as a hero does. A unit that came from no retinue slot gives -1.
bool IsGeneralUnit(const UnitLogicObject& unit);
int GetUnitRetinueIndex(const UnitLogicObject& unit);

// The other machines' choices.
void SetPlayerRetinueRecruits(const PerRetinueSlot<RetinueRecruits>& recruits, PlayerId side);
void SetPlayerRetinueVeteranFlags(const PerRetinueSlot<bool>& chosen, PlayerId side);

// The first is for a game on one machine. Both also give the computer sides theirs.
void PlaceLocalRetinue();
void PlaceMultiplayerRetinues();
// The band that a campaign's computer side has hired for this battle: an offer of the mercenary
// table, or 0 or less for none.
int GetSideMercenary(PlayerId side);

// Writes the survivors back, remembers the fallen, and returns how many units are offered as new
// veterans.
int UpdateRetinueAfterBattle(PlayerId player);
// Whether an offered unit rose in the battle, rather than being a volunteer who has not fought.
bool IsProvenCandidate(const UnitRecord& candidate);

// The readers start after the chunk's header.
[[nodiscard]] bool WriteRetinueChunk(BinaryFile& file);
[[nodiscard]] bool ReadRetinueChunk(BinaryFile& file);
[[nodiscard]] bool WriteCampaignMapChunk(BinaryFile& file);
[[nodiscard]] bool ReadCampaignMapChunk(BinaryFile& file);

}  // namespace kv
