// The tables that are read once for the whole run.
#pragma once

namespace kv {

void LoadTextTables();
// Also starts the game clock. Without items the game cannot start.
[[nodiscard]] bool LoadRuleTables();

// These, and whatever the last battle has left loaded.
void FreeGameTables();

}  // namespace kv
