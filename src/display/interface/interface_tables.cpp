/*
 * Loads the interface file into tables in memory and answers lookups in them by number or id.
 * LoadInterfaceFile empties the tables, reads and checks the binary file, then fills the strings
 * from a text file in the language folder, which must be set beforehand. Screens point into the
 * definitions and items point back at their screens, so neither vector may grow once those
 * pointers are taken. A failed load leaves the tables empty, and a new load ends the life of every
 * pointer handed out before.
 */
#include "display/interface/interface_tables.h"

#include <algorithm>

#include "core/text/scanning.h"
#include "display/interface/slider_geometry.h"
#include "platform/files.h"

namespace kv {
namespace {

// A const list gives a pointer to const, so one template serves both kinds of lookup. std::ssize
// is signed, so a negative index compares as negative.
template <class List>
auto ElementOrNull(List& list, int index) {
  return index >= 0 && index < std::ssize(list) ? &list[index] : nullptr;
}

// Far beyond any screen, yet small enough that sums of them cannot overflow.
bool IsLength(int pixels) { return pixels >= 0 && pixels < 1 << 16; }
bool IsOffset(int pixels) { return pixels > -(1 << 24) && pixels < 1 << 24; }
bool IsOffset(Point offset) { return IsOffset(offset.x) && IsOffset(offset.y); }

// Lists and sliders divide by their row height and their travel.
bool IsSound(const XciControlDefinition& control) {
  if (!IsLength(control.size.width) || !IsLength(control.size.height)) return false;
  switch (control.kind) {
    case ControlKind::kButton:
      // Only a plain button has groupOrColumn checked as a length; a radio button uses the same
      // field as its group.
      return control.style != ControlStyle::kPlainButton || IsLength(control.button.groupOrColumn);
    case ControlKind::kList: return control.list.rowHeight > 0 && IsLength(control.list.rowHeight);
    case ControlKind::kSlider: return SliderGeometry(control).Travel() > 0;
    case ControlKind::kProgressBar:
      return IsOffset(control.meter.barOffset) && IsOffset(control.meter.textOffset);
    case ControlKind::kPicture: return IsOffset(control.picture.source.TopLeft());
    default: return true;
  }
}

}  // namespace

bool InterfaceTables::LoadInterfaceFile(std::string_view path) {
  const auto clear = [&] {
    screens_.clear();
    definitions_.clear();
    pointers_.clear();
    strings_.clear();
  };
  clear();
  const std::optional<Bytes> bytes = ReadWholeFile(path);
  // A missing file has no detail of its own, so the previous one is kept.
  if (!bytes) return Fail(InterfaceError::kFileMissing, errorDetail_);

  ByteReader file(*bytes);
  if (!ReadTables(file) || !ReadStrings()) {
    clear();
    return false;
  }
  // The items are linked only now, since screens_ moves its elements when it grows and a pointer
  // taken earlier would dangle.
  for (XciScreen& screen : screens_) {
    for (XciControlItem& item : screen.items) item.screen = &screen;
  }
  return true;
}

bool InterfaceTables::ReadTables(ByteReader& file) {
  using enum InterfaceSection;
  const auto damaged = [&](InterfaceSection where) {
    return Fail(InterfaceError::kFileDamaged, where);
  };
  XciHeader header;
  if (!file.Read(header)) return damaged(kHeader);
  if (header.magic.View() != kXciMagic) return damaged(kMagic);
  // Testing the smallest catches a negative count in any of them; zero is allowed and gives an
  // empty table.
  if (std::min({header.controlCount, header.screenCount, header.pointerCount,
                header.stringTableCount}) < 0) {
    return damaged(kHeader);
  }

  for (int i = 0; i < header.controlCount; ++i) {
    XciControlDefinition& control = definitions_.emplace_back();
    if (!file.Read(control) || !IsSound(control)) return damaged(kControls);
  }
  for (int i = 0; i < header.screenCount; ++i) {
    if (!ReadScreen(file)) return damaged(kScreens);
  }
  for (int i = 0; i < header.pointerCount; ++i) {
    if (!file.Read(pointers_.emplace_back())) return damaged(kPointers);
  }
  std::size_t stringCount = 0;
  for (int i = 0; i < header.stringTableCount; ++i) {
    XciStringTableRecord table;
    if (!file.Read(table) || table.count < 0 || table.count > XciStringTableRecord::kMaxStrings) {
      return damaged(kStrings);
    }
    // Makes that many empty strings, which ReadStrings fills later.
    strings_.emplace_back(table.count);
    stringCount += table.count;
  }
  if (stringCount > kMaxXciStrings) return damaged(kStrings);
  return true;
}

bool InterfaceTables::ReadScreen(ByteReader& file) {
  XciScreenRecord record;
  // A screen's number must equal its position, because GetInterfaceScreen indexes by it: the third
  // record must carry 2. The item count is checked before first() relies on it.
  if (!file.Read(record) || ToIndex(record.number) != std::ssize(screens_) ||
      record.itemCount < 0 || record.itemCount > XciScreenRecord::kMaxItems) {
    return false;
  }
  XciScreen& screen = screens_.emplace_back(XciScreen{record.number, record.interests});
  for (const XciItemRecord& place : std::span(record.items).first(record.itemCount)) {
    XciControlDefinition* const definition = FindControlDefinition(place.control);
    if (definition == nullptr || !IsOffset(place.offset) || !IsOffset(place.depthOffset)) {
      return false;
    }
    screen.items.push_back({place, definition});
  }
  return true;
}

// Deals the lines out in table order: tables of 3 and 2 strings take the first three lines, then
// the next two. Lines left over are ignored, and too few make the load fail.
bool InterfaceTables::ReadStrings() {
  const std::string text =
      ReadTextFile(languageFolder_ + std::string(kXciStringsFile)).value_or("");
  const std::vector<std::string_view> lines = SplitLines(text);
  auto line = lines.begin();
  for (XciStringTable& table : strings_) {
    for (std::string& string : table) {
      if (line == lines.end())
        return Fail(InterfaceError::kStringsMissing, InterfaceSection::kStrings);
      // substr throws when it starts beyond the end, so a line shorter than the prefix is cut at
      // its own size and gives an empty string.
      string = line->substr(std::min(line->size(), kXciStringPrefixLength), kMaxXciStringLength);
      ++line;
    }
  }
  return true;
}

// With duplicate ids the first definition wins.
XciControlDefinition* InterfaceTables::FindControlDefinition(ControlId control) {
  const auto found = std::ranges::find(definitions_, control, &XciControlDefinition::id);
  return found != definitions_.end() ? &*found : nullptr;
}

XciScreen* InterfaceTables::GetInterfaceScreen(ScreenId screen) {
  return ElementOrNull(screens_, ToIndex(screen));
}

XciControlItem* InterfaceTables::FindScreenControl(ControlRef ref) {
  XciScreen* const screen = GetInterfaceScreen(ref.screen);
  return screen != nullptr ? screen->Find(ref.control, ref.index) : nullptr;
}

const XciPointerDefinition* InterfaceTables::GetPointerDefinition(PointerId pointer) const {
  return ElementOrNull(pointers_, ToIndex(pointer));
}

const XciStringTable* InterfaceTables::GetStringTable(StringTableId table) const {
  return ElementOrNull(strings_, ToIndex(table));
}

std::string InterfaceTables::GetInterfaceString(StringTableId table, int index) const {
  const XciStringTable* const strings = GetStringTable(table);
  const std::string* const string = strings != nullptr ? ElementOrNull(*strings, index) : nullptr;
  return string != nullptr ? *string : "";
}

// Families beyond the sixteenth are ignored, and a second entry for a font has no effect because
// GetFamilyFont takes the first. Loading a file leaves the families alone.
void InterfaceTables::DefineFontFamily(FontId font, FontId narrower) {
  constexpr std::size_t kMaxFamilies = 16;
  if (fontFamilies_.size() < kMaxFamilies) fontFamilies_.emplace_back(font, narrower);
}

// Takes a single step: with A to B and B to C defined, A gives B. A font without a family gives
// itself.
FontId InterfaceTables::GetFamilyFont(FontId font) const {
  for (const auto& [wide, narrower] : fontFamilies_) {
    if (wide == font) return narrower;
  }
  return font;
}

// Returns false every time, so that a caller can record the error and leave in one statement.
bool InterfaceTables::Fail(InterfaceError error, int detail) {
  error_ = error;
  errorDetail_ = detail;
  return false;
}

bool InterfaceTables::Fail(InterfaceError error, InterfaceSection section) {
  return Fail(error, ToIndex(section));
}

}  // namespace kv
