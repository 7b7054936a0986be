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
#include "battleview/overlays/weather.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/format.h"
#include "core/tiles.h"
#include "data/effects/effect_spawning.h"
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
#include "heroes/spells/spell_request.h"
#include "heroes/spells/spell_rows.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "panels/spell_book.h"
#include "platform/sound/sound_decoder.h"
#include "scenario/saved_games/saved_game.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "support/test_sounds.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/placement.h"
#include "world/units/ailments.h"
#include "world/units/experience.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_queries.h"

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

// One timed effect as a unit carries it.
struct Lasting {
  int number = 0;
  EffectKind kind{};
  int amount = 0;
  int expiry = 0;
};

// What one unit looked like at a moment.
struct UnitPicture {
  int hitPoints = 0;
  int maxHitPoints = 0;
  Cell cell;
  PlayerId owner = 0;
  FourCc code;
  int effects = 0;
  int mana = 0;
  int combat = 0;
  int speed = 0;
  int damage = 0;
  int experience = 0;
  bool poisoned = false;
  bool concealed = false;
  UnitConditions conditions;
  ArmyFlags kin;
  std::vector<Lasting> lasting;

  bool Carries(int number, EffectKind kind, int amount) const {
    return std::ranges::any_of(lasting, [&](const Lasting& effect) {
      return effect.number == number && effect.kind == kind && effect.amount == amount;
    });
  }
};

struct BuildingPicture {
  int hitPoints = 0;
  int maxHitPoints = 0;
  PlayerId owner = 0;
  FourCc code;
  std::array<int, 4> stats{};  // Combat, attack speed, most hit points and damage.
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
  std::vector<ItemSlot> pileItems;
  std::map<int, BuildingPicture> structures;  // By object id.
  bool night = false;
  bool raining = false;
  bool storm = false;
  int spellResearch = 0;  // The school levels that the side has learnt in the battle.
  int nextSpellBonus = 0;
  int manaRegeneration = 0;
  int hero = 0;  // Its object id.
  int clock = 0;
  int corpses = 0;

  int Count(PlayerId owner, FourCc code) const {
    return static_cast<int>(std::ranges::count_if(units, [&](const auto& entry) {
      return entry.second.owner == owner && entry.second.code == code;
    }));
  }

