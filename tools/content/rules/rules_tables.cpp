/*
 * Writes the army and building tables as text, section by section, from the laid-out rules.
 * ArmyRow and BuildingRow fill a Line field by field at fixed columns; the other sections are
 * plain lines built from the files of the book. Headings and lists are tied together by file
 * order, since both count the files from 0. Files without a race appear in headings and lists, but
 * are left out of production, construction and dependencies, whose lines need the race's letter.
 */
#include "content/rules/rules_tables.h"

#include <algorithm>

#include "core/text/format.h"
#include "data/codes.h"
#include "data/types/building_columns.h"
#include "data/types/building_table.h"

namespace kv::content {
namespace {

// The tables are read by column. Gaps are blank; a flag that is off must be written as "-",
// since a blank would read as on.
class Line {
 public:
  // Pads the line with blanks up to the column, then writes over whatever stands there, growing
  // the line if needed. Put(0, "007") and Put(4, "ABCD") give "007 ABCD". A text wider than its
  // field runs into the next one, so the names, which have no fixed width, are put last.
  Line& Put(std::size_t column, std::string_view text) {
    if (text_.size() < column) text_.resize(column, ' ');
    text_.replace(column, text.size(), text);
    return *this;
  }
  Line& Flag(std::size_t column, bool on) { return Put(column, on ? "X" : "-"); }
  // One flag for each race, in neighbouring columns, so a block takes as many columns as there are
  // races.
  Line& Races(std::size_t column, const PerRace<bool>& races) {
    for (const Race race : kAllRaces) Flag(column + ToIndex(race), races[race]);
    return *this;
  }
  std::string End() const { return text_ + "\n"; }

