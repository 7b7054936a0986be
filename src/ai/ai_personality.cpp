/*
 * Keeps at most one personality for each side, made with the defaults on the first request and
 * handed out as a plain pointer that this table owns. A file is read in two steps, a header that
 * must match the expected layout and then the body, which replaces the old one whole.
 */
#include "ai/ai_personality.h"

#include <memory>

#include "core/files/binary_file.h"

namespace kv {
namespace {

std::array<std::unique_ptr<AiPersonality>, kSideCount> personalities;

}  // namespace

bool AiPersonalityHeader::IsValid() const {
  return bodySize == static_cast<std::int32_t>(AiPersonalityBody::kStoredSize) &&
         layout == std::array<std::int32_t, 3>{48, 4, 4} &&
         settingsOffset == static_cast<std::int32_t>(AiPersonalityBody::kSettingsOffset) &&
         version.View() == kVersion;
}

AiPersonality* GetAiPersonality(PlayerId slot, std::string_view path) {
  if (!IsSide(slot)) return nullptr;
  std::unique_ptr<AiPersonality>& personality = personalities[slot];
  if (!personality) personality = std::make_unique<AiPersonality>();
  // The result is not looked at: when the file can't be read, the caller still gets the side's
  // object with the body it had before.
  if (!path.empty()) ReadAiPersonalityFile(*personality, path);
  return personality.get();
}

bool ReadAiPersonalityFile(AiPersonality& personality, std::string_view path) {
  BinaryFile file;
  if (!file.OpenBinaryFile(path, FileMode::kRead)) return false;
  AiPersonalityHeader header;
  if (!file.ReadRecord(header)) return false;
  personality.name = header.name.View();
  if (!header.IsValid()) return false;
  // Read aside first, so that a file that breaks off leaves the values that were there.
  AiPersonalityBody body;
  if (!file.ReadRecord(body)) return false;
  personality.body = body;
  return true;
}

void DeleteAiPersonalities() {
  // Pointers handed out earlier end here; the next request builds a new object from the defaults.
  for (std::unique_ptr<AiPersonality>& personality : personalities) personality.reset();
}

ArmySizeLimits GetArmySizeLimits(const AiPersonality& personality, int armyType) {
  if (armyType < 0 || armyType >= kPersonalityArmyTypes) return {};
  return {personality.body.minArmySize[armyType], personality.body.maxArmySize[armyType]};
}

}  // namespace kv
