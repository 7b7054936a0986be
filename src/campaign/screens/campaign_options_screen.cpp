// The campaign's own options, and the restart of the whole campaign.

#include <array>
#include <vector>

#include "audio/sound_sets.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/location_menu.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "core/system/display_modes.h"
#include "core/system/log_file.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/message_box.h"

namespace kv {
namespace {

using namespace campaign_page;

// Shows four campaign options as buttons, lets the player change each through a popup menu, and
// can start the campaign over. A click on an option builds the popup's rows with a matching list
// of values; the pick goes through Store into the campaign's options, and the buttons are then
// captioned anew from there. A pick is handed on at once, while the OK button also saves the
// campaign state. The restart asks in a message box first and leaves this page open with fresh
// values.
constexpr ScreenId kOptionsScreen{363};
constexpr Point kCorner{80, 130};
constexpr int kDepth = 11000;
constexpr ControlId kOk{367};
constexpr ControlId kCancel{368};
constexpr ControlId kRestart{403};
constexpr ControlId kChoice{381};
constexpr ControlId kCaption{12041};
constexpr ControlId kHeading{12012};
constexpr CursorId kBusyCursor{5};

constexpr StringTableId kOptionWords{292};
constexpr StringTableId kLevelWords{293};
constexpr StringTableId kSmallSizes{171};
constexpr StringTableId kLargeSizes{254};
constexpr StringTableId kHeadingWords{314};
constexpr StringTableId kAnswerWords{285};  // "OK", "Yes", "No".
constexpr int kYesWord = 1;
constexpr int kNoWord = 2;

constexpr int kDifficulties = 3;  // Offered here; the file may hold a fourth.
constexpr int kScrollSteps = 3;
constexpr int kFirstScrollWord = 3;
constexpr int kFirstSoundWord = 5;

// The values double as indexes of the kChoice buttons and their captions, so their order must
// match ShowCampaignOptionValues, and kOptionRows must match their number.
enum class OptionRow { kDifficulty, kScrollStep, kScreenSize, kSounds };
constexpr int kOptionRows = 4;

// The battle screen sizes that the campaign can ask for, by size class, with their words.
struct ScreenSizeRow {
  DisplayMode mode;
  StringTableId table;
  int entry;
};
// A row's index is the size class that options.screenSize holds, so reordering the rows would
// change the meaning of values already stored. The words come from two string tables, hence the
// table in each row.
constexpr std::array<ScreenSizeRow, 4> kScreenSizes{{
    {DisplayMode::k800x600, kSmallSizes, 0},
    {DisplayMode::k1024x768, kSmallSizes, 1},
    {DisplayMode::k1280x1024, kLargeSizes, 1},
    {DisplayMode::k1600x1200, kLargeSizes, 2},
}};

ControlRef On(ControlId control, int index = 0) { return {kOptionsScreen, control, index}; }

// Gives indexes into kScreenSizes rather than display modes. The result may have gaps: if only the
// first and third sizes are supported, it is 0 and 2.
std::vector<int> SupportedSizeClasses() {
  std::vector<int> classes;
  for (int size = 0; size < std::ssize(kScreenSizes); ++size) {
    if (TheSupportedModes()[kScreenSizes[size].mode]) classes.push_back(size);
  }
  return classes;
}

// The clamp keeps the index inside the table, so a stored class of 7 shows the word of class 3 and
// a negative one that of class 0.
std::string SizeWord(int sizeClass) {
  const ScreenSizeRow& row = kScreenSizes[std::clamp(sizeClass, 0, 3)];
  return PageString(row.table, row.entry);
}

// Reads the stored options afresh and therefore has to follow each change to them. The scroll
// words share a table with the difficulty words and begin at entry 3, so scroll step 2 shows entry
// 5.
void ShowCampaignOptionValues() {
  const CampaignOptions& options = TheCampaign().options;
  InterfaceSystem& interface = TheInterface();
  interface.SetButtonCaption(On(kChoice, 0), PageString(kLevelWords, options.difficulty));
  interface.SetButtonCaption(On(kChoice, 1),
                             PageString(kLevelWords, kFirstScrollWord + options.scrollStep));
  interface.SetButtonCaption(On(kChoice, 2), SizeWord(options.screenSize));
  interface.SetButtonCaption(On(kChoice, 3),
                             PageString(kOptionWords, kFirstSoundWord + options.sounds));
}

void SaveCampaignOptions() {
  SetCampaignOptions(TheCampaign().options);
  SaveCampaignState();
}

// Changes one field of a copy and hands over the whole set, so the other three options keep their
// values and SetCampaignOptions receives them all together.
void Store(OptionRow row, int value) {
  CampaignOptions options = TheCampaign().options;
  switch (row) {
    case OptionRow::kDifficulty: options.difficulty = value; break;
    case OptionRow::kScrollStep: options.scrollStep = value; break;
    case OptionRow::kScreenSize: options.screenSize = value; break;
    case OptionRow::kSounds: options.sounds = value; break;
  }
  SetCampaignOptions(options);
}

void OfferChoice(int n, Point at) {
  std::string rows;
  std::vector<int> values;
  // Rows and values grow only here, in step, so a picked row number finds its value even where the
  // values have gaps. With size classes 0 and 2 on offer, picking row 1 stores values[1], which is
  // 2.
  auto add = [&](std::string word, int value) {
    rows += word + "\n";
    values.push_back(value);
  };
  // The cast is valid because the event handler passes only indexes from 0 to kOptionRows - 1.
  const OptionRow row = static_cast<OptionRow>(n);
  switch (row) {
    case OptionRow::kDifficulty:
      for (int level = 0; level < kDifficulties; ++level)
        add(PageString(kLevelWords, level), level);
      break;
    case OptionRow::kScrollStep:
      for (int step = 0; step < kScrollSteps; ++step)
        add(PageString(kLevelWords, kFirstScrollWord + step), step);
      break;
    case OptionRow::kScreenSize:
      for (const int size : SupportedSizeClasses()) add(SizeWord(size), size);
      break;
    case OptionRow::kSounds:
      for (int value = 0; value < 2; ++value)
        add(PageString(kOptionWords, kFirstSoundWord + value), value);
      break;
  }
  // The row and the values are captured by copy, since the answer may come when this function's
  // locals are gone. A pick outside the list, such as a negative one, changes nothing, and neither
  // does one that arrives after the options page has closed.
  ShowPopupMenu(rows, at, [row, values](int picked) {
    if (picked < 0 || picked >= std::ssize(values) ||
        !TheInterface().IsInterfaceScreenOpen(kOptionsScreen))
      return;
    PlayClickSound();
    Store(row, values[picked]);
    ShowCampaignOptionValues();
  });
}

void RestartCampaign() {
  PlayClickSound();
  DisplaySystem& display = TheDisplay();
  // The present cursor is kept and put back at the end. Nothing in between returns early, not even
  // when the campaign fails to start, so the busy cursor does not stay behind.
  const CursorId cursor = display.GetDisplayCursor();
  display.SetDisplayCursor(kBusyCursor);
  // The old files go before the new campaign starts; the other way round, the deletion could take
  // what the new start had written. A failed start is only logged, and the map and this page are
  // refreshed all the same.
  DeleteCampaignFiles();
  if (!StartNewCampaign()) WriteLogLine("Campaign: the campaign could not begin again");
  UpdateCampaignMapCaptions(true);
  SetCampaignMapStatusText("");
  MoveHeroMarker();  // The campaign begins again at its start, and the map has scrolled there.
  ShowCampaignOptionValues();
  display.SetDisplayCursor(cursor);
}

// The first button is No, and true in the callback stands for keeping the campaign as it is. Only
// false, the answer of the second button, restarts it.
void AskForRestart() {
  ShowMessageBox({.title = PageString(kOptionWords, 0),
                  .lines = {PageString(kHeadingWords, 6)},
                  .firstButton = PageString(kAnswerWords, kNoWord),
                  .secondButton = PageString(kAnswerWords, kYesWord),
                  .onAnswer = [](bool keep) {
                    if (!keep) RestartCampaign();
                  }});
}

void HandleCampaignOptionsEvent(const InterfaceEvent& event) {
  // While a popup is open this page ignores its events, so a click or Esc meant for the popup can
  // neither close the page nor open a second choice.
  if (TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu)) return;
  if (event.IsClickOn(kOk)) {
    PlayClickSound();
    SaveCampaignOptions();
    CloseCampaignPage(kOptionsScreen);
  } else if (event.IsClickOn(kCancel) || (event.kind == InterfaceEventKind::kEventKey &&
                                          event.Key() == InterfaceKeyCode::kEscape)) {
    CloseCampaignPage(kOptionsScreen);
  } else if (event.IsClickOn(kChoice) && event.index >= 0 && event.index < kOptionRows) {
    PlayClickSound();
    OfferChoice(event.index, event.position);
  } else if (event.IsClickOn(kRestart)) {
    PlayClickSound();
    AskForRestart();
  }
}

}  // namespace

void OpenCampaignOptionsScreen() {
  SetCampaignMapStatusText("");
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kOptionsScreen, kCorner, kDepth, HandleCampaignOptionsEvent))
    return;
  interface.SetTopScreenModal();
  for (const ControlId button : {kOk, kCancel, kRestart})
    interface.SetButtonState(On(button), ControlState::kNormal);
  // The caption of row n is entry 1 + n of the option words, because entry 0 is the title of the
  // restart question.
  for (int row = 0; row < kOptionRows; ++row) {
    interface.SetButtonState(On(kChoice, row), ControlState::kNormal);
    interface.SetButtonCaptionPlacement(On(kChoice, row), CaptionPlacement::kLeft);
    interface.SetLabelText(On(kCaption, row), PageString(kOptionWords, 1 + row));
  }
  interface.SetControlValue(On(kHeading), 1);
  interface.SetLabelText(On(kHeading), PageString(kHeadingWords, 3));
  ShowCampaignOptionValues();
}

}  // namespace kv
