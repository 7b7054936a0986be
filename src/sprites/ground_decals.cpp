/*
 * Keeps the flat marks on the ground in one pool: a table of kinds, a fixed set of slots for the
 * marks, and two indexes into those slots, by map row and by the time they end.
 * CreateGroundDecalPool must run before RegisterGroundDecalKinds, and spawning is refused until
 * both have run. A spawned mark takes a slot, then a place in its row, then an expiry entry if it
 * is to end; RemoveGroundDecal undoes all of these. Drawing walks the rows that the view covers.
 */
#include "sprites/ground_decals.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <vector>

#include "battleview/detail_level.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "core/four_cc.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "sprites/picture_turns.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"
#include "world/paths/terrain_kinds.h"

namespace kv {
namespace {

constexpr int kMaxDecalKinds = 128;
constexpr int kMaxDecals = 2048;
constexpr int kDecalRows = 321;  // Also the widest map that decals can cover.
constexpr int kBloodOnSoftGroundLife = 800;
constexpr int kViewMargin = 1;

// Terrain kinds on which blood sinks away at once.
constexpr std::array kSoakingTerrain{terrain_kind::kWater, terrain_kind::kLava,
                                     terrain_kind::kMarsh};

// The sprite is looked up once, at registration. Registration leaves randomVariant at its default,
// so the recipes all roll for a frame.
struct DecalKind {
  FourCc tag;
  SpriteIndex sprite = kNoSprite;
  int row = 0;
  int variants = 1;
  int priority = 0;
  int lifetime = 0;  // In milliseconds; 0 lasts.
  bool randomVariant = true;
};

struct KindRecipe {
  FourCc tag;
  int row = 0;
  int lifetime = 0;
  int variants = 1;
  int priority = 0;
};

// In the order of GroundDecalKind.
constexpr std::array<KindRecipe, kGroundDecalKindCount> kKindRecipes{{
    {"EDFS"_cc, 0, 30000, 4, 20},
    {"EDFS"_cc, 1, 30000, 4, 20},
    {"EDFS"_cc, 2, 30000, 4, 20},
    {"EDFS"_cc, 3, 30000, 4, 20},
    {"EDFS"_cc, 4, 30000, 4, 20},
    {"EDFS"_cc, 5, 30000, 4, 20},
    {"EDFS"_cc, 6, 30000, 4, 20},
    {"EDFS"_cc, 7, 30000, 4, 20},
    {"EDBL"_cc, 0, 120000, 8, 50},
    {"EDBL"_cc, 1, 120000, 8, 50},
    {"EDFS"_cc, 8, 45000, 4, 60},
    {"EDBA"_cc, 0, 0, 10, 100},
    {"EDBD"_cc, 0, 0, 10, 100},
    {"EDBI"_cc, 0, 0, 10, 100},
}};

// Priority, sprite and row are copied from the kind at spawning, so drawing does not look at the
// kind table. The expiryEntry may be used only while expiry is not 0. The owner is compared by
// address and not followed.
struct GroundDecal {
  int kind = 0;
  int priority = 0;
  SpriteIndex sprite = kNoSprite;
  Cell tile;
  int frame = 0;
  int row = 0;
  int expiry = 0;  // Game time; 0 lasts.
  const MapObjectBase* owner = nullptr;
  std::multimap<int, int>::iterator expiryEntry;
};

// Each row keeps its decals sorted by column, one to a tile. Expiry keeps the order of making
// among decals that end at the same moment, as a multimap does.
using GroundDecalKindTable = std::vector<std::optional<DecalKind>>;

// Rows and expiry hold indexes into decals, so a mark must stay in its slot until it is removed.
struct GroundDecalPool {
  GroundDecalKindTable kinds;
  std::vector<std::optional<GroundDecal>> decals;
  std::array<std::vector<int>, kDecalRows> rows;
  std::multimap<int, int> expiry;
};

std::optional<GroundDecalPool> pool;

bool IsBlood(GroundDecalKind kind) {
  return kind == GroundDecalKind::kFirstBlood || kind == GroundDecalKind::kSecondBlood;
}

// The bounds come first because tile.y later indexes the array of rows; without a map view they
// are the only test.
bool IsOnMap(Cell tile) {
  if (tile.x < 0 || tile.y < 0 || tile.x >= kDecalRows || tile.y >= kDecalRows) return false;
  return !HasMapView() || TheMapView().GetMapTiles().Contains(tile);
}

void InvalidateGroundDecalTile(Cell tile) {
  if (!HasMapView() || !TheMapView().IsInMapViewport(tile, kViewMargin)) return;
  const Cell inView = tile - TheMapView().GetViewOrigin();
  TheMapView().InvalidateMapRect(Rect::At(TileToWorldPixel(inView), kTileSize));
}

std::optional<int> FindFreeGroundDecal() {
  const auto free = std::ranges::find_if(pool->decals, [](const auto& slot) { return !slot; });
  if (free == pool->decals.end()) return std::nullopt;
  return static_cast<int>(free - pool->decals.begin());
}

// The slot is emptied last, since the expiry iterator and the tile are read from it. A mark that
// lasts has no expiry entry to erase.
void RemoveGroundDecal(int index) {
  GroundDecal& decal = *pool->decals[index];
  if (decal.expiry != 0) pool->expiry.erase(decal.expiryEntry);
  std::erase(pool->rows[decal.tile.y], index);
  InvalidateGroundDecalTile(decal.tile);
  pool->decals[index].reset();
}

// A multimap iterator stays valid while other entries come and go, so RemoveGroundDecal can erase
// by it without a search.
void InsertGroundDecalExpiry(int index, int expiry) {
  GroundDecal& decal = *pool->decals[index];
  decal.expiry = expiry;
  decal.expiryEntry = pool->expiry.emplace(expiry, index);
}

// False when a more important mark already lies on the tile.
bool InsertGroundDecalInRow(int index) {
  const GroundDecal& decal = *pool->decals[index];
  std::vector<int>& row = pool->rows[decal.tile.y];
  // This finds either the mark on the same tile or the place before which the new one goes.
  const auto place = std::ranges::find_if(
      row, [&](int other) { return pool->decals[other]->tile.x >= decal.tile.x; });
  if (place != row.end() && pool->decals[*place]->tile.x == decal.tile.x) {
    // Equal priorities replace: new blood (50) covers old blood, and scorch (60) covers blood, but
    // footprints (20) are refused there.
    if (decal.priority < pool->decals[*place]->priority) return false;
    const int old = *place;
    // The removal changes this row, so place is no longer valid and the search starts again. As a
    // tile holds one mark at most, the second pass finds it free.
    RemoveGroundDecal(old);
    return InsertGroundDecalInRow(index);
  }
  row.insert(place, index);
  return true;
}

std::optional<int> FindFreeGroundDecalKind() {
  const auto free = std::ranges::find_if(pool->kinds, [](const auto& slot) { return !slot; });
  if (free == pool->kinds.end()) return std::nullopt;
  return static_cast<int>(free - pool->kinds.begin());
}

// Takes the first free slot. FindKind uses the enum value as the index, so a new pool must get the
// recipes in enum order: the ninth, for kFirstBlood, lands in slot 8.
int RegisterGroundDecalKind(const KindRecipe& recipe) {
  const std::optional<int> free = FindFreeGroundDecalKind();
  if (!free) return -1;
  const SpriteIndex sprite =
      HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(recipe.tag) : kNoSprite;
  pool->kinds[*free] = DecalKind{.tag = recipe.tag,
                                 .sprite = sprite,
                                 .row = recipe.row,
                                 .variants = std::max(recipe.variants, 1),
                                 .priority = recipe.priority,
                                 .lifetime = recipe.lifetime};
  return *free;
}

const DecalKind* FindKind(GroundDecalKind kind) {
  const int index = static_cast<int>(kind);
  if (!pool || index < 0 || index >= std::ssize(pool->kinds)) return nullptr;
  return pool->kinds[index] ? &*pool->kinds[index] : nullptr;
}

// Blood on water, lava or marsh lasts 800 milliseconds instead of the 120000 of its recipe.
int LifetimeOn(GroundDecalKind kind, const DecalKind& entry, Cell tile) {
  if (IsBlood(kind) && HasMapView() &&
      std::ranges::find(kSoakingTerrain, TheMapView().GetTileTerrainKind(tile)) !=
          kSoakingTerrain.end()) {
    return kBloodOnSoftGroundLife;
  }
  return entry.lifetime;
}

}  // namespace

void CreateGroundDecalPool() {
  FreeGroundDecalPool();
  pool.emplace();
  pool->kinds.resize(kMaxDecalKinds);
  pool->decals.resize(kMaxDecals);
}

void RegisterGroundDecalKinds() {
  if (!pool) return;
  for (const KindRecipe& recipe : kKindRecipes) RegisterGroundDecalKind(recipe);
}

void FreeGroundDecalPool() { pool.reset(); }

bool SpawnGroundDecal(GroundDecalKind kind, Cell cell, const MapObjectBase* owner) {
  const DecalKind* entry = FindKind(kind);
  if (entry == nullptr || GetDetailLevel() >= detail_level::kLow || !TheOptions().decals) {
    return false;
  }
  if (IsBlood(kind) && !TheOptions().blood) return false;
  // Footprints and blood ask for the row and column beside a unit, which may lie off the map.
  if (!IsOnMap(cell)) return false;
  if (IsBlood(kind) && HasMapView() && !TheMapView().IsTilePassable(cell)) return false;

  // The slot is sought before any mark on the tile is replaced, so with all 2048 in use nothing
  // new is taken, whatever its priority.
  const std::optional<int> index = FindFreeGroundDecal();
  if (!index) return false;
  const int lifetime = LifetimeOn(kind, *entry, cell);
  pool->decals[*index] =
      GroundDecal{.kind = static_cast<int>(kind),
                  .priority = entry->priority,
                  .sprite = entry->sprite,
                  .tile = cell,
                  .frame = entry->randomVariant ? RollPictureDice(1, entry->variants, -1) : 0,
                  .row = entry->row,
                  .owner = owner};
  // The slot was filled first because the insertion reads its tile and priority. On a refusal it
  // has no row or expiry entry yet, so emptying it is enough.
  if (!InsertGroundDecalInRow(*index)) {
    pool->decals[*index].reset();
    return false;
  }
  InvalidateGroundDecalTile(cell);
  if (lifetime != 0) InsertGroundDecalExpiry(*index, GetGameClock() + lifetime);
  return true;
}

void RemoveGroundDecalsOfObject(const MapObjectBase& owner) {
  if (!pool) return;
  for (int index = 0; index < kMaxDecals; ++index) {
    if (pool->decals[index] && pool->decals[index]->owner == &owner) RemoveGroundDecal(index);
  }
}

// The earliest end is at the front, and each removal erases that entry, so the loop stops at the
// first mark that ends later than now.
void ExpireGroundDecals(int now) {
  while (pool && !pool->expiry.empty() && pool->expiry.begin()->first <= now) {
    RemoveGroundDecal(pool->expiry.begin()->second);
  }
}

void DrawGroundDecals(const Rect& clip, const CellRect& cells) {
  if (!pool || !HasMapView() || !TheOptions().decals || GetDetailLevel() >= detail_level::kBare) {
    return;
  }
  const Point origin = TheMapView().GetViewOriginPixels();
  const bool fogged = HasFogOfWar() && TheFogOfWar().IsAnyFogEnabled();
  const int firstRow = std::max(cells.y, 0);
  const int lastRow = std::min(cells.Bottom() - 1, kDecalRows - 1);
  for (int y = firstRow; y <= lastRow; ++y) {
    for (const int index : pool->rows[y]) {
      const GroundDecal& decal = *pool->decals[index];
      // The row is sorted by column, so nothing after this one can be in view.
      if (decal.tile.x >= cells.Right()) break;
      if (decal.tile.x < cells.x) continue;
      if (fogged && !TheFogOfWar().IsFogTileRevealed(decal.tile)) continue;
      DrawSprite({.sprite = decal.sprite,
                  .row = decal.row,
                  .frame = decal.frame,
                  .position = TileToWorldPixel(decal.tile) - origin,
                  .clip = clip});
    }
  }
}

}  // namespace kv
