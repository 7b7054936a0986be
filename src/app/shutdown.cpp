/*
 * Takes the program apart after a normal run or a failed start. Both ways end in
 * DestroyComponents, but the orderly one first stops the music, page flipping, videos and the main
 * loop's timer, and deletes the battle world.
 */
#include "app/shutdown.h"

#include "app/application.h"
#include "app/game_tables.h"
#include "app/main_loop.h"
#include "app/startup.h"
#include "audio/music.h"
#include "audio/sample_bank.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "battle/battle_world.h"
#include "core/archives/xcr_manager.h"
#include "core/safe_point.h"
#include "core/system/log_file.h"
#include "core/system/process_state.h"
#include "display/display_system.h"
#include "display/fonts/font_system.h"
#include "display/interface/interface_system.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

// Each goes before those that it uses.
void DestroyComponents() {
  WriteLogLine("Close sound systems");
  // The bank's samples are the sound system's sounds, and go with them.
  ShutdownSampleBank();
  Component<SoundSystem>::Destroy();
  WriteLogLine("Close interface system");
  Component<InterfaceSystem>::Destroy();
  WriteLogLine("Close graphics system");
  Component<DisplaySystem>::Destroy();
  WriteLogLine("Close resource system");
  Component<XcrManager>::Destroy();
  WriteLogLine("Close comms system");
  Component<NetSession>::Destroy();
  WriteLogLine("Close database systems");
  FreeGameTables();
  DisposeObjectCreationMutex();
  TheMultiplayerLog() = {};
  Component<FontSystem>::Destroy();
}

}  // namespace

// Scratch files go with the platform, which removes their whole folder.
void ShutdownApplication() {
  WriteLogSeparator();
  WriteLogLine("Closing game down");
  SetTaskSwitching(true);
  WriteLogLine("Stop Music");
  StopMusic();
  ShutdownMusicSystem();
  WriteLogLine("Stop page flipping");
  // Has to happen while the display system still exists; DestroyComponents destroys it further
  // down.
  TheDisplay().StopFlipThread();
  WriteLogLine("Close video system");
  ShutdownVideoPlayers();
  WriteLogLine("Kill timers");
  StopMainLoop();
  WriteLogLine("Free up display systems");
  DeleteBattleWorld(SpriteBankFate::kDelete);
  ReachSafePoint();

  // The closing lines can still be logged after this, because DestroyComponents resets the
  // multiplayer log but not the start-up log.
  DestroyComponents();
  WriteLogLine("Game Successfully shut down!");
  WriteLogSeparator();
}

// StartApplication comes here when either phase has failed, so some components may never have been
// created. The log is reset first because DestroyComponents writes a line for nearly every system
// it closes.
void AbandonStartup() {
  TheStartupLog() = {};
  ShutdownMusicSystem();
  DestroyComponents();
}

}  // namespace kv
