/*
 * Summons random units, and keeps for every player up to four unit types gained by choice.
 * ResetSpecialUnits works out what this machine can offer from the races of the other sides, so it
 * has to run once the sides and their races are known. A choice starts on the machine that runs
 * the player, travels as a message, and enters the player's slots when
 * HandleSpecialUnitChoiceMessage receives it. Candidates can differ between machines, which is why
 * the message carries a unit's code and not its place among them. Saving and restoring treat the
 * candidates and the choices as one record.
 */
#include "data/research/special_units.h"

#include <algorithm>
#include <optional>
#include <span>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/content_ids.h"
#include "core/dice.h"
#include "core/text/game_text.h"
#include "data/types/army_table.h"
#include "net/authority.h"
#include "net/messages/buildings.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "panels/icon_choice_panel.h"
#include "sprites/sprite_action.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr TextId kChooseSpecialUnit{869};

// The two icons of a unit that the choice uses.
constexpr int kOfferedFrame = 3;
constexpr int kChosenFrame = 4;

// A draw gives every entry the same chance, so listing a code twice would double its chance. The
// three tiers may differ in length, since the die takes its size from the list.
constexpr std::array kLesserSummons{
    "AHFX"_cc, "AHMX"_cc, "ADIX"_cc, "ADMX"_cc, "AUJX"_cc, "AUKX"_cc, "ABCX"_cc,
    "ABIX"_cc, "AMIX"_cc, "AMNX"_cc, "AOIX"_cc, "AOCX"_cc, "AEMX"_cc, "AECX"_cc,
    "AWIX"_cc, "AWCX"_cc, "AKMX"_cc, "AKCX"_cc, "AFNX"_cc, "AFIX"_cc, "AAIX"_cc,
    "AVIX"_cc, "AAIM"_cc, "ASSC"_cc, "ARMX"_cc, "AGGZ"_cc, "AGPC"_cc, "ALIX"_cc};
constexpr std::array kMiddleSummons{
    "AHDX"_cc, "AHEX"_cc, "ADJX"_cc, "ADLX"_cc, "AULX"_cc, "AUXX"_cc, "ABEX"_cc,
    "ADOX"_cc, "AMJX"_cc, "AUMX"_cc, "AOJX"_cc, "AOMX"_cc, "AMMX"_cc, "AENX"_cc,
    "AEOX"_cc, "AWNX"_cc, "AWJX"_cc, "AKNX"_cc, "AKOX"_cc, "AEEX"_cc, "AAJX"_cc,
    "AADE"_cc, "AVJX"_cc, "ARCX"_cc, "AGFL"_cc, "AKJX"_cc, "ALMX"_cc};
constexpr std::array kGreaterSummons{"AHGX"_cc, "ADGX"_cc, "AUGX"_cc, "ABGX"_cc, "AMGX"_cc,
                                     "AOGX"_cc, "AFGX"_cc, "AAGX"_cc, "AVGX"_cc, "ARGX"_cc,
                                     "ALGX"_cc, "AGGX"_cc, "AEGX"_cc, "AWGX"_cc, "AKGX"_cc};
// Indexed by SummonTier, so the lists must stand in the order of that enum.
constexpr EnumArray<SummonTier, std::span<const FourCc>, 3> kSummons{
    {kLesserSummons, kMiddleSummons, kGreaterSummons}};

struct RaceCandidate {
  FourCc code;
  Race race;
};

