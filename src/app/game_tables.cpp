/*
 * Fills the text and rule tables at start-up and releases them at the end. Of the steps in
 * LoadRuleTables only the item table can make it fail. FreeGameTables covers more than the two
 * loaders here fill, for instance the object pools and the army and building tables.
 */
#include "app/game_tables.h"

#include "app/startup_error.h"
#include "campaign/campaign_entry.h"
#include "core/game_clock.h"
#include "core/system/log_file.h"
#include "core/text/game_text.h"
#include "data/hero_specialities.h"
#include "data/items/item_table.h"
#include "data/mercenaries.h"
#include "data/texts/help_texts.h"
#include "data/texts/name_tables.h"
#include "data/texts/unit_ai_profile_list.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/feature_table.h"
#include "data/types/treasure_table.h"
#include "panels/menu_panels.h"
#include "sprites/ground_decals.h"
#include "sprites/particles/burst_shapes.h"
#include "world/objects/object_pools.h"

namespace kv {

void LoadTextTables() {
  LoadSpellTexts();
  LoadNameTables();
}

bool LoadRuleTables() {
  PrecomputeEffectShapes();
  WriteLogLine("Particle Paths Initialized");
  StartGameClock();
  WriteLogLine("Game Timer Initialized");
  InitOptionsPanelStrings();
  WriteLogLine("Options Data Initialized");
  LoadSkillHeadings();
  WriteLogLine("Ability Data Initialized");
  BuildUnitAiProfileList();
  WriteLogLine("Attitude Configuration Initialized");

  // On failure the mercenaries are not loaded, and the steps above are not undone here; that is
  // left to the clean-up after a failed start, which reaches FreeGameTables through
  // DestroyComponents.
  if (!LoadItemsXml()) {
    WriteLogLine("Item Manager Failed");
    return PrepareSilentStartupError("the item table cannot be loaded");
  }
  WriteLogLine("Item Manager Initialized");
  LoadMercenaryTable();
  return true;
}

void FreeGameTables() {
  DestroyObjectPools();
  FreeGroundDecalPool();
  FreeArmyTable();
  FreeBuildingTable();
  FreeFeatureTypes();
  FreeTreasureTable();
  FreeProvinceData();
  FreeHelpTexts();
  FreeUnitAiProfileList();
  FreeNameTables();
  FreeGameTexts();
}

}  // namespace kv
