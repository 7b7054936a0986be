// Every spell of the book, cast by a hero in a small battle on the river map: what it does to the
// field, what it shows, what it sounds like, and that its timed effects outlive a save and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "audio/music.h"
#include "audio/sound_system.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/format.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_effect_list.h"
#include "heroes/spells/spell_id.h"
#include "heroes/spells/spell_rows.h"
#include "net/creation.h"
#include "platform/sound/sound_decoder.h"
#include "scenario/saved_games/saved_game.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "support/test_sounds.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/paths/placement.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;
constexpr std::uint32_t kDiceLow = 0x2F61A7C3;
constexpr std::uint32_t kDiceHigh = 0x91D04B5E;

HeroRecord Caster() {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.name = hero.fileName = "Maelis";
  hero.race = Race::kKnight;
  hero.unitCode = "AHHX"_cc;
  hero.level = 10;
  hero.attributes = {{20, 20, 20, 20}};
  return hero;
}

// What one unit looked like at a moment.
struct UnitPicture {
  int hitPoints = 0;
  Cell cell;
  PlayerId owner = 0;
  int effects = 0;
  int mana = 0;
};

// The field as the spells can change it.
struct FieldPicture {
  std::map<int, UnitPicture> units;  // By object id.
  std::array<int, 2> counts{};
  int heroMana = 0;
  int buildings = 0;
  int potions = 0;
  int sightBonus = 0;
  bool panelOpen = false;
  int piles = 0;  // Of items lying on the ground.

  static FieldPicture Take() {
    FieldPicture picture;
    for (const PlayerId side : {kPerson, kEnemy}) {
      for (UnitLogicObject& unit : UnitsOf(side)) {
        if (unit.GetHitPoints() <= 0) continue;
        picture.units[static_cast<int>(unit.GetObjectId())] = {
            .hitPoints = unit.GetHitPoints(),
            .cell = unit.GetObjectCell(),
            .owner = unit.GetObjectOwner(),
            .effects = static_cast<int>(unit.spellEffects.Nodes().size()),
            .mana = unit.mana.current};
        ++picture.counts[side];
      }
    }
    picture.heroMana = GetPlayerHeroRow(kPerson).mana;
    picture.potions = GetPlayerHeroRow(kPerson).healingPotions;
    picture.sightBonus = GetPlayerSightBonus(kPerson);
    picture.panelOpen = TheMapView().GetOpenGameDialog() != nullptr;
    TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
      picture.piles += object.kind == MapObjectKind::kPlacedItem ? 1 : 0;
    });
    // Walls and golems of stone may stand for nobody.
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (const BuildingLogicObject& building : BuildingsOf(owner)) {
        picture.buildings += building.GetHitPoints() > 0 ? 1 : 0;
      }
    }
    return picture;
  }
};

// The passing things of the picture: effects, missiles, bursts and lights.
std::set<const MapObjectBase*> Passing() {
  std::set<const MapObjectBase*> found;
  TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
    if (object.kind != MapObjectKind::kUnit && object.kind != MapObjectKind::kBuilding &&
        object.kind != MapObjectKind::kScenery && object.kind != MapObjectKind::kPlacedItem &&
        object.kind != MapObjectKind::kDecoration) {
      found.insert(&object);
    }
  });
  return found;
}

// The first samples of every sound that a line began to play.
using Openings = std::vector<std::vector<std::int16_t>>;
constexpr std::size_t kOpeningSamples = 2048;

// A line of the sound card that notes how each sound begins.
class TellingLine : public SoundLine {
 public:
  TellingLine(std::unique_ptr<SoundLine> line, Openings& heard)
      : line_(std::move(line)), heard_(heard) {}

  void Queue(std::span<const std::int16_t> samples) override {
    if (line_->FramesQueued() == 0) {
      heard_.emplace_back(samples.begin(),
                          samples.begin() + std::min(samples.size(), kOpeningSamples));
    }
    line_->Queue(samples);
  }
  std::int64_t FramesQueued() override { return line_->FramesQueued(); }
  void Clear() override { line_->Clear(); }
  void SetRunning(bool running) override { line_->SetRunning(running); }
  void SetGain(float gain) override { line_->SetGain(gain); }
  void SetBalance(float balance) override { line_->SetBalance(balance); }