// The best first.
constexpr auto kRaceCandidates = std::to_array<RaceCandidate>({
    {"AUGX"_cc, Race::kUndead},
    {"AKGX"_cc, Race::kDarkElf},
    {"AOGX"_cc, Race::kOrc},
    {"AVGX"_cc, Race::kDaemon},
    {"ARGX"_cc, Race::kSwarm},
    {"AGGX"_cc, Race::kBlightfolk},
    {"AUAX"_cc, Race::kUndead},
    {"AKOX"_cc, Race::kDarkElf},
    {"AOJX"_cc, Race::kOrc},
    {"AVDX"_cc, Race::kDaemon},
    {"ARCX"_cc, Race::kSwarm},
    {"AGPY"_cc, Race::kBlightfolk},
    {"AUMX"_cc, Race::kUndead},
    {"AKNX"_cc, Race::kDarkElf},
    {"AGCY"_cc, Race::kBlightfolk},
    {"AGHY"_cc, Race::kBlightfolk},
});
// There are as many elementals as slots, so the offers can fill every candidate even when no other
// side adds one.
constexpr SpecialUnitSlots kElementals{"AAEE"_cc, "AAEF"_cc, "AAEA"_cc, "AAEW"_cc};

// Belongs to this machine, as it leaves out the local player's race. These first values stand
// until a reset or a restore replaces them.
SpecialUnitSlots candidates{"AUGX"_cc, "AUAX"_cc, "AKGX"_cc, "AOGX"_cc};
// Taken slots come first and blanks after them. CountChosen and the check of a restored block both
// rest on that.
PerPlayer<SpecialUnitSlots> chosen;

// A race that two other sides play offers its candidate twice.
void BuildSpecialUnitCandidates() {
  std::vector<FourCc> offers;
  // The table is the outer loop, so the best unit of each race comes before the second of any.
  // Against Undead and Orcs the offers begin AUGX, AOGX, AUAX, AOJX, which fills all four places.
  // Against Orcs alone they are AOGX, AOJX, AAEE, AAEF.
  for (const auto& [code, race] : kRaceCandidates) {
    for (const PlayerId side : GetPresentSides()) {
      if (!IsLocalPlayer(side) && GetSideRace(side) == race) offers.push_back(code);
    }
  }
  offers.insert(offers.end(), kElementals.begin(), kElementals.end());
  std::copy_n(offers.begin(), candidates.size(), candidates.begin());
}

// Asks only whether the code could be a candidate in some battle. The present sides play no part,
// unlike in IsOfferedInThisBattle.
bool IsCandidateCode(FourCc code) {
  return std::ranges::count(kElementals, code) > 0 ||
         std::ranges::count(kRaceCandidates, code, &RaceCandidate::code) > 0;
}

// Each machine leaves its own player's race out, so between them they offer the elementals and the
// candidates of every race that a side plays.
bool IsOfferedInThisBattle(FourCc code) {
  if (std::ranges::count(kElementals, code) > 0) return true;
  const std::vector<PlayerId> sides = GetPresentSides();
  return std::ranges::any_of(kRaceCandidates, [&](const RaceCandidate& candidate) {
    return candidate.code == code && std::ranges::any_of(sides, [&](PlayerId side) {
             return GetSideRace(side) == candidate.race;
           });
  });
}

// The choices fill the slots from the first.
bool AreChosenInOrder(const SpecialUnitSlots& slots) {
  // Everything before the first blank must be on offer, and everything from it on must be blank.
  // AOGX, blank, AAEE, blank fails because AAEE follows the gap. With four choices the second
  // range is empty and passes.
  const auto firstFree = std::ranges::find(slots, FourCc{});
  return std::all_of(slots.begin(), firstFree, IsOfferedInThisBattle) &&
         std::all_of(firstFree, slots.end(), [](FourCc code) { return !code; });
}

// The place of the first blank, which is both the number of choices and the next slot to fill. It
// is 4 when no slot is left.
int CountChosen(PlayerId player) {
  return static_cast<int>(std::ranges::find(chosen[player], FourCc{}) - chosen[player].begin());
}

IconChoice DescribeCandidate(PlayerId player, FourCc code) {
  const bool offered = std::ranges::count(chosen[player], code) == 0;
  return {.sprite = code,
          .action = ToIndex(SpriteAction::kInterface),
          .frame = offered ? kOfferedFrame : kChosenFrame,
          .label = GetArmyDisplayName(FindArmyIndex(code)),
          .enabled = offered};
}

