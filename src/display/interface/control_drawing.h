// How each kind of control is drawn.
#pragma once

#include "display/interface/control_item.h"

namespace kv {

// What the item's screen object shows. It reads the item whenever it is drawn.
ScreenObjectContent BuildControlContent(const XciControlItem& item);

// Whether the control hides all that lies behind it.
bool IsOpaqueControl(const XciControlDefinition& definition);

}  // namespace kv
