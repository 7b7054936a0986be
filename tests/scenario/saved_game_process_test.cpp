// A saved battle taken up by a process that never saw it, and saves that die half-way through.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/input/game_command.h"
#include "core/files/folders.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/stored_record.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/spells/casting.h"
#include "net/creation.h"
#include "platform/files.h"
#include "scenario/saved_games/save_envelope.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_path.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;
constexpr FourCc kManAtArms = "AHKX"_cc;
constexpr FourCc kLancer = "AHDX"_cc;
constexpr FourCc kKnightLord = "AHHX"_cc;
constexpr FourCc kGoblin = "AOSX"_cc;
constexpr FourCc kBarracks = "BPKB"_cc;
constexpr FourCc kWatchtower = "BWTC"_cc;
constexpr std::string_view kHero = "Orlaith";
constexpr int kPlayedOnMs = 5000;

// The child's side of the handover: where it finds the saved game and where it leaves its own.
constexpr const char* kLoadFromVariable = "VORUNDALE_LOAD_FROM";
constexpr const char* kSaveToVariable = "VORUNDALE_SAVE_TO";
constexpr std::string_view kSavedAtOnce = "at_once.kv3";
constexpr std::string_view kSavedAgain = "again.kv3";
constexpr std::string_view kSavedLater = "later.kv3";
constexpr std::string_view kBattleSaved = "saved.txt";
constexpr std::string_view kBattleLoaded = "loaded.txt";

Bytes ReadRealFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

bool WriteRealFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// The plain form of a saved game, by way of a game path of this process.
Bytes Unwrapped(const Bytes& envelope) {
  const std::string wrapped = JoinPath(GetTempFolder(), "compared.kv3");
  const std::string plain = JoinPath(GetTempFolder(), "compared.bin");
  if (!ReplaceFile(wrapped, envelope) || !UnwrapSaveFile(wrapped, plain)) return {};
  return ReadWholeFile(plain).value_or(Bytes{});
}

SavedGameHeader HeaderOf(const Bytes& plain) {
  SavedGameHeader header;
  if (plain.size() >= SavedGameHeader::kStoredSize) {
    static_cast<void>(ReadRecord(ByteSpan(plain).first(SavedGameHeader::kStoredSize), header));
  }
  return header;
}

// What a loaded battle must give back, one line for each object by its id. A unit that was dying
// when the game was saved does not come back, and the objects are placed again in another order.
std::string DescribeBattle() {
  std::map<int, std::string> lines;
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (const LogicObjectBase& object : ObjectsOf(owner)) {
      if (object.IsDying() || object.GetObjectId() == kNoObject) continue;
      const Cell cell = object.GetObjectCell();
      std::string line = object.GetObjectCode().Text() + " of " + std::to_string(owner) + " at " +
                         std::to_string(cell.x) + "," + std::to_string(cell.y) + " with " +
                         std::to_string(object.GetHitPoints()) +
                         (object.IsObjectStowed() ? " inside" : "");
      if (const UnitLogicObject* unit = AsUnit(&object)) {
        line += " orders " + std::to_string(unit->orders.Count());
      }
      if (const BuildingLogicObject* building = AsBuilding(&object)) {
        line += " garrison " + std::to_string(building->garrison.count) + " production " +
                std::to_string(building->productionQueue.Count()) + " at " +
                std::to_string(building->record.production.percent) + "%";
      }
      lines[static_cast<int>(object.GetObjectId())] = line;
    }
  }
  std::string text = "clock " + std::to_string(GetGameClock()) + "\n";
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    const ResourceAmounts& stock = GetSideSlot(side).stock;
    text += "side " + std::to_string(side) + " has " + std::to_string(stock.gold) + " " +
            std::to_string(stock.metal) + " " + std::to_string(stock.crystal) + " " +
            std::to_string(stock.stone) + " and " + std::to_string(GetPlayerResearchCount(side)) +
            " researches\n";
  }
  for (const auto& [id, line] : lines) text += std::to_string(id) + ": " + line + "\n";
  return text;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Alike, but that a unit on the move may stand a cell from where it stood: it takes up its step
