// Whole games, each in a process of its own, in a network namespace that the test makes, where
// one datagram in twenty is lost from the start of the battle on (the start itself, the loading
// and the wait for the others among it): one hosts a map, the others join, some from the list of
// games and some by address, and each person in turn picks a race, a colour and a team of their
// own; then each raises a few soldiers, marches them and buys something; the rows that nobody
// joined are the host's computer players. Once nobody gives orders every machine writes down what
// it sees, and the test compares them; then the joiners resign one after another, the host's
// computers after them, and all must hear the same winner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/ai_players.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/placement.h"
#include "data/sides/side_resources.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/network_players.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_words.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/messages/sides.h"
#include "net/refusals.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "platform/net_transport.h"
#include "scenario/scenario_list.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using namespace network_players;
namespace fs = std::filesystem;

constexpr int kMaxSides = 6;
constexpr int kLossPercent = 5;
constexpr int kBattleMs = 12000;  // Real time from the moment that the soldiers set out.
constexpr std::size_t kSoldiers = 4;
constexpr FourCc kSoldier = "AHBX"_cc;
constexpr int kMarchCells = 6;

// A table of people about one map. Joiners of odd order pick the game from the list, the others
// type the address.
struct Table {
  std::string_view map;
  int sides = 0;
  int people = 0;
};

fs::path reportFolder;
Table table;
int machines = 0;  // The rest of the sides are the host's computer players.

// What the person at each position picks, each a row of its drop list.
constexpr std::array<int, kMaxSides> kRacePicks = {2, 0, 5, 6, 4, 9};
int ColourPick(int position) { return position + 1; }
int TeamPick(int position) { return position + 1; }

// What this machine saw: every 530 that it handled, its own included, with the stock of the side
// straight after; and every result that 450 told, the first winner apart.
struct Watched {
  std::vector<std::string> stocks;
  int winner = -1;
  std::vector<std::string> ends;
  std::map<std::uint32_t, std::map<int, int>> handledBySender;  // Sender, id, count.
};
Watched watched;

std::string StockLine(PlayerId side, const ResourceAmounts& stock) {
  std::ostringstream line;
  line << side;
  for (const Resource resource : kAllResources) line << ' ' << stock[resource];
  return line.str();
}

// A machine's own 530 tells what it sent; another's, what this machine holds once it is handled,
// and that must be what the message said.
void Watch(MessageId id, ByteSpan payload, PeerId sender) {
  ++watched.handledBySender[ToIndex(sender)][ToIndex(id)];
  if (id == MessageId::kPlayerResources) {
    PlayerResourcesMessage message;
    if (!ReadRecord(payload, message)) return;
    const std::string held = StockLine(message.side, GetSideSlot(message.side).stock);
    if (sender == TheNetSession().GetLocalPlayerId()) {
      watched.stocks.push_back("sent " + held);
    } else {
      watched.stocks.push_back("got " + held);
      if (held != StockLine(message.side, message.stock)) watched.stocks.push_back("wrong " + held);
    }
  } else if (id == MessageId::kSideEnd) {
    SideEndMessage message;
    if (!ReadRecord(payload, message)) return;
    watched.ends.push_back(std::to_string(message.side) + (message.won ? " won" : " lost"));
    if (message.won && watched.winner < 0) watched.winner = message.side;
  }
}

fs::path Report(std::string_view kind, int position) {
  return reportFolder / (std::string(kind) + "." + std::to_string(position));
}

void WriteReport(std::string_view kind, int position, const std::vector<std::string>& lines) {
  const fs::path path = Report(kind, position);
  {
    std::ofstream out(path.string() + ".part");
    for (const std::string& line : lines) out << line << '\n';
  }
  fs::rename(path.string() + ".part", path);  // Whole or not at all, for the others who wait.
}

bool AllReported(std::string_view kind) {
  for (int position = 0; position < machines; ++position) {
    if (!fs::exists(Report(kind, position))) return false;
  }
  return true;
}

