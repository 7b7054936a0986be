// The list of the map's features, as the editor shows it: each file's under a heading.
#pragma once

#include <optional>
#include <string>

#include "core/fixed_text.h"
#include "core/four_cc.h"

namespace kv {

inline constexpr int kMaxFeatureRows = 256;

struct FeatureListRow {
  FixedText<32> text;
  bool isFeature = false;  // Otherwise a heading or a spacer, which has only its text.
  FourCc code;
  std::string archive;
  int icon = 0;  // Marks it as a site on the minimap.
  int delay = 0;
  int firstFrame = 0;
};

// Also loads the scenery types. The number of rows, or 0 when a type is missing.
int LoadFeatureTable();
void FreeFeatureTypes();

// A row's number is not its scenery slot, since headings and spacers are rows too.
int GetFeatureTypeCount();
std::optional<int> FindFeatureTypeIndex(FourCc code);

// A row that does not exist answers like a blank one.
const FeatureListRow& GetFeatureTypeRecord(int row);
FourCc GetFeatureTypeId(int row);
bool GetFeatureTypeFlag(int row);  // Whether it is a feature.
int GetFeatureIcon(int row);
int GetFeatureDelay(int row);
int GetFeatureFirstFrame(int row);

int GetFeatureTypeValue(FourCc code);  // Its icon.

}  // namespace kv
