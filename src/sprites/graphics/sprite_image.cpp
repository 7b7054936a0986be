#include "sprites/graphics/sprite_image.h"

#include <array>

#include "display/pixel_format.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv {
namespace {

constexpr std::array<std::uint8_t, 2> kEndMark{sprite_code::kTransparent, kEndOfRow};

// Allows an empty run before every pixel. Without a limit, a stream of empty runs that every row
// shares would hold up the load.
constexpr int kMaxCodesInStrip = 2 * kStripWidth;

constexpr RunKind KindOfCode(std::uint8_t code) {
  if (code >= sprite_code::kFirstBlendModeLevel) return RunKind::kBlendModeLevels;
  return code >= sprite_code::kFirstShadowModeLevel ? RunKind::kShadowModeLevels
                                                    : RunKind::kColours;
}

bool IsAtEndOfRow(ByteSpan stream) {
  return stream.size() >= kEndMark.size() &&
         std::ranges::equal(stream.first(kEndMark.size()), kEndMark);
}

// Nothing when the table's entry, or what it points at, lies outside the data.
std::optional<ByteSpan> FindStream(ByteSpan data, Size sheet, int strip, int y) {
  constexpr std::size_t kEntryBytes = sizeof(std::uint32_t);
  const std::size_t tableBytes = kEntryBytes * StripCount(sheet.width) * sheet.height;
  std::uint32_t offset = 0;
  if (tableBytes > data.size() ||
      !ReadRecord(data.subspan(kEntryBytes * (strip * sheet.height + y)), offset) ||
      offset < tableBytes || offset > data.size()) {
    return std::nullopt;
  }
  return data.subspan(offset);
}

}  // namespace

std::optional<SpriteImage> SpriteImage::Decode(ByteSpan file, PixelFormat format) {
  SpriteImage image;
  image.isBitmap_ = !file.empty() && file.front() == 'B';
  if (!(image.isBitmap_ ? image.ReadBitmap(file, format) : image.ReadRunLengths(file, format))) {
    return std::nullopt;
  }
  image.MarkStripStart();
  image.codes_.shrink_to_fit();
  image.runs_.shrink_to_fit();
  return image;
}

bool SpriteImage::IsOpaqueAt(Point point, bool specials) const {
  if (!Bounds().Contains(point)) return false;
  bool opaque = false;
  ForEachRun(point.y, point.x, point.x + 1, [&](RunKind kind, int, ByteSpan) {
    const bool special = kind == RunKind::kBlendModeLevels || kind == RunKind::kShadowRun;
    opaque = isBitmap_ || specials || !special;
  });
  return opaque;
}

bool SpriteImage::ReadBitmap(ByteSpan file, PixelFormat format) {
  const std::optional<IndexedBitmap> bitmap = DecodeIndexedBitmap(file);
  if (!bitmap) return false;
  size_ = bitmap->picture.size;
  chargedBytes_ = size_.width * size_.height;

  Palette palette;
  std::ranges::transform(bitmap->colours, palette.begin(),
                         [format](Rgb colour) { return PackColour(format, colour); });
  palettes_.rows.fill(palette);

  for (int y = 0; y < size_.height; ++y) {
    const ByteSpan row = bitmap->picture.Row(y);
    for (int x = 0; x < size_.width; ++x) {
      if (x % kStripWidth == 0) MarkStripStart();
      if (row[x] != sprite_code::kTransparent) AddPixel(x, row[x], KindOfCode(row[x]));
    }
  }
  return true;
}

bool SpriteImage::ReadRunLengths(ByteSpan file, PixelFormat format) {
  ByteReader reader(file);
  RleSpriteSheet header;
  if (!reader.Read(header) || header.dataSize < 0 || !IsPictureSize(header.size)) return false;
  if (header.kind != RleKind::kPlain && header.kind != RleKind::kWithShadowRuns) return false;
  const std::optional<ByteSpan> data = reader.Take(header.dataSize);
  if (!data) return false;

  size_ = header.size;
  chargedBytes_ = header.dataSize;
  palettes_ = header.palettes;
  if (format == PixelFormat::k555) {
    for (Palette& palette : palettes_) {
      std::ranges::transform(palette, palette.begin(), Convert565To555);
    }
  }

  for (int y = 0; y < size_.height; ++y) {
    std::optional<ByteSpan> stream;
    for (int strip = 0; strip < StripCount(size_.width); ++strip) {
      MarkStripStart();
      stream = FindStream(*data, size_, strip, y);
      if (stream) stream = ReadStrip(*stream, strip, header.kind);
      if (!stream) return false;
    }
    if (!IsAtEndOfRow(*stream)) return false;
  }
  return true;
}