std::vector<std::string> ReadReport(std::string_view kind, int position) {
  std::ifstream in(Report(kind, position));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Every object that this machine knows, in id order: code, owner and cell.
std::vector<std::string> DescribeObjects() {
  std::vector<std::string> lines;
  for (int index = 0; index < kObjectIdCount; ++index) {
    const LogicObjectBase* object = FindObjectById(ObjectId{index});
    if (object == nullptr) continue;
    const Cell cell = object->GetObjectCell();
    std::ostringstream line;
    line << index << ' ' << object->GetObjectCode().Text() << ' ' << object->GetObjectOwner() << ' '
         << cell.x << ',' << cell.y;
    lines.push_back(line.str());
  }
  return lines;
}

// The sides whose stock comes from another machine.
std::set<std::string> SidesRunElsewhere() {
  std::set<std::string> sides;
  for (PlayerId side = 0; side < table.sides; ++side) {
    if (IsSidePresent(side) && !IsPlayerRunHere(side)) sides.insert(std::to_string(side));
  }
  return sides;
}

bool HasHeardEveryOtherStock() {
  std::set<std::string> heardFrom;
  for (const std::string& line : watched.stocks) {
    if (line.starts_with("got ")) heardFrom.insert(line.substr(4, line.find(' ', 4) - 4));
  }
  return heardFrom == SidesRunElsewhere();
}

int LocalPosition() { return TheNetSession().GetLocalPlayerSlot().value_or(-1); }

// Each joiner resigns once the joiners before it have; the host's side is the last one left.
bool HaveEarlierJoinersResigned(int position) {
  for (int earlier = 1; earlier < position; ++earlier) {
    if (!IsSideOut(TheNetSession().GetSideAtPosition(earlier))) return false;
  }
  return true;
}

// Who sits where in the session, and which row of the set-up each side came from.
std::vector<std::string> DescribeSeats() {
  const NetSession& session = TheNetSession();
  std::vector<std::string> lines{"self " + std::to_string(ToIndex(session.GetLocalPlayerId())) +
                                 " host " + std::to_string(ToIndex(session.GetHostId())) +
                                 " local side " + std::to_string(GetLocalPlayer())};
  for (int position = 0; position < session.GetSlotCount(); ++position) {
    lines.push_back("seat " + std::to_string(position) + " peer " +
                    std::to_string(ToIndex(session.GetPlayerIdAtPosition(position).value())) +
                    " side " + std::to_string(session.GetSideAtPosition(position)));
  }
  for (int row = 0; row < table.sides; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    const ScenarioSideSlot& side = GetSideSlot(row);
    lines.push_back("row " + std::to_string(row) + " kind " + std::to_string(ToIndex(slot.kind)) +
                    " position " + std::to_string(slot.playerId) + " race " +
                    std::to_string(ToIndex(side.race)) + " colour " + std::to_string(side.colour) +
                    " team " + std::to_string(side.team) +
                    (IsComputerPlayer(row) ? " computer" : "") + (IsSideOut(row) ? " out" : ""));
  }
  lines.push_back("mode " + std::to_string(ToIndex(GetBattleInputMode())) + " input " +
                  std::to_string(IsBattleInputEnabled()) + " started " +
                  std::to_string(IsBattleStarted()));
  return lines;
}

// When a machine gives up waiting, what it knew of the others, for the failure's report.
std::vector<std::string> DescribeWhatWasHeard() {
  std::vector<std::string> lines = DescribeSeats();
  for (const auto& [sender, ids] : watched.handledBySender) {
    std::string line = "from " + std::to_string(sender) + ":";
    for (const auto& [id, count] : ids)
      line += " " + std::to_string(id) + "x" + std::to_string(count);
    lines.push_back(line);
  }
  lines.insert(lines.end(), watched.stocks.begin(), watched.stocks.end());
  return lines;
}

std::vector<std::string> DescribeResult() {
  std::vector<std::string> lines{"winner " + std::to_string(watched.winner)};
  for (PlayerId side = 0; side < table.sides; ++side) {
    if (IsSidePresent(side)) {
      lines.push_back("side " + std::to_string(side) + (IsSideOut(side) ? " out" : " in"));
    }
  }
  for (const std::string& end : watched.ends) lines.push_back("told " + end);
  return lines;
}

std::vector<UnitLogicObject*> OwnSoldiers() {
  std::vector<UnitLogicObject*> soldiers;
  for (int index = 0; index < kObjectIdCount; ++index) {
    auto* unit = ObjectAs<UnitLogicObject>(FindObjectById(ObjectId{index}));
    if (unit && unit->GetObjectOwner() == GetLocalPlayer() && !unit->IsHero()) {
      soldiers.push_back(unit);
    }
  }
  return soldiers;
}

// A few soldiers of this machine's side, sent a short march east of their hero. The others see
// them only through the messages of their creation and of their steps.
int RaiseAndMarchSoldiers(GameDriver& game) {
  const auto heroHere = [] { return GetHeroUnit(GetLocalPlayer()) != nullptr; };
  if (!PassUntil(game, heroHere, 10000)) return 56;
  const Cell camp = GetHeroUnit(GetLocalPlayer())->GetObjectCell();
  for (std::size_t soldier = 0; soldier < kSoldiers; ++soldier) {
    const int row = static_cast<int>(soldier) - 2;
    const std::optional<Cell> spot = FindFreeMapSpot({camp.x + 2, camp.y + row});
    if (!spot) return 57;
    RequestCreateUnit(kSoldier, TileToWorldPixelCentre(*spot),
                      InitUnitFromType(GetLocalPlayer(), kSoldier));
  }
  const auto raised = [] { return OwnSoldiers().size() == kSoldiers; };
  if (!PassUntil(game, raised, 10000)) return 58;
  for (UnitLogicObject* unit : OwnSoldiers()) {
    const Cell from = unit->GetObjectCell();
    if (!IssueUnitOrder(*unit, {from.x + kMarchCells, from.y})) return 59;
  }
  return 0;
}

// They think no more, their units finish the step that they are in, and nothing is trained.
void StopTheComputers() {
  DeleteAiPlayerSet();
  for (int index = 0; index < kObjectIdCount; ++index) {
    LogicObjectBase* object = FindObjectById(ObjectId{index});
    if (object == nullptr || !IsComputerPlayer(object->GetObjectOwner())) continue;
    if (auto* unit = ObjectAs<UnitLogicObject>(object)) DropUnitOrders(*unit);
    if (auto* building = ObjectAs<BuildingLogicObject>(object)) CancelBuildingProduction(*building);
  }
}

// How many messages this machine refused from each machine that it heard from.
std::vector<std::string> DescribeRefusals() {
  std::vector<std::string> lines;
  for (const auto& [sender, ids] : watched.handledBySender) {
    lines.push_back("from " + std::to_string(sender) + " refused " +
                    std::to_string(GetRefusedMessageCount(PeerId{sender})));
  }
  return lines;
}

// What every machine does once its battle is under way.
int PlayTheBattle(GameDriver& game) {
  const int position = LocalPosition();
  if (position < 0) return 50;
  WriteReport("started", position, DescribeSeats());
  if (!PassUntil(
          game, [] { return AllReported("started"); }, 90000))
    return 51;
  if (const int failed = RaiseAndMarchSoldiers(game)) return failed;
  // Each buys something of its own, which the others learn of only from its stock.
  const auto spent = static_cast<std::int16_t>(10 * (position + 1));
  SpendSideResources(GetLocalPlayer(), {.gold = spent,
                                        .metal = static_cast<std::int16_t>(spent / 2),
                                        .crystal = static_cast<std::int16_t>(position),
                                        .stone = 5});
  PassForReal(game, kBattleMs);
  // The computers stop with the people, and everyone waits for their last steps to arrive.
  if (position == 0) {
    StopTheComputers();
    PassForReal(game, 4000);
    WriteReport("at rest", 0, {});
  }
  if (!PassUntil(
          game, [] { return fs::exists(Report("at rest", 0)); }, 60000))
    return 61;
  PassForReal(game, 1500);
  // On a busy machine the battle runs slowly and few stocks go out in that time; one from every
  // other side must come through before the report.
  if (!PassUntil(game, HasHeardEveryOtherStock, 60000)) {
    WriteReport("unheard", position, DescribeWhatWasHeard());
    return 60;
  }
  WriteReport("objects", position, DescribeObjects());
  std::vector<std::string> stocks = watched.stocks;
  for (const std::string& line : DescribeSeats()) stocks.push_back(line);
  WriteReport("stocks", position, stocks);
  if (!PassUntil(
          game, [] { return AllReported("stocks"); }, 30000))
    return 52;

  if (position > 0) {
    if (!PassUntil(
            game, [&] { return HaveEarlierJoinersResigned(position); }, 60000))
      return 53;
    SendGameMessage(ResignMessage{.side = GetLocalPlayer()});
  } else if (machines < table.sides) {
    if (!PassUntil(
            game, [] { return HaveEarlierJoinersResigned(machines); }, 60000))
      return 53;
    for (PlayerId side = 0; side < table.sides; ++side) {
      if (IsSidePresent(side) && IsComputerPlayer(side))
        SendGameMessage(ResignMessage{.side = side});
    }
  }
  const bool decided = PassUntil(
      game, [] { return watched.winner >= 0; }, 60000);
  WriteReport("result", position, DescribeResult());
  WriteReport("refused", position, DescribeRefusals());
  if (!decided) return 54;
  // The others may still be waiting for a word from this machine.
  if (!PassUntil(
          game, [] { return AllReported("result"); }, 60000))
    return 55;
  PassForReal(game, 1000);
  return 0;
}

std::optional<int> OwnRow() {
  const int position = LocalPosition();
  for (int row = 0; row < kSetupRowCount; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    if (slot.kind == SetupSlotKind::kHuman && slot.playerId == position) return row;
  }
  return std::nullopt;
}

bool EveryoneIsIn() {
  const auto& slots = TheGameSetup().slots;
  return std::ranges::count(slots, SetupSlotKind::kHuman, &GameSetupSlot::kind) == machines;
}

// Whether the row of the person at this position shows what that person picked.
bool ShowsPicks(int position) {
  for (const GameSetupSlot& slot : TheGameSetup().slots) {
    if (slot.kind != SetupSlotKind::kHuman || slot.playerId != position) continue;
    return slot.race == RaceOfChoice(kRacePicks[position]) &&
           slot.colour == ColourOfChoice(ColourPick(position)) &&
           slot.team == kNoTeam + TeamPick(position);
  }
  return false;
}

// Drops the list of one of the own row's buttons and picks a row of it, once the button is live.
bool Pick(GameDriver& game, ControlId button, int pick) {
  constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};
  constexpr int kDropRowHeight = 20;
  const std::optional<int> row = OwnRow();
  if (!row) return false;
  const ControlRef ref{screen::kGameSetup, button, *row};
  const auto live = [&] {
    const XciControlItem* item = TheInterface().FindScreenControl(ref);
    return item != nullptr && item->state == ControlState::kNormal;
  };
  if (!PassUntil(game, live, 30000)) return false;
  game.Click(ref);
  const XciControlItem* const list = TheInterface().FindScreenControl(kDropList);
  if (list == nullptr) return false;
  game.Click(list->Area().TopLeft() + Point{8, pick * kDropRowHeight + kDropRowHeight / 2});
  return !TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu);
}

