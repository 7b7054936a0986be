// The campaign of one hero: the world read from the scenario files, and the hero's progress in it.
// Tables hold at most their limits; codes and variable ids compare exactly and the first match
// wins.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "campaign/campaign_battle.h"
#include "core/four_cc.h"
#include "data/effect_kind.h"

namespace kv {

namespace campaign {
inline constexpr std::size_t kMaxLocations = 50;
inline constexpr std::size_t kMaxActions = 400;
inline constexpr std::size_t kMaxAmbushes = 200;
inline constexpr std::size_t kMaxBattleMaps = 200;
inline constexpr std::size_t kMaxGlobalVariables = 20;
inline constexpr std::size_t kMaxBonuses = 20;
inline constexpr std::size_t kMaxLinks = 16;
inline constexpr std::size_t kMaxLocationAmbushes = 8;
inline constexpr std::size_t kMaxLocationActions = 12;
inline constexpr std::size_t kMaxLocationVariables = 20;
inline constexpr std::size_t kMaxConditions = 8;
inline constexpr std::size_t kParagraphs = 4;
inline constexpr std::size_t kMaxRewards = 4;
inline constexpr std::size_t kMaxDiplomacyChanges = 16;
inline constexpr std::size_t kMaxOffers = 8;
inline constexpr std::size_t kBattleSlots = 8;
inline constexpr int kSides = 16;
inline constexpr int kCompanionSlots = 2;

// Field sizes of the texts, terminator included: a text keeps at most one character less.
inline constexpr std::size_t kCodeSize = 32;
inline constexpr std::size_t kNameSize = 32;
inline constexpr std::size_t kActionNameSize = 48;
inline constexpr std::size_t kLineSize = 128;
inline constexpr std::size_t kParagraphSize = 1024;
inline constexpr std::size_t kHeroNameSize = 20;
}  // namespace campaign

enum class CampaignAmbushType : std::int32_t { kEnter, kLeave, kBoth };

enum class CampaignConditionKind : std::int32_t { kVictory, kDefeat, kCheck, kDiplomacy };
enum class CampaignConditionOp : std::int32_t { kAssign, kAdd, kEq, kGt, kLt, kGe, kLe, kNe };

enum class CampaignRewardKind : std::int32_t {
  kCrowns,
  kExperience,
  kItem,
  kVideo,
  kVariable,
  kBonus
};

// The last three occur only as entries of a location's menu.
enum class CampaignActionType : std::int32_t {
  kMessage = 0,
  kMerchant = 1,
  kMercenary = 2,
  kBattle = 3,
  kLocationInformation = 4,
  kTravel = 5,
  kExperience = 6,
  kRetinue = 7,
  kCloseMenu = 8,
  kChoice = 9,
};

enum class CampaignVictoryKind : std::int16_t {
  kStandard = 0,
  kRazeBuildings = 1,
  kKillArmies = 2,
  kAssassins = 3,
  kRazefest = 4,
  kSlugfest = 5,
  kFortress = 6,
  kKingOfTheCastle = 7,
  kMerchants = 8,
  kPitchedBattle = 11,
  kCaptureTheFlag = 12,
};

struct CampaignLink {
  std::string code;    // Of the location it leads to.
  std::string text;    // The name of the way.
  int travelTime = 0;  // Days.
  int target = -1;
  bool byLand = false;
};

struct CampaignVariable {
  std::string id;
  std::int32_t value = 0;
};

struct CampaignCondition {
  CampaignConditionKind kind = CampaignConditionKind::kVictory;
  bool global = false;  // Else a variable of the location where it is tested or applied.
  std::string variable;
  CampaignConditionOp op = CampaignConditionOp::kAssign;
  std::int32_t value = 0;  // For diplomacy the rating compared with.
  int side = 0;
};

struct CampaignReward {
  CampaignRewardKind kind = CampaignRewardKind::kCrowns;
  int data = 0;      // Crowns, experience, the variable's new value, an item or a bonus index.
  std::string name;  // A video's name, a variable's id.
  std::string text;  // Shown when it is granted; may be empty.
  std::string shortText;
};

struct CampaignDiplomacyChange {
  int side = 0;
  int modification = 0;
  int minimum = 0;
  int maximum = 0;
};

struct CampaignJournalText {
  bool present = false;
  bool important = false;
  std::array<std::string, campaign::kParagraphs> paragraphs;
};

// What a choice's option, a battle action or an ambush gives.
struct CampaignOutcome {
  std::vector<CampaignReward> rewards;
  std::vector<CampaignDiplomacyChange> diplomacy;
  CampaignJournalText journal;
};

struct CampaignOffer {
  bool random = false;
  int side = 0;   // Of a mercenary.
  int index = 0;  // An item or a mercenary.
  int chance = 0;
  int minQuality = 0;
  int maxQuality = 0;
};

struct CampaignAction {
  std::string code;
  CampaignActionType type = CampaignActionType::kMessage;
  std::string name;
  std::string help;
  bool replayable = false;
  std::vector<CampaignCondition> conditions;
  std::string locationCode;  // Where it is being carried out; set when offered or run.
  int location = -1;