// again from the cell that its pixel lies in.
void ExpectSameBattle(const std::string& loaded, const std::string& saved) {
  const std::regex cellPattern(R"( at (\d+),(\d+) )");
  const std::vector<std::string> one = Lines(loaded);
  const std::vector<std::string> other = Lines(saved);
  ASSERT_EQ(one.size(), other.size()) << loaded << "\nagainst\n" << saved;
  for (std::size_t n = 0; n < one.size(); ++n) {
    if (one[n] == other[n]) continue;
    std::smatch a;
    std::smatch b;
    ASSERT_TRUE(std::regex_search(one[n], a, cellPattern) &&
                std::regex_search(other[n], b, cellPattern))
        << one[n] << "\nagainst\n"
        << other[n];
    EXPECT_EQ(std::regex_replace(one[n], cellPattern, " at "),
              std::regex_replace(other[n], cellPattern, " at "));
    EXPECT_LE(std::abs(std::stoi(a[1]) - std::stoi(b[1])), 1) << one[n] << " against " << other[n];
    EXPECT_LE(std::abs(std::stoi(a[2]) - std::stoi(b[2])), 1) << one[n] << " against " << other[n];
    EXPECT_EQ(one[n].find(" orders 0"), std::string::npos) << "only a unit on the move: " << one[n];
  }
}

bool WriteRealText(const std::filesystem::path& path, const std::string& text) {
  return WriteRealFile(path, Bytes(text.begin(), text.end()));
}
std::string ReadRealText(const std::filesystem::path& path) {
  const Bytes bytes = ReadRealFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// A skirmish with a computer player, and with a training, a research, a garrison, a spell and a
// fight all under way.
class BattleInHand {
 public:
  explicit BattleInHand(GameDriver& game) : game_(game) {}

  void Start() {
    SetCurrentHero({.name = std::string(kHero)});
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.sides[kEnemy].computerLevel = 1;
    lineUp.computerLed[kEnemy] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    EditSideSlot(kPerson).stock = {.gold = 3000, .metal = 3000, .crystal = 3000, .stone = 3000};

    Place(kBarracks, kPerson, {14, 40});
    Place(kWatchtower, kPerson, {20, 30});
    Place(kManAtArms, kPerson, {16, 30});
    BuildingLogicObject* barracks = Building(kBarracks);
    BuildingLogicObject* tower = Building(kWatchtower);
    ASSERT_TRUE(barracks && tower);
    ASSERT_TRUE(StartBuildingProduction(*barracks, kManAtArms));

    UnitLogicObject* guard = FirstUnit(kPerson, kManAtArms);
    ASSERT_NE(guard, nullptr);
    Select(*guard);
    ExecuteGameCommand(
        {.kind = CommandKind::kGarrison, .target = tower, .cell = tower->GetObjectCell()});
    for (int second = 0; second < 30 && !guard->IsObjectStowed(); ++second) game_.Pass(1000);
    ASSERT_TRUE(guard->IsObjectStowed()) << "the guard is in its tower";

    UnitRecord hero = InitUnitFromType(kPerson, kKnightLord);
    hero.isHero = true;
    RequestCreateUnit(kKnightLord, TileToWorldPixelCentre({24, 18}), hero);
    for (int row = 0; row < 3; ++row) Place(kLancer, kPerson, {20, 14 + 3 * row});
    for (int row = 0; row < 6; ++row) Place(kGoblin, kEnemy, {26 + row % 2 * 2, 14 + row});
    UnitLogicObject* lord = FirstUnit(kPerson, kKnightLord);
    ASSERT_NE(lord, nullptr);
    CastSpell(*lord, SpellId::kBlessing, 1, {}, ManaCharge::kFree);
    Select(*FirstUnit(kPerson, kLancer));
    ExecuteGameCommand({.kind = CommandKind::kAttackMove, .cell = {27, 16}});
    game_.Pass(3000);

    ASSERT_TRUE(guard->IsObjectStowed()) << "the guard stays in its tower";
    ASSERT_TRUE(IsBuildingProducing(*barracks));
    ASSERT_NE(FirstUnit(kEnemy, kGoblin), nullptr) << "the fight is still on";
  }

 private:
  void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
    game_.Pass(50);
    ProcessCreationQueues();
  }
  static BuildingLogicObject* Building(FourCc code) {
    for (BuildingLogicObject& building : BuildingsOf(kPerson)) {
      if (building.GetObjectCode() == code) return &building;
    }
    return nullptr;
  }
  static UnitLogicObject* FirstUnit(PlayerId owner, FourCc code) {
    for (UnitLogicObject& unit : UnitsOf(owner)) {
      if (unit.GetObjectCode() == code && unit.IsObjectAlive()) return &unit;
    }
    return nullptr;
  }
  static void Select(UnitLogicObject& unit) {
    ExecuteGameCommand({.kind = CommandKind::kDeselect});
    ExecuteGameCommand({.kind = CommandKind::kSelect, .object = &unit});
  }

  GameDriver& game_;
};

class SavedGameProcess : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleInHand(game_).Start();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }
  std::string SavePath() const { return *GetSavedGamePath(kHero); }

  GameDriver game_;
};

