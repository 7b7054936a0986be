/*
 * Finds the drawing routine for a control in a constant table and calls it. Small adapters bring
 * routines of different signatures to the one function pointer type that the table holds, so a row
 * can name a routine without parameters, one that takes an index, or a lambda that picks what it
 * needs from the request. A row may also carry a test that can call the drawing off.
 */
#include "app/owner_draw.h"

#include <algorithm>
#include <array>

#include "battle/panel/command_panel.h"
#include "campaign/screens/screen_drawing.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/popup_menu.h"
#include "frontend/credits.h"
#include "frontend/screen_drawing.h"
#include "heroes/screens/retinue_screens.h"
#include "heroes/screens/screen_drawing.h"

namespace kv {
namespace {

using Request = const OwnerDrawRequest&;

// Most routines draw all of their screen, under the clip rectangle that the interface has set.
template <void (*Draw)()>
void Whole(Request) {
  Draw();
}

// The routine is a template argument, so each instantiation is a plain function without state and
// fits the table's draw pointer.
template <void (*Draw)(int)>
void ByIndex(Request request) {
  Draw(request.index);
}

struct OwnerDrawnControl {
  int id;
  // Lambdas fit here as long as they capture nothing, since only those convert to a function
  // pointer.
  void (*draw)(Request);
  bool (*isWanted)() = nullptr;  // A redraw can still be pending after its screen has closed.
};

// The rows are grouped by subject, not sorted by id, so the search has to be linear. It stops at
// the first match: a second row with the same id would never be used.
constexpr auto kOwnerDrawnControls = std::to_array<OwnerDrawnControl>({
    {ToIndex(control::kPopupHighlight), Whole<DrawPopupMenuHighlight>},
    {21087, Whole<DrawCommandPanel>, HasCommandPanel},

    // The front end.
    {21019, Whole<DrawScreenHelpPage>},
    {21039, Whole<DrawModalBackdrop>},
    {21476,
     [](Request row) {
       // Horizontally the text goes by the centre of the row's area, vertically by the row's own
       // position.
       DrawCreditsText({row.Area().Centre().x, row.position.y}, row.index);
     }},
    {21530, [](Request page) { DrawCreditsPage(page.Area()); }},
    {21563, Whole<DrawFloatingLabels>},
    {21585, [](Request preview) { DrawScenarioPreview(preview.Area()); }},
    {21564, Whole<DrawStatisticsPlayerFrame>},

    // Heroes.
    {21037, [](Request portrait) { DrawHeroPortrait(portrait.Area()); }},
    {21043, [](Request preview) { DrawSideUnitPreview(preview.Area()); }},
    {21045, Whole<DrawHeroInfoPage>},
    {21287, ByIndex<DrawRetinueVeteranCard>, IsRetinueScreenOpen},
    {21288, ByIndex<DrawRetinueRecruitCard>, IsRetinueScreenOpen},
    {21293, ByIndex<DrawUnitListSprite>, IsUnitListScreenOpen},
    {21295, Whole<DrawUnitListSelection>, IsUnitListScreenOpen},
    {21526, Whole<RefreshAttributePointScreen>},
    {21527, Whole<RefreshSkillPointScreen>},

    // The campaign.
    {21535, Whole<DrawCampaignWorldMap>},
    {21539, Whole<DrawDiplomacyScreen>},
    {21540, Whole<DrawLocationMenu>},
    {21541, Whole<DrawCampaignBattleScreen>},
    {21543, Whole<DrawLocationScreen>},
    {21544, Whole<DrawCampaignAmbush>},
    {21546, Whole<DrawJournalScreen>},
    {21548, Whole<DrawTavernScreen>},
    {21549, Whole<DrawMerchantScreen>},
    {21550, Whole<DrawItemSlotChoiceScreen>},
    {21552, Whole<DrawCampaignCompanionsScreen>},
    {21553, Whole<DrawCampaignBonusScreen>},
    {21555, Whole<DrawCampaignMapLabels>},
    {21557, Whole<DrawItemRewardScreen>},
    {21559, Whole<DrawRetinueHireScreen>},
    {21560, Whole<DrawExperienceScreen>},
    {21562, Whole<DrawLocationMenuIcons>},
    {21566, Whole<DrawCampaignItemsScreen>},
    {21567, Whole<DrawCampaignHintScreen>},
    {21568, Whole<DrawLocationMenu>},
    {21569, Whole<DrawLocationMenuIcons>},
});

}  // namespace

void DispatchOwnerDraw(const OwnerDrawRequest& request) {
  const auto control =
      std::ranges::find(kOwnerDrawnControls, ToIndex(request.control), &OwnerDrawnControl::id);
  // The end check has to come before control is dereferenced below. A suspended display, as
  // MainWindow leaves it in the background outside multiplayer, gets no drawing at all.
  if (control == kOwnerDrawnControls.end() || TheDisplay().IsDisplaySuspended()) return;
  // A null test means the control is always wanted: 21045 is drawn whenever it is asked for, 21293
  // only while IsUnitListScreenOpen returns true.
  if (control->isWanted == nullptr || control->isWanted()) control->draw(request);
}

}  // namespace kv