void AskForChoice(PlayerId player) {
  IconChoiceRecord choices;
  // The icons keep the order of the candidates, so the number that the panel answers with is an
  // index into them.
  std::ranges::transform(candidates, choices.begin(),
                         [player](FourCc code) { return DescribeCandidate(player, code); });
  // Holds the player by value, because the panel can call it after this function has returned. An
  // empty answer adds nothing.
  const auto answer = [player](std::optional<int> choice) {
    if (choice) AddChosenUnitCode(player, *choice);
  };
  TheMapView().CloseMapViewPanel();
  TheMapView().OpenMapViewPanel(
      CreateIconChoicePanel(GetGameString(kChooseSpecialUnit), choices, answer));
  RefreshCommandPanel();
}

}  // namespace

void SummonRandomUnit(PlayerId player, SummonTier tier, Cell cell, ObjectId building) {
  const auto codes = kSummons[tier];
  // Rolled before the check of who runs the player, so each machine that gets here uses up a roll.
  // Below that check, only one of them would.
  const FourCc code = codes[RollDice(1, static_cast<int>(codes.size()), -1)];
  if (!IsPlayerRunHere(player)) return;

  CreateUnitMessage message{.owner = player, .code = code, .cell = cell};
  // When the building is no longer found, the message keeps its default rally cell and the unit is
  // still asked for.
  if (const BuildingLogicObject* source = FindBuildingById(building)) {
    message.rallyCell = source->record.rallyCell;
  }
  SendGameMessage(message, kToHost);
}

SpecialUnitSlots GetSpecialUnits(PlayerId player) {
  return IsPlayer(player) ? chosen[player] : SpecialUnitSlots{};
}

SpecialUnitSlots GetSpecialUnitCandidates() { return candidates; }

void ResetSpecialUnits() {
  chosen = {};
  BuildSpecialUnitCandidates();
}

void OpenSpecialUnitChoice(PlayerId player) {
  if (!IsPlayerRunHere(player)) return;
  if (IsComputerPlayer(player)) {
    // The number of choices so far serves as the next index: 0 at first, then 1. With four choices
    // it is 4, which AddChosenUnitCode turns away.
    AddChosenUnitCode(player, CountChosen(player));
  } else if (IsLocalPlayer(player) && HasMapView()) {
    AskForChoice(player);
  }
}

// Only sends the choice. The slots change when the message is handled, so a count taken straight
// after this call may still be the old one.
void AddChosenUnitCode(PlayerId player, int choice) {
  if (!IsPlayer(player) || choice < 0 || choice >= std::ssize(candidates)) return;
  if (CountChosen(player) == std::ssize(chosen[player])) return;
  SendGameMessage(SpecialUnitChoiceMessage{.side = player, .code = candidates[choice]});
}

void HandleSpecialUnitChoiceMessage(const SpecialUnitChoiceMessage& message) {
  if (!IsOfferedInThisBattle(message.code)) return;
  const int slot = CountChosen(message.side);
  // Checked again here, since other choices may have filled the slots after this one was sent. A
  // choice that finds no room is dropped.
  if (slot < std::ssize(chosen[message.side])) chosen[message.side][slot] = message.code;
}

void StoreSpecialUnits(BattleStateBlock& block) {
  // RestoreSpecialUnits reads the two in this same order, so a change here needs the same change
  // there.
  block.Put(block_place::kSpecialUnits, candidates, chosen);
}

bool RestoreSpecialUnits(const BattleStateBlock& block) {
  // Read into locals first, so that a block that fails either check leaves the present state as it
  // was.
  SpecialUnitSlots storedCandidates;
  PerPlayer<SpecialUnitSlots> storedChosen;
  block.Get(block_place::kSpecialUnits, storedCandidates, storedChosen);
  if (!std::ranges::all_of(storedCandidates, IsCandidateCode)) return false;
  if (!std::ranges::all_of(storedChosen, AreChosenInOrder)) return false;
  candidates = storedCandidates;
  chosen = storedChosen;
  return true;
}

}  // namespace kv
