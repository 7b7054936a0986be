// The messages about whole sides: their stocks, their heroes, the weather and the figures that the
// host keeps for everybody.

#include "net/handlers/sides.h"

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "data/experience.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/handlers/triggers.h"
#include "net/messages/hero_row.h"
#include "net/messages/session.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/statistics.h"

namespace kv {

// Sends the whole stored row, in contrast to SendPlayerSummaryMessage, which picks out a few
// fields of it. A side that is not a player sends nothing.
void SendPlayerHeroRecord(PlayerId side) {
  if (!IsPlayer(side)) return;
  SendGameMessage(PlayerHeroRecordMessage{.side = side, .row = GetPlayerHeroRow(side)});
}

// Lays the received row over a copy of the local one and stores the result only when that has
// worked.
void HandlePlayerHeroRecordMessage(const PlayerHeroRecordMessage& message) {
  // Only the fields that travel replace those of the row; the others stay as they are here.
  PlayerHeroRecordMessage merged{.side = message.side, .row = GetPlayerHeroRow(message.side)};
  // Writing the message out and reading it back into the copy is what does the merging: a field
  // that is not written is not read either, so it keeps its local value. If the reading fails, the
  // stored row has not been touched yet.
  if (!ReadRecord(WriteRecord(message), merged)) return;
  PlayerHeroRow& row = EditPlayerHeroRow(message.side);
  row = merged.row;
  // Worked out here from the level that has just arrived, so it has to come after the row is
  // replaced, or it would be overwritten.
  row.levelStartExperience = GetHeroLevelExperience(row.level);
  SyncHeroToPlayerTable(nullptr, message.side);
}

void HandleChatMessage(const ChatMessage& message) {
  if (HasGameViewOverlays()) TheGameViewOverlays().ShowReceivedChatMessage(message);
}

// The amounts are a change and not a total, so each message must be carried out exactly once on a
// machine. HandlePlayerResourcesMessage sets the total instead.
void HandleGainResourcesMessage(const GainResourcesMessage& message) {
  AddSideResources(message.side, message.amounts);
}

void HandleSpendResourcesMessage(const SpendResourcesMessage& message) {
  SpendSideResources(message.side, message.amounts);
}

void HandleWeatherMessage(const WeatherMessage& message) {
  if (HasGameViewOverlays()) TheGameViewOverlays().ApplyWeatherType(message.type);
}

// The machine that runs a side tells the others its stock from time to time.
void SendPlayerResourcesMessage(PlayerId side) {
  if (!IsPlayer(side)) return;
  SendGameMessage(PlayerResourcesMessage{.side = side, .stock = GetSideSlot(side).stock});
}

void HandlePlayerResourcesMessage(const PlayerResourcesMessage& message) {
  // The stock of a side run here is this machine's own, and its copy from elsewhere is older.
  if (IsPlayerRunHere(message.side)) return;
  // Replaces the stock outright, so a repeated message does no harm and a difference that has
  // crept in here is gone afterwards.
  EditSideSlot(message.side).stock = message.stock;
}

void SendPlayerStatsMessage() {
  if (GetGameMode() != GameMode::kMultiplayer || !IsSessionHost()) return;
  PlayerStatsMessage message;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const SideStatistics& figures = GetSideStatistics(side);
    message.unitsKilled[side] = figures.armies.destroyed;
    message.buildingsRazed[side] = figures.buildings.destroyed;
    message.dragonsKilled[side] = figures.armies.dragonsKilled;
    message.titansKilled[side] = figures.armies.titansKilled;
    message.heroesKilled[side] = figures.heroesKilled;
    message.spellsCast[side] = figures.spellsCast;
  }
  // Without a map view the countdown fields keep the values the message starts with.
  if (HasMapView()) {
    const MapView& view = TheMapView();
    message.countdownRunning = view.IsCountdownRunning();
    message.countdownLimit = view.GetCountdownLimit();
    message.countdownElapsed = view.GetCountdownElapsed();
  }
  // The host is where the figures come from, so it does not carry out its own message; the handler
  // returns early on a host as well.
  SendGameMessage(message, {.runHere = false});
}

// The figures are running totals that replace the local ones. If a side has 7 kills here and the
// host says 9, it has 9 afterwards, not 16.
void HandlePlayerStatsMessage(const PlayerStatsMessage& message) {
  if (IsSessionHost()) return;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    SideStatistics& figures = EditSideStatistics(side);
    figures.armies.destroyed = message.unitsKilled[side];
    figures.buildings.destroyed = message.buildingsRazed[side];
    figures.armies.dragonsKilled = message.dragonsKilled[side];
    figures.armies.titansKilled = message.titansKilled[side];
    figures.heroesKilled = message.heroesKilled[side];
    figures.spellsCast = message.spellsCast[side];
  }
  // A countdown that has not started here is not started by the host's figures.
  if (!HasMapView() || !message.countdownRunning || !TheMapView().IsCountdownRunning()) return;
  TheMapView().SetCountdownElapsed(message.countdownElapsed);
  TheMapView().SetCountdownLimit(message.countdownLimit);
}

// Sends only the attributes, the level and the level of each skill; whatever else the row holds
// stays behind.
void SendPlayerSummaryMessage(PlayerId side) {
  if (!IsPlayer(side)) return;
  const PlayerHeroRow& row = GetPlayerHeroRow(side);
  PlayerSummaryMessage message{.side = side, .attributes = row.attributes, .level = row.level};
  for (int skill = 0; skill < kHeroSkillCount; ++skill) {
    message.skillLevels[skill] = row.skills[skill].level;
  }
  SendGameMessage(message);
}

void HandlePlayerSummaryMessage(const PlayerSummaryMessage& message) {
  PlayerHeroRow& row = EditPlayerHeroRow(message.side);
  row.level = message.level;
  for (int skill = 0; skill < kHeroSkillCount; ++skill) {
    row.skills[skill].level = message.skillLevels[skill];
  }
  row.attributes = message.attributes;
  // Comes after the level, skills and attributes are all in place, so that what is passed on is
  // the finished row and not a half-changed one.
  SyncHeroToPlayerTable(nullptr, message.side);
  // A machine without a command panel still takes over the row; only the redrawing is left out.
  if (HasCommandPanel()) {
    InvalidatePanelSection(PanelSection::kHero);
    InvalidatePanelSection(PanelSection::kInfo);
  }
}

}  // namespace kv
