// What the interface definition file holds: controls, screens, pointer layers and strings.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "display/interface/control_item.h"

namespace kv {

enum class InterfaceError {
  kNone = 0,
  kFileMissing = 6001,
  kNoDisplay = 6003,
  kNoPath = 6004,
  kFileDamaged = 6005,    // Detail: an InterfaceSection.
  kNoSuchPointer = 6006,  // Detail: its number.
  kStringsMissing = 6007,
};

enum class InterfaceSection { kHeader, kMagic, kControls, kScreens, kPointers = 5, kStrings };

enum class PointerId : int { kFrontEnd = 0, kBattle = 1 };

using XciStringTable = std::vector<std::string>;

// The lookups give null for whatever they do not know.
class InterfaceTables {
 public:
  void SetInterfaceLanguageFolder(std::string_view folder) { languageFolder_ = folder; }
  [[nodiscard]] bool LoadInterfaceFile(std::string_view path);

  InterfaceError GetInterfaceLastError() const { return error_; }
  int GetInterfaceErrorDetail() const { return errorDetail_; }

  XciControlDefinition* FindControlDefinition(ControlId control);
  XciScreen* GetInterfaceScreen(ScreenId screen);
  XciControlItem* FindScreenControl(ControlRef ref);
  const XciPointerDefinition* GetPointerDefinition(PointerId pointer) const;
  const XciStringTable* GetStringTable(StringTableId table) const;

  // A string that does not exist is empty.
  std::string GetInterfaceString(StringTableId table, int index) const;
  std::string GetInterfaceString(InterfaceStringRef ref) const {
    return GetInterfaceString(StringTableId{ref.table}, ref.index);
  }
  std::string GetFirstInterfaceString(StringTableId table) const {
    return GetInterfaceString(table, 0);
  }

  // A text that does not fit its control is drawn in the narrower font of its font's family.
  void DefineFontFamily(FontId font, FontId narrower);
  FontId GetFamilyFont(FontId font) const;

 protected:
  bool Fail(InterfaceError error, int detail);

 private:
  bool Fail(InterfaceError error, InterfaceSection section);
  bool ReadTables(ByteReader& file);
  bool ReadScreen(ByteReader& file);
  bool ReadStrings();

  std::string languageFolder_;
  std::vector<XciControlDefinition> definitions_;
  std::vector<XciScreen> screens_;
  std::vector<XciPointerDefinition> pointers_;
  std::vector<XciStringTable> strings_;
  std::vector<std::pair<FontId, FontId>> fontFamilies_;
  InterfaceError error_ = InterfaceError::kNone;
  int errorDetail_ = 0;
};

}  // namespace kv
