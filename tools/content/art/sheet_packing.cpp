#include "content/art/sheet_packing.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>

namespace kv::content::art {
namespace {

// A row's stream runs from the start of its first strip to its end mark.
bool DecodeRow(ByteSpan data, std::uint32_t start, RleKind kind, std::span<std::uint8_t> row) {
  std::size_t at = start;
  std::size_t x = 0;
  while (at < data.size()) {
    const std::uint8_t code = data[at++];
    if (!IsRunCode(code, kind)) {
      if (x >= row.size()) return false;
      row[x++] = code;
      continue;
    }
    if (at >= data.size()) return false;
    const std::uint8_t count = data[at++];
    if (code == sprite_code::kTransparent && count == kEndOfRow) return true;
    if (x + count > row.size()) return false;
    // A shadow run is the half-dark level of the blend mode, which is its own code.
    if (code == sprite_code::kShadowRun) std::fill_n(row.begin() + x, count, code);
    x += count;
  }
  return false;
}

// The part of a cell that any cell of the sheet draws into.
Rect DrawnArea(const IndexedPicture& sheet, Size cell) {
  int left = cell.width, top = cell.height, right = 0, bottom = 0;
  for (int y = 0; y < sheet.size.height; ++y) {
    const ByteSpan row = sheet.Row(y);
    for (int x = 0; x < sheet.size.width; ++x) {
      if (row[x] == sprite_code::kTransparent) continue;
      const int cellX = x % cell.width, cellY = y % cell.height;
      left = std::min(left, cellX);
      right = std::max(right, cellX + 1);
      top = std::min(top, cellY);
      bottom = std::max(bottom, cellY + 1);
    }
  }
  return right > left ? Rect::FromEdges(left, top, right, bottom) : Rect{};
}

IndexedPicture CutCells(const IndexedPicture& sheet, Size cell, Rect area) {
  const int columns = sheet.size.width / cell.width;
  const int rows = sheet.size.height / cell.height;
  IndexedPicture cut{{columns * area.width, rows * area.height}, {}};
  cut.codes.reserve(static_cast<std::size_t>(cut.size.width) * cut.size.height);
  for (int row = 0; row < rows; ++row) {
    for (int y = area.y; y < area.Bottom(); ++y) {
      const ByteSpan line = sheet.Row(row * cell.height + y);
      for (int column = 0; column < columns; ++column) {
        const ByteSpan drawn = line.subspan(column * cell.width + area.x, area.width);
        cut.codes.insert(cut.codes.end(), drawn.begin(), drawn.end());
      }
    }
  }
  return cut;
}

// Under the shadow blend mode the half-dark level darkens exactly as a shadow run does, and only
// there: under any other mode the code keeps its own meaning.
RleKind KindFor(const AniActionEntry& header, RleKind was) {
  return header.blendMode == EffectMode::kShadow ? RleKind::kWithShadowRuns : was;
}

struct Action {
  AniActionEntry* header;
  Product* product;
  RleSheet sheet;
};

bool IsWholeGrid(const IndexedPicture& sheet, Size cell) {
  return cell.width > 0 && cell.height > 0 && sheet.size.width % cell.width == 0 &&
         sheet.size.height % cell.height == 0;
}

// The graphic's actions that are drawn on the map, with their sheets; nothing unless they are all
// there, readable, and share one cell and hotspot.
std::optional<std::vector<Action>> MapActions(AniFile& ani, FourCc tag, const std::string& archive,
                                              const std::map<std::string, Product*>& sheets) {
  std::vector<Action> actions;
  for (int index = 0; index < kSpriteActionCount; ++index) {
    const auto shown = static_cast<SpriteAction>(index);
    AniActionEntry& header = ani.actions[shown];
    if (shown == SpriteAction::kInterface || !header.present) continue;
    const auto sheet = sheets.find(archive + '/' + SheetEntryStem(tag, shown) + ".RLE");
    if (sheet == sheets.end()) return std::nullopt;
    std::optional<RleSheet> decoded = DecodeRleSheet(sheet->second->content);
    if (!decoded || !IsWholeGrid(decoded->picture, header.frameSize)) return std::nullopt;
    if (!actions.empty() && (header.frameSize != actions.front().header->frameSize ||
                             header.hotspot != actions.front().header->hotspot)) {
      return std::nullopt;
    }
    actions.push_back({&header, sheet->second, std::move(*decoded)});
  }
  return actions;
}

// As much is cut from the right as from the left, and from the bottom as from the top, so that the
// cell keeps its middle: the game picks the one of several objects under a click whose cell's
// middle lies nearest.
Rect KeepingTheMiddle(Rect drawn, Size cell) {
  const int across = std::min(drawn.x, cell.width - drawn.Right());
  const int down = std::min(drawn.y, cell.height - drawn.Bottom());
  return {across, down, cell.width - 2 * across, cell.height - 2 * down};
}

// All the actions keep one cell, as they had, so that a display object may take the rectangle of
// one action for another's: it keeps the one that it had when it last moved.
void PackGraphic(std::vector<Action>& actions) {
  if (actions.empty()) return;
  const Size cell = actions.front().header->frameSize;
  Rect drawn;
  for (const Action& action : actions) drawn = drawn.Union(DrawnArea(action.sheet.picture, cell));
  if (drawn.IsEmpty()) return;
  const Rect area = KeepingTheMiddle(drawn, cell);
  for (Action& action : actions) {
    action.header->hotspot = action.header->hotspot - area.TopLeft();
    action.header->frameSize = area.Extent();
    action.product->content = ShareRepeatedRows(
        EncodeRleSheet(CutCells(action.sheet.picture, cell, area), action.sheet.header.palettes,
                       KindFor(*action.header, action.sheet.header.kind)));
  }
}

}  // namespace

// The rows of a sheet as the encoder writes them: one after the other, each from its first strip's
// entry to the next row's.
Bytes ShareRepeatedRows(Bytes file) {
  RleSpriteSheet header;
  if (!ReadRecord(file, header) || header.dataSize < 0 || !IsPictureSize(header.size) ||
      RleSpriteSheet::kStoredSize + static_cast<std::size_t>(header.dataSize) > file.size()) {
    return file;
  }
  const ByteSpan data = ByteSpan(file).subspan(RleSpriteSheet::kStoredSize,
                                               static_cast<std::size_t>(header.dataSize));
  const int height = header.size.height;
  const std::size_t entries = static_cast<std::size_t>(StripCount(header.size.width)) * height;
  const std::size_t tableBytes = entries * sizeof(std::uint32_t);
  if (data.size() < tableBytes) return file;
  std::vector<std::uint32_t> table(entries);
  ByteReader reader(data);
  for (std::uint32_t& entry : table) {
    if (!reader.Read(entry)) return file;
  }

  std::vector<std::uint32_t> shared(entries);
  Bytes streams;
  std::map<std::string, std::uint32_t> placed;  // A row's codes, and where they now lie.
  for (int y = 0; y < height; ++y) {
    const std::size_t start = table[y];
    const std::size_t end = y + 1 < height ? table[y + 1] : data.size();
    if (start < tableBytes || end < start || end > data.size()) return file;
    const ByteSpan row = data.subspan(start, end - start);
    const auto [at, isNew] =
        placed.try_emplace(std::string(row.begin(), row.end()),
                           static_cast<std::uint32_t>(tableBytes + streams.size()));
    if (isNew) streams.insert(streams.end(), row.begin(), row.end());
    for (std::size_t entry = y; entry < entries; entry += height) {
      if (table[entry] < start || table[entry] >= end) return file;
      shared[entry] = at->second + static_cast<std::uint32_t>(table[entry] - start);
    }
  }

  header.dataSize = static_cast<std::int32_t>(tableBytes + streams.size());
  ByteWriter writer;
  writer.Write(header);
  for (const std::uint32_t offset : shared) writer.Write(offset);
  writer.Append(streams);
  return writer.Written();
}

std::optional<RleSheet> DecodeRleSheet(ByteSpan file) {
  RleSheet sheet;
  ByteReader reader(file);
  if (!reader.Read(sheet.header)) return std::nullopt;
  const RleKind kind = sheet.header.kind;
  const Size size = sheet.header.size;
  if ((kind != RleKind::kPlain && kind != RleKind::kWithShadowRuns) || !IsPictureSize(size) ||
      sheet.header.dataSize < 0) {
    return std::nullopt;
  }
  const std::optional<ByteSpan> data = reader.Take(static_cast<std::size_t>(sheet.header.dataSize));
  const std::size_t tableBytes = static_cast<std::size_t>(size.height) * sizeof(std::uint32_t);
  if (!data || data->size() < tableBytes) return std::nullopt;

  sheet.picture = {
      size, Bytes(static_cast<std::size_t>(size.width) * size.height, sprite_code::kTransparent)};
  ByteReader table(*data);
  for (int y = 0; y < size.height; ++y) {
    // The first strip's entries come first, one for each row.
    std::uint32_t start = 0;
    if (!table.Read(start)) return std::nullopt;
    const std::span row = std::span(sheet.picture.codes)
                              .subspan(static_cast<std::size_t>(y) * size.width,
                                       static_cast<std::size_t>(size.width));
    if (!DecodeRow(*data, start, kind, row)) return std::nullopt;
  }
  return sheet;
}

void PackSpriteSheets(std::vector<Product>& products) {
  std::map<std::string, Product*> sheets;
  for (Product& product : products) {
    if (product.inArchive && product.entry.ends_with(".RLE")) {
      sheets[product.path + '/' + product.entry] = &product;
    }
  }
  for (Product& product : products) {
    AniFile ani;
    if (!product.inArchive || !product.entry.ends_with(".ANI") || product.entry.size() != 8 ||
        !ReadRecord(product.content, ani)) {
      continue;
    }
    const FourCc tag = FourCc::FromText(std::string_view(product.entry).substr(0, FourCc::kLength));
    std::optional<std::vector<Action>> actions = MapActions(ani, tag, product.path, sheets);
    if (!actions) continue;
    PackGraphic(*actions);
    const auto written = WriteRecord(ani);
    product.content.assign(written.begin(), written.end());
  }
}

}  // namespace kv::content::art
