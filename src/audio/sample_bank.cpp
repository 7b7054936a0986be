// The sample bank: one fixed slot for every sample a battle may ask for, and at most `capacity` of
// them loaded at once.

#include "audio/sample_bank.h"

#include <algorithm>
#include <array>
#include <string>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "core/text/language.h"
#include "data/types/army_type.h"
#include "data/types/building_type.h"
#include "data/types/scenery_type.h"
#include "data/types/type_tables.h"
#include "heroes/hero_rows.h"

namespace kv {
namespace {

constexpr int kFirstBankSoundId = 200;
constexpr int kMaxCapacity = 50;
constexpr int kNamedBlocks = 8;
constexpr int kNamedBlockBase = 4018;
// Select 1..4, order 1..4, deathblow, conversion, build and cannot-build: each has a slot of its
// own, so that no two files of one named unit share one.
constexpr int kNamedBlockSlots = 12;
constexpr int kSlotCount = kNamedBlockBase + kNamedBlocks * kNamedBlockSlots;
constexpr int kMaxUnitTypes = kMaxArmyTypes;
constexpr int kNamedVoiceLength = 19;
// An announcement asked for throttled is refused this many ageing steps after it was last used.
constexpr int kThrottleAge = 20;

struct Range {
  int first = 0;
  int last = 0;