  static FieldPicture Take() {
    FieldPicture picture;
    for (PlayerId side = 0; side < kPlayerCount; ++side) {
      for (UnitLogicObject& unit : UnitsOf(side)) {
        if (unit.GetHitPoints() <= 0) continue;
        UnitPicture& seen = picture.units[static_cast<int>(unit.GetObjectId())];
        seen = {.hitPoints = unit.GetHitPoints(),
                .maxHitPoints = unit.GetMaxHitPoints(),
                .cell = unit.GetObjectCell(),
                .owner = unit.GetObjectOwner(),
                .code = GetUnitCode(unit),
                .effects = static_cast<int>(unit.spellEffects.Nodes().size()),
                .mana = unit.mana.current,
                .combat = unit.record.combat,
                .speed = unit.record.speed,
                .damage = unit.record.attack.damage,
                .experience = GetUnitExperience(unit),
                .poisoned = unit.ailments.poisoned,
                .concealed = unit.concealment.active,
                .conditions = unit.record.conditions,
                .kin = unit.statusFlags};
        for (const SpellEffectNode& node : unit.spellEffects.Nodes()) {
          seen.lasting.push_back(
              {node.effectNumber, node.record.kind, node.record.amount, node.expiry});
        }
        if (side == kPerson || side == kEnemy) ++picture.counts[side];
      }
    }
    const Weather& weather = TheGameViewOverlays();
    picture.night = weather.IsNighttime();
    picture.raining = weather.IsRaining();
    constexpr int kNightTypes = 7;
    constexpr int kFirstStorm = 4;
    picture.storm =
        weather.IsRaining() && weather.GetCurrentWeatherType() % kNightTypes >= kFirstStorm;
    for (const SpellSchool school : kAllSpellSchools) {
      picture.spellResearch += GetSpellSchoolBonus(kPerson, school);
    }
    picture.nextSpellBonus = GetNextSpellBonus(kPerson);
    picture.manaRegeneration = GetManaRegenerationPercent();
    picture.hero = static_cast<int>(GetHeroUnit(kPerson)->GetObjectId());
    picture.clock = GetGameClock();
    picture.heroMana = GetPlayerHeroRow(kPerson).mana;
    picture.potions = GetPlayerHeroRow(kPerson).healingPotions;
    picture.sightBonus = GetPlayerSightBonus(kPerson);
    picture.panelOpen = TheMapView().GetOpenGameDialog() != nullptr;
    TheObjectGrid().ForEachObject([&](const MapObjectBase& object) {
      if (object.kind == MapObjectKind::kEffect &&
          object.code.IsAnyOf("EDTH"_cc, "EDT1"_cc, "EDT2"_cc)) {
        ++picture.corpses;
      }
      if (object.kind != MapObjectKind::kPlacedItem) return;
      if (const auto* pile = dynamic_cast<const PlacedItemLogicObject*>(object.logic)) {
        for (const ItemSlot& item : pile->data.slots) {
          if (!item.IsEmpty()) picture.pileItems.push_back(item);
        }
      }
    });
    // Walls and golems of stone may stand for nobody.
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (const BuildingLogicObject& building : BuildingsOf(owner)) {
        if (building.GetHitPoints() <= 0) continue;
        ++picture.buildings;
        const BuildingRecord& record = building.record;
        picture.structures[static_cast<int>(building.GetObjectId())] = {
            .hitPoints = building.GetHitPoints(),
            .maxHitPoints = building.GetMaxHitPoints(),
            .owner = building.GetObjectOwner(),
            .code = building.GetObjectCode(),
            .stats = {record.combat, record.attackSpeed, record.maxHitPoints,
                      record.attack.damage}};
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

// What a weather spell waits for before it is judged: dusk or dawn, and the rain's end.
enum class Settles { kAtOnce, kAfterDusk, kAfterRain };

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
    // A weather spell is refused while dusk or dawn runs.
    Settle(Settles::kAfterDusk);
  }

  // Weather spells wait for the light to have changed, and some for the rain to have ended.
  void Settle(Settles settles) {
    constexpr int kLongestChange = 20'000;
    constexpr int kLongestShower = 30'000;
    const Weather& weather = TheGameViewOverlays();
    if (settles == Settles::kAtOnce) return;
    for (int waited = 0; weather.IsDayNightChangeRunning() && waited < kLongestChange;
         waited += 100) {
      Hear(100);
    }
    for (int waited = 0;
         settles == Settles::kAfterRain && weather.IsRaining() && waited < kLongestShower;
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
  kGivesItem,  // One more item lies on the field, at the hero's feet.
  kTrades,     // The market opens.
  kStocks,     // The hero has as many more healing potions as the level of the cast.
  kSeesFar,    // The side sees as many tiles further as the level of the cast.
  kOwn,        // Its own effect, which an entry of the second table below checks.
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
    case Does::kGivesItem: return after.pileItems.size() > before.pileItems.size();
    case Does::kTrades: return after.panelOpen && !before.panelOpen;
    case Does::kStocks: return after.potions == before.potions + kLevel;
    case Does::kSeesFar: return after.sightBonus == before.sightBonus + kLevel;
    case Does::kOwn: return true;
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
    {6, kOwn, 10},
    {7, kHeals, 11},
    {8, kLasts, 13},
    {9, kOwn, 14},
    // Summoning.
    {10, kSummons, 5},
    {11, kBuilds, 42},
    {12, kOwn, 34},
    {13, kMoves, 39},
    {14, kSummons, 38},
    {15, kSummons, 37},
    {16, kGoesHome, 38},
    {17, kSummons, 32},
    {18, kOwn, 30},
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
    {28, kOwn, 17},
    {29, kSummons, 32},
    // Illusion.
    {30, kLasts, 22},
    {31, kOwn, 31},
    {32, kOwn, 17},
    {33, kOwn, 43},
    {34, kSummons, 42},
    {35, kSummons, 44},
    {36, kOwn, 40},
    {37, kSummons, 16},
    {38, kOwn, 29},
    {39, kOwn, 42},
    // Necromancy.
    {40, kSummons, 16},
    {41, kSummons, 16},
    {42, kBuilds, 19},
    {43, kSummons, 16},
    {44, kLasts, 20},
    {45, kOwn, 21},
    {46, kOwn, 29},
    {47, kOwn, 9},
    {48, kHarms, 23},
    {49, kSummons, 17},
    // Pyromancy.
    {50, kHarms, 27},
    {51, kOwn, 15},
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
    {65, kOwn, 46},
    {66, kBuilds, 24},
    {67, kLasts, 26},
    {68, kSummons, 5},
    {69, kLasts, 26},
    // Rune.
    {70, kLasts, 33},
    {71, kOwn, 13},
    {72, kLasts, 42},
    {73, kOwn, 24},
    {74, kLasts, 36},
    {75, kHarms, 27},
    {76, kBuilds, 24},
    {77, kLasts, 39},
    {78, kOwn, 0},
    {79, kSummons, 32},
    // Ice.
    {80, kHarms, 27},
    {81, kOwn, 21},
    {82, kLasts, 2},
    {83, kOwn, 40},
    {84, kHarms, 23},
    {85, kLasts, 40},
    {86, kBuilds, 28},
    {87, kLasts, 3},
    {88, kOwn, 36},
    {89, kHarms, 9},
    // Chaos.
    {90, kOwn, 20},
    {91, kOwn, 20},
    {92, kOwn, 20},
    {93, kOwn, 20},
    {94, kOwn, 20},
    {95, kOwn, 4},
    {96, kTrades, 0, false},
    {97, kOwn, 36},
    {98, kHarms, 9},
    {99, kHarms, 18},
    // Poison.
    {100, kLasts, 8},
    {101, kOwn, 18},
    {102, kSummons, 34},
    {103, kOwn, 15},
    {104, kLasts, 26},
    {105, kLasts, 26},
    {106, kHarms, 27},
    {107, kSummons, 34},
    {108, kOwn, 15},
    {109, kSummons, 34},
    // Divination.
    {110, kLasts, 33},
    {111, kLasts, 33},
    {112, kLasts, 42},
    {113, kLasts, 42},
    {114, kOwn, 30},
    {115, kLasts, 42},
    {116, kSummons, 32},
    {117, kLasts, 20},
    {118, kSeesFar, 13},
    {119, kOwn, 30},
    // Arcane.
    {120, kLasts, 33},
    {121, kLasts, 34},
    {122, kLasts, 33},
    {123, kLasts, 33},
    {124, kLasts, 33},
    {125, kLasts, 33},
    {126, kOwn, 40},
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
    {139, kOwn, 29},
};

// Round the hero as a spell is about to be cast.
struct Scene {
  GameDriver& game;
  Cell hero;
  Cell foes;
  int reach = 0;  // The caster's radius at the first step.
};

UnitLogicObject* UnitAt(PlayerId owner, FourCc code, int which = 0) {
  for (UnitLogicObject& unit : UnitsOf(owner)) {
    if (unit.GetHitPoints() > 0 && GetUnitCode(unit) == code && which-- == 0) return &unit;
  }
  return nullptr;
}

template <class Change>
void ForEachLiving(PlayerId owner, FourCc code, Change change) {
  for (UnitLogicObject& unit : UnitsOf(owner)) {
    if (unit.GetHitPoints() > 0 && GetUnitCode(unit) == code) change(unit);
  }
}

BuildingLogicObject* BuildingAt(Cell tile) {
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    for (BuildingLogicObject& building : BuildingsOf(owner)) {
      if (building.GetHitPoints() > 0 && building.GetObjectCell() == tile) return &building;
    }
  }
  return nullptr;
}

void PlaceNow(FourCc code, PlayerId owner, Cell tile) {
  if (code[0] == 'B') {
    RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
  } else {
    RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
  }
  ProcessCreationQueues();
}

// A watchtower beside the hero, out of the way of the spells that aim east.
constexpr Cell kTowerOffset{-3, -4};

// Each side builds its own kind of tower.
void PlaceTower(const Scene& scene, PlayerId owner) {
  PlaceNow(owner == kPerson ? "BWTC"_cc : "BWTO"_cc, owner, scene.hero + kTowerOffset);
}

const BuildingPicture* TowerOf(const FieldPicture& picture, int* id = nullptr) {
  for (const auto& [key, building] : picture.structures) {
    if (!building.code.IsAnyOf("BWTC"_cc, "BWTO"_cc)) continue;
    if (id != nullptr) *id = key;
    return &building;
  }
  return nullptr;
}

using Verdict = std::string;  // Empty when the effect held; otherwise what was seen.

Verdict Unless(bool held, const std::string& seen) { return held ? Verdict{} : seen; }

// The units that both pictures show alive, but for the hero.
template <class Visit>
void ForEachKept(const FieldPicture& before, const FieldPicture& after, Visit visit) {
  for (const auto& [id, was] : before.units) {
    const auto now = after.units.find(id);
    if (id != before.hero && now != after.units.end()) visit(id, was, now->second);
  }
}

// The kind that a unit is never changes under a spell, whatever the spell does to its mind.
Verdict KinKept(const FieldPicture& before, const FieldPicture& after) {
  Verdict verdict;
  ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
    if (now.kin != was.kin) verdict = "unit " + std::to_string(id) + " changed its kind";
  });
  return verdict;
}

