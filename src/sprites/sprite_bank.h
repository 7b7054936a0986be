// The graphics of everything that moves. Their headers are always at hand; their sheets are loaded
// on demand within a budget, and those that have lain unused the longest make room.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/component.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "sprites/graphics/ani_file.h"
#include "sprites/graphics/palettes.h"
#include "sprites/graphics/sprite_index.h"

namespace kv {

class SpriteImage;

// One cell of one sheet.
struct SpriteCell {
  SpriteIndex sprite = kNoSprite;
  SpriteAction action = SpriteAction::kStand;
  int row = 0;
  int frame = 0;
};

// Every operation takes any index and action, and treats a bad one as an absent action.
class SpriteBank {
 public:
  static constexpr int kBattleCapacity = 1024;

  explicit SpriteBank(int imageBudgetBytes, int capacity = kBattleCapacity);
  SpriteBank(const SpriteBank&) = delete;
  ~SpriteBank();

  // Count a category before registering those after it: their places move, their graphics do not.
  void AddSpriteCategoryCount(SpriteCategory category, int count);
  // Without a sound ".ANI" entry the tag is still registered, but has no actions.
  void LoadSpriteAniHeader(SpriteCategory category, int number, FourCc tag,
                           std::string_view archive);

  SpriteIndex FindSpriteByTag(FourCc tag) const;
  SpriteIndex GetSpriteIndex(SpriteCategory category, int number) const;
  int GetSpriteCategoryOffset(SpriteIndex sprite) const;  // Its number within its category.
  FourCc GetSpriteTag(SpriteIndex sprite) const;
  std::string GetSpriteNameByTag(FourCc tag) const;  // The name of its archive.

  // The header as it was stored, whether or not it says that the action is present.
  const AniActionEntry& GetSpriteActionHeader(SpriteIndex sprite, SpriteAction action) const;

  // These are all zero for an absent action.
  bool IsSpriteActionPresent(SpriteIndex sprite, SpriteAction action) const;
  int GetSpriteActionFrameCount(SpriteIndex sprite, SpriteAction action) const;
  Rect GetSpriteActionRect(SpriteIndex sprite, SpriteAction action) const;  // Around the hotspot.
  Point GetSpriteSelectionOffset(SpriteIndex sprite, SpriteAction action) const;
  int GetSpriteSelectionSize(SpriteIndex sprite, SpriteAction action) const;
  Point GetSpriteCentreOffset(SpriteIndex sprite, SpriteAction action) const;
  int GetSpriteActionHitFrame(SpriteIndex sprite, SpriteAction action) const;
  int GetSpriteBloodKind(SpriteIndex sprite) const;

  // Null when the sheet is missing, damaged or larger than the budget. The next load may evict it.
  SpriteImage* EnsureSpriteActionLoaded(SpriteIndex sprite, SpriteAction action);
  // One bit for each action. False when the budget is nearly spent.
  bool PreloadSpriteActions(FourCc tag, int actionMask);
  // May be called at any rate; it keeps its own pace.
  void AgeSpriteImages();
  std::int64_t GetUsedBytes() const { return usedBytes_; }

  // The point counts from the cell's corner. Shadows are hit only with `specialColours`.
  bool HitTestSpritePixel(const SpriteCell& cell, Point point, bool specialColours);

  LightingPalette GetLightingPalette() const { return lighting_; }
  void SetLightingPalette(LightingPalette palette);

  // While menu screens draw sprites, rather than the battle.
  void SetSpriteBankScreenMode(bool screenMode) { screenMode_ = screenMode; }
  bool IsInScreenMode() const { return screenMode_; }

 private:
  struct ImageSlot {
    std::unique_ptr<SpriteImage> image;
    int age = 0;
  };

  struct Graphic {
    FourCc tag;
    std::string archive;
    AniFile headers;
    EnumArray<SpriteAction, ImageSlot, kSpriteActionCount> images{};
  };

  bool IsInBank(SpriteIndex sprite) const { return sprite >= 0 && sprite < std::ssize(graphics_); }
  const AniActionEntry& PresentHeader(SpriteIndex sprite, SpriteAction action) const;
  bool MakeRoom(int bytes);
  void Evict(ImageSlot& slot);

  std::vector<Graphic> graphics_;
  std::array<SpriteIndex, kSpriteCategoryCount> categoryBases_{};
  int count_ = 0;
  std::int64_t budgetBytes_;
  std::int64_t usedBytes_ = 0;
  std::optional<std::uint32_t> lastAgeing_;
  LightingPalette lighting_ = LightingPalette::kDay;
  bool screenMode_ = false;
};

inline bool HasSpriteBank() { return Component<SpriteBank>::Exists(); }
inline SpriteBank& TheSpriteBank() { return Component<SpriteBank>::Get(); }

}  // namespace kv
