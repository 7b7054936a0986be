// The computer players of a battle: one for each side that no person leads, and the neutral one.
// Without them, as in the editor, each operation does nothing.
#pragma once

#include <string>

#include "core/four_cc.h"
#include "data/players.h"

namespace kv {

class BinaryFile;
class LogicObjectBase;
class StrategicAiPlayer;
class UnitLogicObject;

// Replaces the present set. Personalities come separately, so that a saved game can be read first.
void CreateAiPlayersSet();
void ApplyCustomAiFiles();
void DeleteAiPlayerSet();

// For a side whose player has left.
void CreateAiPlayerForSlot(PlayerId side);

// Null where no computer player plays the slot, and on a machine that runs none.
StrategicAiPlayer* FindAiPlayer(PlayerId slot);

// They take turns, one every half second.
void ThinkNextAiPlayer();

void RecordAiDamageFromPlayer(PlayerId victim, int damage, PlayerId attacker);

[[nodiscard]] bool SaveAiPlayers(BinaryFile& file);
[[nodiscard]] bool LoadAiPlayers(BinaryFile& file);

// For a new battle: when each player first looks at its abilities and repairs, and at its hero.
void ResetAiPeriodicTimes();
void ResetAutomaticAbilityTimers();

// What the computer players think a unit or building type is worth; a negative index gives 200.
int GetAiUnitValue(int armyTypeIndex);
int GetAiBuildingValue(int buildingTypeIndex);
// What one unit on the map is worth to them: its type's value, or a hero's own by the same measure.
int GetAiValueOfUnit(const UnitLogicObject& unit);

// One army's description for the debugging overlay, from the think step that filled it.
struct AiArmyOverlayRecord {
  std::string groupNumber;
  std::string groupType;
  std::string missionType;
  std::string missionStage;
  std::string targetType;
  std::string targetLocation;
  std::string targetId;
  std::string targetCode;
  std::string groupLocation;
  std::string groupStrength;
  std::string groupSize;
  std::string activeStatus;
  std::string targetKind;
  std::string targetPriority;
  std::string targetDanger;
};
// Marks the record filled. Null without a set.
AiArmyOverlayRecord* GetAiArmyOverlayRecord();
void DrawAiArmyOverlay(bool erase);

// Within 14 tiles.
bool IsEvilEnemyNearUnit(const LogicObjectBase& object);
bool IsEnemyUnitNearUnit(const LogicObjectBase& object);

// The building in which the player's race makes this; no code when there is none.
FourCc GetProducerBuilding(FourCc code, PlayerId player);
// The building whose work a unit stands for when buildings are counted: its producer, or for a
// unit of the Undead chain the producer of the skeletons that it is made from.
FourCc GetSourceProducerBuilding(FourCc code, PlayerId player);

}  // namespace kv
