// The options of the game that the main menu offers: the battle's screen, speed, sound and habits.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "audio/music.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "battle/battle_display.h"
#include "core/settings/options.h"
#include "core/system/system_info.h"
#include "core/text/format.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/main_menu.h"

namespace kv {
namespace {

constexpr ControlId kHeading{21591};
constexpr ControlId kCaption{21596};  // One for each choice.
constexpr ControlId kChoice{662};
constexpr ControlId kBlood{663};
constexpr ControlId kSpacePauses{664};
constexpr ControlId kTips{665};
constexpr ControlId kMachine{21597};
constexpr ControlId kClose{666};

constexpr StringTableId kCaptions{480};
constexpr StringTableId kScreenSizes{481};
constexpr StringTableId kSpeeds{482};
constexpr StringTableId kVolumes{483};
constexpr StringTableId kScrollRates{484};
constexpr StringTableId kMachineWords{485};

constexpr int kDepth = 1100;
constexpr int kChoiceCount = 5;
// The five scrolling choices are 1 to 5 tiles a step, as the battle's own options give them.
constexpr int kSlowestScrollRate = 1;
// The sounds' volume runs from 0 to 127; its five choices are steps of a quarter.
constexpr int kSoundVolumeStep = 32;
constexpr int kLoudest = 127;

// Rounds to the nearest step: 15 gives choice 0, 16 gives 1, and 127 gives 143 / 32 = 4. The clamp
// keeps odd stored values within the five choices.
int SoundVolumeChoice(int volume) {
  return std::clamp((volume + kSoundVolumeStep / 2) / kSoundVolumeStep, 0, 4);
}

// Each row of choices: its words, and where the choice lives in the options.
struct OptionRow {
  StringTableId words;
  int count;
  int (*get)(const GameOptions& options);
  // Takes a choice counted from 0 and turns it into the value that the option stores; get does the
  // reverse.
  void (*set)(GameOptions& options, int choice);
};

// A row's place here is also the index of its button and caption on the screen, so reordering the
// rows means reordering the caption strings too.
constexpr std::array<OptionRow, kChoiceCount> kRows{{
    {kScreenSizes, 4, [](const GameOptions& o) -> int { return o.resolutionSelected; },
     [](GameOptions& o, int c) {
       o.resolutionSelected = static_cast<std::int16_t>(c);
       // Setters with a second call like this one make the choice take effect at once, not only
       // when the screen closes.
       SetResolutionClass(c);
     }},
    {kSpeeds, 5, [](const GameOptions& o) -> int { return o.gameSpeed; },
     [](GameOptions& o, int c) { o.gameSpeed = static_cast<std::int16_t>(c); }},
    {kVolumes, 5, [](const GameOptions& o) -> int { return o.musicVolume; },
     [](GameOptions& o, int c) {
       o.musicVolume = static_cast<std::int16_t>(c);
       SetMusicVolume(c);
     }},
    {kVolumes, 5, [](const GameOptions& o) -> int { return SoundVolumeChoice(o.overallVolume); },
     [](GameOptions& o, int c) {
       // Choice 4 would be 128, so it is capped at 127, which SoundVolumeChoice still reads back
       // as 4.
       o.overallVolume = static_cast<std::int16_t>(std::min(c * kSoundVolumeStep, kLoudest));
       ApplyInterfaceVolumes();
     }},
    {kScrollRates, 5,
     [](const GameOptions& o) -> int {
       // A stored rate of 3 shows as choice 2 and is written back as 3. Rates outside 1 to 5 show
       // as the nearest end.
       return std::clamp(o.scrollRate - kSlowestScrollRate, 0, kChoiceCount - 1);
     },
     [](GameOptions& o, int c) {
       o.scrollRate = static_cast<std::int16_t>(c + kSlowestScrollRate);
     }},
}};

// Pairs each check box with its field in the options, so that showing, enabling and toggling share
// one list.
constexpr std::array kChecks{std::pair{kBlood, &GameOptions::blood},
                             std::pair{kSpacePauses, &GameOptions::spacebarPauses},
                             std::pair{kTips, &GameOptions::tipOfTheDay}};

// The soundtrack that was playing when the screen opened, to tell whether the player changed it.
std::string soundtrackAtOpen;

ControlRef On(ControlId control, int index = 0) { return {screen::kOptions, control, index}; }

std::string Word(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

void ShowChoices() {
  InterfaceSystem& interface = TheInterface();
  const GameOptions& options = TheOptions();
  for (int row = 0; row < kChoiceCount; ++row) {
    const OptionRow& choice = kRows[row];
    // The clamp guards the string lookup against a stored value outside the row's range. Only the
    // caption is affected; the option keeps its value until the player picks another.
    interface.SetButtonCaption(
        On(kChoice, row), Word(choice.words, std::clamp(choice.get(options), 0, choice.count - 1)));
  }
  for (const auto& [control, field] : kChecks)
    interface.SetControlValue(On(control), options.*field);
}

// The choices drop down from the row's button.
void OfferChoice(int row) {
  const OptionRow& choice = kRows[row];
  std::string rows;
  // The words are added in order of choice, so the position picked in the list can be handed to
  // the row's setter as it is.
  for (int index = 0; index < choice.count; ++index) rows += Word(choice.words, index) + "\n";
  const XciControlItem* const button = TheInterface().FindScreenControl(On(kChoice, row));
  if (button == nullptr) return;
  // The row is captured by value because the list may report its pick after this function has
  // returned.
  ShowDropList(rows, button->Area(), [row](int picked) {
    // A negative pick changes nothing, and neither does one that comes after the options screen
    // has closed.
    if (picked < 0 || !TheInterface().IsInterfaceScreenOpen(screen::kOptions)) return;
    PlayClickSound();
    kRows[row].set(TheOptions(), picked);
    ShowChoices();
  });
}

void CloseOptions() {
  PlayClickSound();
  ApplySoundtrackChoice(true);
  TheInterface().CloseInterfaceScreen(screen::kOptions);
}

void OnOptionsEvent(const InterfaceEvent& event) {
  // While the drop list is open, events of the screen beneath are ignored, so a click there can
  // neither open a second list nor close the options.
  if (TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu)) return;
  if (event.kind == InterfaceEventKind::kEventToggled) {
    for (const auto& [control, field] : kChecks) {
      if (event.control == control) TheOptions().*field = event.value != 0;
    }
    PlayClickSound();
  } else if (event.IsClickOn(kChoice)) {
    // All the choice buttons share one control number; the index tells which row was clicked.
    OfferChoice(event.index);
  } else if (event.IsClickOn(kClose)) {
    CloseOptions();
  }
}

std::string DescribeMachine() {
  // Static, so the machine is examined on the first call only and later openings reuse the result.
  static const SystemInfo machine;
  return Format(Word(kMachineWords, 0), machine.GetSystemInfoCpuName(),
                machine.GetSystemInfoMemoryMb());
}

}  // namespace

void ApplySoundtrackChoice(bool restart) {
  // The options are saved whether or not the music is to restart.
  SaveOptionsToRegistry();
  const std::string chosen = TheOptions().musicIniFile.Text();
  // The music is read again only if the soundtrack's name differs from the remembered one. The
  // name is then remembered in either case, so a second call without a new choice does not restart
  // it.
  if (restart && chosen != soundtrackAtOpen) ReadMusicConfig(true);
  soundtrackAtOpen = chosen;
  ApplyInterfaceVolumes();
}

void ShowOptionsScreen() {
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(screen::kOptions, {}, kDepth, OnOptionsEvent)) return;
  // Recorded before the player can change anything; CloseOptions later compares against it through
  // ApplySoundtrackChoice.
  soundtrackAtOpen = TheOptions().musicIniFile.Text();
  ChooseReverbProvider(TheSoundSystem(), TheOptions());
  interface.SetTopScreenModal();
  interface.SetLabelText(On(kHeading), Word(kCaptions, 0));
  interface.SetLabelAlignment(On(kHeading), TextAlignment::kCentre);
  for (int row = 0; row < kChoiceCount; ++row) {
    // String 0 of the table is the heading, so the caption of row 0 is string 1.
    interface.SetLabelText(On(kCaption, row), Word(kCaptions, row + 1));
    interface.SetButtonState(On(kChoice, row), ControlState::kNormal);
  }
  for (const auto& [control, field] : kChecks)
    interface.SetButtonState(On(control), ControlState::kNormal);
  interface.SetLabelText(On(kMachine), DescribeMachine());
  interface.SetButtonState(On(kClose), ControlState::kNormal);
  // Fills in the current values; it is called again after each pick from a drop list.
  ShowChoices();
}

}  // namespace kv
