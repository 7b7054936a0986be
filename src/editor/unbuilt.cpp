// Neutral bodies for what other folders already call here and is still to be written.

#include "editor/editor_state.h"

namespace kv {

EditorToolState GetEditorToolState() { return EditorToolState::kNone; }

}  // namespace kv
