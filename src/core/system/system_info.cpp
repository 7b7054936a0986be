/*
 * Describes the machine in words from the facts the platform has gathered. The SystemInfo
 * constructor does all the work once: a temporary Processor decodes the identification leaves into
 * maker, name, family and type, and the measured speed is rounded to a nominal one for the label.
 * The getters then return stored values, so an object does not follow later changes.
 */
#include "core/system/system_info.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "core/text/format.h"
#include "platform/platform.h"

namespace kv {
namespace {

// Leaves of the processor's identification instruction, and its registers in the order they come.
constexpr std::uint32_t kVendorLeaf = 0;
constexpr std::uint32_t kSignatureLeaf = 1;
constexpr std::uint32_t kCacheLeaf = 2;
constexpr std::uint32_t kExtendedFeatureLeaf = 0x80000001;
constexpr std::array<std::uint32_t, 3> kBrandLeaves{0x80000002, 0x80000003, 0x80000004};
enum Register { kA, kB, kC, kD };

constexpr std::uint32_t kMmxFeature = 1 << 23;
constexpr int kOverDriveType = 1;
constexpr int kDualType = 2;

enum class Vendor { kOther, kIntel, kAmd };

// What tells apart processors of one family and model.
enum class Edition { kAny, kOverDrive, kNoCache, kLargeCache, kBrand1, kBrand2, kBrand3 };

// A row covers the models from firstModel to lastModel, both included, within one family. The
// edition is a further condition, tested by IsEdition.
struct IntelModel {
  int family;
  int firstModel;
  int lastModel;
  Edition edition;
  std::string_view name;
};

// For processors too old to tell their own name. The last row that matches wins.
constexpr auto kIntelModels = std::to_array<IntelModel>({
    {4, 4, 4, Edition::kAny, "486(TM) SL processor"},
    {4, 7, 7, Edition::kAny, "Write-Back Enhanced DX2(TM) processor"},
    {4, 8, 8, Edition::kAny, "DX4(TM) processor"},
    {4, 8, 8, Edition::kOverDrive, "DX4(TM) OverDrive(R) processor"},
    {5, 1, 2, Edition::kAny, "Pentium(R) processor"},
    {5, 1, 3, Edition::kOverDrive, "Pentium(R) OverDrive(R) processor"},
    {5, 4, 4, Edition::kAny, "Pentium(R) processor with MMX"},
    {5, 4, 4, Edition::kOverDrive, "Pentium(R) OverDrive(R) processor with MMX"},
    {6, 1, 1, Edition::kAny, "Pentium(R) Pro processor"},
    {6, 3, 3, Edition::kAny, "Pentium(R) II processor"},
    {6, 3, 3, Edition::kOverDrive, "Pentium(R) II OverDrive(R) processor"},
    {6, 5, 6, Edition::kAny, "Pentium(R) II processor"},
    {6, 5, 6, Edition::kLargeCache, "Pentium(R) II Xeon(TM) processor"},
    {6, 7, 7, Edition::kAny, "Pentium(R) III processor"},
    {6, 7, 7, Edition::kLargeCache, "Pentium(R) III Xeon(TM) processor"},
    {6, 5, 7, Edition::kNoCache, "Celeron(TM) processor"},
    {6, 8, 15, Edition::kBrand1, "Celeron(TM) processor"},
    {6, 8, 15, Edition::kBrand2, "Pentium(R) III processor"},
    {6, 8, 15, Edition::kBrand3, "Pentium(R) III Xeon(TM) processor"},
});

// Decodes the processor's identification registers. It keeps a reference to the map inside the
// machine facts, which must therefore outlive it.
class Processor {
 public:
  explicit Processor(const MachineFacts& machine) : leaves_(machine.processorLeaves) {}

  // The maker's twelve letters come four to a register, in the order B, D, C: "Genu", "ineI",
  // "ntel". Reading the registers in their usual order would scramble the name.
  Vendor Maker() const {
    const ProcessorRegisters vendor = Leaf(kVendorLeaf);
    const std::string text = Letters(vendor[kB]) + Letters(vendor[kD]) + Letters(vendor[kC]);
    if (text == "GenuineIntel") return Vendor::kIntel;
    return text == "AuthenticAMD" ? Vendor::kAmd : Vendor::kOther;
  }

  // Family, model and type are bit fields of one word: a signature of 0x683 gives model 8, family
  // 6 and type 0. The extended fields higher up are not read, so family and model stay within 0 to
  // 15.
  int Model() const { return (Leaf(kSignatureLeaf)[kA] >> 4) & 15; }
  int Family() const { return (Leaf(kSignatureLeaf)[kA] >> 8) & 15; }
  int Type() const { return (Leaf(kSignatureLeaf)[kA] >> 12) & 3; }

  // Some makers report it in only one of the two feature words.
  bool HasMmx() const {
    return ((Leaf(kSignatureLeaf)[kD] | Leaf(kExtendedFeatureLeaf)[kD]) & kMmxFeature) != 0;
  }

  std::string Name() const {
    if (Maker() == Vendor::kOther) return "???";
    // The last brand leaf stands for all three on an Intel processor; without it the name comes
    // from the table. For AMD the table holds no rows, so the brand is used in either case.
    if (Maker() == Vendor::kAmd || leaves_.contains(kBrandLeaves.back())) return Brand();
    std::string_view name = "CPU ???";
    // The search goes on after a match, because later rows refine earlier ones. A family 6, model
    // 5 processor without a second-level cache first matches "Pentium(R) II processor", and then
    // "Celeron(TM) processor" replaces it.
    for (const IntelModel& row : kIntelModels) {
      if (row.family == Family() && Model() >= row.firstModel && Model() <= row.lastModel &&
          IsEdition(row.edition)) {
        name = row.name;
      }
    }
    return std::string(name);
  }

