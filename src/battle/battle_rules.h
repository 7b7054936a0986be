// The rules that are settled once, as a battle begins.
#pragma once

namespace kv {

// What the local hero may spend on a retinue: the battle's army points, and with the handicap more
// for each level that it is below the strongest hero.
int GetRetinueAllowance(int heroLevel);

// Gives each pair of players a grudge. In a skirmish one computer player picks on the person.
void RollAiTargetPreferences();

// Writes the victory trigger of the game type, and places its titans or flags.
void SetUpGameTypeRules();

}  // namespace kv