  // By type; the other fields stay empty.
  std::string message;      // Message, choice, experience, retinue.
  std::string description;  // Battle.
  std::string heading;      // Experience, retinue.
  int sellPrice = 0;        // Merchant: percentages.
  int itemsPrice = 0;
  std::vector<CampaignOffer> offers;  // Merchant, mercenary.
  // A choice's two options; or a battle's victory [0], which holds its rewards and diplomacy,
  // and its defeat [1], which has only a journal.
  std::array<CampaignOutcome, 2> outcomes;
  std::array<std::string, 2> optionTexts;  // Choice.
  std::string battleMapCode;
  int battleMap = -1;
  int cost = 0;  // Battle, experience, retinue.
  std::string costText;
  int picture = 0;       // Experience.
  std::string unitName;  // Retinue.
  bool randomName = false;
  std::string namingSet;
  int level = 0;
  FourCc unitCode;
  int race = 0;
  // Menu entries only.
  int travelDays = 0;
  int destination = -1;
};

struct CampaignAmbushRef {
  std::string code;
  int index = -1;
  CampaignAmbushType type = CampaignAmbushType::kBoth;
};

struct CampaignActionRef {
  std::string code;
  int index = -1;
};

struct CampaignLocation {
  std::string code;
  std::string name;
  std::array<std::string, campaign::kParagraphs> description;
  int owner = 0;
  int enemy = 0;
  int x = 0;
  int y = 0;
  int labelX = 0;
  int labelY = 0;
  std::vector<CampaignLink> links;
  std::vector<CampaignAmbushRef> ambushes;
  std::vector<CampaignActionRef> actions;
  std::vector<CampaignVariable> variables;
  std::vector<CampaignCondition> conditions;  // Revealed only while all of them hold.
  bool revealed = false;
};

struct CampaignAmbush {
  std::string code;
  std::string name;
  std::string description;
  std::array<int, 4> chances{};  // By the owner's relation: ally, friend, neutral, enemy.
  // Victory [0] holds the rewards and the diplomacy; defeat [1] only a journal.
  std::array<CampaignOutcome, 2> outcomes;
  std::string battleMapCode;
  int battleMap = -1;
  std::vector<CampaignCondition> conditions;
};

struct CampaignBattleMap {
  std::string code;
  std::string file;  // Without its extension, or "random".
  bool random = false;
  int size = 0;
  int terrain = 0;
  int temples = 0;
  int animals = 0;
  int resources = 0;
  CampaignVictoryKind victory = CampaignVictoryKind::kStandard;
  int points = 0;
  int hidden = 0;
  int fog = 0;
  int quests = 0;
  int level = 0;
  std::array<bool, campaign::kBattleSlots> sidePresent{};
  std::array<bool, campaign::kBattleSlots> heroPresent{};
  std::array<CampaignBattleSide, campaign::kBattleSlots> sides{};
  std::array<CampaignBattleHero, campaign::kBattleSlots> heroes{};
};

struct CampaignBonus {
  std::string name;
  std::string description;
  EffectKind type = EffectKind::kEmpty;
  int data = 0;
  int level = 0;
};

// The outcome of an ambush roll.
struct CampaignAmbushRoll {
  int ambush = -1;
  int origin = -1;
  int location = -1;  // The origin or the destination, where it struck.
  int destination = -1;
};

struct CampaignOptions {
  int scrollStep = 0;  // The map scrolls by scrollStep x 8 + 10 pixels.
  int difficulty = 0;  // 0 the easiest.
  int sounds = 0;
  int screenSize = 0;  // 800, 1024, 1280, 1600 wide.
};

// A table position with the code that finds it again after the scenario changed.
struct CampaignPlace {
  int index = -1;
  std::string code;
};

// Set before a campaign battle, read at its end.
struct PendingCampaignBattle {
  bool isAmbush = false;
  CampaignPlace action;
  CampaignPlace actionLocation;
  CampaignPlace ambush;
  CampaignPlace ambushLocation;
  CampaignPlace origin;
  CampaignPlace destination;
};

inline constexpr std::int32_t kShopSeedNotDrawn = -1;

// The dice's two state words, saved when a stock was first drawn after the last battle.
struct ShopStockSeeds {
  std::int32_t merchantA = kShopSeedNotDrawn;
  std::int32_t tavernA = kShopSeedNotDrawn;
  std::int32_t merchantB = kShopSeedNotDrawn;
  std::int32_t tavernB = kShopSeedNotDrawn;
};

struct CampaignState {
  std::vector<CampaignLocation> locations;
  std::vector<CampaignAction> actions;
  std::vector<CampaignAmbush> ambushes;
  std::vector<CampaignBattleMap> battleMaps;
  std::vector<CampaignVariable> globals;
  std::string heroName;  // The base of the hero's file names.
  CampaignPlace current;
  std::int32_t days = 0;
  std::array<int, campaign::kSides> diplomacy{};
  std::int32_t crowns = 0;
  std::vector<CampaignBonus> bonuses;
  std::array<bool, campaign::kMaxBonuses> bonusEarned{};
  CampaignOptions options;
  PendingCampaignBattle pending;
  std::array<int, campaign::kCompanionSlots> companions{-1, -1};
  ShopStockSeeds seeds;
};

CampaignState& TheCampaign();

// Empties the world and the progress; keeps the hero's name and the ambush of the pending battle.
void ClearCampaignState();

int FindCampaignLocation(std::string_view code);
int FindCampaignAction(std::string_view code);
int FindCampaignAmbush(std::string_view code);
int FindCampaignBattleMap(std::string_view code);
int FindCampaignGlobalVariable(std::string_view id);
int FindCampaignLocationVariable(int location, std::string_view id);

int GetCampaignLocationX(int location);
int GetCampaignLocationY(int location);
int CountCampaignLocationParagraphs(int location);

// Of the first link from `from` to `to`.
std::optional<std::string> GetCampaignLinkText(int from, int to);
int GetCampaignTravelTime(int from, int to);  // 0 without a link.
bool IsCampaignLinkByLand(int from, int to);  // True without a link.

int CountCampaignCompanions();
bool IsCampaignCompanion(int mercenary);
bool HasFreeCampaignCompanionSlot();

void AddCampaignDays(int days);
void SetCampaignOptions(const CampaignOptions& options);

int GetCampaignBonusCount();  // Of the bonuses.

}  // namespace kv
