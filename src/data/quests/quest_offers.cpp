// How a site draws a quest from its file, and what a hero who visits it is shown.

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quest_file.h"
#include "data/quests/quests.h"
#include "data/table_files.h"
#include "heroes/random_names.h"
#include "panels/hero_panels.h"
#include "scenario/victory.h"
#include "world/buildings/building.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr std::string_view kQuestArchive = "Quest.xcr";
constexpr std::string_view kQuestTexts = "Quest.cfg";
constexpr TextId kNothingOfferedText{187};
constexpr int kBannerDuration = 7;
// Both the highest roll of the dice and the value of an offered cell, so a chance of 100 always
// succeeds.
constexpr int kAlwaysOffered = 100;

// The cell of a quest's table that each race always gets, as (row, column).
constexpr std::array<std::pair<int, int>, kRaceCount> kRaceCells{{{0, 0},
                                                                  {1, 0},
                                                                  {2, 0},
                                                                  {0, 1},
                                                                  {1, 1},
                                                                  {2, 1},
                                                                  {0, 2},
                                                                  {1, 2},
                                                                  {2, 2},
                                                                  {1, 2},
                                                                  {1, 0},
                                                                  {2, 2},
                                                                  {0, 0},
                                                                  {1, 1},
                                                                  {2, 0},
                                                                  {2, 0}}};

// Only the machine of the side's own player shows the message.
void TellNothingOffered(PlayerId side) {
  if (!IsLocalPlayer(side) || !HasGameViewOverlays()) return;
  TheGameViewOverlays().SetOverlayMessageText(GetGameString(kNothingOfferedText));
  TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentredShort, kBannerDuration,
                                           /*colour=*/-1);
}

// Replaces each chance by the result of its roll, 100 or 0. A chance of 30 succeeds on a roll of
// 30 or less, and a chance of 0 never does, since the lowest roll is 1.
void FillRaceTable(QuestDefinition& quest, PlayerId side) {
  const auto race = static_cast<std::size_t>(GetSideRace(side));
  // A race outside the table uses the first pair. This covers a negative value too, because the
  // cast turns it into a huge one.
  const std::pair<int, int> own = kRaceCells[race < kRaceCells.size() ? race : 0];
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      std::int16_t& cell = quest.terms.raceTable[row][column];
      // The cell of the side's own race is tested first, so it is offered without a roll.
      const bool offered = std::pair{row, column} == own || RollDice(1, kAlwaysOffered, 0) <= cell;
      cell = offered ? kAlwaysOffered : 0;
    }
  }
}

// Tells three cases apart: the side's quest comes from this site, it comes from elsewhere, or the
// side has none. Only the second clears the flag, and the mode returned with it carries no
// meaning.
QuestPanelMode ModeForVisit(PlayerId side, const BuildingLogicObject& site,
                            const QuestDefinition& offered, bool& shown) {
  const QuestRecord& record = GetSideQuest(side);
  shown = true;
  // The owner must match as well: a site that has changed hands since the quest was accepted no
  // longer counts as its giver.
  if (record.active && record.giver == site.GetObjectId() &&
      record.giverOwner == site.GetObjectOwner()) {
    return IsQuestComplete(side, record.definition) ? QuestPanelMode::kFulfilled
                                                    : QuestPanelMode::kUnderWay;
  }
  if (record.active) {
    shown = false;
    return QuestPanelMode::kOffer;
  }
  // Only a gathering quest is tested for being fulfilled before it is accepted.
  const bool met = offered.terms.kind == QuestKind::kGather && IsQuestComplete(side, offered);
  return met ? QuestPanelMode::kOfferAlreadyMet : QuestPanelMode::kOffer;
}

}  // namespace

// Everything that can fail comes before the site is changed, so a false result leaves its earlier
// quest and state as they were.
bool OfferSiteQuest(BuildingLogicObject& site, PlayerId side) {
  const QuestSite& state = site.questSite;
  // While the site cools down, a draw goes ahead only at the exact time in offerTime. Without a
  // cool-down the time doesn't matter.
  if (state.coolingDown && state.offerTime != GetGameClock()) return false;
  const std::string code = site.GetObjectCode().Text();
  const std::optional<std::string> bytes = ReadArchiveText(kQuestArchive, code + ".dat");
  if (!bytes) return false;
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  const std::optional<QuestFile> file = ParseQuestFile(
      ByteSpan(data, bytes->size()), Format("%s in %s", code + ".dat", kQuestArchive));
  if (!file) return false;

  std::vector<int> candidates;
  for (int i = 0; i < static_cast<int>(file->entries.size()); ++i) {
    const QuestFile::Entry& entry = file->entries[i];
    // The list holds places in the file and not the entries themselves, because the texts are
    // keyed by place.
    if (entry.enabled && CanOfferQuest(side, entry.terms.terms)) candidates.push_back(i);
  }
  if (candidates.empty()) return false;
  // The tutorial takes the first candidate, so its quest doesn't depend on the dice. Otherwise the
  // roll less 1 is an index: three candidates give 0, 1 or 2.
  const int drawn = GetGameMode() == GameMode::kTutorial
                        ? 0
                        : RollDice(1, static_cast<int>(candidates.size()), -1);
  // If entries 0, 2 and 5 can be offered, a draw of 1 picks entry 2.
  const int index = candidates[std::clamp<int>(drawn, 0, static_cast<int>(candidates.size()) - 1)];

  // Without the texts the quest is still offered, with its name and texts empty.
  const std::string texts = ReadLanguageText(kQuestTexts).value_or("");
  auto quest = std::make_shared<QuestDefinition>(
      BuildQuestDefinition(file->entries[index].terms, code, index, texts));
  FillRaceTable(*quest, side);
  // The site shares this object, so the name that is put in below appears in the site's quest as
  // well.
  site.quest = quest;
  SetQuestOfferState(site, QuestOfferState::kOffered);
  // A naming set beyond the known ones falls back to set 0.
  NameQuestPerson(*quest,
                  GenerateRandomName(static_cast<NamingSet>(
                      quest->setting.namingSet < kNamingSetCount ? quest->setting.namingSet : 0)));
  return true;
}

// True means that the visit has something to show, also for a side that plays on another machine.
// False means that the battle is decided, that the site has nothing to offer, or that the side is
// busy with a quest from elsewhere.
bool HeroVisitSite(UnitLogicObject& hero, BuildingLogicObject& site) {
  if (IsBattleDecided()) return false;
  const PlayerId side = hero.GetObjectOwner();
  // A quest that is already on offer is kept for the next visitor, and a new one is drawn only
  // when there is none.
  if (!site.questSite.onOffer || !site.quest) {
    if (!OfferSiteQuest(site, side)) {
      TellNothingOffered(side);
      return false;
    }
  }
  bool shown = false;
  const QuestPanelMode mode = ModeForVisit(side, site, *site.quest, shown);
  if (!shown) return false;
  // The panels belong to the local player, so for other sides the visit ends here as a success.
  if (!IsLocalPlayer(side)) return true;
  if (HasMapView()) {
    TheMapView().CloseMapViewPanel();
    TheMapView().OpenMapViewPanel(CreateQuestPanel(mode, *site.quest, &site));
  }
  if (HasCommandPanel()) RefreshCommandPanel(true);
  return true;
}

}  // namespace kv
