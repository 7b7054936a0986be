// Binds each owner-drawn control to the routine that draws it.
#pragma once

namespace kv {

struct OwnerDrawRequest;

// A control that has no routine draws nothing.
void DispatchOwnerDraw(const OwnerDrawRequest& request);

}  // namespace kv
