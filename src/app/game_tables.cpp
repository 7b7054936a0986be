#include "app/game_tables.h"

#include "app/startup_error.h"
#include "campaign/campaign_entry.h"
#include "core/game_clock.h"
#include "core/system/log_file.h"
#include "core/text/game_text.h"
#include "panels/menu_panels.h"

namespace kv {

void LoadTextTables() {
  LoadSpellTexts();
  //@LoadNameTables();
}

bool LoadRuleTables() {
  //@PrecomputeEffectShapes();
  WriteLogLine("Particle Paths Initialized");
  StartGameClock();
  WriteLogLine("Game Timer Initialized");
  InitOptionsPanelStrings();
  WriteLogLine("Options Data Initialized");
  //@LoadSkillHeadings();
  WriteLogLine("Ability Data Initialized");
  //@BuildArmyExtraList();
  WriteLogLine("Attitude Configuration Initialized");

  //@if (!LoadItemsXml()) {
  //@  WriteLogLine("Item Manager Failed");
  //@  return PrepareSilentStartupError("the item table cannot be loaded");
  //@}
  WriteLogLine("Item Manager Initialized");
  //@LoadMercenaryTable();
  return true;
}

void FreeGameTables() {
  //@DestroyObjectPools();
  //@FreeGroundDecalPool();
  //@FreeArmyTable();
  //@FreeBuildingTable();
  //@FreeFeatureTypes();
  //@FreeItemTable();
  FreeProvinceData();
  //@FreeHelpTexts();
  //@FreeArmyExtraList();
  //@FreeNameTables();
  FreeGameTexts();
}

}  // namespace kv
