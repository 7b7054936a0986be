/*
 * Keeps the player's heroes in one archive, each as an entry named after the hero, with an index
 * entry that lists them in order. Reading mounts the archive only for the life of an
 * ArchiveReader, and writing collects the changed entries and hands them over in a single call.
 * Loading the roster first deletes the heroes recorded as lost, then reads the rest through the
 * index. A separate roster in memory is filled only by ReloadHeroRoster and stays as it was after
 * a save or deletion until that is called again.
 */
#include "heroes/hero_archive.h"

#include <algorithm>
#include <array>

#include "core/archives/xcr_manager.h"
#include "core/dice.h"
#include "core/files/folders.h"
#include "core/settings/deleted_heroes.h"
#include "core/settings/remembered_choices.h"
#include "core/text/format.h"
#include "display/interface/interface_system.h"
#include "heroes/hero_creation.h"
#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr std::string_view kArchiveName = "HeroData.xcr";
constexpr std::string_view kIndexEntry = "data.dat";
constexpr std::string_view kUnsafeLetters = ".><*?|\\/%;:\"'";
// Each takes the cleaned hero name, so they must follow the same naming as the code that writes
// these files.
constexpr std::array kSavedFilePatterns{"%s.kv3", "Quovane.%s", "%s.journal", "%s.campaign"};
constexpr std::size_t kMaxListedHeroes = 100;
constexpr std::string_view kSystemArchive = "Assets\\Data\\System.xcr";

std::vector<HeroRecord> roster;

struct ReservedNames {
  StringTableId table;
  int count;
};
constexpr std::array kReservedNames{ReservedNames{StringTableId{103}, 2},
                                    ReservedNames{StringTableId{214}, 8}};

// The heroes' entries, in the order of their making.
struct HeroRosterIndex {
  // Four bytes of count and 256 names of 256 bytes: 4 + 65,536. Changing the capacity or the name
  // length breaks the stored form, which the assertion below catches.
  static constexpr std::size_t kStoredSize = 65'540;
  static constexpr int kCapacity = 256;

  int count = 0;
  std::array<FixedText<256>, kCapacity> names;

  constexpr void Fields(auto& io) { io(count, names); }
};
static_assert(HasStoredSize<HeroRosterIndex>());

using EntryNames = std::vector<std::string>;

std::string ArchivePath() { return FindGameFile(kArchiveName, FileCategory::kUser); }
std::string EntryNameOf(std::string_view heroName) {
  return SanitizeHeroFileName(heroName) + ".hro";
}

// Makes a test that compares without regard to case, used for entry names and hero names alike.
auto Names(std::string_view entry) {
  return [entry](std::string_view other) { return EqualsNoCase(entry, other); };
}

// Mounts the archive for as long as it lives. One that cannot be opened holds nothing.
class ArchiveReader {
 public:
  ArchiveReader() : archive_(TheArchives().OpenXcrArchive(path_, {.mayUseLastSlot = true})) {}
  // A copy would close the same archive a second time.
  ArchiveReader(const ArchiveReader&) = delete;
  ~ArchiveReader() { TheArchives().CloseXcrArchiveByIndex(archive_); }

  bool IsOpen() const { return archive_ != ArchiveId::kNone; }
  bool Has(std::string_view entry) const { return TheArchives().HasXcrEntry(path_, entry); }

  // Nothing when the index is damaged. An archive that has never held a hero has none yet.
  std::optional<EntryNames> ReadIndex() const {
    // A missing index and a damaged one must stay distinct: the first lets SaveHero start a new
    // list, the second keeps it from writing over the old one.
    if (!Has(kIndexEntry)) return EntryNames();
    HeroRosterIndex index;
    // The count comes from the file and bounds the loop below, so it is checked before use.
    if (!Read(kIndexEntry, index) || index.count < 0 || index.count > HeroRosterIndex::kCapacity) {
      return std::nullopt;
    }
    EntryNames names;
    for (int i = 0; i < index.count; ++i) names.push_back(index.names[i].Text());
    return names;
  }

  std::optional<HeroRecord> ReadHero(std::string_view entry) const {
    HeroRecord hero;
    if (!Read(entry, hero) || hero.version != HeroRecord::kVersion || !hero.IsValid())
      return std::nullopt;
    return hero;
  }

