/*
 * Keeps one object id for the whole program, kNoObject until set and after clearing.
 */
#include "world/units/speaking_unit.h"

namespace kv {
namespace {

ObjectId speakingUnit = kNoObject;

}  // namespace

void SetSpeakingUnit(ObjectId unit) { speakingUnit = unit; }
ObjectId GetSpeakingUnit() { return speakingUnit; }
void ClearSpeakingUnit() { speakingUnit = kNoObject; }

}  // namespace kv
