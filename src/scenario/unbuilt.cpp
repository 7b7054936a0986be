// Neutral bodies for what other folders already call here and is still to be written.

#include "scenario/availability.h"
#include "scenario/random_maps/map_dice.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/scenario_file.h"
#include "scenario/scenario_header.h"
#include "scenario/scenario_preview.h"
#include "scenario/statistics.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"

namespace kv {

std::unique_ptr<SavedGameHeader> ReadSavedGameHeader() { return nullptr; }
bool LoadGameFromFile(LoadOrigin) { return false; }

}  // namespace kv