 private:
  bool Read(std::string_view entry, auto& record) const {
    const std::optional<Bytes> bytes = TheArchives().ReadWholeEntry(archive_, entry);
    return bytes && ReadRecord(*bytes, record);
  }

  // Must stay declared before archive_: members are built in this order, and opening the archive
  // uses the path.
  std::string path_ = ArchivePath();
  ArchiveId archive_;
};

XcrEntryChange ChangeOf(std::string_view entry, const auto& record) {
  const auto bytes = WriteRecord(record);
  return {std::string(entry), Bytes(bytes.begin(), bytes.end())};
}

// The names must not exceed the capacity, as the copy does not check. SaveHero tests this before
// adding one, and a deletion only shortens the list.
XcrEntryChange IndexChange(const EntryNames& names) {
  HeroRosterIndex index{.count = static_cast<int>(names.size())};
  std::ranges::copy(names, index.names.begin());
  return ChangeOf(kIndexEntry, index);
}

// Those among the first so many rows of the index that can be read.
std::vector<HeroRecord> ReadHeroes(std::size_t rows) {
  const ArchiveReader archive;
  EntryNames names = archive.ReadIndex().value_or(EntryNames());
  // The limit counts rows and not heroes, so unreadable ones make the result shorter.
  names.resize(std::min(names.size(), rows));
  std::vector<HeroRecord> heroes;
  for (const std::string& name : names) {
    if (const std::optional<HeroRecord> hero = archive.ReadHero(name)) heroes.push_back(*hero);
  }
  return heroes;
}

bool IsLost(const HeroRecord& hero) {
  return hero.mode == HeroMode::kLostOnDeath && IsDeletedHero(hero.name, hero.IdentityNumber());
}

void PurgeLostHeroes() {
  // Goes through the whole index and not just the listed hundred. The reader is gone once
  // ReadHeroes returns, so the archive is no longer held open by it when the deletions write.
  for (const HeroRecord& hero : ReadHeroes(HeroRosterIndex::kCapacity)) {
    if (IsLost(hero)) DeleteHeroByName(hero.name);
  }
}

bool IsReservedName(std::string name) {
  // Spaces are taken only from the given name, so spreading letters apart does not get round a
  // reserved one.
  std::erase(name, ' ');
  for (const auto& [table, count] : kReservedNames) {
    for (int i = 0; i < count; ++i) {
      if (EqualsNoCase(name, TheInterface().GetInterfaceString(table, i))) return true;
    }
  }
  return false;
}

}  // namespace

void ResetHeroRecord(HeroRecord& hero) {
  hero = {};
  hero.spellHotkeys.fill(HeroRecord::kNoHotkey);
  // Each byte is from 1 to 255, so none is zero. Together with the name the identity tells a lost
  // hero from a new one called the same.
  for (std::uint8_t& byte : hero.identity) byte = static_cast<std::uint8_t>(RollDice(1, 255));
  BuildStartingSkills(hero);
}

// Different names can end up alike: "A/B" and "A:B" both become "A_B" and so share one entry.
// HeroNameExists compares the cleaned form for this reason.
std::string SanitizeHeroFileName(std::string_view name) {
  std::string cleaned(name);
  std::ranges::replace_if(
      cleaned, [](char letter) { return kUnsafeLetters.find(letter) != kUnsafeLetters.npos; }, '_');
  return cleaned;
}

bool SaveHero(const HeroRecord& hero) {
  if (hero.name.IsEmpty() || !hero.IsValid()) return false;
  HeroRecord stored = hero;
  stored.fileName = SanitizeHeroFileName(hero.name);
  const std::string entry = EntryNameOf(hero.name);
  std::vector<XcrEntryChange> changes;

  // A new hero's row goes into the index first, then the hero is written behind it.
  std::optional<EntryNames> names = ArchiveReader().ReadIndex();
  // With a damaged index no row can be added, so only a hero that already has its entry may be
  // overwritten.
  if (!names) {
    if (!ArchiveReader().Has(entry)) return false;
  } else if (std::ranges::none_of(*names, Names(entry))) {
    // Only a new hero is refused when the index is full; one already listed can still be saved.
    if (names->size() == HeroRosterIndex::kCapacity) return false;
    names->push_back(entry);
    changes.push_back(IndexChange(*names));
  }
  changes.push_back(ChangeOf(entry, stored));
  return TheArchives().ChangeXcrEntries(ArchivePath(), changes);
}

