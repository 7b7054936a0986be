/*
 * Plans the sprites of the panels in two phases: sources are read and checked at once, while
 * painting and coding wait inside jobs. ReadSheet turns a source into a PanelSheet that still
 * holds unpainted sources. When the job runs, CodeSheet paints them, fills the grid of cells and
 * codes it, and MakePanelSprite packs the result together with the record that describes it.
 * PlanPanelSprites drives this for each archive and adds one list of the tags it planned.
 */
#include "content/panels/panel_stage.h"

#include <algorithm>

#include "content/art/sprite_coder.h"
#include "content/interface/pictures.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content {
namespace {

using art::Shot;
using art::ShotPixel;

// Less than half covered is a hole, as on the interface's own pictures.
Shot ToShot(const Image& image) {
  const Size size = image.Extent();
  Shot shot{size, std::vector<ShotPixel>(static_cast<std::size_t>(size.width) * size.height)};
  ForEachPoint(image.Bounds(), [&](Point point) {
    const vec4 pixel = image[point];
    // Skipped pixels keep the default value the vector gave them, which stands for a hole.
    if (pixel.a < 0.5f) return;
    shot.At(point.x, point.y) = {ShotPixel::kColour, vec3(pixel), 0};
  });
  return shot;
}

// One action of a sprite: its looks, and which look each cell of the sheet shows.
struct PanelSheet {
  std::vector<Source> looks;
  std::vector<std::vector<int>> layout;  // A row of look numbers for each row; -1 is empty.
  Point ground;  // The point of a cell that stands on the map; a panel's pictures keep 0, 0.
};

// Without a list of looks, the one picture is look 0. Without a layout, the looks stand in a
// single row in their own order, so three looks give {{0, 1, 2}}.
PanelSheet ReadSheet(const Source& source) {
  PanelSheet sheet;
  sheet.looks = source["looks"] ? source["looks"].Items() : std::vector{source["picture"]};
  if (source["layout"]) {
    for (const Source& row : source["layout"].Items()) {
      std::vector<int> cells;
      for (const Source& cell : row.Items()) cells.push_back(cell.Int());
      sheet.layout.push_back(std::move(cells));
    }
  } else {
    sheet.layout.push_back({});
    for (int i = 0; i < std::ssize(sheet.looks); ++i) sheet.layout.back().push_back(i);
  }
  if (source["ground"]) sheet.ground = source["ground"].ToPoint();
  for (const std::vector<int>& row : sheet.layout) {
    for (const int cell : row) {
      // Only the upper end is checked, since a negative number is an empty cell. The default
      // layout cannot fail here, so the complaint can go to the layout's source.
      if (cell >= std::ssize(sheet.looks)) source["layout"].Complain("there is no such look");
    }
  }
  return sheet;
}

struct CodedSheet {
  AniActionEntry header;
  Bytes bytes;
};

CodedSheet CodeSheet(const PanelSheet& sheet) {
  std::vector<Shot> looks;
  for (const Source& look : sheet.looks) looks.push_back(ToShot(PaintPicture(look)));
  // The first look sets the cell size for the whole sheet.
  const Size cell = looks.front().size;
  const Shot empty{cell,
                   std::vector<ShotPixel>(static_cast<std::size_t>(cell.width) * cell.height)};
  // The longest row sets the frame count and shorter rows are padded with empty cells: rows of 4
  // and 2 looks give 4 frames and 8 cells.
  std::size_t frames = 1;
  for (const std::vector<int>& row : sheet.layout) frames = std::max(frames, row.size());
  // These point into looks and at empty, so neither may change or go away before the sheet is
  // coded. A look used in several cells is painted only once.
  std::vector<const Shot*> cells;
  for (const std::vector<int>& row : sheet.layout) {
    for (std::size_t frame = 0; frame < frames; ++frame) {
      const int look = frame < row.size() ? row[frame] : -1;
      // A look of another size than the first is shown as an empty cell, because the sheet has one
      // frame size.
      cells.push_back(look >= 0 && looks[look].size == cell ? &looks[look] : &empty);
    }
  }
  art::SpriteCoder coder(cells);
  const IndexedPicture picture =
      art::CodeSheet(cells, cell, static_cast<int>(sheet.layout.size()), coder);
  AniActionEntry header{.present = true,
                        .frameCount = static_cast<int>(frames),
                        .blendMode = EffectMode::kNone,
                        .shadowMode = EffectMode::kNone,
                        .hotspot = sheet.ground,
                        .frameSize = cell};
  return {header, EncodeRleSheet(picture, coder.Palettes())};
}

std::vector<Product> MakePanelSprite(FourCc tag, const PanelSheet& sheet,
                                     const std::optional<PanelSheet>& foreground,
                                     const std::string& archive) {
  AniFile ani;
  std::vector<Product> products;
  const auto add = [&](SpriteAction action, const PanelSheet& part) {
    const CodedSheet coded = CodeSheet(part);
    ani.actions[action] = coded.header;
    products.push_back(Product::Entry(archive, SheetEntryStem(tag, action) + ".RLE", coded.bytes));
  };
  add(SpriteAction::kStand, sheet);
  // Laid over what the panel draws on its background.
  if (foreground) add(SpriteAction::kAlternate, *foreground);
  // The record is written last because each call of add fills in the header of its action.
  const auto bytes = WriteRecord(ani);
  products.push_back(Product::Entry(archive, AniEntryName(tag), Bytes(bytes.begin(), bytes.end())));
  return products;
}

}  // namespace

// A file's sprites go into its archive, and are listed beside it as effects, for the game to find
// by their tags.
void PlanPanelSprites(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("panels")) {
    file.AllowOnly({"archive", "sprite"});
    const std::string archive = file["archive"].Text();
    if (!archive.ends_with(".xcr")) {
      file["archive"].Complain("an archive's name ends in .xcr");
      continue;
    }
    std::string list = "<Effects>\n";
    for (const Source& source : file["sprite"].Items()) {
      source.AllowOnly({"tag", "looks", "picture", "layout", "ground", "foreground"});
      const FourCc tag = FourCc::FromText(source["tag"].Text(4));
      if (!source["looks"] && !source["picture"]) {
        source.Complain("a sprite needs a picture or looks");
        continue;
      }
      PanelSheet sheet = ReadSheet(source);
      std::optional<PanelSheet> foreground;
      // A foreground is a single picture: one look, in a layout of one cell.
      if (source["foreground"]) foreground = PanelSheet{{source["foreground"]}, {{0}}};
      // Sprites skipped above never get here, so the list names only those that have a job.
      list += "  <Effect id=\"" + tag.Text() + "\"/>\n";
      // The archive is joined to the fingerprint, so the same sprite source in two archives gives
      // two different strings. The lambda holds its data by value, as the loop's variables end
      // with each pass; sheet is moved into it and must not be used afterwards.
      workshop.Add(Job{"sprites " + tag.Text(), archive + source.Fingerprint(),
                       [tag, sheet = std::move(sheet), foreground, archive] {
                         return MakePanelSprite(tag, sheet, foreground, archive);
                       }});
    }
    // The check above guarantees the four characters cut off here: "panels.xcr" becomes
    // "panels.en".
    workshop.Add(
        Product::TextFile(archive.substr(0, archive.size() - 4) + ".en", list + "</Effects>\n"));
  }
}

}  // namespace kv::content
