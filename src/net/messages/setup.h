// Messages of the set-up screen: joining a game, its rows and rules, chat, the scenario and its
// file, and the start. The host decides everything; the others ask it, and take its word.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/settings/options.h"
#include "data/race.h"
#include "heroes/bonus_type.h"
#include "heroes/hero_attribute.h"
#include "heroes/hero_class.h"
#include "net/messages/wire_fields.h"
#include "net/peer_id.h"
#include "net/send.h"
#include "scenario/game_options_block.h"
#include "scenario/side_slot.h"

namespace kv {

inline constexpr int kSetupRowCount = 6;  // The sides that people or computers can lead.

// What kind of player leads a row, as the set-up protocol names it.
enum class SetupRowKind : std::int16_t { kClosed, kHuman, kComputer };

// One row of the set-up as it travels: who plays the side, and how it starts.
struct SetupRowRecord {
  static constexpr std::size_t kStoredSize = 36;

  SetupRowKind kind = SetupRowKind::kClosed;
  Race race = Race::kNone;  // None: chosen at random when the battle starts.
  int colour = 0;
  int team = kNoTeam;
  int resourceLevel = 1;
  int computerLevel = 3;
  int position = -1;  // The session position of the machine that plays it; -1 for none.
  FixedText<20> name;

  bool IsValid() const {
    return ToIndex(kind) >= 0 && ToIndex(kind) <= ToIndex(SetupRowKind::kComputer) &&
           (race == Race::kNone || IsRace(race)) && colour >= 0 && colour < kPlayerColourCount &&
           colour != kNeutralColour && team >= kNoTeam && team <= kMaxTeam && resourceLevel >= 0 &&
           resourceLevel < kResourceLevelCount && computerLevel >= -1 && computerLevel <= 6 &&
           position >= -1 && position < kMaxSessionPlayers;
  }
  constexpr void Fields(auto& io) {
    using wire::Short;
    io(kind, As<std::int16_t>(race), Short(colour), Short(team), Short(resourceLevel));
    io(Short(computerLevel), Short(position), Padding<2>(), At<16>(), name);
  }
};
static_assert(HasStoredSize<SetupRowRecord>());

constexpr bool IsSetupRow(int row) { return row >= 0 && row < kSetupRowCount; }

// The scenario of the set-up, by its file's name, size and check value, so that a machine can
// tell whether the file it has is the same.
struct SetupScenarioRecord {
  static constexpr std::size_t kStoredSize = 124;
  static constexpr int kMaxFileSize = 4 * 1024 * 1024;

  FixedText<64> fileName;  // Without folder or extension; "Random" for a random map.
  int playerCount = 0;
  int mapWidth = 0;
  std::int32_t fileSize = 0;
  std::uint32_t checkValue = 0;
  // A random map has no file: what it is to be made of travels here, its width above.
  int terrain = 0;
  int temples = 0;
  int critters = 0;  // By level.
  int resourceLevel = 0;
  bool noWatchTowers = false;

  bool IsValid() const {
    return playerCount >= 0 && playerCount <= kSetupRowCount && mapWidth >= 0 && fileSize >= 0 &&
           fileSize <= kMaxFileSize;
  }
  constexpr void Fields(auto& io) {
    using wire::Byte;
    io(fileName, wire::Short(playerCount), wire::Short(mapWidth), fileSize, checkValue);
    io(wire::Short(terrain), Byte(temples), Byte(critters), Byte(resourceLevel), noWatchTowers);
    io(Padding<42>());
  }
};
static_assert(HasStoredSize<SetupScenarioRecord>());

// A message that says nothing but its id.
template <MessageId Id>
struct SetupSignal {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 0;
  constexpr void Fields(auto&) {}
};

// A message that names one session position, or carries one small number.
template <MessageId Id>
struct SetupNumber {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 2;

  int value = 0;
  constexpr void Fields(auto& io) { io(wire::Short(value)); }
};

template <MessageId Id>
struct SetupRowMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 60;

  int row = 0;
  SetupRowRecord record;

  bool IsValid() const { return IsSetupRow(row) && record.IsValid(); }
  constexpr void Fields(auto& io) { io(wire::Short(row), Padding<2>(), record, Padding<20>()); }
};