 private:
  // Unpacks a register from its lowest byte up, so 0x756E6547 gives "Genu". It stops once the rest
  // of the word is zero, which drops the zero bytes that pad the end of a brand.
  static std::string Letters(std::uint32_t word) {
    std::string letters;
    for (; word != 0; word >>= 8) letters += static_cast<char>(word);
    return letters;
  }

  // A leaf the processor does not have reads as all zeros, so callers find no features and no
  // letters instead of failing.
  ProcessorRegisters Leaf(std::uint32_t leaf) const {
    return leaves_.contains(leaf) ? leaves_.at(leaf) : ProcessorRegisters{};
  }

  std::string Brand() const {
    std::string brand;
    for (const std::uint32_t leaf : kBrandLeaves) {
      for (const std::uint32_t word : Leaf(leaf)) brand += Letters(word);
    }
    return brand;
  }

  // Takes the leaf as a row of one-byte descriptors, and the first one that is 0x40 or at least
  // 0x44 decides. Bytes outside that, such as 0x43, are passed over. They must be compared
  // unsigned, or those from 0x80 up could count as negative.
  Edition CacheEdition() const {
    constexpr unsigned char kNoSecondLevel = 0x40;
    constexpr unsigned char kFirstLargeCache = 0x44;
    for (const std::uint32_t word : Leaf(kCacheLeaf)) {
      for (const unsigned char descriptor : Letters(word)) {
        if (descriptor == kNoSecondLevel) return Edition::kNoCache;
        if (descriptor >= kFirstLargeCache) return Edition::kLargeCache;
      }
    }
    return Edition::kAny;
  }

  bool IsEdition(Edition edition) const {
    // The brand index is the lowest byte of register B; the bytes above it hold other things and
    // must be masked off.
    const std::uint32_t brandIndex = Leaf(kSignatureLeaf)[kB] & 0xFF;
    switch (edition) {
      case Edition::kAny: return true;
      case Edition::kOverDrive: return Type() == kOverDriveType;
      case Edition::kBrand1: return brandIndex == 1;
      case Edition::kBrand2: return brandIndex == 2;
      case Edition::kBrand3: return brandIndex == 3;
      // What remains are the two editions told apart by the cache.
      default: return edition == CacheEdition();
    }
  }

  const std::map<std::uint32_t, ProcessorRegisters>& leaves_;
};

struct SpeedBand {
  int below;
  int nominal;
};

// Must stay in ascending order of below, since NominalSpeed searches it by halves.
constexpr auto kSpeedBands = std::to_array<SpeedBand>({
    {55, 50},     {70, 66},     {80, 75},     {95, 90},     {110, 100},   {140, 133},
    {160, 150},   {175, 166},   {210, 200},   {240, 233},   {260, 250},   {275, 266},
    {310, 300},   {340, 333},   {360, 350},   {375, 366},   {410, 400},   {440, 433},
    {460, 450},   {475, 466},   {510, 500},   {540, 533},   {560, 550},   {575, 566},
    {610, 600},   {640, 633},   {660, 650},   {675, 666},   {710, 700},   {740, 733},
    {760, 750},   {775, 766},   {810, 800},   {840, 833},   {860, 850},   {875, 866},
    {910, 900},   {940, 933},   {960, 950},   {975, 966},   {1025, 1000}, {1125, 1100},
    {1225, 1200}, {1325, 1300}, {1425, 1400}, {1525, 1500}, {1625, 1600}, {1725, 1700},
    {1825, 1800}, {1925, 1900}, {2025, 2000},
});

std::string NominalSpeed(int mhz) {
  // Finds the first band whose limit lies above the speed, so a limit itself belongs to the next
  // band: 109 gives 100, but 110 gives 133. A measured 1394 falls below 1425 and becomes "1.4
  // GHz". From 2025 up there is no band, and the measured speed is used as it is.
  const auto band = std::ranges::upper_bound(kSpeedBands, mhz, {}, &SpeedBand::below);
  const int nominal = band != kSpeedBands.end() ? band->nominal : mhz;
  return nominal < 1000 ? Format("%d MHz", nominal) : Format("%.1f GHz", nominal / 1000.0);
}

std::string VendorPrefix(Vendor vendor) {
  if (vendor == Vendor::kIntel) return "Intel ";
  return vendor == Vendor::kAmd ? "AMD " : "";
}

}  // namespace

SystemInfo::SystemInfo() {
  const MachineFacts& machine = ThePlatform().Machine();
  const Processor processor(machine);
  model_ = processor.Name();
  mhz_ = static_cast<int>(machine.processorMhz);
  label_ = VendorPrefix(processor.Maker()) + NominalSpeed(mhz_);
  family_ = processor.Family();
  hasMmx_ = processor.HasMmx();
  isDual_ = processor.Type() == kDualType;
  systemName_ = machine.systemName;

  // The system keeps a little for itself, so round up to what is surely fitted.
  constexpr int kModuleMb = 16;
  // A reported 125 MB becomes (125 + 15) / 16 * 16 = 128, while an exact 128 stays 128.
  memoryMb_ = (static_cast<int>(machine.totalMemory >> 20) + kModuleMb - 1) / kModuleMb * kModuleMb;
}

}  // namespace kv
