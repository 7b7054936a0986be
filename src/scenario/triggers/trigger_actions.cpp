// What a trigger does when it fires: its count, the table of action kinds, flags and sounds.

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "audio/sound_system.h"
#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "net/authority.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/triggers/trigger_firing.h"
#include "scenario/triggers/trigger_kind_table.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"

namespace kv {
namespace {

using enum TriggerActionKind;

// Carries out a trigger's actions once something has decided that it fires. RunTriggerActions
// checks the record, counts the firing, announces the count and then walks the action slots in
// order, calling the routine of each kind through kActionsByKind. The routine gets a TriggerFiring
// that names the side, trigger and slot. Flag and sound actions go back into the manager, which
// reads the same slot again by its numbers. An action may end the battle, so the walk asks about
// that after each one.
constexpr int kSoundWindowTiles = 25;
constexpr int kPlacedSound = 1;
constexpr int kFullVolumeSound = 1;
constexpr int kClearsFlag = 1;

void SetFlag(TriggerFiring& firing) {
  firing.manager.ApplyTriggerFlagAction(firing.trigger, firing.slot);
}

void EndLocally(TriggerFiring& firing, void (*end)()) {
  // A target side that is already out gets neither victory nor defeat, and the command panel stays
  // as it was.
  if (IsSideOut(firing.action.targetSide)) return;
  if (HasCommandPanel()) {
    SetCommandPanelValue(GetSelectionKind());
    RefreshCommandPanel();
  }
  end();
}

void Victory(TriggerFiring& firing) { EndLocally(firing, TriggerVictory); }
void Defeat(TriggerFiring& firing) { EndLocally(firing, TriggerDefeat); }

void PlaySound(TriggerFiring& firing) {
  firing.manager.PlayTriggerSoundAction(firing.side, firing.trigger, firing.slot);
}

void EndScenario(TriggerFiring&) { EndScenarioAndReset(); }

void SetComputerLevel(TriggerFiring& firing) {
  const ComputerLevelMessage message{.side = firing.B(), .level = firing.A()};
  if (message.IsValid()) SendGameMessage(message);
}

using ActionRow = TriggerKindRow<TriggerActionKind, void (*)(TriggerFiring& firing)>;
constexpr bool kHeldByPause = true;  // Waits while the game is paused.

// The size must match the number of rows. A row too few would leave a default one with kind 0 and
// no routine, and the index would hand that out for kind 0.
constexpr std::array<ActionRow, 30> kActionRows{{
    {kAreaDamage, AreaDamage},
    {kGiveResources, GiveResources},
    {kSetFlag, SetFlag},
    {kVictory, Victory, kHeldByPause},
    {kDefeat, Defeat, kHeldByPause},
    {kCreateUnits, CreateUnits},
    {kCastEffect, CastEffect},
    {kPlaySound, PlaySound},
    {kPlaceScenery, PlaceScenery},
    {kRemoveScenery, RemoveScenery},
    {kGiveHeroMana, GiveHeroMana},
    {kStartRain, StartRain},
    {kStopRain, StopRain},
    {kChangeDaylight, ChangeDaylight},
    {kEndScenario, EndScenario, kHeldByPause},
    {kCreateNamedUnit, CreateNamedUnit},
    {kShowTutorialPanel, ShowTutorialPanel},
    {kAskTutorialQuestion, AskTutorialQuestion},
    {kMoveView, MoveView},
    {kHighlightNamed, HighlightNamed},
    {kRevealArea, RevealArea},
    {kStartConversation, StartConversation, kHeldByPause},
    {kStartCountdown, StartCountdown},
    {kDeselectNamedUnit, DeselectNamedUnit},
    {kShowHintCallout, ShowHintCallout},
    {kSetComputerLevel, SetComputerLevel},
    {kShowScore, ShowScore},
    {kHideScore, HideScore},
    {kSetScore, SetScore},
    {kAddScore, AddScore},
}};

// Covers kinds 0 to 34. It is built at compile time, so a row whose kind is 35 or more stops the
// build. It keeps pointers into kActionRows, which therefore has to live as long as it does.
constexpr TriggerKindIndex<ActionRow, 35> kActionsByKind(kActionRows);

const ActionRow* FindActionRow(TriggerActionKind kind) { return kActionsByKind.Find(kind); }

bool IsHeldByPause(const TriggerRecord& record) {
  // One held action holds the whole record: a sound beside a victory waits with it. Slots out of
  // use do not count.
  return std::ranges::any_of(record.actions, [](const TriggerAction& action) {
    const ActionRow* row = FindActionRow(action.kind);
    return action.inUse && row && row->marked;
  });
}

}  // namespace

// The sides an action is for; those of mode 0 are all six, whatever their state.
std::vector<PlayerId> TargetSides(const TriggerAction& action) {
  std::vector<PlayerId> sides;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    switch (action.targetMode) {
      case TriggerTargetMode::kFirstSide:
      case TriggerTargetMode::kOneSide:
        // A target side outside the range gives an empty list here, while in the modes below it
        // excludes nobody.
        if (side == action.targetSide) sides.push_back(side);
        break;
      case TriggerTargetMode::kAllButFirstSide:
      case TriggerTargetMode::kAllButOneSide:
        if (side != action.targetSide) sides.push_back(side);
        break;
      default: sides.push_back(side);
    }
  }
  return sides;
}