// Gives what is left of the stream, or nothing if it breaks off or runs out of the sheet. Of a run
// that goes on into the next strip, that strip's own stream has the rest. Every pixel of every
// sheet of a race passes through here when a battle starts, so it works on the bytes directly and
// takes plain pixels a stretch at a time.
std::optional<ByteSpan> SpriteImage::ReadStrip(ByteSpan stream, int strip, RleKind kind) {
  const int end = std::min((strip + 1) * kStripWidth, size_.width);
  const std::uint8_t* const first = stream.data();
  const std::uint8_t* const last = first + stream.size();
  const std::uint8_t* at = first;
  int x = strip * kStripWidth;
  int codes = 0;
  while (x < end) {
    if (last - at >= 2 && at[0] == kEndMark[0] && at[1] == kEndMark[1]) break;
    if (codes == kMaxCodesInStrip || at == last) return std::nullopt;
    if (!IsRunCode(*at, kind)) {
      // The end mark begins with a run code, so a stretch of plain pixels never hides one.
      const std::uint8_t* stop = at;
      const std::uint8_t* const limit =
          at + std::min<std::ptrdiff_t>({last - at, end - x, kMaxCodesInStrip - codes});
      while (stop != limit && !IsRunCode(*stop, kind)) ++stop;
      AddPixels(x, ByteSpan(at, stop));
      codes += static_cast<int>(stop - at);
      x += static_cast<int>(stop - at);
      at = stop;
      continue;
    }
    const std::uint8_t code = *at++;
    ++codes;
    if (at == last || x + *at > size_.width) return std::nullopt;
    const int runEnd = std::min(x + *at++, end);
    if (code == sprite_code::kShadowRun) AddShadowRun(x, runEnd - x);
    x = runEnd;
  }
  return stream.subspan(static_cast<std::size_t>(at - first));
}

void SpriteImage::MarkStripStart() {
  firstRuns_.push_back(static_cast<std::uint32_t>(runs_.size()));
}

void SpriteImage::AddPixel(int x, std::uint8_t code, RunKind kind) {
  const bool continues = runs_.size() > firstRuns_.back() && runs_.back().kind == kind &&
                         runs_.back().x + runs_.back().length == x;
  if (!continues) {
    runs_.push_back({.firstCode = static_cast<std::uint32_t>(codes_.size()),
                     .x = static_cast<std::uint16_t>(x),
                     .kind = kind});
  }
  ++runs_.back().length;
  codes_.push_back(code);
}

// Plain pixels side by side, each drawn by the rule that its code asks for.
void SpriteImage::AddPixels(int x, ByteSpan pixels) {
  const std::size_t firstCode = codes_.size();
  codes_.insert(codes_.end(), pixels.begin(), pixels.end());
  for (std::size_t i = 0; i < pixels.size();) {
    const RunKind kind = KindOfCode(pixels[i]);
    std::size_t next = i + 1;
    while (next < pixels.size() && KindOfCode(pixels[next]) == kind) ++next;
    AddRun(x + static_cast<int>(i), static_cast<std::uint32_t>(firstCode + i),
           static_cast<int>(next - i), kind);
    i = next;
  }
}

void SpriteImage::AddShadowRun(int x, int length) {
  if (length <= 0) return;
  const std::size_t firstCode = codes_.size();
  codes_.insert(codes_.end(), length, sprite_code::kShadowRun);
  AddRun(x, static_cast<std::uint32_t>(firstCode), length, RunKind::kShadowRun);
}

// Joins the run before when it goes on from it; a strip never shares a run with the one before.
void SpriteImage::AddRun(int x, std::uint32_t firstCode, int length, RunKind kind) {
  if (runs_.size() > firstRuns_.back()) {
    Run& before = runs_.back();
    if (before.kind == kind && before.x + before.length == x) {
      before.length = static_cast<std::uint8_t>(before.length + length);
      return;
    }
  }
  runs_.push_back({.firstCode = firstCode,
                   .x = static_cast<std::uint16_t>(x),
                   .length = static_cast<std::uint8_t>(length),
                   .kind = kind});
}

}  // namespace kv
