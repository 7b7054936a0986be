// A picture in the middle of the view, which takes every click and key.
#pragma once

#include "core/four_cc.h"
#include "panels/game_panel.h"

namespace kv {

inline constexpr FourCc kWaitingPicture = "EZDW"_cc;
inline constexpr FourCc kVictoryPicture = "EZDV"_cc;
inline constexpr FourCc kDefeatPicture = "EZDD"_cc;

// The player cannot close a locked one. The first holds the battle; under the second it goes on.
GamePanelPtr CreatePicturePanel(FourCc picture, bool locked, Size size);
GamePanelPtr CreateSpritePicturePanel(FourCc picture, bool locked);

// Closes the open panel if it is a picture. That of a victory or a defeat then ends the battle.
void ClosePicturePanel();

}  // namespace kv