template <MessageId Id>
struct SetupScenarioMessage {
  static constexpr MessageId kId = Id;
  static constexpr std::size_t kStoredSize = 124;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  SetupScenarioRecord scenario;

  bool IsValid() const { return scenario.IsValid(); }
  constexpr void Fields(auto& io) { io(scenario); }
};

// 3000: the host's word on one row; 3005: the same, for a machine that is joining.
struct PlayerRowUpdate : SetupRowMessage<MessageId::kPlayerRowUpdate> {
  static constexpr std::size_t kStoredSize = 68;
  constexpr void Fields(auto& io) { io(wire::Short(row), Padding<2>(), record, Padding<28>()); }
};
static_assert(HasStoredSize<PlayerRowUpdate>());
using SlotTableMessage = SetupRowMessage<MessageId::kSlotTable>;
static_assert(HasStoredSize<SlotTableMessage>());
// 3036: a player asks to play a row, or to change its own.
using SlotClaimRequest = SetupRowMessage<MessageId::kSlotClaimRequest>;

// The joining handshake, in the order in which it runs.
using JoinStartMessage = SetupNumber<MessageId::kJoinStart>;  // 3007 to the host
struct SlotKindsMessage {                                     // 3008 to the joiner
  static constexpr MessageId kId = MessageId::kSlotKinds;
  static constexpr std::size_t kStoredSize = 276;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  std::array<SetupRowKind, kSetupRowCount> kinds{};
  std::array<int, kSetupRowCount> computerLevels{};
  SideAiSettingsTable computers{};

  bool IsValid() const {
    return std::ranges::all_of(kinds, [](SetupRowKind kind) {
      return ToIndex(kind) >= 0 && ToIndex(kind) <= ToIndex(SetupRowKind::kComputer);
    });
  }
  constexpr void Fields(auto& io) {
    io(kinds);
    for (int& level : computerLevels) io(wire::Short(level));
    io(computers);
  }
};
static_assert(HasStoredSize<SlotKindsMessage>());
using AllianceTableRequest = SetupNumber<MessageId::kAllianceTableRequest>;  // 3032 to the host
struct AllianceTableMessage {                                                // 3033 to the joiner
  static constexpr MessageId kId = MessageId::kAllianceTable;
  static constexpr std::size_t kStoredSize = 34;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  std::array<int, kSetupRowCount> teams{};
  std::array<int, kSetupRowCount> colours{};
  std::array<int, 3> optionWords{};  // Build level, army points, game type.

  bool IsValid() const {
    return std::ranges::all_of(teams, [](int t) { return t >= kNoTeam && t <= kMaxTeam; }) &&
           std::ranges::all_of(colours, [](int c) { return c >= 0 && c < kPlayerColourCount; });
  }
  constexpr void Fields(auto& io) {
    for (int& team : teams) io(wire::Short(team));
    for (int& colour : colours) io(wire::Short(colour));
    for (int& word : optionWords) io(wire::Short(word));
    io(Padding<4>());
  }
};
static_assert(HasStoredSize<AllianceTableMessage>());
using JoinRequestMessage = SetupNumber<MessageId::kJoinRequest>;  // 3002 to the host
struct JoinSettingsMessage {                                      // 3003 to the joiner
  static constexpr MessageId kId = MessageId::kJoinSettings;
  static constexpr std::size_t kStoredSize = 44;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  GameOptionsBlock options;

  bool IsValid() const {
    return options.IsValid() && options.buildLevel >= 0 && options.buildLevel <= kMaxBuildLevel;
  }
  constexpr void Fields(auto& io) { io(options); }
};
static_assert(HasStoredSize<JoinSettingsMessage>());
using JoinerIdentityMessage = SetupNumber<MessageId::kJoinerIdentity>;       // 3004 to the host
using ScenarioInfoRequest = SetupNumber<MessageId::kScenarioInfoRequest>;    // 3017 to the host
using ScenarioInfoMessage = SetupScenarioMessage<MessageId::kScenarioInfo>;  // 3016 to the joiner

