// The journal screen: two entries side by side, paged two at a time, all of them or only the
// important ones.

#include <algorithm>

#include "audio/sound_sets.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_map_view.h"
#include "campaign/cut_scenes.h"
#include "campaign/location_menu.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "platform/files.h"

namespace kv {
namespace {

using namespace campaign_page;

// Shows the journal as two columns and moves through it by the index of the left entry. Opening
// reads the file into a full list and a list of copies of the important entries, each with its own
// position; a single flag decides which pair the paging, drawing and video code works on. Input
// events change the position or the flag, then ask for a redraw and bring the buttons up to date.
// The lists live in one shared state that is emptied and filled again at each opening.
constexpr ScreenId kJournalScreen{369};
constexpr ControlId kJournalClose{406};
constexpr ControlId kBack{407};
constexpr ControlId kFirst{408};
constexpr ControlId kForward{409};
constexpr ControlId kLast{410};
constexpr ControlId kVideo{411};
constexpr ControlId kImportantOnly{412};
constexpr Point kCorner{121, 100};
constexpr int kDepth = 11000;
constexpr int kVideoShown = 10;

constexpr SurfaceId kBand{728};
constexpr SurfaceId kFrame{729};
constexpr Rect kBandArea{217, 502, 365, 30};
constexpr Rect kFrameArea{144, 499, 520, 35};
constexpr int kBandLevel = 6;

constexpr FontId kHeadingFont{21};
constexpr FontId kJournalFont{31};
constexpr int kColumns = 2;
// Added once for the right column: headings are centred at 260 and 540, texts start at 170 and
// 450.
constexpr int kColumnStep = 280;
constexpr int kHeadingCentre = 260;
constexpr int kHeadingLine = 145;
constexpr int kTextLeft = 170;
constexpr int kFirstTextLine = 195;
constexpr int kTextStep = 20;
constexpr int kWrapWidth = 200;
constexpr int kLastTextLine = 420;  // Lines below it would run off the page.

// Each first index names the entry in the left column. It stays at 0 or above, and at most at the
// list's size less two when there are more than two entries, so both columns are filled whenever
// the list allows it.
struct JournalScreenState {
  std::vector<JournalEntry> all;
  std::vector<JournalEntry> important;
  int firstAll = 0;
  int firstImportant = 0;
  bool importantOnly = false;
  bool open = false;
};
JournalScreenState journal;

ControlRef On(ControlId control, int index = 0) { return {kJournalScreen, control, index}; }

// Returns the list itself, not a copy. Together with First it is how the rest of the screen
// follows the filter, so the two must choose by the same flag.
std::vector<JournalEntry>& Shown() {
  return journal.importantOnly ? journal.important : journal.all;
}
int& First() { return journal.importantOnly ? journal.firstImportant : journal.firstAll; }
int Total() { return static_cast<int>(Shown().size()); }
// The last page ends with the newest entry instead of starting at an even index. Five entries give
// 3, which shows the entries at 3 and 4; lists of up to two give 0.
int LastPage(const std::vector<JournalEntry>& list) {
  return std::max(static_cast<int>(list.size()) - 2, 0);
}

void Redraw() { TheInterface().RedrawInterfaceScreen(kJournalScreen); }

void UpdateJournalButtons() {
  InterfaceSystem& interface = TheInterface();
  const int first = First();
  const int total = Total();
  for (int column = 0; column < kColumns; ++column) {
    const int entry = first + column;
    // The bounds test comes first because the right column has no entry when the list is empty or
    // holds just one.
    const bool hasVideo = entry < total && !Shown()[entry].video.empty();
    interface.MoveInterfaceControl(On(kVideo, column),
                                   {.depth = hasVideo ? kVideoShown : kButtonHidden});
    interface.SetButtonState(On(kVideo, column),
                             hasVideo ? ControlState::kNormal : ControlState::kDisabled);
  }
  const bool atStart = total <= 2 || first == 0;
  // With five entries, position 2 still allows a step forward, since 2 + 2 is below 5, while
  // position 3 is the end.
  const bool atEnd = total <= 2 || first + 2 >= total;
  for (const ControlId button : {kBack, kFirst})
    interface.SetButtonState(On(button), atStart ? ControlState::kDisabled : ControlState::kNormal);
  for (const ControlId button : {kForward, kLast})
    interface.SetButtonState(On(button), atEnd ? ControlState::kDisabled : ControlState::kNormal);
}

void CloseJournal() {
  CloseCampaignPage(kJournalScreen);
  journal.open = false;
}

// Escape closes without the click sound. The paging functions redraw by themselves but leave the
// buttons alone, so each branch that moves the position has to call UpdateJournalButtons
// afterwards.
void HandleJournalScreenEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventKey && event.Key() == InterfaceKeyCode::kEscape) {
    CloseJournal();
    return;
  }
  const bool toggled = event.kind == InterfaceEventKind::kEventToggled;
  if (event.kind != InterfaceEventKind::kEventClick && !toggled) return;
  if (event.control == kJournalClose) {
    PlayClickSound();
    CloseJournal();
  } else if (event.control == kBack) {
    PlayClickSound();
    PageJournalBack();
    UpdateJournalButtons();
  } else if (event.control == kFirst) {
    PlayClickSound();
    First() = 0;
    Redraw();
    UpdateJournalButtons();
  } else if (event.control == kForward) {
    PlayClickSound();
    PageJournalForward();
    UpdateJournalButtons();
  } else if (event.control == kLast) {
    PlayClickSound();
    First() = LastPage(Shown());
    Redraw();
    UpdateJournalButtons();
  } else if (event.control == kVideo && !toggled) {
    PlayJournalEntryVideo(event.index);
  } else if (event.control == kImportantOnly) {
    PlayClickSound();
    // Both lists go to their newest entries before the flag changes, so switching the filter does
    // not keep the old reading position in either of them.
    journal.firstAll = LastPage(journal.all);
    journal.firstImportant = LastPage(journal.important);
    journal.importantOnly = TheInterface().GetControlValue(On(kImportantOnly)) != 0;
    Redraw();
    UpdateJournalButtons();
  }
}