// Everyone is in; each person picks in turn, once those before have their picks, as people who
// talk it over would, and sees the host agree.
int PickRaceColourAndTeam(GameDriver& game) {
  if (!PassUntil(game, EveryoneIsIn, 120000)) return 20;
  const int position = LocalPosition();
  const auto earlierHavePicked = [position] {
    for (int earlier = 0; earlier < position; ++earlier) {
      if (!ShowsPicks(earlier)) return false;
    }
    return true;
  };
  if (!PassUntil(game, earlierHavePicked, 120000)) return 21;
  for (int attempt = 0; attempt < 3 && !ShowsPicks(position); ++attempt) {
    if (!Pick(game, setup_screen::kRace, kRacePicks[position])) return 22;
    if (!Pick(game, setup_screen::kColour, ColourPick(position))) return 23;
    if (!Pick(game, setup_screen::kTeam, TeamPick(position))) return 24;
    (void)PassUntil(
        game, [position] { return ShowsPicks(position); }, 10000);
  }
  return ShowsPicks(position) ? 0 : 25;
}

int Host(GameDriver& game) {
  WatchHandledMessages(Watch);
  game.Click(kHostButton);
  if (!PassUntil(game, IsGameSetupScreenOpen)) return 1;
  const std::optional<int> row =
      TheScenarioList().FindScenarioByFileName(std::string(table.map) + ".SCN");
  if (!row) return 2;
  const XciControlItem* list = TheInterface().FindScreenControl(kScenarioList);
  game.Click(list->Area().TopLeft() + Point{40, *row * kListRowHeight + kListRowHeight / 2});
  if (TheGameSetup().scenarioName != table.map) return 3;
  const auto allJoined = [] {
    for (int row = 1; row < table.sides; ++row) {
      const SetupSlotKind joined =
          row < machines ? SetupSlotKind::kHuman : SetupSlotKind::kComputer;
      if (TheGameSetup().slots[row].kind != joined) return false;
    }
    return true;
  };
  if (!PassUntil(game, allJoined, 120000)) return 4;
  if (const int failed = PickRaceColourAndTeam(game)) return failed;
  if (!PassUntil(game, AreAllPlayersReady, 120000)) return 5;
  // The joining runs on a sound network; the start and the battle on a poor one.
  SetIncomingDatagramLoss(kLossPercent);
  const auto startable = [] {
    const XciControlItem* start = TheInterface().FindScreenControl(kStartButton);
    return start != nullptr && start->state == ControlState::kNormal;
  };
  if (!PassUntil(game, startable, 60000)) return 7;
  game.Click(kStartButton);
  if (!PassUntil(game, IsBattleUnderWay, 120000)) return 6;
  return PlayTheBattle(game);
}

