// Neutral bodies for what other folders already call here and is still to be written.

namespace kv {}  // namespace kv