void DrawEntry(const JournalEntry& entry, int column) {
  DisplaySystem& display = TheDisplay();
  const int offset = kColumnStep * column;
  display.DrawTextCentred(kHeadingFont, {kHeadingCentre + offset, kHeadingLine}, entry.heading);
  int y = kFirstTextLine;
  for (const std::string& paragraph : entry.paragraphs) {
    if (paragraph.empty()) break;
    for (const std::string& line : WrapPageText(paragraph, kWrapWidth)) {
      // Lines start at 195 and are 20 apart, so the twelfth, at 415, is the last that fits. The
      // return drops the rest of the entry, later paragraphs included.
      if (y > kLastTextLine) return;
      display.DrawTextLeft(kJournalFont, {kTextLeft + offset, y}, line);
      y += kTextStep;
    }
    // A second step after the last line leaves one blank line between paragraphs, which also
    // counts towards the twelve.
    y += kTextStep;
  }
}

}  // namespace

// The full list is replaced but the important one is added to, so ClearJournalEntries has to run
// first or the important entries would appear twice. An unreadable file leaves both lists as they
// are.
void ReadCampaignJournal() {
  const std::string path = CampaignJournalFile();
  const std::optional<std::string> text = path.empty() ? std::nullopt : ReadTextFile(path);
  if (!text) return;
  journal.all = ParseJournalEntries(*text);
  for (const JournalEntry& entry : journal.all) {
    if (entry.important) journal.important.push_back(entry);
  }
}

void ClearJournalEntries() {
  journal.all.clear();
  journal.important.clear();
  journal.firstAll = 0;
  journal.firstImportant = 0;
}

// The entries are cleared before the screen opens and read only once it has, so a failed opening
// leaves an empty journal and the open mark off. The filter flag is reset together with its
// control, and the positions are set after reading because they depend on the list sizes.
void OpenJournalScreen() {
  journal.open = true;
  ClearJournalEntries();
  DisplaySystem& display = TheDisplay();
  display.EnsureSurfaceLoaded(kBand);
  display.EnsureSurfaceLoaded(kFrame);
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kJournalScreen, kCorner, kDepth, HandleJournalScreenEvent)) {
    journal.open = false;
    return;
  }
  interface.SetTopScreenModal();
  for (const ControlId button : {kJournalClose, kBack, kFirst, kForward, kLast, kImportantOnly})
    interface.SetButtonState(On(button), ControlState::kNormal);
  interface.SetControlValue(On(kImportantOnly), 0);
  SetCampaignMapStatusText("");
  ReadCampaignJournal();
  journal.importantOnly = false;
  journal.firstAll = LastPage(journal.all);
  journal.firstImportant = LastPage(journal.important);
  UpdateJournalButtons();
}

// Back from position 3 goes to 1 and then to 0, so pages need not start at even positions.
void PageJournalBack() {
  First() = std::max(First() - 2, 0);
  Redraw();
}

// The upper limit keeps two entries in view: with five, forward from 2 goes to 3, not 4. The outer
// limit of 0 is for lists shorter than two, where the total less two is negative.
void PageJournalForward() {
  First() = std::max(std::min(First() + 2, Total() - 2), 0);
  Redraw();
}

// The column is checked before the entry is looked up, so a column without an entry or a video
// does nothing.
void PlayJournalEntryVideo(int column) {
  const int entry = First() + column;
  if (column < 0 || entry >= Total() || Shown()[entry].video.empty()) return;
  PlayCampaignCutScene(Shown()[entry].video);
}

// The pointer leads to the screen's own list. Its contents change when the journal is cleared or
// read again, and a page fetched earlier does not follow a change of the filter.
JournalPage GetJournalPage() { return {&Shown(), First()}; }

void DrawJournalScreen() {
  // A video replayed from the journal has the screen to itself.
  if (!journal.open || !IsCampaignCutSceneIdle()) return;
  DisplaySystem& display = TheDisplay();
  display.BlitSurfaceBlended(kBand, Rect::At({}, kBandArea.Extent()), kScreen, kBandArea.TopLeft(),
                             false, kBandLevel);
  // The frame is drawn after the band because it covers the band's whole area and would otherwise
  // lie beneath it.
  display.BlitSurfaceKeyed(kFrame, Rect::At({}, kFrameArea.Extent()), kScreen,
                           kFrameArea.TopLeft());
  const std::vector<JournalEntry>& shown = Shown();
  for (int column = 0; column < kColumns; ++column) {
    const int entry = First() + column;
    if (entry >= static_cast<int>(shown.size())) break;
    DrawEntry(shown[entry], column);
  }
}

}  // namespace kv