Verdict EnemiesTook(UnitCondition condition, const FieldPicture& before,
                    const FieldPicture& after) {
  int took = 0;
  Verdict verdict = KinKept(before, after);
  ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
    const bool gained = now.conditions.Has(condition) && !was.conditions.Has(condition);
    if (gained && now.owner == kEnemy) ++took;
    if (gained && now.owner == kPerson) verdict = "friend " + std::to_string(id) + " took it";
  });
  if (!verdict.empty()) return verdict;
  return Unless(took > 0, "no enemy took the condition");
}

// Every unit in reach, of both sides, moves its value by one change, within its bounds.
Verdict Morphed(int UnitPicture::*value, int scale, int bound, const FieldPicture& before,
                const FieldPicture& after) {
  std::optional<int> change;
  Verdict verdict;
  int changed = 0;
  ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
    if (now.*value == was.*value) return;
    if (!change) change = now.*value - was.*value;
    if (now.*value != std::clamp(was.*value + *change, 1, bound)) {
      verdict = "unit " + std::to_string(id) + " moved by another change";
    }
    ++changed;
  });
  if (!verdict.empty()) return verdict;
  if (!change) return "nothing changed";
  const int most = 3 * kLevel * scale;
  return Unless(changed >= 2 && *change % scale == 0 && std::abs(*change) <= most,
                "a change of " + std::to_string(*change) + " on " + std::to_string(changed));
}

