// The tutorial: three short battles, played one after another from the main menu.
#pragma once

namespace kv {

// From the first battle.
void StartTutorial();
// After a tutorial battle: a win leads to the next one, and the last or a loss to the main menu.
void ContinueTutorial(bool won);

}  // namespace kv
