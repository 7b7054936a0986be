#include <algorithm>
#include <array>
#include <string>

#include "ai/unit_ai_profile_store.h"
#include "core/archives/xcr_manager.h"
#include "core/system/log_file.h"
#include "data/types/type_tables.h"

namespace kv {
namespace {

// Some buildings come in a longer form, which has the same values in other places.
constexpr std::size_t kExtendedBuildingSize = 1700;

struct MovedBytes {
  std::size_t from;
  std::size_t to;
  std::size_t count;
};

constexpr std::array<MovedBytes, 4> kExtendedBuildingLayout{{
    {0, 0, 102},      // From the code to the footprint.
    {1640, 102, 3},   // The sound.
    {1652, 106, 48},  // From the fires to the targets.
    {62, 154, 2},     // A foundation of the footprint's size.
}};

// Every building is as hard to hit and to hurt as every other, whatever its entry says.
constexpr int kBuildingCombat = 10;
constexpr int kBuildingResistance = 25;
constexpr int kBuildingArmour = 30;

Bytes ToPlainBuilding(const Bytes& extended) {
  Bytes plain(BuildingType::kStoredSize);
  for (const auto& [from, to, count] : kExtendedBuildingLayout) {
    std::copy_n(&extended[from], count, &plain[to]);
  }
  return plain;
}

template <class Type>
std::optional<Type> ReadType(FourCc code, std::string_view extension, std::string_view archive) {
  const std::string entry = code.Text() + std::string(extension);
  auto bytes = TheArchives().ReadWholeEntry(archive, entry);
  if (!bytes) return std::nullopt;
  if constexpr (std::is_same_v<Type, BuildingType>) {
    if (bytes->size() == kExtendedBuildingSize) bytes = ToPlainBuilding(*bytes);
  }
  Type type;
  if (ReadRecord(*bytes, type) && type.IsValid()) return type;
  WriteLogLine("%s in %s is cut short or holds an impossible value", entry, archive);
  return std::nullopt;
}

}  // namespace

bool LoadArmyTypeRecord(int slot, FourCc code, std::string_view archive) {
  auto type = ReadType<ArmyType>(code, ".ARM", archive);
  if (!type) return false;
  for (StepRatio* ratio : {&type->straightStep, &type->diagonalStep}) {
    ratio->numerator = std::max(ratio->numerator, 1);
    ratio->denominator = std::max(ratio->denominator, 1);
  }
  if (type->defaultBehaviour != 0) type->defaultBehaviour = kGuardianProfile;
  type->code = code;
  SetArmyType(slot, *type);
  return true;
}

bool LoadBuildingTypeRecord(int slot, FourCc code, std::string_view archive) {
  auto type = ReadType<BuildingType>(code, ".BUI", archive);
  if (!type) return false;
  type->combat = kBuildingCombat;
  type->resistance = kBuildingResistance;
  type->defence.armour = kBuildingArmour;
  type->defence.resistantClass = DamageClass::kEdged;
  type->defence.vulnerableClass = DamageClass::kFire;
  type->code = code;
  SetBuildingType(slot, *type);
  return true;
}

// Unlike the other two, a scenery type keeps the code that its entry holds.
bool LoadSceneryTypeRecord(int slot, FourCc code, std::string_view archive) {
  const auto type = ReadType<SceneryType>(code, ".FEA", archive);
  if (type) SetSceneryType(slot, *type);
  return type.has_value();
}

}  // namespace kv