// What a spell does of its own, beyond what the categories above can see, and what it needs
// about it to show that. Each amount is the spell's own at level 3, for this caster, who has
// no bonus of its own.
struct OwnEffect {
  int id;
  void (*prepare)(const Scene&);
  Verdict (*check)(const FieldPicture& before, const FieldPicture& after);
  Settles settles = Settles::kAtOnce;
  int choice = 0;  // The option chosen for the cast.
};

void Nothing(const Scene&) {}

void DarkAndWet(const Scene& scene) {
  TheGameViewOverlays().BeginNightfall();
  TheGameViewOverlays().StartLightRain();
  for (int waited = 0; TheGameViewOverlays().IsDayNightChangeRunning() && waited < 20'000;
       waited += 100) {
    scene.game.Pass(100);
  }
}

// Beside the hero, one that has died this moment, and a foe that the enemy lost.
void FreshDead(const Scene& scene) {
  UnitAt(kPerson, "AHKX"_cc)->SetHitPoints(0, nullptr);
  UnitAt(kEnemy, "AOSX"_cc)->SetHitPoints(0, nullptr);
  scene.game.Pass(100);
}

void Outrider(const Scene& scene) { PlaceNow("AHFX"_cc, kPerson, scene.hero + Cell{-1, 0}); }
void Imp(const Scene& scene) { PlaceNow("AAIM"_cc, kEnemy, scene.foes + Cell{0, -1}); }
void Humans(const Scene& scene) {
  PlaceNow("AHKX"_cc, kEnemy, scene.foes + Cell{1, 0});
  PlaceNow("AHKX"_cc, kEnemy, scene.foes + Cell{1, 1});
}
void MoreGoblins(const Scene& scene) {
  for (const Cell offset : {Cell{1, 0}, Cell{1, 1}, Cell{0, -1}, Cell{1, -1}}) {
    PlaceNow("AOSX"_cc, kEnemy, scene.foes + offset);
  }
}

void Corpses(const Scene& scene) {
  for (const Cell offset : {Cell{-1, 2}, Cell{1, 2}}) {
    SpawnEffectAtCell(scene.hero + offset, "EDTH"_cc, {.playOnce = false, .onlyInView = false});
  }
}

