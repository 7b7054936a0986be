// The quests that sites offer to heroes, from content/quests/.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

// Each source is one site's quests: its file in "Quest.xcr", named by the site's code, and their
// words, keyed by site and place, in the language's quest texts.
void PlanQuests(Workshop& workshop);

}  // namespace kv::content
