// In the menus, the cursor changes over whatever can be operated.
#pragma once

namespace kv {

// Installs the menus' pointer layer, with no button counted as held.
void InstallFrontEndPointer();

// A screen that shows cursors of its own switches the changes off meanwhile.
void SetPointerHighlightCursor(bool enabled);

struct HeldButtons {
  bool left = false;
  bool right = false;
};

HeldButtons GetFrontEndHeldButtons();

}  // namespace kv
