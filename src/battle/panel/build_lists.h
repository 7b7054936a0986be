// What a builder can put up, a building can produce and a hero can cast.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/four_cc.h"
#include "data/resources.h"
#include "heroes/spells/spell_id.h"
#include "world/object_id.h"

namespace kv {

class BuildingLogicObject;
class LogicObjectBase;
class UnitLogicObject;

enum class BuildEntryKind : std::uint8_t { kUnit, kResearch, kUpgrade, kBuilding, kConstruction };

struct BuildListEntry {
  BuildEntryKind kind = BuildEntryKind::kUnit;
  FourCc code;
  ResourceAmounts cost;
  int buildTime = 0;  // In seconds.
};

struct BuildMenuList {
  static constexpr int kEntryCount = 9;

  ObjectId builder = kNoObject;  // One of these two is set.
  ObjectId producer = kNoObject;
  std::array<std::optional<BuildListEntry>, kEntryCount> entries;
};

// The kinds of build menu. Builders have none of kind 4.
enum class BuildListKind { kBuildings = 2, kSpare = 4, kDefences = 8 };

BuildMenuList FillBuildList(LogicObjectBase& builder, BuildListKind kind);
BuildMenuList GetUnitTypeCommands(const BuildingLogicObject& building);

struct SpellBookList {
  ObjectId caster = kNoObject;
  PerSpellSchool<bool> schools{};
  EnumArray<SpellId, bool, kSpellCount> known{};
};

// Nothing when the caster's side knows no spell.
std::optional<SpellBookList> FillSpellBookList(const UnitLogicObject& caster);

}  // namespace kv
