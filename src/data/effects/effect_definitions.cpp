/*
 * Reads the effect files into one list of graphics, whose order gives the sprite numbers. Missile
 * codes are also kept in a list that outlasts the load, even when there is no sprite bank.
 */
#include "data/effects/effect_definitions.h"

#include <string>
#include <vector>

#include "data/table_files.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

struct ListedGraphic {
  SpriteCategory category;
  FourCc code;
  std::string archive;
};

std::vector<FourCc> missiles;

std::vector<ListedGraphic> ReadEffectFiles() {
  std::vector<ListedGraphic> graphics;
  for (const DefinitionFile& file : ReadDefinitionFiles("Assets\\Effects", "en", "Effects")) {
    for (const XmlElement* element : file.root->Children()) {
      const FourCc code = AttributeCode(element, "id");
      if (IsNamed(element, "Effect")) {
        graphics.push_back({SpriteCategory::kEffect, code, file.archive});
      } else if (IsNamed(element, "Missile") &&
                 HasRoom(missiles.size(), kMaxMissiles, file.archive, code.Text())) {
        missiles.push_back(code);
        graphics.push_back({SpriteCategory::kMissile, code, file.archive});
      }
    }
  }
  return graphics;
}

}  // namespace

// Missiles and effects share one run of numbers, so the files must list every missile first.
void LoadEffectDefinitions() {
  // ReadEffectFiles appends to this list, so without the clearing a second load would list
  // missiles twice.
  missiles.clear();
  const std::vector<ListedGraphic> graphics = ReadEffectFiles();
  if (!HasSpriteBank()) return;
  SpriteBank& bank = TheSpriteBank();
  bank.AddSpriteCategoryCount(SpriteCategory::kMissile, static_cast<int>(missiles.size()));
  // The list holds the missiles too: 3 missiles and 5 effects give counts of 3 and 8, and the
  // effects take numbers 3 to 7.
  bank.AddSpriteCategoryCount(SpriteCategory::kEffect, static_cast<int>(graphics.size()));
  for (int number = 0; const auto& [category, code, archive] : graphics) {
    bank.LoadSpriteAniHeader(category, number++, code, archive);
  }
}

// The span points into the list, so another load makes it stale.
std::span<const FourCc> MissileCodes() { return missiles; }

}  // namespace kv