// Why the host turns a machine away.
// Why the host turns a newcomer away. A busy host is letting someone else in, and will let this one
// in when it is done.
enum class JoinRefusal : std::int16_t { kFull, kStarting, kBusy };
struct JoinRefusedMessage {  // 3011
  static constexpr MessageId kId = MessageId::kJoinRefused;
  static constexpr std::size_t kStoredSize = 8;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  JoinRefusal why = JoinRefusal::kFull;
  constexpr void Fields(auto& io) { io(why, Padding<6>()); }
};
static_assert(HasStoredSize<JoinRefusedMessage>());
using KickMessage = SetupNumber<MessageId::kKick>;  // 3031

// 3006: the host changes one of the battle's rules.
enum class SetupOption : std::int16_t {
  kGameType,
  kBuildLevel,
  kArmyPoints,
  kFog,
  kHiddenMap,
  kSites,
  kHandicap,
  kFirstRule,  // The seven battle rules follow, up to 13.
  kLastRule = kFirstRule + kBattleRuleCount - 1,
  kTournament,
};
inline constexpr int kSetupOptionCount = 15;
struct SetupOptionMessage {
  static constexpr MessageId kId = MessageId::kSetupOption;
  static constexpr std::size_t kStoredSize = 4;

  SetupOption option = SetupOption::kGameType;
  int value = 0;

  bool IsValid() const { return ToIndex(option) >= 0 && ToIndex(option) < kSetupOptionCount; }
  constexpr void Fields(auto& io) { io(option, wire::Short(value)); }
};
static_assert(HasStoredSize<SetupOptionMessage>());

// 3012: one line of chat, from the row's player at the given position.
struct ChatLineMessage {
  static constexpr MessageId kId = MessageId::kChatLine;
  static constexpr std::size_t kStoredSize = 102;

  int position = 0;
  FixedText<100> text;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(wire::Short(position), text); }
};
static_assert(HasStoredSize<ChatLineMessage>());

using LeaveSetupMessage = SetupSignal<MessageId::kLeaveSetup>;  // 3013

// Choosing the scenario: proposed to all, chosen once all have answered, sent to those without
// it, and ready once it is everywhere.
using ScenarioProposalMessage = SetupScenarioMessage<MessageId::kScenarioProposal>;  // 3022
struct ScenarioProposalAnswer {                                                      // 3023
  static constexpr MessageId kId = MessageId::kScenarioProposalAnswer;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  int position = 0;
  bool hasIt = false;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(wire::Short(position), hasIt, Padding<1>()); }
};
static_assert(HasStoredSize<ScenarioProposalAnswer>());
using ScenarioChosenMessage = SetupScenarioMessage<MessageId::kScenarioChosen>;  // 3015
using ScenarioFileNeeded = SetupNumber<MessageId::kScenarioFileNeeded>;          // 3018
using ScenarioPresentMessage = SetupNumber<MessageId::kScenarioPresent>;         // 3019
using ScenarioReadyMessage = SetupSignal<MessageId::kScenarioReady>;             // 3020
using ScenarioFileRequest = SetupNumber<MessageId::kScenarioFileRequest>;        // 3024

// 3021: one part of a scenario file, for one machine. The chosen scenario's record gives the
// file's size, and so the number of parts.
struct ScenarioFilePart {
  static constexpr MessageId kId = MessageId::kScenarioFilePart;
  static constexpr std::size_t kStoredSize = 1010;
  static constexpr std::size_t kPartSize = 1002;
  static constexpr int kMaxParts =
      (SetupScenarioRecord::kMaxFileSize + static_cast<int>(kPartSize) - 1) / kPartSize;

  PeerId recipient = kEveryPeer;
  int part = 0;
  int length = 0;
  std::array<std::uint8_t, kPartSize> bytes{};

  bool IsValid() const {
    return part >= 0 && part < kMaxParts && length >= 0 && length <= static_cast<int>(kPartSize);
  }
  constexpr void Fields(auto& io) {
    io(recipient, As<std::uint16_t>(part), As<std::uint16_t>(length), bytes);
  }
};
static_assert(HasStoredSize<ScenarioFilePart>());

// A player enters or leaves a screen over the set-up, or a machine is joining: nobody changes
// the set-up meanwhile.
using BusyStartMessage = SetupSignal<MessageId::kBusyStart>;    // 3025
using BusyEndMessage = SetupSignal<MessageId::kBusyEnd>;        // 3026
using BusyQueryMessage = SetupSignal<MessageId::kBusyQuery>;    // 3029
using BusyAnswerMessage = SetupNumber<MessageId::kBusyAnswer>;  // 3030

