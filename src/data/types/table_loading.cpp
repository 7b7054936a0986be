/*
 * Reads missile overrides and type lists from table rows, and fills the slots of types from the
 * side files. The caller's SideTypeLoader supplies the row search, the record loader and the
 * renaming, so LoadSideTypes itself only fixes their order. A type's slot is the row that its code
 * has in the caller's table.
 */
#include "data/types/table_loading.h"

#include "core/system/log_file.h"
#include "core/text/scanning.h"
#include "data/table_files.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

constexpr std::string_view kPatchArchive = "PatchData.xcr";
// A letter's position is cast to DamageType, so the order here must follow that enum: "E", at
// position 1, becomes the value 1.
constexpr std::string_view kDamageTypeLetters = "PIEFMCS";
constexpr std::string_view kHeadingWord = "HEADING";

int ParseHeadingNumber(const CfgRow& row) {
  return row.From(0).starts_with(kHeadingWord) ? LeadingInt(row.From(kHeadingWord.size())) : 0;
}

}  // namespace

MissileOverride ParseMissileOverride(const CfgRow& row, std::size_t column) {
  // The default override has no missile, so its For gives none whatever the attack.
  if (!row.IsSet(column)) return {};
  const std::size_t type = kDamageTypeLetters.find(row.Letter(column));
  return {type == std::string_view::npos ? DamageType::kPiercing : static_cast<DamageType>(type),
          row.Code(column + 2)};
}

std::vector<TypeListEntry> ParseTypeList(const CfgSection& section, const RowFinder& findRow) {
  using enum TypeListEntry::Kind;
  std::vector<TypeListEntry> list;
  for (const CfgRow& row : section) {
    // Headings start in the first column; types are indented by one, which is why their code is
    // read from column 1.
    if (row.Letter(0) != ' ') {
      if (!list.empty()) list.push_back({kSeparator});
      list.push_back({kHeading, ParseHeadingNumber(row)});
    } else if (const auto index = findRow(row.Code(1))) {
      list.push_back({kType, *index});
    }
  }
  return list;
}

bool LoadSideTypes(const SideTypeLoader& loader) {
  if (HasSpriteBank()) TheSpriteBank().AddSpriteCategoryCount(loader.category, loader.rowCount);
  for (const DefinitionFile& side : ReadDefinitionFiles("Assets\\Sides", "en", "Side")) {
    for (const XmlElement* element : ChildrenNamed(side.root, loader.element)) {
      const FourCc code = AttributeCode(element, "id");
      const auto slot = loader.findRow(code);
      if (!slot) continue;
      // The second call runs only if the patch archive fails. Whichever record is used, the
      // graphics below come from the side's archive.
      if (!loader.loadRecord(*slot, code, kPatchArchive) &&
          !loader.loadRecord(*slot, code, side.archive)) {
        WriteLogLine("Cannot load the type %s from %s", code.Text(), side.archive);
        return false;
      }
      // Must follow the record, which would otherwise overwrite this name with the stored one.
      loader.rename(*slot, AttributeText(element, "name"));
      if (HasSpriteBank()) {
        TheSpriteBank().LoadSpriteAniHeader(loader.category, *slot, code, side.archive);
      }
    }
  }
  return true;
}

}  // namespace kv