// The games that answer on the local network; the first is picked and joined.
bool JoinFromTheList(GameDriver& game) {
  constexpr ControlRef kGameList{kConnection, ControlId{5404}};
  const auto picked = [&] {
    const XciControlItem* list = TheInterface().FindScreenControl(kGameList);
    if (list == nullptr) return false;
    game.Click(list->Area().TopLeft() + Point{20, kListRowHeight / 2});
    return TheInterface().GetListSelection(kGameList) == 0;
  };
  if (!PassUntil(game, picked, 30000)) return false;
  // The list tells how many places the host's map has.
  const std::string places = " of " + std::to_string(table.sides) + " players)";
  if (!TheInterface().GetListSelectionText(kGameList).value_or("").ends_with(places)) return false;
  game.Click(kJoinButton);
  return PassUntil(game, IsGameSetupScreenOpen);
}

// The joiners come one after another, as people would.
Steps Joiner(int order) {
  return [order](GameDriver& game) {
    WatchHandledMessages(Watch);
    LetTheHostOpen(game);
    PassForReal(game, 1500 * order);
    const bool joined = order % 2 == 1 ? JoinFromTheList(game) : JoinByAddress(game, "127.0.0.1");
    if (!joined) return 11;
    const auto knowsTheMap = [] {
      return TheGameSetup().scenarioName == table.map && TheGameSetup().scenarioIndex >= 0;
    };
    if (!PassUntil(game, knowsTheMap)) return 12;
    if (const int failed = PickRaceColourAndTeam(game)) return failed;
    SetIncomingDatagramLoss(kLossPercent);
    if (!StayReadyUntilTheBattle(game, 180000)) return 13;
    return PlayTheBattle(game);
  };
}

