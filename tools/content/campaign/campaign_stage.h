// The campaign of content/campaign, written as the XML records that the game reads from the
// language folder's campaign archive, with its journal template, its cut-scene captions and the
// scenario files that its battles are fought on.
#pragma once

#include "content/frame/workshop.h"

namespace kv::content {

// Runs after the maps, whose scenario files it copies into the campaign's folder.
void PlanCampaign(Workshop& workshop);

// The videos of content/cut_scenes, each as long as the captions that the campaign writes for it.
void PlanCutSceneVideos(Workshop& workshop);

}  // namespace kv::content
