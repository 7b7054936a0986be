// The main loop's clocks: the 25 ms tick, which draws battles, and the interface's 50 ms timer.
#pragma once

namespace kv {

void StartMainLoop();
void StopMainLoop();

// Runs before the screens get their timer events. Received messages are handled here.
void OnInterfaceTimer();

}  // namespace kv