 private:
  std::unique_ptr<SoundLine> line_;
  Openings& heard_;
};

// Stands between the game and the listener's card.
class TellingDevice : public SoundDevice {
 public:
  TellingDevice(std::unique_ptr<SoundDevice> device, Openings& heard)
      : device_(std::move(device)), heard_(heard) {}

  std::unique_ptr<SoundLine> OpenLine(SoundFormat format, SoundPlacement placement) override {
    return std::make_unique<TellingLine>(device_->OpenLine(format, placement), heard_);
  }
  bool IsConnected() const override { return device_->IsConnected(); }
  std::vector<SoundProvider> Providers() const override { return device_->Providers(); }
  void SetReverb(EaxRoom room) override { device_->SetReverb(room); }

 private:
  std::unique_ptr<SoundDevice> device_;
  Openings& heard_;
};

// How the spell sound of that number begins, as the game decodes it.
std::vector<std::int16_t> OpeningOfSpellSound(int sound) {
  const std::optional<Bytes> file =
      TheSoundSystem().ReadSoundData(Format("STEZ%02d.wav", sound), SoundSource::kEffects);
  if (!file) return {};
  SoundDecoder decoder(std::make_shared<const Bytes>(*file));
  std::vector<std::int16_t> samples;
  while (samples.size() < kOpeningSamples && decoder.Read(samples)) {
  }
  samples.resize(std::min(samples.size(), kOpeningSamples));
  return samples;
}

bool BeganToPlay(const Openings& heard, const std::vector<std::int16_t>& opening) {
  constexpr std::size_t kEnoughToTell = 256;
  return opening.size() >= kEnoughToTell &&
         std::ranges::any_of(heard, [&](const std::vector<std::int16_t>& begun) {
           const std::size_t length = std::min(begun.size(), opening.size());
           return length >= kEnoughToTell &&
                  std::equal(begun.begin(), begun.begin() + length, opening.begin());
         });
}

class SpellBattle : public testing::Test {
 protected:
  SpellBattle() {
    std::unique_ptr<SoundDevice>& card = game_.Home().Machine().Pretend().soundDevice;
    card = std::make_unique<TellingDevice>(std::move(card), openings_);
  }

  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    game_.Press(Key::kEscape);
    TheOptions().musicVolume = 0;
    SetMusicVolume(0);
    StopMusic();
    SetCurrentHero(Caster());
    SetGameMode(GameMode::kSkirmish);
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kEnemy].present = true;
    lineUp.sides[kEnemy].race = Race::kOrc;
    lineUp.sides[kEnemy].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    TheInterface().CloseInterfaceScreen(screen::kMainMenu);
    // A pointer left in a corner would scroll the view off the hero while the battle opens.
    game_.MoveTo(Point{game_.Shown().width / 2, game_.Shown().height / 3});
    // The same series of dice from the battle's first roll on, whatever ran before in this
    // process. Its very first roll seeds itself from the calendar, so that one comes first.
    std::ignore = RollDice(1, 2);
    SeedRandom(kDiceLow, kDiceHigh);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    TheMapView().CloseMapViewPanel();
    Place("BKK0"_cc, kPerson, {4, 60});
    Place("BKO0"_cc, kEnemy, {60, 60});
    ProcessCreationQueues();
    ASSERT_NE(GetHeroUnit(kPerson), nullptr);
    // Most pictures and sounds of a spell are made only where the player looks.
    TheMapView().CentreMapViewOnTile(GetHeroUnit(kPerson)->GetObjectCell());
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  static void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  // Rain puts out fire, as it should: the rain of an earlier weather spell must not spoil the next.
  void ClearTheSky() {
    constexpr int kLongestShower = 30'000;
    if (TheGameViewOverlays().IsRaining()) TheGameViewOverlays().StopRain();
    for (int waited = 0; TheGameViewOverlays().IsRaining() && waited < kLongestShower;
         waited += 100) {
      Hear(100);
    }
  }

  // Time passes while the card plays, so that finished sounds free their channels.
  void Hear(int milliseconds) {
    listener_.Record(milliseconds, [this](int step) { game_.Pass(step); });
  }

  GameDriver game_;
  Listener listener_{game_.Home().Machine()};
  Openings openings_;
};

