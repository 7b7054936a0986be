/*
 * Collects the surfaces, cursors and animations of the sources into numbered tables and encodes
 * them as one configuration. The constructor does the reading: it notes the surfaces by name, then
 * resolves the cursors and animations against those names. Pictures that are described by strips
 * or layers become jobs, so painting happens later than the reading. Afterwards the object is only
 * looked into, by controls that need a surface's id or frame size, and at last by Encode.
 */
#include "content/interface/graphics.h"

#include "content/interface/palette_fitting.h"
#include "content/interface/pictures.h"

namespace kv::content {
namespace {

// Code names surfaces by the numbers below this one; the others follow from here.
constexpr int kFirstUnnumberedSurface = 800;
constexpr int kMaxRecords = 4000;
constexpr std::size_t kMaxNameLength = 31;

}  // namespace

Graphics::Graphics(Workshop& workshop, const std::vector<Source>& files)
    : surfaces_(1, kMaxRecords), cursors_(1, kMaxRecords), animations_(1, kMaxRecords) {
  // The counter runs on across the files and moves only for surfaces without a number. Two of them
  // in the first file get 800 and 801, and the next file goes on with 802.
  int unnumbered = kFirstUnnumberedSurface;
  for (const Source& file : files) {
    for (const Source& surface : file["surface"].Items()) {
      AddSurface(workshop, surface, surface["number"] ? surface["number"].Int() : unnumbered++);
    }
  }
  // A second pass, so that a cursor or an animation may name a surface from a file that comes
  // later.
  for (const Source& file : files) {
    for (const Source& source : file["cursor"].Items()) {
      source.AllowOnly({"number", "surface", "hot_spot", "frame_ms", "rest_ms"});
      auto cursor = ReadFrames<CursorDefinition>(source);
      cursor.size = FrameSize(source["surface"]);
      cursor.hotSpot = source["hot_spot"].ToPoint();
      cursors_.Add(cursor.identifier, source, cursor);
    }
    for (const Source& source : file["animation"].Items()) {
      source.AllowOnly({"number", "surface", "frame_ms", "rest_ms"});
      auto animation = ReadFrames<AnimationDefinition>(source);
      animation.frameSize = FrameSize(source["surface"]);
      animation.keyed = true;
      animations_.Add(animation.identifier, source, animation);
    }
  }
}

// A surface without a picture is one that the game draws into, and so must never be evicted.
void Graphics::AddSurface(Workshop& workshop, const Source& surface, int number) {
  surface.AllowOnly(
      {"number", "name", "size", "strip", "colour", "layers", "frames", "glint", "picture"});
  const std::string name = surface["name"].Text(kMaxNameLength);
  const Size size = surface["size"].ToSize();
  // The first surface of a name keeps it. A second one is reported and still gets its record, but
  // lookups by name go on finding the first.
  if (!pictures_.try_emplace(name, Picture{SurfaceId{number}, size, surface["frames"].Int(1)})
           .second) {
    surface["name"].Complain("there is another surface of this name");
  }

  SurfaceDefinition definition{.identifier = number, .name = name, .size = size, .keyed = true};
  if (surface["strip"] || surface["layers"]) {
    const std::string entry = name + ".bmp";
    definition.archiveName = "Graphics.xcr";
    definition.imageFile = entry;
    definition.evictable = true;
    // The job runs after this function has returned, so the lambda captures copies of the source
    // and the entry name. The fingerprint is its stated input: a change to the surface's entry
    // changes it and so calls for new painting.
    workshop.Add(Job{name, surface.Fingerprint(), [=] {
                       return std::vector{
                           Product::Entry("Assets/Graphics.xcr", entry,
                                          WithPaletteWhereUnseen(ToBmp(PaintPicture(surface))))};
                     }});
  }
  if (surface["picture"]) {
    // Painted elsewhere in the builder, and perhaps swapped for another picture by the game.
    definition.archiveName = "Graphics.xcr";
    // Replaces the entry name set above if the surface has a strip or layers as well.
    definition.imageFile = surface["picture"].Text(kMaxNameLength);
    definition.evictable = true;
  }
  surfaces_.Add(number, surface, definition);
}

// The first frame may rest longer than the others.
template <class Record>
Record Graphics::ReadFrames(const Source& source) const {
  const Picture& picture = FindPicture(source["surface"]);
  if (picture.frameCount > kMaxTimedFrames) source["surface"].Complain("it has too many frames");

  Record record{.identifier = source["number"].Int(), .surface = picture.surface};
  // The complaint does not stop the reading, so the count is cut down here to keep the loop inside
  // the record's array.
  record.frameCount = std::min(picture.frameCount, kMaxTimedFrames);
  for (int i = 0; i < record.frameCount; ++i) {
    // Frames lie below one another: with a height of 32, frame 2 starts at 64.
    record.frames[i] = {{0, i * picture.frameSize.height}, source["frame_ms"].Int(0)};
  }
  // The rest is added to the normal time: 100 ms per frame and a rest of 900 ms make 1000 ms for
  // the first frame.
  record.frames[0].durationMs += source["rest_ms"].Int(0);
  return record;
}

const Graphics::Picture& Graphics::FindPicture(const Source& name) const {
  // Static, because a reference to it is returned. Its zero size and zero frames let callers go on
  // after the complaint without a test of their own.
  static constexpr Picture kNone{};
  const auto found = pictures_.find(name.Text());
  if (found != pictures_.end()) return found->second;
  name.Complain("there is no surface named '" + name.Text() + "'");
  return kNone;
}

SurfaceId Graphics::FindSurface(const Source& name) const { return FindPicture(name).surface; }

Size Graphics::FrameSize(const Source& name) const { return FindPicture(name).frameSize; }

Bytes Graphics::Encode(std::vector<BitmapFontDefinition> fonts) const {
  return EncodeGraphicsConfig(
      {surfaces_.Filled(), cursors_.Filled(), std::move(fonts), animations_.Filled()});
}

}  // namespace kv::content
