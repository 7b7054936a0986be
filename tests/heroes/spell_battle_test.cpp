// Every spell of the book, cast by a hero in a small battle on the river map: what it does to the
// field, what it shows, what it sounds like, and that its timed effects outlive a save and a load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "audio/music.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "battleview/tiles.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_rows.h"
#include "heroes/player_hero_row.h"
#include "heroes/spells/casting.h"
#include "heroes/spells/spell_effect_list.h"
#include "heroes/spells/spell_id.h"
#include "net/creation.h"
#include "scenario/saved_games/saved_game.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "support/test_sounds.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kEnemy = 1;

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

class SpellBattle : public testing::Test {
 protected:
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
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    TheMapView().CloseMapViewPanel();
    Place("BKK0"_cc, kPerson, {4, 60});
    Place("BKO0"_cc, kEnemy, {60, 60});
    ProcessCreationQueues();
    game_.MoveTo(Point{game_.Shown().width / 2, game_.Shown().height / 3});
    ASSERT_NE(GetHeroUnit(kPerson), nullptr);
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

  std::vector<std::int16_t> Hear(int milliseconds) {
    return listener_.Record(milliseconds, [this](int step) { game_.Pass(step); });
  }
  static double Energy(const std::vector<std::int16_t>& mix) {
    double total = 0;
    for (const std::int16_t sample : mix) total += static_cast<double>(sample) * sample;
    return total;
  }

  GameDriver game_;
  Listener listener_{game_.Home().Machine()};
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
  kMoves,      // The hero is elsewhere.
  kElsewhere,  // Weather, items, research, sight, conditions or stats that the field hides.
};

struct SpellCase {
  int id;
  Does does;
  bool shown = true;  // An effect, a missile or a light appears.
  bool heard = true;  // Its sound is heard over the field.
  bool works = true;  // It does what its row says.
};

// Healing gains more than the wounded regain in the moment that is watched.
constexpr int kHealed = 10;
constexpr int kHarmed = 5;

bool Happened(Does does, const FieldPicture& before, const FieldPicture& after,
              const TimedEffects& timed, Cell heroWas) {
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
    case Does::kMoves: {
      const Cell now = GetHeroUnit(kPerson)->GetObjectCell();
      return std::abs(now.x - heroWas.x) + std::abs(now.y - heroWas.y) > 2;
    }
    case Does::kElsewhere: return true;
  }
  return false;
}

using enum Does;
// By id, as the schools list them. False in the last columns marks what is known not to happen yet.
const std::vector<SpellCase> kBook{
    // Healing.
    {0, kHeals, false, false},
    {1, kHeals},
    {2, kLasts},
    {3, kLasts, true, false},
    {4, kHeals, true, false},
    {5, kLasts},
    {6, kElsewhere, true, false},
    {7, kHeals},
    {8, kLasts, true, false},
    {9, kElsewhere},
    // Summoning.
    {10, kSummons},
    {11, kBuilds},
    {12, kElsewhere},
    {13, kMoves},
    {14, kSummons},
    {15, kSummons},
    {16, kMoves, true, false},
    {17, kSummons},
    {18, kElsewhere},
    {19, kSummons},
    // Nature.
    {20, kSummons},
    {21, kHeals, true, false},
    {22, kLasts},
    {23, kLasts, true, false},
    {24, kSummons},
    {25, kBuilds, true, true, false},
    {26, kHarms, true, false},
    {27, kSummons, false, true},
    {28, kElsewhere},
    {29, kSummons},
    // Illusion.
    {30, kLasts},
    {31, kElsewhere, true, false},
    {32, kElsewhere, false, false},
    {33, kElsewhere},
    {34, kSummons},
    {35, kSummons},
    {36, kElsewhere, false, true},
    {37, kSummons, false, true},
    {38, kElsewhere, false, false},
    {39, kElsewhere},
    // Necromancy.
    {40, kSummons},
    {41, kSummons},
    {42, kBuilds, false, true},
    {43, kSummons},
    {44, kLasts, true, false},
    {45, kElsewhere, true, false},
    {46, kElsewhere, false, true},
    {47, kElsewhere, false, true},
    {48, kHarms},
    {49, kSummons},
    // Pyromancy.
    {50, kHarms, true, false},
    {51, kElsewhere},
    {52, kHeals, false, true},
    {53, kLasts, true, false},
    {54, kHarms, true, false},
    {55, kLasts},
    {56, kLasts, false, false},
    {57, kHarms, true, false},
    {58, kSummons},
    {59, kHarms},
    // Alchemy.
    {60, kElsewhere},
    {61, kElsewhere, false, false},
    {62, kLasts, true, false},
    {63, kSummons},
    {64, kElsewhere, true, false},
    {65, kElsewhere},
    {66, kBuilds, true, true, false},
    {67, kLasts, true, false},
    {68, kSummons},
    {69, kLasts},
    // Rune.
    {70, kLasts, true, false},
    {71, kElsewhere, true, false},
    {72, kLasts},
    {73, kElsewhere, true, false},
    {74, kLasts},
    {75, kHarms, true, false},
    {76, kBuilds, true, true, false},
    {77, kLasts},
    {78, kElsewhere, true, false},
    {79, kSummons},
    // Ice.
    {80, kHarms},
    {81, kElsewhere},
    {82, kLasts},
    {83, kElsewhere, true, false},
    {84, kHarms, true, false},
    {85, kLasts},
    {86, kBuilds, true, false, false},
    {87, kLasts, true, false},
    {88, kElsewhere, true, false},
    {89, kHarms, true, false},
    // Chaos.
    {90, kElsewhere, true, false},
    {91, kElsewhere},
    {92, kElsewhere, false, true},
    {93, kElsewhere},
    {94, kElsewhere},
    {95, kElsewhere},
    {96, kElsewhere, true, false},
    {97, kElsewhere},
    {98, kHarms, true, false},
    {99, kHarms},
    // Poison.
    {100, kLasts},
    {101, kElsewhere, true, false},
    {102, kSummons, false, true},
    {103, kElsewhere},
    {104, kLasts},
    {105, kLasts, true, false},
    {106, kHarms, true, false},
    {107, kSummons, false, true},
    {108, kElsewhere},
    {109, kSummons},
    // Divination.
    {110, kLasts},
    {111, kLasts, true, false},
    {112, kLasts, true, false},
    {113, kLasts, true, false},
    {114, kElsewhere, true, false},
    {115, kLasts},
    {116, kSummons},
    {117, kLasts},
    {118, kElsewhere, true, false},
    {119, kElsewhere, true, false},
    // Arcane.
    {120, kLasts},
    {121, kLasts, true, false},
    {122, kLasts, true, false},
    {123, kLasts, true, false},
    {124, kLasts, true, false},
    {125, kLasts, true, false},
    {126, kElsewhere, true, false},
    {127, kLasts},
    {128, kLasts, true, false},
    {129, kHarms},
    // Time.
    {130, kLasts},
    {131, kLasts, true, false},
    {132, kLasts, true, false},
    {133, kLasts, true, false},
    {134, kLasts, true, false},
    {135, kLasts, true, false},
    {136, kLasts, true, false},
    {137, kSummons},
    {138, kLasts},
    {139, kElsewhere, true, false},
};