// Runs this test program again, with only the child's test, and waits for it.
int RunChild(const std::filesystem::path& loadFrom, const std::filesystem::path& saveTo) {
  std::cout.flush();
  const pid_t child = fork();
  if (child == 0) {
    setenv(kLoadFromVariable, loadFrom.c_str(), 1);
    setenv(kSaveToVariable, saveTo.c_str(), 1);
    const std::string filter = "--gtest_filter=SavedGameChild.*";
    execl("/proc/self/exe", "scenario_tests", filter.c_str(), "--gtest_brief=1",
          static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Where two plain saved games differ, as byte ranges.
std::string DescribeDifferences(const Bytes& one, const Bytes& other) {
  std::string text;
  const std::size_t common = std::min(one.size(), other.size());
  std::size_t at = 0;
  int ranges = 0;
  while (at < common && ranges < 20) {
    if (one[at] == other[at]) {
      ++at;
      continue;
    }
    const std::size_t start = at;
    while (at < common && one[at] != other[at]) ++at;
    text += std::to_string(start) + ".." + std::to_string(at) + " ";
    ++ranges;
  }
  if (one.size() != other.size()) {
    text += "sizes " + std::to_string(one.size()) + " and " + std::to_string(other.size());
  }
  return text;
}

std::size_t LengthAt(const Bytes& bytes, std::size_t at) {
  if (at + 4 > bytes.size()) return 0;
  return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | std::size_t{bytes[at + 3]} << 24;
}
bool TagAt(const Bytes& bytes, std::size_t at, std::string_view tag) {
  return at + tag.size() <= bytes.size() &&
         std::equal(tag.begin(), tag.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// What a load renews by design, taken out of a plain saved game so that the rest can be compared
// byte for byte:
// - the header's serial number, date and picture of the view, new with every save;
// - the computer players, who take their personality files afresh and list what they know in the
//   order in which the world was placed again;
// - each unit's step or blow in hand, which it plans anew when its orders resume, and with it the
//   pixel and the frame of a walker in mid-step (its cell is compared elsewhere).
Bytes WithoutWhatALoadRenews(Bytes plain) {
  SavedGameHeader header = HeaderOf(plain);
  header.serial = 0;
  header.date = "";
  header.thumbnail = {};
  std::ranges::copy(WriteRecord(header), plain.begin());

  constexpr std::string_view kFirstComputerPlayer = "SAIH";
  constexpr std::string_view kComputerPlayersEnd = "SAIE";
  constexpr std::string_view kMap = "MAPH";
  constexpr std::string_view kUnitState = "SDAA";
  constexpr std::string_view kUnitDisplay = "SDSA";
  constexpr std::string_view kLast = "SGPS";
  constexpr std::size_t kChunkHeader = 8;
  constexpr std::size_t kPendingActions = 216;
  constexpr std::size_t kPendingActionsEnd = 276;
  constexpr std::size_t kPixel = 8;
  constexpr std::size_t kPixelEnd = 16;
  constexpr std::size_t kFrame = 152;
  constexpr std::size_t kFrameEnd = 156;
  const auto clear = [&](std::size_t from, std::size_t to) {
    if (to > plain.size()) return;
    std::fill(plain.begin() + static_cast<std::ptrdiff_t>(from),
              plain.begin() + static_cast<std::ptrdiff_t>(to), 0);
  };
  const auto find = [&](std::string_view tag, std::size_t from) {
    for (std::size_t at = from; at < plain.size(); ++at) {
      if (TagAt(plain, at, tag)) return at;
    }
    return plain.size();
  };
  // Every chunk from the map on carries its length.
  for (std::size_t at = find(kMap, SavedGameHeader::kStoredSize);
       at + kChunkHeader <= plain.size();) {
    const std::size_t length = LengthAt(plain, at + 4);
    const std::size_t payload = at + kChunkHeader;
    if (TagAt(plain, at, kUnitState))
      clear(payload + kPendingActions, payload + kPendingActionsEnd);
    if (TagAt(plain, at, kUnitDisplay)) {
      clear(payload + kPixel, payload + kPixelEnd);
      clear(payload + kFrame, payload + kFrameEnd);
    }
    if (TagAt(plain, at, kLast) || length < kChunkHeader) break;
    at += length;
  }
  const std::size_t players = find(kFirstComputerPlayer, SavedGameHeader::kStoredSize);
  const std::size_t end = std::min(find(kComputerPlayersEnd, players) + kChunkHeader, plain.size());
  plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(players),
              plain.begin() + static_cast<std::ptrdiff_t>(end));
  return plain;
}

TEST_F(SavedGameProcess, ANewProcessTakesUpTheBattleAndSavesItAgainAlike) {
  ASSERT_TRUE(SaveGameToFile());
  const Bytes saved = *ReadWholeFile(SavePath());
  const std::filesystem::path handover = game_.Home().Root() / "handover";
  std::filesystem::create_directories(handover);
  ASSERT_TRUE(WriteRealFile(handover / "saved.kv3", saved));
  ASSERT_TRUE(WriteRealText(handover / kBattleSaved, DescribeBattle()));

  ASSERT_EQ(RunChild(handover / "saved.kv3", handover), 0) << "the child loads, saves and plays";
  const Bytes original = Unwrapped(saved);
  const Bytes atOnce = Unwrapped(ReadRealFile(handover / kSavedAtOnce));
  const Bytes later = Unwrapped(ReadRealFile(handover / kSavedLater));
  ASSERT_FALSE(original.empty());
  ASSERT_FALSE(atOnce.empty());
  ASSERT_FALSE(later.empty());

  // The loaded battle is the saved one; saved again at once and loaded once more, nothing moves.
  ExpectSameBattle(ReadRealText(handover / kBattleLoaded), ReadRealText(handover / kBattleSaved));
  const Bytes again = Unwrapped(ReadRealFile(handover / kSavedAgain));
  EXPECT_TRUE(WithoutWhatALoadRenews(again) == WithoutWhatALoadRenews(atOnce))
      << DescribeDifferences(WithoutWhatALoadRenews(again), WithoutWhatALoadRenews(atOnce));
  // A few frames short of the time passed, as the clock moves by frames.
  EXPECT_GE(HeaderOf(later).gameClock, HeaderOf(original).gameClock + kPlayedOnMs - 100);
}

// Only run by the test above, in a process of its own.
TEST(SavedGameChild, LoadsSavesAtOnceAndPlaysOn) {
  const char* loadFrom = std::getenv(kLoadFromVariable);
  const char* saveTo = std::getenv(kSaveToVariable);
  if (!loadFrom || !saveTo) GTEST_SKIP() << "started by ANewProcessTakesUpTheBattle...";
  GameDriver game;
  ASSERT_TRUE(game.Start());
  SetCurrentHero({.name = std::string(kHero)});
  MakeFolder(GetSavedGamesFolder());
  const std::string path = *GetSavedGamePath(kHero);
  ASSERT_TRUE(ReplaceFile(path, ReadRealFile(loadFrom)));

  const std::filesystem::path out = saveTo;
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kFrontEnd));
  ASSERT_TRUE(WriteRealText(out / kBattleLoaded, DescribeBattle()));
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(WriteRealFile(out / kSavedAtOnce, *ReadWholeFile(path)));
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(WriteRealFile(out / kSavedAgain, *ReadWholeFile(path)));
  game.Pass(kPlayedOnMs);
  ASSERT_TRUE(IsBattlePlaying());
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(WriteRealFile(out / kSavedLater, *ReadWholeFile(path)));
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

// A save killed while it writes, at any point of the plain form or of its envelope, leaves the
// saved game that was there before it, whole.
TEST_F(SavedGameProcess, ASaveKilledHalfWayLeavesTheEarlierOneWhole) {
  ASSERT_TRUE(SaveGameToFile());
  const Bytes earlier = *ReadWholeFile(SavePath());
  int killedWhileWrapping = 0;
  for (int attempt = 0; attempt < 12; ++attempt) {
    SCOPED_TRACE(attempt);
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
      for (int save = 0; save < 1000; ++save) static_cast<void>(SaveGameToFile());
      _exit(0);
    }
    ASSERT_GT(child, 0);
    // Half of the kills land while the plain form is written, half while it is wrapped beside the
    // saved game.
    const std::string beside = SavePath() + ".new-" + std::to_string(child);
    const auto start = std::chrono::steady_clock::now();
    if (attempt % 2 == 1) {
      while (!FileExists(beside) &&
             std::chrono::steady_clock::now() - start < std::chrono::seconds(20))
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(10 + 15 * attempt));
    }
    const bool wrapping = FileExists(beside);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "killed before its saves were done";
    if (wrapping && FileExists(beside)) ++killedWhileWrapping;
    DeleteFileByName(beside);

    // The saved game is the earlier one, or a later one that was finished: never a part of one.
    const Bytes now = *ReadWholeFile(SavePath());
    EXPECT_FALSE(Unwrapped(now).empty());
    if (now != earlier) {
      EXPECT_EQ(HeaderOf(Unwrapped(now)).gameClock, GetGameClock());
    }
  }
  EXPECT_GT(killedWhileWrapping, 0);
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  EXPECT_TRUE(IsBattlePlaying());
}

}  // namespace
}  // namespace kv