  constexpr bool Holds(int value) const { return value >= first && value <= last; }
};

// Where a category's slots begin, how far its index and variant go, and how many slots one index
// takes.
struct CategoryRow {
  int base;
  Range index;
  Range variant;
  int stride;
  SoundSource source;
  int namedOffset = -1;  // Within a named block; -1 where a category has no named voices.
};

constexpr Range kNone{0, 0};

constexpr auto kCategories = std::to_array<CategoryRow>({
    {0, {0, kMaxBuildingTypes - 1}, kNone, 1, SoundSource::kEffects},         // select
    {320, {0, kMaxBuildingTypes - 1}, kNone, 1, SoundSource::kEffects},       // ambient
    {840, {0, kMaxUnitTypes - 1}, {1, 4}, 4, SoundSource::kSideVoices, 0},    // select
    {1640, {0, kMaxUnitTypes - 1}, {1, 4}, 4, SoundSource::kSideVoices, 4},   // order
    {3440, {0, kMaxSceneryTypes - 1}, kNone, 1, SoundSource::kEffects},       // scenery
    {640, {0, kMaxUnitTypes - 1}, kNone, 1, SoundSource::kSideVoices},        // ready
    {3696, {0, 139}, kNone, 1, SoundSource::kEffects},                        // numbered
    {3836, {0, 14}, {0, 5}, 6, SoundSource::kEffects},                        // attack
    {3926, {0, 19}, kNone, 1, SoundSource::kEffects},                         // death
    {2440, {0, kMaxUnitTypes - 1}, kNone, 1, SoundSource::kSideVoices, 8},    // deathblow
    {3946, {0, 28}, kNone, 1, SoundSource::kGameSpeech},                      // announcement
    {2640, {0, kMaxUnitTypes - 1}, kNone, 1, SoundSource::kSideVoices},       // idle
    {2840, {0, kMaxUnitTypes - 1}, {0, 1}, 2, SoundSource::kSideVoices, 10},  // build
    {3975, {0, kMaxUnitTypes - 1}, {1, 3}, 0, SoundSource::kSideVoices},      // spell
    {3240, {0, kMaxUnitTypes - 1}, kNone, 1, SoundSource::kSideVoices, 9},    // conversion
    {3979, {0, kMaxUnitTypes - 1}, kNone, 0, SoundSource::kSideVoices},       // mana
    {3980, {0, 37}, kNone, 1, SoundSource::kEffects},                         // missile
});

struct SoundBankSlot {
  bool loaded = false;
  int useEntry = -1;
};

struct BankUseEntry {
  int slot = -1;  // Free while -1.
  int age = 0;    // In ageing steps.
};

struct SampleBank {
  std::array<SoundBankSlot, kSlotCount> slots{};
  std::array<BankUseEntry, kMaxCapacity> uses{};
  std::array<std::string, kNamedBlocks> namedVoices;  // They outlast a shutdown.
  int capacity = 0;
  int loadedCount = 0;
  bool setUp = false;
};

SampleBank& Bank() {
  return Component<SampleBank>::Exists() ? Component<SampleBank>::Get()
                                         : Component<SampleBank>::Create();
}

SoundId SoundOfSlot(int slot) { return SoundId{kFirstBankSoundId + slot}; }

// A digit 0..4 in the fourth place stands for a family of levels, which share one sound. The
// walls' select sounds keep theirs, as their levels sound apart.
std::string BuildingCodeText(int typeIndex, bool select) {
  FourCc code = GetBuildingTypeAt(typeIndex).code;
  const bool keepsDigit = select && code[1] == 'W' && code[2] != 'L';
  if (code[3] >= '0' && code[3] <= '4' && !keepsDigit) code = code.With(3, 'X');
  return code.Text();
}

FourCc HeroVoiceCode(PlayerId player) {
  const PlayerHeroRow& row = GetPlayerHeroRow(player);
  return row.voiceCode ? row.voiceCode : row.unitCode;
}

// Heroes come after the army types, one for each player.
std::string UnitCodeText(int index, BankCategory category) {
  const int count = ArmyTypeCount();
  if (index < count) return GetArmyTypeAt(index).code.Text();
  const bool localHero =
      category == BankCategory::kReadyVoice || category == BankCategory::kIdleAmbient;
  const PlayerId player = localHero ? GetLocalPlayer() : static_cast<PlayerId>(index - count);
  return IsPlayer(player) ? HeroVoiceCode(player).Text() : std::string();
}

std::string AnnouncementPrefix() {
  const bool female = TheOptions().systemVoice == 0 && GetLanguageId() == LanguageId::kEnglish;
  return female ? "SystemF" : "System";
}

// Empty where a voice has nobody to speak it, as a hero's slot of a side without a hero.
std::string FileName(const BankRequest& request) {
  using enum BankCategory;
  const std::string number = std::to_string(request.index);
  const std::string variant = std::to_string(request.variant);
  const std::string speaker = request.unitName.empty()
                                  ? UnitCodeText(request.index, request.category)
                                  : std::string(request.unitName);
  const auto unit = [&] { return speaker; };
  if (kCategories[ToIndex(request.category)].source == SoundSource::kSideVoices &&
      speaker.empty()) {
    return {};
  }
  switch (request.category) {
    case kBuildingSelect: return BuildingCodeText(request.index, true) + ".wav";
    case kBuildingAmbient: return BuildingCodeText(request.index, false) + "Ambient.wav";
    case kSelectVoice: return unit() + "Select" + variant + ".wav";
    case kOrderVoice: return unit() + "Order" + variant + ".wav";
    case kSceneryAmbient: return GetSceneryTypeAt(request.index).code.Text() + "Ambient.wav";
    case kReadyVoice: return unit() + "Ready.wav";
    case kNumberedEffect:
      return "SS" + std::string(request.index < 10 ? "0" : "") + number + ".wav";
    case kAttack: return "Attack" + number + variant + ".wav";
    case kDeath: return "Death" + number + ".wav";
    case kDeathblow: return unit() + "Deathblow.wav";
    case kAnnouncement: return AnnouncementPrefix() + number + ".wav";
    case kIdleAmbient: return unit() + "Ambient.wav";
    case kBuildVoice: return unit() + (request.variant == 0 ? "Build" : "CantBuild") + ".wav";
    case kHeroSpellVoice: return unit() + "Spell" + variant + ".wav";
    case kConversionVoice: return unit() + "Conversion.wav";
    case kHeroManaVoice: return unit() + "Mana.wav";
    case kMissile: return "Missile" + number + ".wav";
  }
  return {};
}

// The block of a unit's own name; a new name takes the first free block.
std::optional<int> NamedBlock(std::string_view name) {
  std::array<std::string, kNamedBlocks>& names = Bank().namedVoices;
  const std::string_view kept = name.substr(0, kNamedVoiceLength);
  auto block = std::ranges::find(names, kept);
  if (block == names.end()) block = std::ranges::find(names, std::string());
  if (block == names.end()) return std::nullopt;
  *block = kept;
  return static_cast<int>(block - names.begin());
}

std::optional<int> SlotOf(const BankRequest& request, bool named) {
  const auto category = static_cast<std::size_t>(request.category);
  if (category >= kCategories.size()) return std::nullopt;
  const CategoryRow& row = kCategories[category];
  if (!row.index.Holds(request.index) || !row.variant.Holds(request.variant)) return std::nullopt;
  const int variant = request.variant - row.variant.first;
  if (!named) return row.base + row.stride * request.index + variant;
  const std::optional<int> block = NamedBlock(request.unitName);
  if (!block) return std::nullopt;
  return kNamedBlockBase + *block * kNamedBlockSlots + row.namedOffset + variant;
}

void ClearUse(int entry) {
  SampleBank& bank = Bank();
  const int slot = std::exchange(bank.uses[entry], {}).slot;
  if (slot >= 0) bank.slots[slot] = {};
}

void Evict(int slot) {
  SampleBank& bank = Bank();
  if (slot < 0 || !bank.slots[slot].loaded) return;
  TheSoundSystem().UnloadSound(SoundOfSlot(slot));
  if (const int entry = bank.slots[slot].useEntry; entry >= 0) ClearUse(entry);
  bank.slots[slot] = {};
  --bank.loadedCount;
}

// The entry of the sample that has gone unused longest; the first of equals.
int OldestUse() {
  const auto used = std::span(Bank().uses).first(Bank().capacity);
  return static_cast<int>(std::ranges::max_element(used, {}, &BankUseEntry::age) - used.begin());
}

}  // namespace

void InitSampleBank(int capacity) {
  SampleBank& bank = Bank();
  if (bank.setUp) return;
  bank = {};
  bank.capacity = std::clamp(capacity, 0, kMaxCapacity);
  bank.setUp = true;
}

void ShutdownSampleBank() {
  SampleBank& bank = Bank();
  for (int slot = 0; slot < kSlotCount; ++slot) UnloadBankSample(slot);
  bank.uses.fill({});
  bank.capacity = 0;
  bank.loadedCount = 0;
  bank.setUp = false;
}

void UnloadBankSample(int slot) {
  if (slot < kSlotCount) Evict(slot);
}

void TickBankSlots() {
  SampleBank& bank = Bank();
  for (BankUseEntry& use : bank.uses) {
    if (use.slot >= 0 && bank.slots[use.slot].loaded) ++use.age;
  }
}

namespace {

std::optional<SoundId> LoadBankSample(const BankRequest& request, int slot,
                                      std::optional<int> useEntry) {
  SampleBank& bank = Bank();
  const auto category = static_cast<std::size_t>(request.category);
  const std::string file = FileName(request);
  if (file.empty()) return std::nullopt;
  if (!TheSoundSystem().LoadSound(file, SoundOfSlot(slot), kCategories[category].source)) {
    return std::nullopt;
  }
  if (!useEntry) {
    for (int entry = bank.capacity - 1; entry >= 0 && !useEntry; --entry) {
      if (bank.uses[entry].slot < 0) useEntry = entry;
    }
  }
  if (!useEntry) {
    TheSoundSystem().UnloadSound(SoundOfSlot(slot));
    return std::nullopt;
  }
  bank.slots[slot] = {.loaded = true, .useEntry = *useEntry};
  bank.uses[*useEntry] = {.slot = slot, .age = 0};
  ++bank.loadedCount;
  return SoundOfSlot(slot);
}

}  // namespace

std::optional<SoundId> GetBankSample(const BankRequest& asked) {
  SampleBank& bank = Bank();
  const auto category = static_cast<std::size_t>(asked.category);
  if (!bank.setUp || category >= kCategories.size()) return std::nullopt;
  // Only voices that a named character can have go by its name.
  BankRequest request = asked;
  if (kCategories[category].namedOffset < 0) request.unitName = {};
  const std::optional<int> slot = SlotOf(request, !request.unitName.empty());
  if (!slot) return std::nullopt;

  if (const SoundBankSlot& held = bank.slots[*slot]; held.loaded) {
    int& age = bank.uses[held.useEntry].age;
    if (request.throttled && age <= kThrottleAge) return std::nullopt;
    age = 0;
    return SoundOfSlot(*slot);
  }
  if (bank.loadedCount < bank.capacity) return LoadBankSample(request, *slot, std::nullopt);
  if (bank.capacity == 0) return std::nullopt;
  const int oldest = OldestUse();
  Evict(bank.uses[oldest].slot);
  return LoadBankSample(request, *slot, oldest);
}

}  // namespace kv
