// The rules of all files put together: every row in its place, every code known once, and what
// each race may use. Whatever does not fit is reported where it is written.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/rules/rules_book.h"

namespace kv::content {

class RulesLayout {
 public:
  explicit RulesLayout(const RulesBook& book);

  const RulesBook& Book() const { return book_; }

  // In row order, with no gaps.
  const std::vector<const UnitEntry*>& Units() const { return units_; }
  const std::vector<const HeroEntry*>& Heroes() const { return heroes_; }
  const std::vector<const BuildingEntry*>& Buildings() const { return buildings_; }

  // The file that writes the unit, hero or building, or null.
  const RulesFile* OwnerOf(FourCc code) const;
  // A research as the race words it, or a unit, hero or building.
  const Described* Find(FourCc code, const RulesFile& race) const;
  std::string NameOf(FourCc code, const RulesFile& race) const;

  // The races whose armies, menus or production lines use it, besides the one that writes it.
  PerRace<bool> RacesOf(FourCc code) const;

 private:
  void Index(const RulesFile& file);
  void CheckReferences(const RulesFile& file);
  void CheckRoster(const RulesFile& file);
  bool IsMissileThere(FourCc missile) const;
  template <class Entry>
  void PlaceRows(std::vector<const Entry*>& rows, const char* what);

  const RulesBook& book_;
  std::vector<const UnitEntry*> units_;
  std::vector<const HeroEntry*> heroes_;
  std::vector<const BuildingEntry*> buildings_;
  std::map<FourCc, const Described*> things_;
  std::map<std::pair<const RulesFile*, FourCc>, const Described*> researches_;
  std::map<FourCc, const RulesFile*> owners_;
  std::map<FourCc, PerRace<bool>> users_;
};

}  // namespace kv::content
