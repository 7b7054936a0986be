// Neutral bodies for what other folders already call here and is still to be written.

#include "campaign/campaign_battle.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_rules.h"
#include "campaign/cut_scenes.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/story_panels.h"

namespace kv {

void PlayCampaignCutScene(std::string_view) {}
void FreeProvinceData() {}
void DrawExperienceScreen() {}
void StartConversationScript(std::string_view) {}
bool OpenExperienceActionScreen(int, int) { return false; }

}  // namespace kv