// Each timed effect by unit and number, with its end.
using TimedEffects = std::map<std::pair<int, int>, int>;

TimedEffects TakeTimedEffects() {
  TimedEffects found;
  for (const PlayerId side : {kPerson, kEnemy}) {
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.GetHitPoints() <= 0) continue;
      for (const SpellEffectNode& node : unit.spellEffects.Nodes()) {
        found[{static_cast<int>(unit.GetObjectId()), node.effectNumber}] = node.expiry;
      }
    }
  }
  return found;
}

// What a spell does that this little field shows.
enum class Does {
  kHeals,      // A wounded friend or the hero gains a good many hit points.
  kHarms,      // An enemy loses hit points or dies.
  kSummons,    // The hero's side has more units.
  kBuilds,     // A new building stands on the field.
  kLasts,      // A timed effect on some unit.
  kMoves,      // The hero is taken to another place at once.
  kGoesHome,   // The hero stands at the free place nearest to its side's start.
  kGivesItem,  // A new pile of items lies on the field, at the hero's feet.
  kTrades,     // The market opens.
  kStocks,     // The hero has as many more healing potions as the level of the cast.
  kSeesFar,    // The side sees as many tiles further as the level of the cast.
  kElsewhere,  // Weather, items, research, conditions or stats that the field hides.
};

struct SpellCase {
  int id;
  Does does;
  int sound;          // The number of its own sound; 0 for none.
  bool shown = true;  // An effect, a missile or a light appears.
  bool heard = true;  // Its own sound begins to play.
  bool works = true;  // It does what its row says.
};

constexpr int kLevel = 3;
// Healing gains more than the wounded regain in the moment that is watched.
constexpr int kHealed = 10;
constexpr int kHarmed = 5;

