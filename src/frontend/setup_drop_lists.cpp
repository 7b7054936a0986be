// The set-up screen's drop-down choices: a side's player, race, colour, team and resources, and
// the game's type, build level and army points; and the options that are ticked on and off.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "audio/sound_sets.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/hero_summary.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "frontend/setup_words.h"

namespace kv::setup_screen {
namespace {

// The row picked is the index into this array: row 2 sets 20 points.
constexpr std::array kArmyPointChoices{0, 10, 20, 40, 80};

// The choices drop down from the button that offers them; the pick changes the set-up and the
// screen shows it.
void Offer(const std::vector<std::string>& rows, const Rect& button,
           std::function<void(int)> apply) {
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  ShowDropList(text, button, [apply = std::move(apply)](int row) {
    // The pick comes later, when the set-up screen may already be closed; then, or with a negative
    // row, nothing changes.
    if (row < 0 || !TheInterface().IsInterfaceScreenOpen(screen::kGameSetup)) return;
    PlayClickSound();
    apply(row);
    RememberRandomMap();
    // Comes after the change, so that the others are sent the new values.
    if (IsNetworkSetup() && !IsClient()) BroadcastAllSetupOptions();
    ShowWholeSetup();
  });
}

// In a network game the others hear of a new map as of a newly chosen scenario.
void ProposeRandomMap() {
  if (IsNetworkSetup() && !IsClient()) ProposeSetupScenario();
}

}  // namespace

// Changes a row in the way the game calls for: directly in a local game, followed by sending the
// rows when hosting, and as a request when this machine is a client. The host sends all rows
// because a colour swap changes a second one.
void ChangeRow(PlayerId side, const std::function<void()>& change) {
  if (!IsNetworkSetup()) return change();
  if (!IsClient()) {
    change();
    for (int row = 0; row < kSetupRowCount; ++row) SendSetupRow(row);
    return;
  }
  // A client's rows follow the host, so the change stands only long enough to build the request
  // and is then undone. An ask still unanswered is applied first: a team picked right after a race
  // asks for both, where otherwise the race would be lost. The request must go before the rows are
  // put back, since it is made from them.
  const auto before = TheGameSetup().slots;
  ApplyAskedRow(side);
  change();
  SendSetupRow(side);
  EditGameSetup().slots = before;
}

void OfferSlotChoice(ControlId control, PlayerId side, const Rect& button) {
  GameSetupSlot& slot = EditGameSetup().slots[side];
  if (control == kPlayer && IsOtherPerson(slot)) {
    PlayClickSound();
    return AskForPlayerHero(slot.playerId);
  }
  const auto offer = [side, &button](const std::vector<std::string>& rows, auto apply) {
    // The outer function captures by value because it runs after this one has returned; the inner
    // references last only for the call of ChangeRow.
    Offer(rows, button, [side, apply](int row) { ChangeRow(side, [&] { apply(row); }); });
  };
  if (control == kPlayer) {
    offer(GetSlotKindChoices(), [&slot](int row) { ApplySlotKindChoice(slot, row); });
  } else if (control == kRace) {
    offer(GetRaceChoices(), [&slot](int row) { slot.race = RaceOfChoice(row); });
  } else if (control == kColour) {
    offer(GetColourChoices(), [side](int row) { SwapSlotColour(side, ColourOfChoice(row)); });
  } else if (control == kTeam) {
    offer(GetTeamChoices(), [&slot](int row) { slot.team = row; });
  } else if (control == kResources) {
    offer(GetResourceLevelChoices(), [&slot](int row) { slot.resourceLevel = row; });
  }
}

void OfferOptionChoice(ControlId control, const Rect& button) {
  GameOptionsBlock& options = EditGameSetup().options;
  if (control == kGameTypeButton) {
    Offer(GetGameTypeChoices(), button,
          [&options](int row) { options.gameType = GameTypeOfChoice(row); });
  } else if (control == kBuildLevelButton) {
    // Rows count from 0 and levels from 1, so the first row sets level 1.
    Offer(GetBuildLevelChoices(), button, [&options](int row) { options.buildLevel = row + 1; });
  } else if (control == kArmyPointsButton) {
    std::vector<std::string> rows;
    for (const int points : kArmyPointChoices) rows.push_back(GetArmyPointsName(points));
    Offer(rows, button, [&options](int row) { options.armyPoints = kArmyPointChoices[row]; });
  }
}

void OfferRandomMapChoice(int row, const Rect& button) {
  if (row < 0 || row >= kRandomMapChoiceCount) return;
  const auto choice = static_cast<RandomMapChoice>(row);
  Offer(GetRandomMapChoiceRows(choice), button, [choice](int picked) {
    SetRandomMapChoice(choice, picked);
    ProposeRandomMap();
  });
}

void ToggleOption(ControlId control, bool on) {
  GameOptionsBlock& options = EditGameSetup().options;
  if (control == kFog) options.fogMode = on ? FogMode::kOn : FogMode::kOff;
  if (control == kHiddenMap) options.hiddenMap = on;
  if (control == kSites) options.sitesEnabled = on;
  if (control == kHandicap) options.handicap = on;
  // This belongs to the random map's record and not to the options, so the others learn of it
  // through a new proposal.
  if (control == kNoWatchTowers) {
    EditGameSetup().randomMap.noWatchTowers = on;
    ProposeRandomMap();
  }
  PlayClickSound();
  RememberRandomMap();
  if (IsNetworkSetup() && !IsClient()) BroadcastAllSetupOptions();
}

}  // namespace kv::setup_screen