// A fear and a blessing on everyone about, for the spells that lift them.
void Spellbound(const Scene&) {
  for (const PlayerId side : {kPerson, kEnemy}) {
    for (UnitLogicObject& unit : UnitsOf(side)) {
      if (unit.GetHitPoints() <= 0) continue;
      unit.record.conditions.Set(UnitCondition::kFear);
      unit.spellEffects.AddSpellEffect({.record = {.kind = EffectKind::kMorale, .amount = 2},
                                        .expiry = GetGameClock() + 60'000,
                                        .unit = &unit,
                                        .effectNumber = 2});
    }
  }
}

void GoblinsWithMana(const Scene&) {
  ForEachLiving(kEnemy, "AOSX"_cc,
                [](UnitLogicObject& unit) { unit.mana.current = unit.mana.maximum = 150; });
}

void PoisonedFriends(const Scene&) {
  ForEachLiving(kPerson, "AHKX"_cc, [](UnitLogicObject& unit) { PoisonUnit(unit, true); });
}
void PoisonedGoblins(const Scene&) {
  ForEachLiving(kEnemy, "AOSX"_cc, [](UnitLogicObject& unit) { PoisonUnit(unit, true); });
}

void EnemyTower(const Scene& scene) { PlaceTower(scene, kEnemy); }
void WoundedTower(const Scene& scene) {
  PlaceTower(scene, kPerson);
  BuildingLogicObject* tower = BuildingAt(scene.hero + kTowerOffset);
  if (tower != nullptr) tower->SetHitPoints(tower->GetMaxHitPoints() / 4, nullptr);
}

// Four items of the cast's level are offered, and the player picks the second.
void PickAnItem(const Scene& scene) {
  OfferSpellItems(kLevel);
  const GamePanel* offer = TheMapView().GetOpenGameDialog();
  if (offer == nullptr) return;
  constexpr Point kSecondItem{230, 113};
  scene.game.MoveTo(offer->Area().TopLeft() + kSecondItem);
  scene.game.Pass(60);
  scene.game.Click(offer->Area().TopLeft() + kSecondItem);
  scene.game.Pass(60);
}

Verdict Banished(const FieldPicture& before, const FieldPicture& after) {
  if (before.Count(kEnemy, "AAIM"_cc) == 0) return "no imp to banish";
  return Unless(after.Count(kEnemy, "AAIM"_cc) == 0 &&
                    after.Count(kEnemy, "AOSX"_cc) == before.Count(kEnemy, "AOSX"_cc),
                "the imp stands, or a goblin went with it");
}

Verdict Lifted(const FieldPicture& before, const FieldPicture& after) {
  Verdict verdict = KinKept(before, after);
  int lifted = 0;
  ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
    if (was.conditions.IsEmpty()) return;
    if (!now.conditions.IsEmpty() || !now.lasting.empty()) {
      verdict = "unit " + std::to_string(id) + " keeps a spell";
    }
    ++lifted;
  });
  if (!verdict.empty()) return verdict;
  return Unless(lifted >= 3, "only " + std::to_string(lifted) + " were freed");
}