constexpr std::array<std::string_view, kMaxSides> kHeroes = {"Ysolde", "Brannoc", "Temmeric",
                                                             "Aurel",  "Vashti",  "Corwen"};
constexpr std::array<Race, kMaxSides> kRaces = {
    Race::kDwarf, Race::kBarbarian, Race::kDwarf, Race::kBarbarian, Race::kDwarf, Race::kBarbarian};

int RunAll() {
  std::vector<pid_t> children{RunInChild(kHeroes[0], kRaces[0], Host)};
  for (int order = 1; order < machines; ++order) {
    children.push_back(RunInChild(kHeroes[order], kRaces[order], Joiner(order)));
  }
  int first = 0;
  for (std::size_t position = 0; position < children.size(); ++position) {
    const int result = Outcome(children[position]);
    if (result != 0) std::fprintf(stderr, "machine %zu stopped at step %d\n", position, result);
    if (first == 0) first = result;
  }
  return first;
}

// The games run in a child with a network of its own, with a pair of linked interfaces beside
// loopback, so that a search of the local network finds the host. From the start on, the
// transport of every game throws away one datagram in twenty of those that reach it, as a poor
// network would.
int RunInLossyNamespace() {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) _exit(77);
    if (std::system("ip link add kv0 type veth peer name kv1 && "
                    "ip addr add 10.77.0.1/24 brd + dev kv0 && "
                    "ip link set kv0 up && ip link set kv1 up") != 0) {
      _exit(77);
    }
    _exit(RunAll());
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 98;
  return WEXITSTATUS(status);
}

