// Where start-up ends: in a lobby's game, or by way of the logo in the main menu.
#pragma once

namespace kv {

void EnterFirstScreen();

}  // namespace kv