 private:
  std::string text_;
};

// Where the loaders look for each field.
namespace army_column {
constexpr std::size_t kRow = 0;  // Only for the reader's eye.
constexpr std::size_t kCode = 4;
constexpr std::size_t kAbilities = 9;
constexpr std::size_t kRaces = 18;
constexpr std::size_t kDamageType = 35;
constexpr std::size_t kMissile = 37;
constexpr std::size_t kAttackDelay = 42;
constexpr std::size_t kAutoAbility = 50;
constexpr std::size_t kMana = 52;
constexpr std::size_t kGeneral = 60;
constexpr std::size_t kName = 62;
}  // namespace army_column

constexpr char kNoDamageType = '-';
// The damage type's number is the index into this string, so the two orders must change together.
constexpr std::string_view kDamageTypeLetters = "PIEFMCS";  // In the order of the types.
constexpr std::string_view kNoCode = "----";
constexpr std::string_view kTableEnd = "[END]\n";

// Works on its own copy and switches on the race of the owning file. With no owner, or an owner
// without a race, the set comes back as it was.
PerRace<bool> With(PerRace<bool> races, const RulesFile* owner) {
  if (owner != nullptr && owner->race) races[*owner->race] = true;
  return races;
}

std::string Headings(const RulesLayout& layout) {
  std::string text = "[HEADINGS]\n";
  // The number is the file's place in the book, counted from 0. List counts the same way, which is
  // how "HEADING 2" there means the line "002" here.
  for (int n = 0; const RulesFile& file : layout.Book().files) {
    text += Format("%03d %s\n", n++, file.heading);
  }
  return text;
}

// Each file's rows under its heading.
template <class Entries>
std::string List(const RulesLayout& layout, Entries RulesFile::*entries) {
  // The member pointer picks which entries of a file are listed, so one loop serves both units and
  // buildings. A file with no such entries still gets its HEADING line, which keeps the numbers in
  // step.
  std::string text = "[LIST]\n";
  for (int n = 0; const RulesFile& file : layout.Book().files) {
    text += Format("HEADING %d\n", n++);
    for (const auto& entry : file.*entries) text += " " + entry.code.Text() + "\n";
  }
  return text;
}

// A hero's row has no races and no general's mark.
std::string ArmyRow(const RulesLayout& layout, int row, std::string_view letters,
                    const UnitEntry* unit, const Described& thing) {
  using namespace army_column;
  // A null unit is what marks a hero. The code and name come from `thing` in both cases, and each
  // use of `unit` below is guarded by this or by a null test.
  const bool isHero = unit == nullptr;
  const FourCc code = thing.code;
  Line line;
  line.Put(kRow, Format("%03d", row)).Put(kCode, code.Text()).Put(kAbilities, letters);
  if (!isHero) line.Races(kRaces, With(layout.RacesOf(code), layout.OwnerOf(code)));
  // A unit's own missile goes with its damage type: the game asks for it by that type.
  if (unit != nullptr && unit->throws) {
    const auto type = static_cast<std::size_t>(unit->values.attack.damageType);
    // at() throws for a damage type beyond the last letter, where plain indexing would read past
    // the string.
    line.Put(kDamageType, std::string(1, kDamageTypeLetters.at(type)));
    line.Put(kMissile, unit->throws.Text());
  } else {
    line.Put(kDamageType, std::string(1, kNoDamageType)).Put(kMissile, kNoCode);
  }
  line.Put(kAttackDelay, "-");
  // The computer players look for the abilities of heroes as for those of casters.
  line.Flag(kAutoAbility, isHero || unit->castsOnItsOwn);
  if (unit != nullptr && unit->mana) {
    // Both numbers are padded to three places, making seven characters: 50 and 200 become "
    // 50:200" in columns 52 to 58, clear of the general's mark at 60.
    line.Put(kMana, Format("%3d:%3d", (*unit->mana)[0], (*unit->mana)[1]));
  } else {
    line.Put(kMana, "-");
  }
  line.Flag(kGeneral, !isHero && unit->general).Put(kName, thing.name);
  return line.End();
}

bool TrainsUnits(const BuildingEntry& building) {
  // The first letter of a product's code tells what it is; only codes that start with 'A' count as
  // units here, so a building that makes nothing else gets no rally point from this test.
  return std::ranges::any_of(building.make, [](FourCc code) { return code[0] == 'A'; });
}

std::string BuildingRow(const RulesLayout& layout, const BuildingEntry& building) {
  constexpr std::string_view kResourceLetters = "GMCS";  // In the order of the resources.
  const PerRace<bool> races = With(layout.RacesOf(building.code), layout.OwnerOf(building.code));
  // The three sets fill separate blocks of the row. `everyone` is on for all races in every row,
  // while the other two can be on only for races that have the building.
  PerRace<bool> everyone{};
  PerRace<bool> aiming{};
  PerRace<bool> producing{};
  for (const Race race : kAllRaces) {
    everyone[race] = true;
    // The rally point is the command that waits for a place on the map: every building that
    // trains units takes one, besides those written to aim at the map.
    aiming[race] = races[race] && (building.aimsAtTheMap || TrainsUnits(building));
    // Depends on the building having anything at all to make, units or not, so it can be on where
    // `aiming` is off.
    producing[race] = races[race] && !building.make.empty();
  }
  using namespace building_column;
  Line line;
  line.Put(kRow, Format("%03d", building.row)).Put(kCode, building.code.Text());
  line.Put(kLevel, std::to_string(building.level)).Put(kSecondDigit, "0");
  // The resource's index picks the letter; a building that mines nothing gets "-".
  line.Put(kResource, building.mineResource
                          ? std::string(1, kResourceLetters[ToIndex(*building.mineResource)])
                          : "-");
  line.Races(kRaces, races).Put(kDamageType, std::string(1, kNoDamageType)).Put(kMissile, kNoCode);
  line.Races(kTargetRaces, everyone).Races(kCommandRaces, aiming);
  line.Races(kProductionRaces, producing);
  line.Put(kCommandValue, std::to_string(building.armyLimit)).Flag(kSpecialSite, building.site);
  line.Put(kGarrisonValue, std::to_string(building.garrison)).Flag(kSpawner, building.spawner);
  line.Flag(kShop, building.shop).Put(kName, building.name);
  return line.End();
}

// A titan waits for its own marker; everything else is offered from the first tech level.
char SlotMarker(FourCc code) {
  // The first match wins, and a code that matches none of the three tests gets '0'.
  if (IsTitan(code)) return 'L';
  if (IsWatchTower(code)) return 'T';
  if (IsWall(code)) return 'W';
  return '0';
}

std::string Slots(const std::vector<FourCc>& codes) {
  std::string text;
  // The loop runs over the slots and not the codes, so every menu has the same number of fields.
  // With the single ordinary code ABCD the text starts "0:ABCD -:----", and the rest are empty
  // slots too.
  for (std::size_t slot = 0; slot < kMenuSlotCount; ++slot) {
    if (!text.empty()) text += ' ';
    text += slot < codes.size() ? Format("%c:%s", SlotMarker(codes[slot]), codes[slot].Text())
                                : "-:----";
  }
  return text;
}

std::string RequirementColumns(const std::vector<FourCc>& needs, int weight) {
  std::string text;
  // The number of columns is the size of the Requirements type; unused ones are filled with
  // kNoCode. One need and a weight of 5 give the need, the fillers, then "   5".
  for (std::size_t n = 0; n < std::tuple_size_v<kv::Requirements>; ++n) {
    text += (n == 0 ? "" : " ") + (n < needs.size() ? needs[n].Text() : std::string(kNoCode));
  }
  return text + Format(" %3d", weight);
}

std::string Production(const RulesLayout& layout) {
  std::string text = "[PRODUCTION]\n";
  for (const RulesFile& file : layout.Book().files) {
    if (!file.race) continue;
    // An entry that makes nothing gets no line here. Its requirements are then left to
    // Dependencies, which uses the opposite test, so the two must stay in step.
    const auto add = [&](FourCc code, const auto& make, const auto& needs, int weight) {
      if (make.empty()) return;
      text += Format("%s %c %s | %s\n", code.Text(), file.letter, Slots(make),
                     RequirementColumns(needs, weight));
    };
    for (const BuildingEntry& b : file.buildings) add(b.code, b.make, b.needs, b.weight);
    for (const SharedEntry& s : file.shared) add(s.code, s.make, s.needs, s.weight);
  }
  return text;
}

std::string Construction(const RulesLayout& layout) {
  std::string text = "[CONSTRUCTION]\n";
  for (const RulesFile& file : layout.Book().files) {
    if (!file.race) continue;
    // Each race has two menu pages, keyed by its letter and the page number: a race with letter X
    // has the lines "X0" and "X1".
    for (int page = 0; page < 2; ++page) {
      text += Format("%c%d %s\n", file.letter, page, Slots(file.construction[page]));
    }
  }
  return text;
}

// Producers have their line in [PRODUCTION]; walls need none.
std::string Dependencies(const RulesLayout& layout) {
  std::string text = "[DEPENDENCIES]\n";
  for (const RulesFile& file : layout.Book().files) {
    if (!file.race) continue;
    // Writes its line without any test, even for an entry with no needs, which then shows only
    // fillers and the weight.
    const auto add = [&](FourCc code, const std::vector<FourCc>& needs, int weight) {
      text += Format("%c %s : %s\n", file.letter, code.Text(), RequirementColumns(needs, weight));
    };
    const auto addBuilding = [&](FourCc code, const auto& make, const auto& needs, int weight) {
      if (make.empty() && !IsWall(code)) add(code, needs, weight);
    };
    for (const UnitEntry& unit : file.units) add(unit.code, unit.needs, unit.weight);
    for (const ResearchEntry& research : file.researches) {
      add(research.code, research.needs, research.weight);
    }
    for (const BuildingEntry& b : file.buildings) addBuilding(b.code, b.make, b.needs, b.weight);
    for (const SharedEntry& s : file.shared) {
      // A shared entry may be a unit or something else, so its code decides: army codes get a line
      // in any case, the others follow the rule for buildings.
      if (IsArmyCode(s.code)) {
        add(s.code, s.needs, s.weight);
      } else {
        addBuilding(s.code, s.make, s.needs, s.weight);
      }
    }
  }
  return text;
}

}  // namespace

std::string WriteArmyTable(const RulesLayout& layout) {
  std::string text = List(layout, &RulesFile::units) + Headings(layout) + "[ARMIES]\n";
  for (const UnitEntry* unit : layout.Units()) {
    // The unit is passed twice, once for its own fields and once as the Described that heroes have
    // as well.
    text += ArmyRow(layout, unit->row, unit->letters, unit, *unit);
  }
  text += "[HEROES]\n";
  for (const HeroEntry* hero : layout.Heroes()) {
    text += ArmyRow(layout, hero->row, hero->letters, nullptr, *hero);
  }
  return text + std::string(kTableEnd);
}

std::string WriteBuildingTable(const RulesLayout& layout) {
  // The headings come before the list here, while WriteArmyTable puts the list first.
  std::string text = Headings(layout) + List(layout, &RulesFile::buildings) + "[BUILDINGS]\n";
  for (const BuildingEntry* building : layout.Buildings()) text += BuildingRow(layout, *building);
  text += Production(layout) + Construction(layout) + Dependencies(layout) + "[RULES]\n";
  return text + std::string(kTableEnd);
}

}  // namespace kv::content
