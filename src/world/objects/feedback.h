// How the rules tell the command panel that an object it may show has changed.
#pragma once

namespace kv {

class LogicObjectBase;

// Has the command panel draw the unit or building again, if it shows it.
void NotifyPanelOfChange(const LogicObjectBase& object);

}  // namespace kv