// 3027: a player is ready to start, or no longer.
struct PlayerReadyMessage {
  static constexpr MessageId kId = MessageId::kPlayerReady;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  int position = 0;
  bool ready = false;

  bool IsValid() const { return IsSessionPosition(position); }
  constexpr void Fields(auto& io) { io(wire::Short(position), ready, Padding<1>()); }
};
static_assert(HasStoredSize<PlayerReadyMessage>());

// 3028: just before the start, the host's seed for the dice that every machine rolls alike, and
// the random map's parameters.
struct RandomMapParamsMessage {
  static constexpr MessageId kId = MessageId::kRandomMapParams;
  static constexpr std::size_t kStoredSize = 16;
  static constexpr Delivery kDelivery = Delivery::kUrgent;

  std::uint32_t seed = 0;
  int family = 0;
  int mapSize = 64;
  int temples = 0;
  int critters = 0;
  int resourceLevel = 0;
  bool noWatchTowers = false;

  bool IsValid() const {
    return family >= 0 && family < 16 && mapSize >= 64 && mapSize <= 256 && mapSize % 64 == 0 &&
           temples >= 0 && temples <= 16 && critters >= 0 && critters <= 64 && resourceLevel >= 0 &&
           resourceLevel < kResourceLevelCount;
  }
  constexpr void Fields(auto& io) {
    using wire::Byte;
    io(seed, wire::Short(family), wire::Short(mapSize), Byte(temples), Byte(critters));
    io(Byte(resourceLevel), noWatchTowers, Padding<4>());
  }
};
static_assert(HasStoredSize<RandomMapParamsMessage>());

// 3034, 3035: the hero that another player brings.
struct PlayerInfoRequest {
  static constexpr MessageId kId = MessageId::kPlayerInfoRequest;
  static constexpr std::size_t kStoredSize = 12;

  PeerId asker = kEveryPeer;
  constexpr void Fields(auto& io) { io(asker, Padding<8>()); }
};
static_assert(HasStoredSize<PlayerInfoRequest>());
struct PlayerInfoMessage {
  static constexpr MessageId kId = MessageId::kPlayerInfo;
  static constexpr std::size_t kStoredSize = 172;
  static constexpr int kMaxLevel = 200;
  static constexpr int kMaxAttribute = 999;

  int position = 0;
  FixedText<20> name;
  Race race = Race::kNone;
  int level = 0;
  int portrait = 0;
  HeroClass heroClass = HeroClass::kWarrior;
  HeroAttributes attributes{};
  FourCc figure;  // Stands in for a portrait that the asker's machine lacks.
  std::array<HeroSkill, kHeroSkillCount> skills{};

  bool IsValid() const {
    const auto skillIsValid = [](const HeroSkill& skill) {
      return (skill.type == BonusType::kNone || IsBonusType(skill.type)) &&
             IsCountUpTo(skill.level, kMaxLevel) && IsCountUpTo(skill.openingLevel, kMaxLevel);
    };
    return IsSessionPosition(position) && (race == Race::kNone || IsRace(race)) &&
           IsCountUpTo(level, kMaxLevel) && portrait >= 0 && IsHeroClass(heroClass) &&
           std::ranges::all_of(attributes,
                               [](int value) { return IsCountUpTo(value, kMaxAttribute); }) &&
           std::ranges::all_of(skills, skillIsValid);
  }
  constexpr void Fields(auto& io) {
    using wire::Short;
    io(Short(position), name, As<std::int16_t>(race), Short(level), Short(portrait));
    io(As<std::int16_t>(heroClass), Padding<2>(), attributes, figure, skills, Padding<40>());
  }
};
static_assert(HasStoredSize<PlayerInfoMessage>());

// 3037: the settings of a computer player's row.
struct ComputerSlotSettings {
  static constexpr MessageId kId = MessageId::kComputerSlotSettings;
  static constexpr std::size_t kStoredSize = 44;

  int row = 0;
  SideAiSettings settings;

  bool IsValid() const { return IsSetupRow(row); }
  constexpr void Fields(auto& io) { io(wire::Short(row), settings); }
};
static_assert(HasStoredSize<ComputerSlotSettings>());

