// What the set-up screen shares with its drop-down choices, its chat and its rules screen: the
// controls of the sides' rows and of the options, and who may change what.
#pragma once

#include <functional>

#include "core/content_ids.h"
#include "core/geometry.h"
#include "data/players.h"
#include "display/interface/control_item.h"
#include "frontend/game_setup.h"

namespace kv::setup_screen {

inline constexpr int kSetupDepth = 1000;
inline constexpr ScreenId kChatScreen{353};
inline constexpr ScreenId kRandomMapScreen{354};  // Over the preview, for a map made at random.
inline constexpr ControlId kNoWatchTowers{631};

// A side's row.
inline constexpr ControlId kPlayer{644};
inline constexpr ControlId kRace{645};
inline constexpr ControlId kColour{646};
inline constexpr ControlId kTeam{647};
inline constexpr ControlId kResources{648};
// The game's options.
inline constexpr ControlId kGameTypeButton{649};
inline constexpr ControlId kBuildLevelButton{650};
inline constexpr ControlId kArmyPointsButton{651};
inline constexpr ControlId kFog{652};
inline constexpr ControlId kHiddenMap{653};
inline constexpr ControlId kSites{654};
inline constexpr ControlId kHandicap{655};

bool IsNetworkSetup();
bool IsClient();
// Another person's row shows, on a click, the hero that they bring.
bool IsOtherPerson(const GameSetupSlot& slot);
void ShowWholeSetup();

// Runs a change of the set-up here; in a network game it goes to the others, or, from a
// client, to the host, which may refuse it. A client shows the change once the host agrees.
void ChangeRow(PlayerId side, const std::function<void()>& change);
void OfferSlotChoice(ControlId control, PlayerId side, const Rect& button);
void OfferOptionChoice(ControlId control, const Rect& button);
void ToggleOption(ControlId control, bool on);

// The choices of a random map, and the rules that go with it, are there again next time.
void RememberRandomMap();
void OfferRandomMapChoice(int row, const Rect& button);

void OpenChat();
void ShowChat();
void OpenRules();

}  // namespace kv::setup_screen