int StepsBetween(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// Where the hero went while the spell was watched. It walks on towards the enemies at once, and
// no walker covers half a tile between two looks.
struct HeroPlaces {
  Cell home;  // The free place nearest to its side's start, before the cast.
  Point last;
  bool jumped = false;
  bool cameHome = false;

  void Look(const MapObjectBase& hero) {
    constexpr int kFurtherThanAWalk = kTileSize.width / 2;
    jumped = jumped || std::abs(hero.position.x - last.x) > kFurtherThanAWalk ||
             std::abs(hero.position.y - last.y) > kFurtherThanAWalk;
    cameHome = cameHome || StepsBetween(hero.tile, home) <= 1;
    last = hero.position;
  }
};

bool Happened(Does does, const FieldPicture& before, const FieldPicture& after,
              const TimedEffects& timed, HeroPlaces hero) {
  switch (does) {
    case Does::kHeals:
      return std::ranges::any_of(after.units, [&](const auto& entry) {
        const auto was = before.units.find(entry.first);
        return entry.second.owner == kPerson && was != before.units.end() &&
               entry.second.hitPoints >= was->second.hitPoints + kHealed;
      });
    case Does::kHarms:
      return std::ranges::any_of(before.units, [&](const auto& entry) {
        if (entry.second.owner != kEnemy) return false;
        const auto now = after.units.find(entry.first);
        return now == after.units.end() ||
               now->second.hitPoints <= entry.second.hitPoints - kHarmed;
      });
    case Does::kSummons: return after.counts[kPerson] > before.counts[kPerson];
    case Does::kBuilds: return after.buildings > before.buildings;
    case Does::kLasts: return !timed.empty();
    case Does::kMoves: return hero.jumped;
    case Does::kGoesHome: return hero.cameHome;
    case Does::kGivesItem: return after.piles > before.piles;
    case Does::kTrades: return after.panelOpen && !before.panelOpen;
    case Does::kStocks: return after.potions == before.potions + kLevel;
    case Does::kSeesFar: return after.sightBonus == before.sightBonus + kLevel;
    case Does::kElsewhere: return true;
  }
  return false;
}

using enum Does;
// By id, as the schools list them, with the number of each spell's own sound. False in the last
// columns marks what is not to be seen: the two markets open a panel, with no effect of their own
// on the field. The item spells have no sound of their own.
const std::vector<SpellCase> kBook{
    // Healing.
    {0, kHeals, 11},
    {1, kHeals, 15},
    {2, kLasts, 8},
    {3, kLasts, 7},
    {4, kHeals, 11},
    {5, kLasts, 12},
    {6, kElsewhere, 10},
    {7, kHeals, 11},
    {8, kLasts, 13},
    {9, kElsewhere, 14},
    // Summoning.
    {10, kSummons, 5},
    {11, kBuilds, 42},
    {12, kElsewhere, 34},
    {13, kMoves, 39},
    {14, kSummons, 38},
    {15, kSummons, 37},
    {16, kGoesHome, 38},
    {17, kSummons, 32},
    {18, kElsewhere, 30},
    {19, kSummons, 21},
    // Nature.
    {20, kSummons, 5},
    {21, kHeals, 15},
    {22, kLasts, 40},
    {23, kLasts, 29},
    {24, kSummons, 34},
    {25, kBuilds, 28},
    {26, kHarms, 9},
    {27, kSummons, 33},
    {28, kElsewhere, 17},
    {29, kSummons, 32},
    // Illusion.
    {30, kLasts, 22},
    {31, kElsewhere, 31},
    {32, kElsewhere, 17},
    {33, kElsewhere, 43},
    {34, kSummons, 42},
    {35, kSummons, 44},
    {36, kElsewhere, 40},
    {37, kSummons, 16},
    {38, kElsewhere, 29},
    {39, kElsewhere, 42},
    // Necromancy.
    {40, kSummons, 16},
    {41, kSummons, 16},
    {42, kBuilds, 19},
    {43, kSummons, 16},
    {44, kLasts, 20},
    {45, kElsewhere, 21},
    {46, kElsewhere, 29},
    {47, kElsewhere, 9},
    {48, kHarms, 23},
    {49, kSummons, 17},
    // Pyromancy.
    {50, kHarms, 27},
    {51, kElsewhere, 15},
    {52, kHeals, 11},
    {53, kLasts, 25},
    {54, kHarms, 47},
    {55, kLasts, 26},
    {56, kLasts, 28},
    {57, kHarms, 35},
    {58, kSummons, 32},
    {59, kHarms, 9},
    // Alchemy.
    {60, kGivesItem, 0},
    {61, kTrades, 0, false},
    {62, kLasts, 43},
    {63, kSummons, 5},
    {64, kStocks, 46},
    {65, kElsewhere, 46},
    {66, kBuilds, 24},
    {67, kLasts, 26},
    {68, kSummons, 5},
    {69, kLasts, 26},
    // Rune.
    {70, kLasts, 33},
    {71, kElsewhere, 13},
    {72, kLasts, 42},
    {73, kElsewhere, 24},
    {74, kLasts, 36},
    {75, kHarms, 27},
    {76, kBuilds, 24},
    {77, kLasts, 39},
    {78, kElsewhere, 0},  // The item is the one chosen on the book's offer, which needs the panel.
    {79, kSummons, 32},
    // Ice.
    {80, kHarms, 27},
    {81, kElsewhere, 21},
    {82, kLasts, 2},
    {83, kElsewhere, 40},
    {84, kHarms, 23},
    {85, kLasts, 40},
    {86, kBuilds, 28},
    {87, kLasts, 3},
    {88, kElsewhere, 36},
    {89, kHarms, 9},
    // Chaos.
    {90, kElsewhere, 20},
    {91, kElsewhere, 20},
    {92, kElsewhere, 20},
    {93, kElsewhere, 20},
    {94, kElsewhere, 20},
    {95, kElsewhere, 4},
    {96, kTrades, 0, false},
    {97, kElsewhere, 36},
    {98, kHarms, 9},
    {99, kHarms, 18},
    // Poison.
    {100, kLasts, 8},
    {101, kElsewhere, 18},
    {102, kSummons, 34},
    {103, kElsewhere, 15},
    {104, kLasts, 26},
    {105, kLasts, 26},
    {106, kHarms, 27},
    {107, kSummons, 34},
    {108, kElsewhere, 15},
    {109, kSummons, 34},
    // Divination.
    {110, kLasts, 33},
    {111, kLasts, 33},
    {112, kLasts, 42},
    {113, kLasts, 42},
    {114, kElsewhere, 30},
    {115, kLasts, 42},
    {116, kSummons, 32},
    {117, kLasts, 20},
    {118, kSeesFar, 13},
    {119, kElsewhere, 30},
    // Arcane.
    {120, kLasts, 33},
    {121, kLasts, 34},
    {122, kLasts, 33},
    {123, kLasts, 33},
    {124, kLasts, 33},
    {125, kLasts, 33},
    {126, kElsewhere, 40},
    {127, kLasts, 33},
    {128, kLasts, 33},
    {129, kHarms, 9},
    // Time.
    {130, kLasts, 33},
    {131, kLasts, 33},
    {132, kLasts, 42},
    {133, kLasts, 42},
    {134, kLasts, 42},
    {135, kLasts, 42},
    {136, kLasts, 20},
    {137, kSummons, 16},
    {138, kLasts, 30},
    {139, kElsewhere, 29},
};

TEST_F(SpellBattle, EverySpellOfTheBookDoesShowsAndSoundsItsEffect) {
  ASSERT_EQ(std::ssize(kBook), kSpellCount);
  // Each sound begins in a way of its own, or hearing one would prove nothing.
  std::map<std::vector<std::int16_t>, int> soundsBeginning;
  for (const SpellCase& row : kBook) {
    if (row.sound == 0) continue;
    const std::vector<std::int16_t> opening = OpeningOfSpellSound(row.sound);
    ASSERT_EQ(opening.size(), kOpeningSamples) << row.sound;
    const auto [known, added] = soundsBeginning.emplace(opening, row.sound);
    ASSERT_TRUE(added || known->second == row.sound) << row.sound << " begins as " << known->second;
  }
  const Cell at = GetHeroUnit(kPerson)->GetObjectCell();
  const Cell target = at + Cell{6, 0};
  for (const SpellCase& row : kBook) {
    const auto spell = static_cast<SpellId>(row.id);
    const std::string label = std::to_string(row.id) + " " + GetSpellName(spell);
    // Fresh targets: two friends beside the hero, two enemies three steps from wherever it went,
    // within the shortest reach of a spell, all but the enemies at half strength.
    const Cell foes = GetHeroUnit(kPerson)->GetObjectCell() + Cell{3, 0};
    Place("AHKX"_cc, kPerson, at + Cell{1, 0});
    Place("AHKX"_cc, kPerson, at + Cell{0, 1});
    Place("AOSX"_cc, kEnemy, foes);
    Place("AOSX"_cc, kEnemy, foes + Cell{0, 1});
    ProcessCreationQueues();
    for (UnitLogicObject& unit : UnitsOf(kPerson)) {
      if (unit.GetHitPoints() > 0) unit.SetHitPoints(unit.record.maxHitPoints / 2, nullptr);
    }
    EditPlayerHeroRow(kPerson).mana = 500;
    ClearTheSky();
    Hear(1000);  // The enemies close in on the hero.
    // A market, or a panel that a level won has opened, would keep the next panel out.
    TheMapView().CloseMapViewPanel();

    UnitLogicObject* hero = GetHeroUnit(kPerson);
    ASSERT_NE(hero, nullptr) << label;
    HeroPlaces places{
        .home = FindFreeCellNear(GetSideSlot(kPerson).start, {.mover = GetUnitMover(*hero)})
                    .value_or(Cell{}),
        .last = hero->GetDisplayObject().position};
    const FieldPicture before = FieldPicture::Take();
    const TimedEffects timedBefore = TakeTimedEffects();
    const std::set<const MapObjectBase*> passing = Passing();
    openings_.clear();
    ReleaseSpell(*hero, spell, kLevel, {.cell = target});
    bool shown = false;
    for (int step = 0; step < 12; ++step) {
      Hear(50);
      places.Look(GetHeroUnit(kPerson)->GetDisplayObject());
      for (const MapObjectBase* object : Passing()) shown = shown || !passing.contains(object);
      // A spell that only hands the caster something makes it light up.
      shown = shown || GetHeroUnit(kPerson)->GetDisplayObject().GetObjectPaletteOverride() ==
                           LightingPalette::kFlash;
    }
    const FieldPicture after = FieldPicture::Take();
    TimedEffects timed;
    for (const auto& [key, expiry] : TakeTimedEffects()) {
      if (!timedBefore.contains(key) || timedBefore.at(key) != expiry) timed[key] = expiry;
    }

    if (row.works) {
      EXPECT_TRUE(Happened(row.does, before, after, timed, places)) << label;
    }
    // What lasts is the spell's own effect, not another that came along.
    if (const SpellRow* own = FindSpellRow(spell); row.does == kLasts && own != nullptr) {
      EXPECT_TRUE(std::ranges::any_of(
          timed, [&](const auto& entry) { return entry.first.second == own->effectNumber; }))
          << label << " lasts as another effect";
    }
    if (row.shown) {
      EXPECT_TRUE(shown) << label << " shows nothing";
    }
    if (row.sound != 0 && row.heard) {
      EXPECT_TRUE(BeganToPlay(openings_, OpeningOfSpellSound(row.sound)))
          << label << " is not heard";
    }

    // What lasts is still there, to the millisecond, after a save and a load.
    if (row.does == kLasts && !timed.empty()) {
      ASSERT_TRUE(SaveGameToFile()) << label;
      ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle)) << label;
      const TimedEffects loaded = TakeTimedEffects();
      for (const auto& [key, expiry] : timed) {
        EXPECT_GT(expiry, GetGameClock()) << label;
        ASSERT_TRUE(loaded.contains(key)) << label << " lost effect " << key.second;
        EXPECT_EQ(loaded.at(key), expiry) << label;
      }
    }

    for (const PlayerId side : {kPerson, kEnemy}) {
      for (UnitLogicObject& unit : UnitsOf(side)) {
        if (!unit.IsHero() && unit.GetHitPoints() > 0) unit.SetHitPoints(0, nullptr);
      }
    }
    // What a spell raised stands on the cell that the next one aims at: its time is up.
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (BuildingLogicObject& building : BuildingsOf(owner)) {
        if (building.expiryTime != 0) building.expiryTime = GetGameClock();
      }
    }
    GetHeroUnit(kPerson)->spellEffects.ClearSpellEffects();
    game_.Pass(1500);
  }
}

// A timed effect ends when its time is up, also when a save and a load came between.
TEST_F(SpellBattle, ATimedEffectEndsOnTimeAfterALoad) {
  ReleaseSpell(*GetHeroUnit(kPerson), SpellId::kBlessing, 1);
  game_.Pass(300);
  const TimedEffects timed = TakeTimedEffects();
  ASSERT_EQ(timed.size(), 1u);
  const auto [key, expiry] = *timed.begin();
  ASSERT_TRUE(SaveGameToFile());
  ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle));
  ASSERT_EQ(TakeTimedEffects(), timed);
  game_.Pass(expiry - GetGameClock() - 1000);
  EXPECT_TRUE(TakeTimedEffects().contains(key));
  game_.Pass(2000);
  EXPECT_FALSE(TakeTimedEffects().contains(key));
}

}  // namespace
}  // namespace kv