const std::vector<OwnEffect> kOwnEffects{
    {6, DarkAndWet,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(!after.night && !after.raining, "not a fine day");
     },
     Settles::kAfterRain},
    {9, FreshDead,
     [](const FieldPicture& before, const FieldPicture& after) {
       // From level 3 the dead of every side rise, for the caster.
       return Unless(after.Count(kPerson, "AHKX"_cc) > before.Count(kPerson, "AHKX"_cc) &&
                         after.Count(kPerson, "AOSX"_cc) > before.Count(kPerson, "AOSX"_cc),
                     "the dead stay dead");
     }},
    {12, Outrider,
     [](const FieldPicture&, const FieldPicture& after) {
       constexpr int kNumber = 55;
       bool rider = false;
       bool footman = false;
       for (const auto& [id, unit] : after.units) {
         const bool boosted = unit.Carries(kNumber, EffectKind::kSpeed, kLevel + 1) &&
                              unit.Carries(kNumber, EffectKind::kResistance, 5 * kLevel) &&
                              unit.Carries(kNumber, EffectKind::kCombat, 5 * kLevel);
         rider = rider || (boosted && unit.code == "AHFX"_cc);
         footman = footman || (unit.code == "AHKX"_cc && !unit.lasting.empty());
       }
       return Unless(rider && !footman, "the boost missed the rider or reached the footmen");
     }},
    {18, Imp, Banished},
    {28, Nothing,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(after.night && after.raining && !after.storm, "not the chosen night rain");
     },
     Settles::kAfterDusk, 3},
    {31, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return EnemiesTook(UnitCondition::kFear, before, after);
     }},
    {32, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Unless(after.night != before.night && after.raining == before.raining,
                     "day and night stayed, or the rain changed");
     },
     Settles::kAfterDusk},
    {33, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return EnemiesTook(UnitCondition::kAwe, before, after);
     }},
    {36, Nothing,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(after.units.at(after.hero).concealed, "the hero is seen");
     }},
    {38, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       const int stones =
           after.Count(kNeutralPlayer, "ACSH"_cc) + after.Count(kNeutralPlayer, "ACPE"_cc) -
           before.Count(kNeutralPlayer, "ACSH"_cc) - before.Count(kNeutralPlayer, "ACPE"_cc);
       return Unless(
           after.Count(kEnemy, "AOSX"_cc) == 0 && stones == before.Count(kEnemy, "AOSX"_cc),
           "the goblins were not turned to stone");
     }},
    {39, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       constexpr std::array<FourCc, 21> kForms{
           "AOSX"_cc, "AKIX"_cc, "AHIX"_cc, "AEIX"_cc, "AOIX"_cc, "ABIX"_cc, "AUJX"_cc,
           "AHMX"_cc, "AMIX"_cc, "AULX"_cc, "ADJX"_cc, "AUMX"_cc, "AHGW"_cc, "AKNX"_cc,
           "ABGX"_cc, "AMMX"_cc, "AHGR"_cc, "AEGX"_cc, "AWGX"_cc, "ADGX"_cc, "AGGX"_cc};
       int formed = 0;
       for (const auto& [id, unit] : after.units) {
         const bool isNew = !before.units.contains(id);
         if (isNew && unit.owner == kPerson && std::ranges::find(kForms, unit.code) != kForms.end())
           ++formed;
       }
       return Unless(
           after.Count(kPerson, "AHKX"_cc) == 0 && formed == before.Count(kPerson, "AHKX"_cc),
           "the footmen kept their shape");
     }},
    {45, Nothing,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(after.night && after.raining, "no dark rain");
     },
     Settles::kAfterDusk},
    {46, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Unless(after.Count(kEnemy, "AOSX"_cc) == 0 &&
                         after.Count(kEnemy, "AUIX"_cc) - before.Count(kEnemy, "AUIX"_cc) ==
                             before.Count(kEnemy, "AOSX"_cc),
                     "the goblins did not rise as their side's skeletons");
     }},
    {47, Corpses,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Unless(after.Count(kPerson, "AUIX"_cc) == before.Count(kPerson, "AUIX"_cc) + 2 &&
                         after.corpses <= before.corpses - 2,
                     "the two corpses did not rise");
     }},
    {51, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       constexpr int kGain = 5 * kLevel + 5;
       constexpr int kCeiling = 10 * kLevel;
       Verdict verdict;
       int gained = 0;
       ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
         if (now.owner != kPerson) return;
         if (now.experience !=
             std::min(was.experience + kGain, std::max(kCeiling, was.experience))) {
           verdict = "friend " + std::to_string(id) + " has " + std::to_string(now.experience);
         }
         ++gained;
       });
       return verdict.empty() ? Unless(gained == 2, "not both friends") : verdict;
     }},
    {65, EnemyTower,
     [](const FieldPicture& before, const FieldPicture& after) {
       int id = 0;
       const BuildingPicture* was = TowerOf(before, &id);
       if (was == nullptr || was->owner != kEnemy) return Verdict{"no enemy tower"};
       const auto now = after.structures.find(id);
       return Unless(now != after.structures.end() && now->second.owner == kPerson,
                     "the tower stayed the enemy's");
     }},
    {71, Nothing,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(after.nextSpellBonus == 10 * kLevel + 10,
                     "next spell's bonus " + std::to_string(after.nextSpellBonus));
     }},
    {73, WoundedTower,
     [](const FieldPicture& before, const FieldPicture& after) {
       int id = 0;
       const BuildingPicture* was = TowerOf(before, &id);
       if (was == nullptr || was->hitPoints >= was->maxHitPoints) return Verdict{"no wound"};
       const auto now = after.structures.find(id);
       const int healed = std::min(was->hitPoints + 200 * kLevel, was->maxHitPoints);
       return Unless(now != after.structures.end() && now->second.hitPoints == healed,
                     "the tower was not healed by 600");
     }},
    {78, PickAnItem,
     [](const FieldPicture& before, const FieldPicture& after) {
       const ItemSlot chosen = GetChosenArtifactItem();
       // The bag gives each item its own number: the kind of item is what was chosen.
       const auto count = [&](const FieldPicture& picture) {
         return std::ranges::count(picture.pileItems, chosen.item, &ItemSlot::item);
       };
       return Unless(!chosen.IsEmpty() && count(after) == count(before) + 1,
                     "the chosen item is not on the ground");
     }},
    {81, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Unless(after.storm && after.night == before.night, "no storm");
     },
     Settles::kAfterDusk},
    {83, Spellbound, Lifted},
    {88, Nothing,
     [](const FieldPicture&, const FieldPicture& after) {
       return Unless(after.manaRegeneration == 0 &&
                         after.units.at(after.hero).Carries(91, EffectKind::kEmpty, 0),
                     "mana still flows");
     }},
    {90, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Morphed(&UnitPicture::combat, 1, 99, before, after);
     }},
    {91, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Morphed(&UnitPicture::speed, 1, 99, before, after);
     }},
    {92, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Morphed(&UnitPicture::maxHitPoints, 10, 999, before, after);
     }},
    {93, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Morphed(&UnitPicture::damage, 1, 999, before, after);
     }},
    {94, [](const Scene& scene) { PlaceTower(scene, kPerson); },
     [](const FieldPicture& before, const FieldPicture& after) {
       int id = 0;
       const BuildingPicture* was = TowerOf(before, &id);
       if (was == nullptr) return Verdict{"no tower"};
       const auto now = after.structures.find(id);
       if (now == after.structures.end()) return Verdict{"the tower fell"};
       int changed = 0;
       for (std::size_t k = 0; k < was->stats.size(); ++k) {
         const int change = now->second.stats[k] - was->stats[k];
         const int most = 3 * kLevel * (k == 2 ? 10 : 1);
         if (change != 0 && std::abs(change) <= most) ++changed;
       }
       return Unless(changed == 1, "not one of the tower's values moved");
     }},
    {95, GoblinsWithMana,
     [](const FieldPicture& before, const FieldPicture& after) {
       constexpr int kDrain = 25 * kLevel + 25;
       Verdict verdict;
       int drained = 0;
       ForEachKept(before, after, [&](int id, const UnitPicture& was, const UnitPicture& now) {
         if (now.owner != kEnemy) return;
         if (now.mana != was.mana - kDrain) verdict = "goblin " + std::to_string(id);
         ++drained;
       });
       return verdict.empty() ? Unless(drained > 0, "no goblin") : verdict;
     }},
    {97, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       return Unless(after.spellResearch == before.spellResearch + kLevel,
                     "research " + std::to_string(after.spellResearch));
     }},
    {101, Humans,
     [](const FieldPicture&, const FieldPicture& after) {
       bool humans = false;
       bool goblins = false;
       for (const auto& [id, unit] : after.units) {
         if (unit.owner != kEnemy || !unit.poisoned) continue;
         humans = humans || unit.code == "AHKX"_cc;
         goblins = goblins || unit.code == "AOSX"_cc;
       }
       return Unless(humans && !goblins, "the poison missed the men or reached the goblins");
     }},
    {103, PoisonedFriends,
     [](const FieldPicture& before, const FieldPicture& after) {
       int cured = 0;
       ForEachKept(before, after, [&](int, const UnitPicture& was, const UnitPicture& now) {
         cured += was.poisoned && !now.poisoned ? 1 : 0;
       });
       return Unless(cured == 2, std::to_string(cured) + " cured");
     }},
    {108, PoisonedGoblins,
     [](const FieldPicture& before, const FieldPicture& after) {
       int goblins = 0;
       int rotted = 0;
       ForEachKept(before, after, [&](int, const UnitPicture& was, const UnitPicture& now) {
         if (was.owner != kEnemy || !was.poisoned) return;
         ++goblins;
         rotted += now.hitPoints <= now.maxHitPoints / 8 ? 1 : 0;
       });
       return Unless(goblins > 0 && rotted == goblins,
                     std::to_string(rotted) + " of " + std::to_string(goblins) + " rotted");
     }},
    {114, Imp, Banished},
    {119, Nothing,
     [](const FieldPicture& before, const FieldPicture& after) {
       // Held for the seconds of table 1 at the level's step.
       constexpr int kHeld = 5000 * kLevel;
       int goblins = 0;
       int marked = 0;
       ForEachKept(before, after, [&](int, const UnitPicture&, const UnitPicture& now) {
         if (now.owner != kEnemy) return;
         ++goblins;
         marked += std::ranges::any_of(now.lasting, [&](const Lasting& held) {
           return held.kind == EffectKind::kCrushed && held.expiry >= before.clock + kHeld &&
                  held.expiry <= after.clock + kHeld;
         });
       });
       return Unless(goblins > 0 && marked == goblins,
                     std::to_string(marked) + " of " + std::to_string(goblins) + " marked");
     }},
    {126, Spellbound, Lifted},
    {139, MoreGoblins,
     [](const FieldPicture& before, const FieldPicture& after) {
       const int slain = before.Count(kEnemy, "AOSX"_cc) - after.Count(kEnemy, "AOSX"_cc);
       return Unless(slain > 0 && after.counts[kPerson] == before.counts[kPerson],
                     std::to_string(slain) + " slain");
     }},
};

