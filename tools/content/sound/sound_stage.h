// The game's sound: effects made from recipes, spoken voices and announcements, the soundtrack
// played from scores, and the logo video.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

void PlanSoundEffects(Workshop& workshop);
void PlanBuildingSounds(Workshop& workshop);
void PlanVoices(Workshop& workshop);
void PlanAnnouncements(Workshop& workshop);
void PlanMusic(Workshop& workshop);
void PlanVideos(Workshop& workshop);

}  // namespace kv::content
