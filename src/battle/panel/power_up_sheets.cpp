/*
 * Builds the file names of a race's two picture sheets from a table of names and gives them to the
 * display system as the images of the two sheet surfaces.
 */
#include "battle/panel/power_up_sheets.h"

#include <string_view>

#include "display/display_system.h"

namespace kv {
namespace {

// Indexed by race, so the names must keep the order of the Race values.
constexpr PerRace<std::string_view> kSheetNames{
    {"Knight", "Dwarf", "Undead", "Barbarian", "Minotaur", "Orc", "HighElf", "WoodElf", "DarkElf",
     "Fey", "DarkDwarf", "Daemon", "Empire", "Saurian", "Swarm", "Blightfolk"}};

}  // namespace

std::string PowerUpSheetFile(Race race, bool small) {
  if (!IsRace(race)) return {};
  return "Powerups" + std::string(kSheetNames[race]) + (small ? "_Small.bmp" : ".bmp");
}

void NamePowerUpSheets(DisplaySystem& display, Race race) {
  if (!IsRace(race)) return;
  (void)display.SetSurfaceImageFile(kPowerUpSheet, PowerUpSheetFile(race, false));
  (void)display.SetSurfaceImageFile(kSmallPowerUpSheet, PowerUpSheetFile(race, true));
}

}  // namespace kv
