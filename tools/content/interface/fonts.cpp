/*
 * Plans the fonts of the game and measures them for the graphics configuration. Each font entry
 * yields a section of settings for the ini file and a record of glyph measures, both from the same
 * face and size. PlanFonts puts them in the order of their numbers and fills the gaps, because a
 * font's place in the list is its number. It also hands over the font files and returns the
 * records, which PlanInterface passes on to Graphics::Encode.
 */
#include "content/interface/fonts.h"

#include <array>

#include "content/frame/numbered.h"
#include "core/text/format.h"
#include "platform/files.h"

namespace kv::content {
namespace {

// The slash at the end is needed, as ReadFontFile appends the file name directly.
constexpr std::string_view kFontFolder = "/usr/share/fonts/truetype/gentium-basic/";
constexpr std::string_view kFontLicence = "/usr/share/doc/fonts-sil-gentium-basic/copyright";

// The file names serve three times: to find the installed file, as the File setting, and as the
// name under Fonts/. They have to stay the same in all three.
constexpr auto kFaces = std::to_array<Named<std::string_view>>(
    {{"regular", "GenBkBasR.ttf"}, {"bold", "GenBkBasB.ttf"}, {"italic", "GenBkBasI.ttf"}});

constexpr auto kStyles = std::to_array<Named<std::string_view>>(
    {{"plain", ""}, {"shadow", "DropShadow"}, {"outline", "KeyLine"}});

struct Font {
  std::string settings;
  BitmapFontDefinition measures;
};

std::optional<Bytes> ReadFontFile(std::string_view name) {
  return ReadWholeFile(std::string(kFontFolder).append(name));
}

BitmapFontDefinition Measure(FontFace& face, int size) {
  BitmapFontDefinition record;
  // Codes below the space keep their default records. A glyph that cannot be rendered gets zero
  // measures, so it takes up no width.
  for (int code = ' '; code < std::ssize(record.glyphs); ++code) {
    const Glyph glyph = face.Render(static_cast<char>(code), size).value_or(Glyph());
    record.glyphs[code] = {
        code, {0, 0, glyph.advance, glyph.size.height}, glyph.bearing.y, glyph.advance};
  }
  // Reads the table that the loop has just filled, so it has to come after it.
  record.spaceWidth = record.Glyph(' ').advance;
  return record;
}

Font ReadFont(const Source& font) {
  font.AllowOnly({"face", "size", "colour", "style", "key", "caption"});
  const int size = font["size"].Int();
  const auto face = OpenFontFace(font["face"]);
  // If the face cannot be opened, which OpenFontFace has reported, empty measures let the rest of
  // the entry still be read and checked.
  BitmapFontDefinition measures = face ? Measure(*face, size) : BitmapFontDefinition();
  // A label clips at the top of its line, so there the tall letters must stay below it. A button
  // centres its caption by the height of a capital.
  measures.baseline =
      font["caption"].Flag() ? measures.Glyph('A').ascent - 1 : measures.Glyph('h').ascent;

  std::string settings =
      Format("File=%s\nPointSize=%d\nBaseline=%d\nStyle=%s\n", font["face"].OneOf(kFaces).value,
             size, measures.baseline, font["style"].OneOf(kStyles).value);
  for (const auto& [name, colour] :
       {std::pair{"Color", font["colour"].Colour()}, {"Key", font["key"].Colour(kBlack)}}) {
    // The name is a prefix, so the two rounds write ColorRed, ColorGreen, ColorBlue and then
    // KeyRed, KeyGreen, KeyBlue.
    settings += Format("%sRed=%d\n%sGreen=%d\n%sBlue=%d\n", name, colour.red, name, colour.green,
                       name, colour.blue);
  }
  return {settings, measures};
}

}  // namespace

std::unique_ptr<FontFace> OpenFontFace(const Source& face) {
  // An unreadable file is passed on as empty bytes, so the complaint below depends on Open giving
  // null for them.
  auto fontFace = FontFace::Open(ReadFontFile(face.OneOf(kFaces).value).value_or(Bytes()));
  if (!fontFace) face.Complain("the package fonts-sil-gentium-basic is not installed");
  return fontFace;
}

std::vector<BitmapFontDefinition> PlanFonts(Workshop& workshop) {
  constexpr int kMaxFonts = 255;
  Numbered<Font> fonts(1, kMaxFonts);
  for (const Source& file : workshop.ReadSources("fonts")) {
    for (const auto& [number, font] : file.NumberedEntries())
      fonts.Add(number, font, ReadFont(font));
  }
  if (fonts.Stated().empty()) return {};

  std::string ini = Format("[FONTSYSTEM]\nNumFonts=%d\n", fonts.Highest());
  std::vector<BitmapFontDefinition> records;
  // Gaps take the lowest-numbered font. With fonts 1 and 3 stated, NumFonts is 3 and section 2
  // repeats the settings of font 1.
  for (const Font& font : fonts.Filled(fonts.Stated().begin()->second)) {
    records.push_back(font.measures);
    ini += Format("\n[FONT.%d]\n", records.size()) + font.settings;
  }
  // Records that fill a gap keep their default identifier. Numbers start at 1 and the vector at 0,
  // hence the subtraction.
  for (const auto& [number, font] : fonts.Stated()) records[number - 1].identifier = number;

  workshop.Add(Product::TextFile("English/Font.ini", ini));
  for (const auto& [name, file] : kFaces) {
    workshop.Add(Product::File("Fonts/" + std::string(file), ReadFontFile(file).value_or(Bytes())));
  }
  if (const auto licence = ReadWholeFile(kFontLicence)) {
    workshop.Add(Product::File("Fonts/Licence.txt", *licence));
  }
  return records;
}

}  // namespace kv::content