// Each 530 that a machine handled left it with the stock that the side's runner had sent.
void ExpectStocksAgree() {
  std::map<std::string, std::set<std::string>> sentBySide;
  std::map<std::string, std::string> lastSent;
  for (int position = 0; position < machines; ++position) {
    for (const std::string& line : ReadReport("stocks", position)) {
      if (line.starts_with("sent ")) {
        const std::string stock = line.substr(5);
        const std::string side = stock.substr(0, stock.find(' '));
        sentBySide[side].insert(stock);
        lastSent[side] = stock.substr(stock.find(' '));
      }
    }
  }
  EXPECT_EQ(sentBySide.size(), std::size_t(table.sides)) << "every side's runner reports its stock";
  // Each side bought something of its own, so no two runners sent the same stock.
  std::set<std::string> lastStocks;
  for (const auto& [side, stock] : lastSent) lastStocks.insert(stock);
  EXPECT_EQ(lastStocks.size(), lastSent.size());
  for (int position = 0; position < machines; ++position) {
    std::set<std::string> heardFrom;
    for (const std::string& line : ReadReport("stocks", position)) {
      EXPECT_FALSE(line.starts_with("wrong ")) << "machine " << position << ": " << line;
      if (!line.starts_with("got ")) continue;
      const std::string stock = line.substr(4);
      const std::string side = stock.substr(0, stock.find(' '));
      heardFrom.insert(side);
      EXPECT_TRUE(sentBySide[side].contains(stock)) << "machine " << position << " holds " << stock;
    }
    // A stock goes out every few seconds and may be lost, so some of each side's arrive; the host
    // runs the computers' sides.
    const std::size_t runHere = position == 0 ? 1 + table.sides - machines : 1;
    EXPECT_EQ(heardFrom.size(), table.sides - runHere) << "machine " << position;
  }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTooSlowForTheWaits = true;
#else
constexpr bool kTooSlowForTheWaits = false;
#endif

// The rows of the set-up as each machine began its battle with them.
std::vector<std::string> StartedRows(int position) {
  std::vector<std::string> rows;
  for (const std::string& line : ReadReport("started", position)) {
    if (line.starts_with("row ")) rows.push_back(line);
  }
  return rows;
}

// Every machine began with the same sides, and each person's side with that person's picks.
void ExpectPicksAgree() {
  const std::vector<std::string> hostRows = StartedRows(0);
  for (int position = 1; position < machines; ++position) {
    EXPECT_EQ(StartedRows(position), hostRows) << "machine " << position;
  }
  std::set<std::string> seen;
  for (int position = 0; position < machines; ++position) {
    const std::string picks = " position " + std::to_string(position) + " race " +
                              std::to_string(ToIndex(RaceOfChoice(kRacePicks[position]))) +
                              " colour " + std::to_string(ColourOfChoice(ColourPick(position))) +
                              " team " + std::to_string(kNoTeam + TeamPick(position));
    const bool found = std::ranges::any_of(hostRows, [&](const std::string& row) {
      return row.find(" kind 1" + picks) != std::string::npos;
    });
    EXPECT_TRUE(found) << "the side of position " << position << " has its picks";
  }
}

void PlayAndCompare(Table played) {
  table = played;
  machines = played.people;
  char folder[] = "/tmp/network_players_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  reportFolder = folder;
  const int result = RunInLossyNamespace();
  if (result == 77) GTEST_SKIP() << "network namespaces are not available here";
  ASSERT_EQ(result, 0);

  ExpectPicksAgree();
  const std::vector<std::string> hostObjects = ReadReport("objects", 0);
  EXPECT_GE(hostObjects.size(), table.sides + machines * kSoldiers);
  for (int position = 1; position < machines; ++position) {
    EXPECT_EQ(ReadReport("objects", position), hostObjects) << "machine " << position;
  }
  ExpectStocksAgree();
  const std::vector<std::string> hostResult = ReadReport("result", 0);
  // The one side still in is the winner that everyone was told of.
  std::vector<std::string> stillIn;
  for (const std::string& line : hostResult) {
    if (line.ends_with(" in")) stillIn.push_back(line.substr(5, line.size() - 8));
  }
  ASSERT_EQ(stillIn.size(), 1u);
  EXPECT_EQ(hostResult.front(), "winner " + stillIn.front());
  for (int position = 1; position < machines; ++position) {
    EXPECT_EQ(ReadReport("result", position), hostResult) << "machine " << position;
  }
  // Nothing that an honest machine sends is refused.
  for (int position = 0; position < machines; ++position) {
    const std::vector<std::string> refused = ReadReport("refused", position);
    EXPECT_GE(refused.size(), std::size_t(machines - 1)) << "machine " << position;
    EXPECT_THAT(refused, testing::Each(testing::EndsWith(" refused 0"))) << "machine " << position;
  }
  if (!testing::Test::HasFailure())
    fs::remove_all(reportFolder);  // Otherwise it shows what went wrong.
}

TEST(NetworkBattle, ThreePeopleJoinedFromTheListAndByAddressPickTheirOwnAndAgreeToTheEnd) {
  if (kTooSlowForTheWaits) GTEST_SKIP() << "the checking build is too slow for three games";
  PlayAndCompare({.map = "Three Wells", .sides = 3, .people = 3});
}

TEST(NetworkBattle, SixPeopleAgreeOnTheWorldAndTheStocksAndEndWithOneWinnerDespiteLostPackets) {
  if (kTooSlowForTheWaits) GTEST_SKIP() << "the checking build is too slow for six games";
  PlayAndCompare({.map = "Sixfold Crown", .sides = 6, .people = 6});
}

TEST(NetworkBattle, FourPeopleAndTwoComputersAgreeAndEndWithOneWinnerDespiteLostPackets) {
  if (kTooSlowForTheWaits) GTEST_SKIP() << "the checking build is too slow for four games";
  PlayAndCompare({.map = "Sixfold Crown", .sides = 6, .people = 4});
}

}  // namespace
}  // namespace kv