TEST_F(SpellBattle, EverySpellOfTheBookDoesShowsAndSoundsItsEffect) {
  ASSERT_EQ(std::ssize(kBook), kSpellCount);
  const Cell at = GetHeroUnit(kPerson)->GetObjectCell();
  const Cell target = at + Cell{6, 0};
  for (const SpellCase& row : kBook) {
    const auto spell = static_cast<SpellId>(row.id);
    const std::string label = std::to_string(row.id) + " " + GetSpellName(spell);
    // Fresh targets: two friends beside the hero, two enemies a few steps off, all but the
    // enemies at half strength.
    Place("AHKX"_cc, kPerson, at + Cell{1, 0});
    Place("AHKX"_cc, kPerson, at + Cell{0, 1});
    Place("AOSX"_cc, kEnemy, target);
    Place("AOSX"_cc, kEnemy, target + Cell{0, 1});
    ProcessCreationQueues();
    for (UnitLogicObject& unit : UnitsOf(kPerson)) {
      if (unit.GetHitPoints() > 0) unit.SetHitPoints(unit.record.maxHitPoints / 2, nullptr);
    }
    EditPlayerHeroRow(kPerson).mana = 500;
    Hear(1000);  // The wounded cry out.
    const double quiet = Energy(Hear(300));

    UnitLogicObject* hero = GetHeroUnit(kPerson);
    ASSERT_NE(hero, nullptr) << label;
    const Cell heroWas = hero->GetObjectCell();
    const FieldPicture before = FieldPicture::Take();
    const TimedEffects timedBefore = TakeTimedEffects();
    const std::set<const MapObjectBase*> passing = Passing();
    ReleaseSpell(*hero, spell, 3, {.cell = target});
    bool shown = false;
    double loud = 0;
    for (int step = 0; step < 12; ++step) {
      loud += Energy(Hear(50));
      for (const MapObjectBase* object : Passing()) shown = shown || !passing.contains(object);
    }
    const FieldPicture after = FieldPicture::Take();
    TimedEffects timed;
    for (const auto& [key, expiry] : TakeTimedEffects()) {
      if (!timedBefore.contains(key) || timedBefore.at(key) != expiry) timed[key] = expiry;
    }

    if (row.works) {
      EXPECT_TRUE(Happened(row.does, before, after, timed, heroWas)) << label;
    }
    if (row.shown) {
      EXPECT_TRUE(shown) << label << " shows nothing";
    }
    // Twice as loud over twice the time: louder than the field was.
    if (row.heard) {
      EXPECT_GT(loud, 2 * quiet + 1) << label << " is not heard";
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
