/*
 * Brings the game up in two phases, each a chain of steps that ends with false at the first one
 * that reports a failure. The first phase claims the user folder, opens the log, applies the
 * command line and loads the texts, and so gives the second its switches and messages. The second
 * goes from settings and archives to display, interface and fonts, since later steps read what
 * earlier ones have set up. Sound is not a step of its own: it starts while the display is being
 * opened, through a callback.
 */
#include "app/startup.h"

#include <array>
#include <utility>

#include "app/first_screen.h"
#include "app/game_tables.h"
#include "app/main_loop.h"
#include "app/owner_draw.h"
#include "app/standard_archives.h"
#include "app/startup_error.h"
#include "audio/music.h"
#include "audio/sound_sets.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "battle/panel/help_level.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/settings/registry_key.h"
#include "core/settings/remembered_choices.h"
#include "core/system/heap.h"
#include "core/system/log_file.h"
#include "core/system/process_state.h"
#include "core/system/switches.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/fonts/font_system.h"
#include "display/interface/interface_system.h"
#include "net/session/net_session.h"
#include "scenario/victory.h"

namespace kv {
namespace {

constexpr SurfaceId kTitlePicture{3};

constexpr int kSettlingWaitMs = 500;
// Desktop width in pixels; the height is logged but not tested. A desktop 700 wide passes and one
// of 699 is refused.
constexpr int kNarrowestDesktop = 700;

// Each font with the narrower one that stands in when a text does not fit.
constexpr auto kFontFamilies = std::to_array<std::pair<FontId, FontId>>({
    {FontId{1}, FontId{5}},
    {FontId{3}, FontId{7}},
    {FontId{5}, FontId{2}},
    {FontId{8}, FontId{6}},
    {FontId{6}, FontId{2}},
    {FontId{7}, FontId{2}},
    {FontId{13}, FontId{14}},
    {FontId{29}, FontId{28}},
});

void BeginLogChapter(std::string_view title) {
  WriteLogSeparator();
  WriteLogLine("%s", title);
}

bool CheckDesktop() {
  const std::optional<Desktop> desktop = ThePlatform().DescribeDesktop();
  if (!desktop) return PrepareSilentStartupError("there is no display");
  WriteLogLine("Testing game resolution (desktop res = %dx%d)", desktop->width, desktop->height);
  if (desktop->width >= kNarrowestDesktop) return true;
  WriteLogLine("Displaying Res-too-low message");
  return PrepareDesktopTooSmallError();
}

// Needs the settings key, which StartFiles ensures first, and the switches, which phase 1 has
// taken from the command line.
void LoadSettings() {
  WriteLogLine("Reading Help Status");
  LoadHelpScreenFlags();

  // These two never outlast a run.
  WriteLogLine("Reading Advanced Options");
  LoadAdvancedOptions();
  TheAdvancedOptions().tournamentMode = false;
  TheAdvancedOptions().iAmTheGreatest = false;

  WriteLogLine("Reading Standard Options");
  LoadOptionsFromRegistry();
  GameOptions& options = TheOptions();
  // The switch overrides the loaded options in memory, so it has to follow the load. With sound3d
  // off and the provider empty, Start3DSound returns before it opens anything.
  if (TheSwitches().simpleSound) {
    options.sound3d = options.eaxOn = options.eaxAvailable = options.environmentalSounds = false;
    options.provider3d = {};
  }
  // The stored speed lies one below the enumerator: a stored 1 gives GameSpeed 2. The help level
  // is cast as it stands.
  SetGameSpeed(static_cast<GameSpeed>(options.gameSpeed + 1));
  SetHelpLevel(static_cast<HelpLevel>(options.helpLevel));
}

bool StartFiles() {
  BeginLogChapter("Initializing files & directories");
  CreateUserFolders();
  if (!EnsureSettingsKey()) return PrepareStartupError(StartupError::kSettings);
  LoadSettings();

  WriteLogLine("Checking hero data file");
  const std::string heroArchive = JoinPath(GetUserFolder(), "HeroData.xcr");
  // Copied only when the user folder has no hero archive, so a file that is already there keeps
  // its contents on later runs.
  if (!FileExists(heroArchive)) CopyFileOver("Data\\Data.xcr", heroArchive);
  WriteLogLine("Files have been successfully initialized");
  return true;
}

void StartComms() {
  BeginLogChapter("Initializing Comms System");
  Component<NetSession>::Create();
  if (TheSwitches().multiplayerLog) {
    WriteLogLine("Comms System logging is active");
    TheMultiplayerLog() = LogFile(FindFreeMultiplayerLogName("Vorundale_Multiplayer_%03d.log"));
    TheMultiplayerLog().ControlLogFile(LogControl::kSeparator);
    TheMultiplayerLog().ControlLogFile(LogControl::kSeparator);
  }
  WriteLogLine("Comms System been successfully initialized");
}

// Has to come before StartGraphics, which hands the archives to the display.
bool StartResources() {
  BeginLogChapter("Initializing Resources");
  Component<XcrManager>::Create().InitXcrManager();
  if (!MountStandardArchives()) return false;
  WriteLogLine("Resources have been successfully initialized");
  return true;
}

void Start3DSound(SoundSystem& sound) {
  WriteLogLine("Checking for 3d provider");
  const GameOptions& options = TheOptions();
  // A missing provider or a switched-off option is no failure: start-up goes on without 3D sound.
  if (options.provider3d.IsEmpty() || !options.sound3d) return;
  WriteLogLine("Using provider: <%s>", options.provider3d);
  sound.Open3DSoundProvider(options.provider3d);
  WriteLogLine("Checking for EAX");
  WriteLogLine(options.eaxOn ? "Setting EAX on" : "Setting EAX off");
  if (!options.eaxOn) sound.SetEaxEnvironment(EaxRoom::kOff);
  sound.Enable3DSound(options.eaxOn);
}

// Handed to the display system as its afterWindow hook, so it runs while StartGraphics is still
// inside OpenDisplaySystem. The sound error it prepares comes first, and a display error that
// StartGraphics adds afterwards does not replace it.
bool OnMainWindowCreated() {
  const LogSection section;
  WriteLogLine("Main Window has been created");
  WriteLogLine("Initializing sound system");
  SoundSystem& sound =
      Component<SoundSystem>::Create(SoundSystem::kDefaultChannelCount, TheSwitches().soundEnabled);
  WriteLogLine("Opening channels");
  if (!sound.OpenSoundOutput(true)) {
    WriteLogLine("Failed!");
    return PrepareStartupError(StartupError::kSoundOutput);
  }
  Start3DSound(sound);
  WriteLogLine("Initializing music system");
  StartMusicSystem();
  WriteLogLine("Sound system complete");
  return true;
}

bool StartGraphics() {
  BeginLogChapter("Initializing the graphics system");
  DisplaySystem& display = Component<DisplaySystem>::Create();
  if (!display.OpenDisplaySystem({.configFile = "Qel4Gfx.xcg",
                                  .mode = kMenuDisplayMode,
                                  .archives = &TheArchives(),
                                  .cacheBudget = TheMemoryBudget().displayCacheInMenus,
                                  .afterWindow = OnMainWindowCreated})) {
    const DisplayError error = display.GetDisplayLastError();
    return PrepareSilentStartupError(
        error == DisplayError::kWindowFailed
            ? "no window can be opened"
            : Format("the display fails with error %d", ToIndex(error)));
  }
  WriteLogLine("Setting gamma levels");
  // Reads an option that LoadSettings has filled in, which is one reason why StartFiles comes
  // before the graphics.
  display.SetDisplayGamma(GammaLevels::ForOption(TheOptions().gammaCorrection));
  return true;
}

bool StartInterface() {
  BeginLogChapter("Initializing the interface system");
  InterfaceSystem& interface = Component<InterfaceSystem>::Create();
  WriteLogLine("Using the following language directory: <%s>", LanguageFolder());
  interface.SetInterfaceLanguageFolder(LanguageFolder());
  if (!interface.LoadInterfaceSystem("Qel4Int.xci", DispatchOwnerDraw)) {
    return PrepareStartupError(StartupError::kInterface);
  }
  interface.SetInterfaceTimerCallback(OnInterfaceTimer);
  WriteLogLine("Interface system successfully initialized");
  return true;
}

bool StartFonts() {
  BeginLogChapter("Initializing the font system");
  if (!TheFonts().InitFontSystem(LanguageFile("Font.ini"))) {
    return PrepareStartupError(StartupError::kFonts);
  }
  WriteLogLine("Font system successfully initialized");
  return true;
}

// Expects the display and the interface to be open, so phase 2 calls it only after those steps
// have succeeded.
void PrepareFirstUse() {
  WriteLogLine("Initial file caching");
  TheDisplay().EnsureSurfaceLoaded(kTitlePicture);
  TheDisplay().SetDisplayCursor(cursor::kOverControl);
  ResetInterfaceSoundHandles();
  LoadBasicInterfaceSounds();
  LoadTextTables();

  WriteLogLine("Defining font families");
  // The pairs overlap and form chains: font 1 names 5, and 5 names 2. Fonts 2, 14 and 28 end them,
  // for they have no entry of their own.
  for (const auto& [font, narrower] : kFontFamilies)
    TheInterface().DefineFontFamily(font, narrower);

  WriteLogLine("Performing state initialization");
  ForgetLastEndSound();
  SetTaskSwitching(false);
  WriteLogLine("Task switching is OFF");
  InitVideoSystem();
  WriteLogLine("Video System Initialized");
}

}  // namespace

bool StartupPhase1(std::string_view commandLine) {
  // Asked before the log is opened, which would wipe out that of the copy that is running.
  MakeFolder(GetUserFolder());
  // The folder is made first, so that there is something to claim. A refusal is taken for a
  // running copy, and its error is silent because the texts are not loaded yet.
  if (!ThePlatform().ClaimFolder(GetUserFolder())) {
    return PrepareSilentStartupError("it is already running");
  }
  TheStartupLog() = LogFile("Startup.log");
  Component<FontSystem>::Create();
  ThePlatform().Wait(kSettlingWaitMs);
  WriteLogLine("Starting Kestrava Vorundale III");
  CreateObjectCreationMutex();

  WriteLogLine("Parsing the command line: <%s>", commandLine);
  ApplyCommandLineSwitches(commandLine);
  WriteLogLine("Initializing string library");
  // Has to come before CheckDesktop, whose error looks up its caption and message at once.
  LoadGameTexts();
  ProbeDirect3DModes();
  return CheckDesktop();
}

bool StartupPhase2() {
  SetBattleRunning(true);
  // StartGraphics takes its cache size from this budget.
  ComputeMemoryBudget();
  if (!StartFiles()) return false;
  StartComms();
  // The chain stops at the first false, so a step runs only when those before it have succeeded.
  if (!StartResources() || !StartGraphics() || !StartInterface() || !StartFonts()) return false;
  PrepareFirstUse();
  if (!LoadRuleTables()) return false;

  StartMainLoop();
  WriteLogLine("Timer Event Initialized");
  EnterFirstScreen();
  return true;
}

void SetTaskSwitching(bool on) { ThePlatform().AllowScreenSaver(on); }

}  // namespace kv