std::vector<HeroRecord> LoadHeroRoster() {
  PurgeLostHeroes();
  std::vector<HeroRecord> roster = ReadHeroes(kMaxListedHeroes);
  std::erase_if(roster, IsLost);  // They are still there when the archive cannot be written.
  return roster;
}

bool CanReadHeroArchive() {
  const ArchiveReader archive;
  return archive.IsOpen() && archive.ReadIndex().has_value();
}

// Where it is looked for, whether it is there or not.
std::string GetHeroArchivePath() { return JoinPath(GetUserFolder(), kArchiveName); }

std::optional<HeroRecord> LoadPreselectedHeroRecord() {
  const std::vector<HeroRecord> roster = LoadHeroRoster();
  if (roster.empty()) return std::nullopt;
  // Trailing blanks are cut before the comparison. A name of blanks alone becomes empty, as the
  // search then gives npos and npos + 1 is 0.
  std::string wanted = LoadPreselectedHero();
  wanted.erase(wanted.find_last_not_of(" \t\r\n") + 1);
  const auto hero = std::ranges::find_if(roster, Names(wanted), &HeroRecord::name);
  // A remembered hero that is no longer there gives way to the first in the list.
  return hero != roster.end() ? *hero : roster.front();
}

bool HeroNameExists(std::string_view name) {
  const std::string entry = EntryNameOf(name);
  const ArchiveReader archive;
  return archive.Has(entry) ||
         std::ranges::any_of(archive.ReadIndex().value_or(EntryNames()), Names(entry)) ||
         IsReservedName(std::string(name));
}

bool DeleteHeroByName(std::string_view name) {
  const std::string entry = EntryNameOf(name);
  // A change without bytes removes the entry. With a damaged index this is the only change made,
  // and the index stays as it is.
  std::vector<XcrEntryChange> changes{{entry, std::nullopt}};
  std::optional<EntryNames> names = ArchiveReader().ReadIndex();
  if (names && std::erase_if(*names, Names(entry)) > 0) changes.push_back(IndexChange(*names));
  if (!TheArchives().ChangeXcrEntries(ArchivePath(), changes)) return false;
  // Reached only once the archive has been changed, so a hero that could not be removed keeps its
  // files.
  DeleteHeroSavedFiles(name);
  return true;
}

void DeleteHeroSavedFiles(std::string_view name) {
  for (const std::string_view pattern : kSavedFilePatterns) {
    DeleteFileByName(JoinPath(GetSavedGamesFolder(), Format(pattern, SanitizeHeroFileName(name))));
  }
}

const std::vector<HeroRecord>& GetHeroRoster() { return roster; }
void ReloadHeroRoster() { roster = LoadHeroRoster(); }
void FreeHeroRoster() { roster.clear(); }

// True does not mean that the name was found: an unknown name gives the first hero. Only an empty
// roster answers false, and then the record is left untouched.
bool FindRosterHeroByName(std::string_view name, HeroRecord& hero) {
  if (roster.empty()) return false;
  const auto found = std::ranges::find_if(roster, Names(name), &HeroRecord::name);
  hero = found != roster.end() ? *found : roster.front();
  return true;
}

bool ExtractSystemArchiveFile(std::string_view entry, std::string_view path) {
  XcrManager& archives = TheArchives();
  // The data loaders may have it mounted already; then it is read where it is.
  const ArchiveId opened = archives.OpenXcrArchive(kSystemArchive, {.mayUseLastSlot = true});
  const std::optional<Bytes> bytes = archives.ReadWholeEntry(kSystemArchive, entry);
  // Closes only a mount made here; one that was there before stays for those who use it.
  if (opened != ArchiveId::kNone) archives.CloseXcrArchiveByIndex(opened);
  return bytes && ReplaceFile(path, *bytes);
}

}  // namespace kv
