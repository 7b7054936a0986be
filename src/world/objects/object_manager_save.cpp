// The registry and the logic tick in a saved game.
#include <array>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr FourCc kTag = "SDIS"_cc;

// What follows the registry's entries.
struct RegistryTrailer {
  static constexpr std::size_t kStoredSize = 844;

  PerPlayer<int> nextId{};
  PerPlayer<int> nextLogicTime{};
  // The format has it, but it never differs, and so is not read back.
  std::array<std::array<std::int16_t, kDistanceTableSize>, kDistanceTableSize> distances{};

  bool IsValid() const {
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      // How many ids the player has used up. Zero is a fresh range and kObjectIdsPerPlayer a spent
      // one, so both ends are valid; a value of -1 would already be an id of the player before.
      const int spent = nextId[player] - player * kObjectIdsPerPlayer;
      if (spent < 0 || spent > kObjectIdsPerPlayer) return false;
    }
    return true;
  }
  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(nextId), Padding<2>(), nextLogicTime, distances);
  }
};
static_assert(HasStoredSize<RegistryTrailer>());

// Without the chunk's header, which the reader's caller has consumed.
constexpr std::size_t kPayloadSize =
    kObjectIdCount * RegistryEntry::kStoredSize + RegistryTrailer::kStoredSize;

}  // namespace

bool ObjectManager::WriteObjectManagerSaveChunk(BinaryFile& file) const {
  RegistryTrailer trailer{nextId_, nextLogicTime_};
  ForEachCell({0, 0, kDistanceTableSize, kDistanceTableSize}, [&](Cell sides) {
    trailer.distances[sides.x][sides.y] = GetTableDistance(sides.x, sides.y);
  });

  ByteWriter payload;
  // An entry's position in the file is its id, so unused entries are written too. Object pointers
  // are not stored.
  for (const RegistryEntry& entry : registry_) payload.Write(entry);
  payload.Write(trailer);
  return WriteChunkBytes(file, kTag, payload.Written());
}

// Everything is read into locals and checked first, so a failure leaves the manager's own data as
// it was. After success no entry has an object: used ids count as gone until RegisterObjectId
// brings their objects back.
bool ObjectManager::ReadObjectManagerSaveChunk(BinaryFile& file) {
  Bytes payload(kPayloadSize);
  if (file.ReadBinaryFile(payload) != payload.size()) return false;

  ByteReader reader(payload);
  std::vector<RegistryEntry> registry(kObjectIdCount);
  for (RegistryEntry& entry : registry) {
    if (!reader.Read(entry)) return false;
    // Unused entries may hold any owner, as only used ones are checked.
    if (entry.used && !(IsPlayer(entry.owner) && IsPlayer(entry.currentOwner))) return false;
  }
  RegistryTrailer trailer;
  if (!reader.Read(trailer) || !trailer.IsValid()) return false;

  registry_ = std::move(registry);
  nextId_ = trailer.nextId;
  nextLogicTime_ = trailer.nextLogicTime;
  return true;
}

}  // namespace kv