using SlotRequestMessage = SetupSignal<MessageId::kSlotRequest>;  // 3038
struct SlotRequestAnswer {                                        // 3039
  static constexpr MessageId kId = MessageId::kSlotRequestAnswer;
  static constexpr std::size_t kStoredSize = 4;

  int row = -1;
  int rankings = 0;
  constexpr void Fields(auto& io) { io(wire::Short(row), wire::Short(rankings)); }
};
static_assert(HasStoredSize<SlotRequestAnswer>());
using GameReadyMessage = SetupNumber<MessageId::kGameReady>;         // 3040
using SlotClaimRefused = SetupSignal<MessageId::kSlotClaimRefused>;  // 3041
using SlotQueryMessage = SetupSignal<MessageId::kSlotQuery>;         // 3042
struct SlotQueryAnswer {                                             // 3043
  static constexpr MessageId kId = MessageId::kSlotQueryAnswer;
  static constexpr std::size_t kStoredSize = 8;

  PeerId player = kEveryPeer;
  int row = -1;
  constexpr void Fields(auto& io) { io(player, wire::Short(row), Padding<2>()); }
};
static_assert(HasStoredSize<SlotQueryAnswer>());

// 3044: a value of the host's and one word per row, at the start.
struct SlotValuesMessage {
  static constexpr MessageId kId = MessageId::kSlotValues;
  static constexpr std::size_t kStoredSize = 16;

  int hostValue = 0;
  std::array<std::int16_t, kSetupRowCount> rowValues{};
  constexpr void Fields(auto& io) { io(wire::Short(hostValue), rowValues, Padding<2>()); }
};
static_assert(HasStoredSize<SlotValuesMessage>());

// 3045: the advanced options of the rules screen, as the host has them at the start.
struct SettingsBlockMessage {
  static constexpr MessageId kId = MessageId::kSettingsBlock;
  static constexpr std::size_t kStoredSize = 10;
  static constexpr int kMaxTournamentPoints = 1000;

  AdvancedOptions advanced;

  bool IsValid() const { return IsCountUpTo(advanced.tournamentModePoints, kMaxTournamentPoints); }
  constexpr void Fields(auto& io) { io(advanced); }
};
static_assert(HasStoredSize<SettingsBlockMessage>());

// 3046: the set-up's switches as the host has them at the start, one byte each.
enum class SetupFlag { kFog, kHiddenMap, kSites, kHandicap, kFirstRule };
struct SetupFlagsMessage {
  static constexpr MessageId kId = MessageId::kSetupFlags;
  static constexpr std::size_t kStoredSize = 14;
  static constexpr int kFlagCount = 14;  // The last three are spare.

  std::array<bool, kFlagCount> flags{};

  bool& Flag(SetupFlag flag) { return flags[ToIndex(flag)]; }
  bool& Rule(BattleRule rule) { return flags[ToIndex(SetupFlag::kFirstRule) + ToIndex(rule)]; }
  constexpr void Fields(auto& io) { io(flags); }
};
static_assert(ToIndex(SetupFlag::kFirstRule) + kBattleRuleCount <= SetupFlagsMessage::kFlagCount);
static_assert(HasStoredSize<SetupFlagsMessage>());

// 4000, 4001: how far a player has got with loading the battle.
struct LoadProgressMessage {
  static constexpr MessageId kId = MessageId::kLoadProgress;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  int percent = 0;
  PlayerId player = 0;

  bool IsValid() const { return percent >= 0 && percent <= 100 && IsSide(player); }
  constexpr void Fields(auto& io) { io(wire::Short(percent), wire::Short(player)); }
};
static_assert(HasStoredSize<LoadProgressMessage>());
struct LoadDoneMessage {
  static constexpr MessageId kId = MessageId::kLoadDone;
  static constexpr std::size_t kStoredSize = 4;
  static constexpr Delivery kDelivery = Delivery::kBestEffort;

  PlayerId player = 0;

  bool IsValid() const { return IsSide(player); }
  constexpr void Fields(auto& io) { io(wire::Short(player), Padding<2>()); }
};
static_assert(HasStoredSize<LoadDoneMessage>());

}  // namespace kv
