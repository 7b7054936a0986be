/*
 * Builds the interface definition, its strings and the graphics configuration from the screen
 * sources. Reading goes in the order of dependence: surfaces first, then the controls that use
 * them, then the screens that place the controls. Controls of all the files are read before the
 * first screen, so a screen may use one from a later file. The string tables are shared by
 * controls and screens, and are written out when both have been read.
 */
#include "content/interface/interface_stage.h"

#include <array>
#include <limits>

#include "content/interface/controls.h"
#include "content/interface/fonts.h"
#include "core/enums.h"

namespace kv::content {
namespace {

using Controls = Numbered<XciControlDefinition>;

constexpr int kLastScreen = 999;
constexpr int kLastPointer = 15;

// The values are pointers to members, so ReadInterests needs no branch for each event and a new
// interest takes one more row here.
constexpr auto kInterests =
    std::to_array<Named<bool EventInterests::*>>({{"moves", &EventInterests::moves},
                                                  {"timer", &EventInterests::timer},
                                                  {"keys", &EventInterests::keys}});

constexpr auto kLayerKinds = std::to_array<Named<PointerLayerKind>>(
    {{"black", PointerLayerKind::kBlack}, {"empty", PointerLayerKind::kEmpty}});

EventInterests ReadInterests(const Source& events) {
  EventInterests interests;
  // The member pointer is applied last, to the value that OneOf finds. An event named twice sets
  // the same flag again.
  for (const Source& event : events.Items()) interests.*event.OneOf(kInterests).value = true;
  return interests;
}

// An item with a `count` is a row of them, `step` apart, with rising indexes. Items lie in front
// of those before them unless they give a depth.
XciScreenRecord ReadScreen(const Source& screen, const Controls& controls, StringTables& strings) {
  screen.AllowOnly({"number", "name", "events", "items"});
  XciScreenRecord record{.name = screen["name"].Text(StoredName::kMaxLength),
                         .interests = ReadInterests(screen["events"])};
  for (const Source& item : screen["items"].Items()) {
    item.AllowOnly({"control", "at", "index", "depth", "tooltip", "count", "step"});
    const int id = item["control"].Int();
    if (controls.Find(id) == nullptr) item["control"].Complain("there is no such control");

    // Built once for the whole row, so its items share one depth. If a row of three comes first,
    // all three get depth 0 and the item after them gets 3.
    XciItemRecord place{ControlId{id}, item["index"].Int(0), item["at"].ToPoint(),
                        item["depth"].Int(record.itemCount), strings.Refer(item["tooltip"])};
    // An index of 5, a count of 3 and a step of (0, 30) from (10, 20) give the indexes 5, 6 and 7
    // at heights 20, 50 and 80.
    for (int left = item["count"].Int(1); left > 0; --left, ++place.index) {
      // Tested before storing, so the array is never overrun. The record returned is full, and the
      // rest of the screen's items are not read.
      if (record.itemCount == XciScreenRecord::kMaxItems) {
        item.Complain("a screen holds at most 64 items");
        return record;
      }
      record.items[record.itemCount++] = place;
      // The step is looked at only for an item with a count, so a single item can do without one.
      if (item["count"]) place.offset += item["step"].ToPoint();
    }
  }
  return record;
}

XciPointerDefinition ReadPointerLayer(const Source& layer) {
  layer.AllowOnly({"number", "backdrop", "events"});
  return {.id = layer["number"].Int(),
          .kind = layer["backdrop"].OneOf(kLayerKinds).value,
          .interests = ReadInterests(layer["events"])};
}

Bytes EncodeInterface(const Controls& controls, const Numbered<XciScreenRecord>& screens,
                      const Numbered<XciPointerDefinition>& pointers, const StringTables& strings) {
  ByteWriter file;
  // The counts must agree with the records below. Screens and pointer layers are found by position
  // from 0, so gaps are written too: screens 0 and 4 make five records.
  file.Write(XciHeader{.controlCount = static_cast<int>(controls.Stated().size()),
                       .screenCount = screens.Highest() + 1,
                       .pointerCount = pointers.Highest() + 1,
                       .stringTableCount = strings.TableCount()});
  // Controls go out without filling the gaps. Their ids may be as high as an int allows, and a
  // record for each unused id would swell the file.
  for (const auto& [id, control] : controls.Stated()) file.Write(control);
  for (int number = 0; XciScreenRecord & screen : screens.Filled()) {
    // Numbered here rather than in ReadScreen, so that the records that fill gaps get their
    // numbers too.
    screen.number = ScreenId{number++};
    file.Write(screen);
  }
  for (const XciPointerDefinition& pointer : pointers.Filled()) file.Write(pointer);
  strings.WriteRecords(file);
  return file.Written();
}

}  // namespace

void PlanInterface(Workshop& workshop) {
  const std::vector<Source> files = workshop.ReadSources("screens");
  const Graphics graphics(workshop, files);
  StringTables strings(files);

  Controls controls(1, std::numeric_limits<int>::max());
  // The research pictures of `powerups` are painted by a stage of their own.
  for (const Source& file : files) {
    file.AllowOnly({"surface", "cursor", "animation", "strings", "control", "screen",
                    "pointer_layer", "powerups"});
    for (const Source& control : file["control"].Items()) {
      controls.Add(control["id"].Int(), control, ReadControl(control, graphics, strings));
    }
  }

  Numbered<XciScreenRecord> screens(0, kLastScreen);
  Numbered<XciPointerDefinition> pointers(0, kLastPointer);
  for (const Source& file : files) {
    for (const Source& screen : file["screen"].Items()) {
      screens.Add(screen["number"].Int(), screen, ReadScreen(screen, controls, strings));
    }
    for (const Source& layer : file["pointer_layer"].Items()) {
      pointers.Add(layer["number"].Int(), layer, ReadPointerLayer(layer));
    }
  }

  // PlanFonts also adds the ini and font files to the workshop while it supplies the records for
  // this product.
  workshop.Add(Product::File("Qel4Gfx.xcg", graphics.Encode(PlanFonts(workshop))));
  workshop.Add(Product::File("Qel4Int.xci", EncodeInterface(controls, screens, pointers, strings)));
  workshop.Add(Product::TextFile("English/" + std::string(kXciStringsFile), strings.Lines()));
}

}  // namespace kv::content