const OwnEffect* FindOwnEffect(int id) {
  const auto found = std::ranges::find(kOwnEffects, id, &OwnEffect::id);
  return found != kOwnEffects.end() ? &*found : nullptr;
}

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
    // Fresh targets: two friends beside the hero, two enemies three steps from wherever it
    // went, within the shortest reach of a spell, all but the enemies at half strength.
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
    const OwnEffect* own = FindOwnEffect(row.id);
    ASSERT_EQ(own != nullptr, row.does == kOwn) << label;
    std::set<int> standing;
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (const BuildingLogicObject& building : BuildingsOf(owner)) {
        standing.insert(static_cast<int>(building.GetObjectId()));
      }
    }
    if (own != nullptr) {
      own->prepare({.game = game_, .hero = hero->GetObjectCell(), .foes = foes});
      hero = GetHeroUnit(kPerson);
    }
    HeroPlaces places{
        .home = FindFreeCellNear(GetSideSlot(kPerson).start, {.mover = GetUnitMover(*hero)})
                    .value_or(Cell{}),
        .last = hero->GetDisplayObject().position};
    const FieldPicture before = FieldPicture::Take();
    const TimedEffects timedBefore = TakeTimedEffects();
    const std::set<const MapObjectBase*> passing = Passing();
    openings_.clear();
    ReleaseSpell(*hero, spell, kLevel, {.value = own != nullptr ? own->choice : 0, .cell = target});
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
    if (own != nullptr) {
      Settle(own->settles);
      const Verdict verdict = own->check(before, FieldPicture::Take());
      EXPECT_TRUE(verdict.empty()) << label << ": " << verdict;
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
    if (!timed.empty()) {
      const FieldPicture saved = FieldPicture::Take();
      ASSERT_TRUE(SaveGameToFile()) << label;
      ASSERT_TRUE(LoadGameFromFile(LoadOrigin::kRunningBattle)) << label;
      const FieldPicture loadedField = FieldPicture::Take();
      EXPECT_EQ(loadedField.manaRegeneration, saved.manaRegeneration) << label;
      EXPECT_EQ(loadedField.nextSpellBonus, saved.nextSpellBonus) << label;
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
    // What the spell's preparation put up goes too.
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      for (BuildingLogicObject& building : BuildingsOf(owner)) {
        const bool conjured = building.expiryTime != 0;
        if (!conjured && !standing.contains(static_cast<int>(building.GetObjectId())) &&
            building.GetHitPoints() > 0) {
          building.SetHitPoints(0, nullptr);
        }
      }
    }
    GetHeroUnit(kPerson)->spellEffects.ClearSpellEffects();
    GetHeroUnit(kPerson)->record.conditions = {};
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
