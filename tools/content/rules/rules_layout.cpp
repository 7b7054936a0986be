/*
 * Gathers the entries of a whole RulesBook into lists by row and maps by code, then checks that
 * what the files and the roster name is there. The constructor does all of this: it indexes every
 * file, sorts and checks the rows, and only then follows references, since a file may name things
 * of a file that comes after it. The lookups afterwards only read the maps. Lists and maps hold
 * pointers into the book, so the book must outlive the layout and its vectors must not change
 * meanwhile.
 */
#include "content/rules/rules_layout.h"

#include <algorithm>

#include "data/codes.h"
#include "data/effects/effect_looks.h"
#include "sprites/missiles/missile_flight.h"

namespace kv::content {
namespace {

template <class Entry>
void AddAll(std::vector<const Entry*>& to, const std::vector<Entry>& from) {
  // Bound by reference, because the address of a copy would dangle once the loop moves on.
  for (const Entry& entry : from) to.push_back(&entry);
}

}  // namespace

RulesLayout::RulesLayout(const RulesBook& book) : book_(book) {
  for (const RulesFile& file : book.files) Index(file);
  PlaceRows(units_, "army row");
  PlaceRows(heroes_, "hero row");
  PlaceRows(buildings_, "building row");
  for (const RulesFile& file : book.files) CheckReferences(file);
  for (const RulesFile& file : book.files) CheckRoster(file);
}

void RulesLayout::Index(const RulesFile& file) {
  const auto add = [&](const Described& thing) {
    // The first entry to write a code keeps it. A second one is reported with the place of the
    // first, but still stands in its row list, so PlaceRows sees it too.
    const auto [place, added] = things_.try_emplace(thing.code, &thing);
    if (!added) {
      thing.place.Complain(thing.code.Text() + " is already written at " +
                           place->second->place.Place());
    }
    // Like the map above, this leaves an earlier owner alone, so both maps agree on whose thing a
    // code is.
    owners_.try_emplace(thing.code, &file);
  };
  AddAll(units_, file.units);
  AddAll(heroes_, file.heroes);
  AddAll(buildings_, file.buildings);
  for (const UnitEntry& unit : file.units) add(unit);
  for (const HeroEntry& hero : file.heroes) add(hero);
  for (const BuildingEntry& building : file.buildings) add(building);
  for (const ResearchEntry& research : file.researches) {
    // The file is part of the key, so two races may each word the same research, and only a repeat
    // within one file is reported.
    const auto [place, added] = researches_.try_emplace({&file, research.code}, &research);
    if (!added) {
      research.place.Complain(research.code.Text() + " is already written at " +
                              place->second->place.Place());
    }
  }

  // A file without a race uses nothing itself. Its things are marked only where a race's file
  // names them in a construction page, a production panel or a shared entry.
  if (!file.race) return;
  const auto use = [&](FourCc code) { users_[code][*file.race] = true; };
  for (const auto& page : file.construction) std::ranges::for_each(page, use);
  for (const BuildingEntry& building : file.buildings) {
    use(building.code);
    std::ranges::for_each(building.make, use);
  }
  for (const UnitEntry& unit : file.units) use(unit.code);
  for (const SharedEntry& shared : file.shared) {
    use(shared.code);
    std::ranges::for_each(shared.make, use);
  }
}

// The game keeps a type's row in saved games, and finds some rows by number: every row is
// written with its number, and no number is left out.
template <class Entry>
void RulesLayout::PlaceRows(std::vector<const Entry*>& rows, const char* what) {
  // Being stable, the sort keeps entries of equal row in the order of the files, so the later one
  // is told that the row is taken.
  std::ranges::stable_sort(rows, {}, &Entry::row);
  for (int expected = 0; const Entry* entry : rows) {
    if (entry->row < expected) {
      entry->place.Complain(std::string("the ") + what + " " + std::to_string(entry->row) +
                            " is taken");
    } else if (entry->row > expected) {
      // Only the first number of a gap is named: rows 0 and 4 report that 1 is missing, not 2 or
      // 3.
      entry->place.Complain(std::string("the ") + what + " " + std::to_string(expected) +
                            " is missing before this one");
    }
    // Counting goes on from the row as written, so one mistake does not spoil the rest. Rows 0, 1,
    // 1, 3 give two complaints: the second 1 is taken, and 2 is missing before 3.
    expected = entry->row + 1;
  }
}

// A race may name what any file writes, but only the researches that it words itself.
void RulesLayout::CheckReferences(const RulesFile& file) {
  const auto known = [&](const Source& place, FourCc code, const char* as) {
    if (Find(code, file) == nullptr) {
      place.Complain(code.Text() + " " + as + " is written nowhere for this race");
    }
  };
  const auto checkDescribed = [&](const Described& thing) {
    for (const FourCc code : thing.needs) known(thing.place, code, "(a requirement)");
  };
  for (const SharedEntry& shared : file.shared) {
    // Both tests are needed: the code must be known, and it must not be this file's own. A
    // research never passes, as things_ does not hold researches.
    if (!things_.contains(shared.code) || OwnerOf(shared.code) == &file) {
      shared.place.Complain(shared.code.Text() + " is no unit or building of another file");
    }
    for (const FourCc code : shared.needs) known(shared.place, code, "(a requirement)");
    for (const FourCc code : shared.make) known(shared.place, code, "(made here)");
  }
  for (const UnitEntry& unit : file.units) {
    checkDescribed(unit);
    if (unit.throws && !IsMissileThere(unit.throws)) {
      unit.place.Complain(unit.throws.Text() +
                          " (its missile) is neither drawn as a missile nor a unit that is thrown");
    }
  }
  // Heroes are not gone through, since their reader does not allow them a 'requires' key.
  for (const ResearchEntry& research : file.researches) checkDescribed(research);
  for (const BuildingEntry& building : file.buildings) {
    checkDescribed(building);
    for (const FourCc code : building.make) known(building.place, code, "(made here)");
  }
  for (const auto& page : file.construction) {
    for (const FourCc code : page) known(file.place, code, "(in a construction page)");
  }
}

// A missile is drawn from the art's missiles, by the graphic that the game gives its code, or it
// is a unit that the game flings, drawn as that unit.
bool RulesLayout::IsMissileThere(FourCc missile) const {
  if (book_.drawnMissiles.contains(GetMissileAnimation(missile).graphic)) return true;
  const auto found = things_.find(missile);
  return found != things_.end() && IsArmyCode(missile) &&
         GetMissileFlight(missile).flags.Has(MissileFlag::kThrownUnit);
}

// Every code that the game names for the race must be there.
void RulesLayout::CheckRoster(const RulesFile& file) {
  if (!file.race) return;
  const auto found = book_.roster.find(file.raceKey);
  // The reader sets a race only when its key is in the roster, so a book that it made does not end
  // here.
  if (found == book_.roster.end()) return;
  const RosterEntry& roster = found->second;
  const auto expect = [&](FourCc code, const char* as) {
    if (Find(code, file) == nullptr) {
      file.place.Complain("the roster names " + code.Text() + " " + as + ", but no file writes it");
    }
  };
  for (const FourCc code : roster.recruits) expect(code, "as a recruit");
  for (const FourCc code : roster.retinue) expect(code, "for its retinues");
  expect(roster.hero, "as its hero");
  expect(roster.unique, "as its unique unit");
  expect(roster.tower, "as its tower");
  for (int level = 0; level <= kHighestBuildingLevel; ++level) {
    // A keep letter 'K' gives BKK0 for level 0, BKK1 for level 1 and so on. The level is a single
    // digit, so this holds up to level 9.
    expect(FourCc::FromText(std::string("BK") + roster.keep + char('0' + level)), "as a keep");
  }
  const auto makes = [](const auto& producer, FourCc code) {
    return std::ranges::find(producer.make, code) != producer.make.end();
  };
  for (const FourCc code : roster.research) {
    // Only the panels in this race's own file count. A building of another file offers a research
    // to the race through the 'make' list of a shared entry.
    const bool offered =
        std::ranges::any_of(file.buildings, [&](const auto& b) { return makes(b, code); }) ||
        std::ranges::any_of(file.shared, [&](const auto& s) { return makes(s, code); });
    if (!offered) {
      file.place.Complain("the roster names " + code.Text() +
                          " among its researches, but no building of the race offers it");
    }
  }
}

const RulesFile* RulesLayout::OwnerOf(FourCc code) const {
  const auto found = owners_.find(code);
  return found != owners_.end() ? found->second : nullptr;
}

const Described* RulesLayout::Find(FourCc code, const RulesFile& race) const {
  // Researches come first, so the race's own wording wins over a thing of the same code.
  if (const auto found = researches_.find({&race, code}); found != researches_.end()) {
    return found->second;
  }
  const auto found = things_.find(code);
  return found != things_.end() ? found->second : nullptr;
}

std::string RulesLayout::NameOf(FourCc code, const RulesFile& race) const {
  const Described* thing = Find(code, race);
  // An unknown code stands in for its own name, so callers need no check for null.
  return thing != nullptr ? thing->name : code.Text();
}

PerRace<bool> RulesLayout::RacesOf(FourCc code) const {
  const auto found = users_.find(code);
  return found != users_.end() ? found->second : PerRace<bool>{};
}

}  // namespace kv::content
