// The ways into the campaign from the rest of the game.
#pragma once

#include <optional>
#include <string_view>

namespace kv {

// Reads the campaign of the hero who was named last, or begins one when `start` allows it.
void SetCampaignHeroName(std::string_view name);
bool OpenCampaign(bool start);
void EnterCampaignMap(std::string_view heroName);
// The opening of a campaign that has just begun, once; nothing otherwise.
void PlayDueCampaignIntro();

// A mercenary's index for slot 0 or 1.
inline constexpr int kCampaignCompanionSlots = 2;
std::optional<int> GetCampaignCompanion(int slot);
// With `clear` the value is a slot, which is emptied once its companion has come along; else a
// mercenary put into the first free slot. Saves, unless nothing changed.
void SetCampaignCompanion(int value, bool clear);

// The crowns that the campaign has earned. Setting them also saves the campaign's state.
int GetCampaignGold();
void SetCampaignGold(int crowns);
// Rewrites the hero's whole state file, or leaves the old one whole and logs why it could not.
bool SaveCampaignState();

// Before the retinue is chosen. False when there was nothing to offer.
bool OpenCrownsOfferScreen(int points);
void OpenCampaignCompanionsScreen();

// With the start and the end of the program.
void LoadSpellTexts();
void FreeProvinceData();

}  // namespace kv
