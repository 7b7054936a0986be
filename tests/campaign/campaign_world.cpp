/*
 * Builds the small campaign that the campaign tests play in: an archive of scenario entries, a
 * journal and the hero Maren. BeginSmallCampaign writes the files and sets the hero and the shared
 * campaign state, EndSmallCampaign resets that state, and CampaignWorld ties the two to its own
 * lifetime inside a scratch installation. The scenario is written but not loaded; a test does that
 * with OpenCampaign.
 */
#include "campaign_world.h"

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign/scenario_files.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"

namespace kv {

// The inner text is pasted in unescaped, so it has to be well-formed XML already.
std::string LocationXml(std::string_view code, std::string_view inside) {
  return Format("<Location code=\"%s\">%s</Location>", code, inside);
}

// Gaps and mixed spellings are part of the data: ACT_NONE is named by the start but defined
// nowhere, variable indices skip slots, and harbour.LOC has its ending in capitals. Tests depend
// on exact values here, down to the size of the saved file, so one more variable changes their
// numbers.
std::vector<TestEntry> SmallCampaignEntries() {
  return {
      {"start.loc",
       LocationXml("LOC_SUNDEREDISLE",
                   "<Name>Riven Shore</Name>"
                   "<Description><Paragraph>Gulls.</Paragraph><Paragraph></Paragraph>"
                   "<Paragraph>Wind.</Paragraph></Description>"
                   "<Diplomacy owner=\"3\" enemy=\"5\"/><Position x=\"100\" y=\"200\"/>"
                   "<Links><Link code=\"LOC_HARBOUR\" traveltime=\"4\">The Salt Road</Link></Links>"
                   "<Ambushes><Ambush code=\"AMB_WOLVES\" type=\"leave\"/></Ambushes>"
                   "<Actions><Action code=\"ACT_FIGHT\"/><Action code=\"ACT_NONE\"/></Actions>"
                   "<Variables><Variable index=\"1\" id=\"fires\" value=\"2\"/></Variables>")},
      {"harbour.LOC", LocationXml("LOC_HARBOUR", "<Name>Tarrow Quay</Name>")},
      {"fort.loc", LocationXml("LOC_FORT",
                               "<Name>Grey Fort</Name><Conditions>"
                               "<Condition type=\"check\" action=\"ge\" id=\"quest\" value=\"1\"/>"
                               "<Condition type=\"check\" action=\"eq\" id=\"fires\" value=\"3\"/>"
                               "</Conditions>")},
      {"fight.act",
       "<Action code=\"ACT_FIGHT\" type=\"battle\"><Name>Hold the beach</Name>"
       "<Map code=\"MAP_BEACH\"/><Cost data=\"50\">fifty crowns</Cost>"
       "<Reward type=\"crowns\" data=\"300\">Spoils</Reward>"
       "<Diplomacy side=\"2\" modification=\"-3\" min=\"-20\" max=\"20\"/>"
       "<Journal type=\"victory\" important=\"yes\"><Paragraph>Won.</Paragraph></Journal>"
       "<Journal type=\"defeat\"><Paragraph>Lost.</Paragraph></Journal></Action>"},
      {"wolves.amb",
       "<Ambush code=\"AMB_WOLVES\"><Name>Wolves</Name><Map code=\"MAP_RANDOM\"/>"
       "<Chances ally=\"1\" friend=\"2\" neutral=\"3\" enemy=\"4\"/>"
       "<Reward type=\"video\" data=\"howl.bik\"/></Ambush>"},
      {"beach.map",
       "<Map code=\"MAP_BEACH\"><Name file=\"Beach\"/><Battle victory=\"Capture The Flag\"/>"
       "<Side id=\"1\" race=\"4\" relativeai=\"-1\" nohero=\"1\"/>"
       "<Hero id=\"1\" class=\"2\">Ysolde</Hero></Map>"},
      {"random.map", "<Map code=\"MAP_RANDOM\"><Name file=\"RANDOM\"/></Map>"},
      {"Global.var",
       "<Globals><Variable index=\"0\" id=\"quest\" value=\"0\"/>"
       "<Variable index=\"2\" id=\"ships\" value=\"7\"/></Globals>"},
      {"Global.bon",
       "<Bonuses><Bonus index=\"0\"><Name>Iron Skin</Name><Data data=\"5\" level=\"1\" "
       "type=\"armor\"/></Bonus><Bonus index=\"1\"><Data data=\"2\" level=\"3\" "
       "type=\"Morale\"/></Bonus><Bonus index=\"2\"><Data data=\"2\" type=\"Armor\"/></Bonus>"
       "</Bonuses>"},
  };
}

void BeginSmallCampaign() {
  CreateUserFolders();
  CampaignWorld::WriteArchive(SmallCampaignEntries());
  ScratchHome::Write("English\\journal.xml", "<Journal></Journal>");
  SetCurrentHero(HeroRecord{.fileName = "Maren", .name = "Maren", .race = Race::kUndead});
  // The name can be set before the clearing because ClearCampaignState keeps it.
  SetCampaignHeroName("Maren");
  ClearCampaignState();
}

void EndSmallCampaign() {
  SetCampaignHeroName("");
  ClearCampaignState();
  // ClearCampaignState leaves a pending ambush and its journey in place, so pending is emptied by
  // hand. Otherwise the next test in the same process would inherit it.
  TheCampaign().pending = {};
  SetCurrentHero({});
}

// home and archives are constructed before this body and destroyed after the destructor's, so the
// files are written while the scratch installation exists.
CampaignWorld::CampaignWorld() { BeginSmallCampaign(); }

CampaignWorld::~CampaignWorld() { EndSmallCampaign(); }

void CampaignWorld::WriteArchive(const std::vector<TestEntry>& entries) {
  ScratchHome::Write(GetCampaignArchivePath(), MakeArchive(entries));
}

void CampaignWorld::WriteLoose(std::string_view name, std::string_view text) {
  ScratchHome::Write(JoinPath(GetScenarioFolder(FolderIndex::kCampaign), name), text);
}

}  // namespace kv