void TriggerManager::RunTriggerActions(PlayerId side, int trigger) {
  TriggerTable& table = TheTriggerTable();
  if (!active_ || !IsTriggerIndex(trigger)) return;
  TriggerRecord& record = table.records[trigger];
  if (record.done) return;
  // Leaves before the count is raised, so a held firing uses up nothing of the limit.
  if (GetGameSpeed() == GameSpeed::kPaused && IsHeldByPause(record)) return;

  ++record.fireCount;
  // With a limit of 3 the third firing closes the trigger. A limit of 0 is not met, because the
  // count has just been raised, so such a trigger stays open.
  record.done = record.fireCount == record.fireLimit;
  // The count and the done mark are settled before the actions run, so an action that leads back
  // to this trigger after its last firing finds it closed.
  SendGameMessage(
      TriggerCountMessage{.trigger = trigger, .done = record.done, .fireCount = record.fireCount});

  for (int slot = 0; slot < kActionsPerTrigger; ++slot) {
    TriggerAction& action = record.actions[slot];
    if (!action.inUse) continue;
    if (const ActionRow* row = FindActionRow(action.kind)) {
      // Refers to the slot in the table, not to a copy, so what a routine changes in the action
      // stays changed.
      TriggerFiring firing{*this, side, trigger, slot, action};
      row->rule(firing);
    }
    // The battle may have ended under this action; what is left of the record waits for nobody.
    if (HasBattleEnded()) return;
  }
}

void TriggerManager::ApplyTriggerFlagAction(int trigger, int action) {
  if (!IsTriggerIndex(trigger) || !IsTriggerActionIndex(action)) return;
  const TriggerAction& flagAction = TheTriggerTable().records[trigger].actions[action];
  const int flag = flagAction.value;
  // kAllFlags passes the range test because SetTriggerConditionFlag treats it apart from the
  // numbered flags.
  if (flag != kAllFlags && (flag < 0 || flag >= kTriggerFlagCount)) return;
  SetTriggerConditionFlag(flag, flagAction.parameter != kClearsFlag);
}

void TriggerManager::PlayTriggerSoundAction(PlayerId side, int trigger, int action) {
  if (!IsTriggerIndex(trigger) || !IsTriggerActionIndex(action)) return;
  const TriggerAction& sound = TheTriggerTable().records[trigger].actions[action];
  // Played here only for the local player's own event; the host sends its message below in either
  // case.
  if (IsLocalPlayer(side) && HasMapView()) {
    const Cell centre = TheMapView().GetViewCentreTile();
    Cell heard = centre;
    bool audible = true;
    if (sound.parameter == kPlacedSound) {
      heard = sound.tile;
      // The limit itself is outside: with the centre at column 100, column 124 is within the
      // window and 125 is not.
      audible = std::abs(sound.tile.x - centre.x) < kSoundWindowTiles &&
                std::abs(sound.tile.y - centre.y) < kSoundWindowTiles;
    }
    SoundFileOptions options;
    // ResolveTriggerSound chose this source when the trigger was armed. For a loose file it also
    // put the path into the name, without the .wav that is added below.
    options.source = static_cast<SoundSource>(sound.extra);
    const ChannelId channel = TheSoundSystem().PlaySoundFile(sound.name.Text() + ".wav", options);
    // A placed sound far from the view is still heard, as it was started.
    if (audible) {
      // A value of 1 keeps the starting volume, but the pan is still set.
      if (sound.value != kFullVolumeSound) {
        TheSoundSystem().SetChannelVolume(channel, GetVolumeAtTile(heard));
      }
      TheSoundSystem().SetChannelPan(channel, GetPanAtColumn(heard.x));
    }
  }
  if (IsSessionHost()) {
    SendGameMessage(TriggerSoundMessage{.action = action, .side = side, .trigger = trigger});
  }
}

}  // namespace kv
