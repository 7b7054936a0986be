/*
 * Builds the editor's list of features from the definition files and loads a scenery type for each
 * feature in it. The rows stay in one shared table, which the getters read, while the types go
 * into numbered slots of their own. LoadFeatureTable must therefore run before the getters have
 * anything to tell, and FreeFeatureTypes empties both stores together.
 */
#include "data/types/feature_table.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "data/code_table.h"
#include "data/table_files.h"
#include "data/types/type_tables.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

constexpr std::string_view kFeatureFolder = "Assets\\Features";

CodeTable<FeatureListRow> features;

FeatureListRow MakeHeading(const DefinitionFile& file) {
  std::string name = AttributeText(file.root, "name");
  // The cast keeps letters beyond ASCII from reaching toupper as negative numbers, for which its
  // behaviour is undefined.
  for (char& letter : name) letter = static_cast<char>(std::toupper(std::uint8_t(letter)));
  return {.text = Format("-- %s --", name)};
}

FeatureListRow ParseFeature(const XmlElement* element, const std::string& archive) {
  return {.text = AttributeText(element, "name"),
          .isFeature = true,
          .code = AttributeCode(element, "id"),
          .archive = archive,
          .icon = GetXmlAttributeInt(element, "icon"),
          .delay = GetXmlAttributeInt(element, "delay"),
          .firstFrame = GetXmlAttributeInt(element, "frame1")};
}

// Counts without headings and spacers. The result is both the number of scenery slots needed and
// the measure for the limit on types.
int CountFeatures(std::span<const FeatureListRow> rows) {
  return static_cast<int>(std::ranges::count(rows, true, &FeatureListRow::isFeature));
}

std::vector<FeatureListRow> ReadFeatureRows() {
  std::vector<FeatureListRow> rows;
  for (const auto& file : ReadDefinitionFiles(kFeatureFolder, LanguageCode(), "Features")) {
    // By its path: a family's terrain archive has the same bare name as its features'.
    const std::string archive = JoinPath(kFeatureFolder, file.archive);
    // This limit covers headings and spacers too, so a feature has to pass two: kMaxSceneryTypes
    // among the features, then kMaxFeatureRows among all rows.
    const auto add = [&](const FeatureListRow& row) {
      if (HasRoom(rows.size(), kMaxFeatureRows, archive, row.text)) rows.push_back(row);
    };
    add(MakeHeading(file));
    for (const XmlElement* element : ChildrenNamed(file.root, "Feature")) {
      const FeatureListRow row = ParseFeature(element, archive);
      if (HasRoom(CountFeatures(rows), kMaxSceneryTypes, archive, row.code.Text())) add(row);
    }
    add({.text = " "});
  }
  return rows;
}

// Fills one slot in three steps. The record comes first because it replaces the whole type; then
// the type is read back to take the name from the list in place of the stored one; last come the
// graphics, if there is a sprite bank.
bool LoadFeatureType(int slot, const FeatureListRow& row) {
  if (!LoadSceneryTypeRecord(slot, row.code, row.archive)) {
    WriteLogLine("Cannot load the feature %s from %s", row.code.Text(), row.archive);
    return false;
  }
  SceneryType type = GetSceneryTypeAt(slot);
  type.name = row.text.View();
  SetSceneryType(slot, type);
  if (HasSpriteBank()) {
    TheSpriteBank().LoadSpriteAniHeader(SpriteCategory::kScenery, slot, row.code, row.archive);
  }
  return true;
}

}  // namespace

int LoadFeatureTable() {
  features = CodeTable(ReadFeatureRows());
  // The slots must exist before the loop fills them, and the sprite bank is told their number
  // before any header is loaded.
  ResetSceneryTypes(CountFeatures(features.Rows()));
  if (HasSpriteBank()) {
    TheSpriteBank().AddSpriteCategoryCount(SpriteCategory::kScenery, SceneryTypeCount());
  }
  int slot = 0;
  for (const FeatureListRow& row : features.Rows()) {
    // The slot advances for features alone, because && skips the call for other rows. With a
    // heading, two features, a spacer, a heading and a feature, rows 1, 2 and 5 get slots 0, 1 and
    // 2. A failure ends the loading but leaves the list and the earlier slots filled until the
    // next load or FreeFeatureTypes.
    if (row.isFeature && !LoadFeatureType(slot++, row)) return 0;
  }
  return features.Count();
}

void FreeFeatureTypes() {
  features = {};
  ResetSceneryTypes(0);
}

int GetFeatureTypeCount() { return features.Count(); }
std::optional<int> FindFeatureTypeIndex(FourCc code) { return features.IndexOf(code); }

const FeatureListRow& GetFeatureTypeRecord(int row) { return features.At(row); }
FourCc GetFeatureTypeId(int row) { return features.At(row).code; }
bool GetFeatureTypeFlag(int row) { return features.At(row).isFeature; }
int GetFeatureIcon(int row) { return features.At(row).icon; }
int GetFeatureDelay(int row) { return features.At(row).delay; }
int GetFeatureFirstFrame(int row) { return features.At(row).firstFrame; }

int GetFeatureTypeValue(FourCc code) {
  const FeatureListRow* row = features.Find(code);
  // So 0 means either that no row has the code or that the feature's icon is 0.
  return row != nullptr ? row->icon : 0;
}

}  // namespace kv
