#include "data/effects/effect_spawning.h"

#include <algorithm>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "data/effects/effect_looks.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/effects/elit_effect_map_object.h"
#include "world/events/sounds.h"
#include "world/objects/display_pools.h"
#include "world/objects/logic_object.h"

namespace kv {
namespace {

// Effects and lights farther than this from the view are not worth making.
constexpr int kViewMargin = 4;
// A light is drawn among the things of the row two below its cell, over what stands there.
constexpr int kLightRowOffset = 2;

bool IsNearView(Cell cell) {
  return HasMapView() && TheMapView().IsInMapViewport(cell, kViewMargin);
}

// Whether the player could see what made a sound at the cell: there, or at the middle of the view.
bool IsSoundSeen(Cell cell) {
  if (!HasFogOfWar()) return true;
  const FogOfWar& fog = TheFogOfWar();
  return fog.IsFogTileClearShown(cell) ||
         (HasMapView() && fog.IsFogTileClearShown(TheMapView().GetViewCentreTile()));
}

// Takes an effect from its pool and sets it up, but plays no sound.
EffectMapObject* MakeEffect(Cell cell, Point position, FourCc effect,
                            const EffectOptions& options) {
  const EffectLook look = GetEffectParticleParameters(effect);
  EffectMapObject* object = AllocVisualEffectObject({.code = look.graphic}, options.playOnce);
  if (object == nullptr) return nullptr;
  object->Place(position, nullptr);
  if (options.rowOffset != 0) object->SetDisplayTile({cell.x, cell.y + options.rowOffset});
  if (options.fullBright) object->fullBright = true;
  if (look.emitter != nullptr) object->SetEffectAnimationBlock(*look.emitter);
  return object;
}

// What the lighting option leaves of a light's two grades; nothing when it leaves no light.
std::optional<std::pair<int, int>> GradesForOption(int option, int intensity, int duration) {
  switch (option) {
    case 0: return std::nullopt;
    case 1:
      if (intensity == 0 && duration == 0) return std::nullopt;
      return std::pair{std::max(intensity - 1, 0), std::max(duration - 2, 0)};
    case 2: return std::pair{std::max(intensity - 1, 0), std::max(duration - 1, 0)};
    default: return std::pair{intensity, duration};
  }
}

}  // namespace

EffectMapObject* SpawnEffectAtUnit(const LogicObjectBase& unit, FourCc effect,
                                   const EffectOptions& options) {
  if (!unit.HasDisplayObject()) return nullptr;
  const MapObjectBase& picture = unit.GetDisplayObject();
  const Point position = options.atFeet ? picture.position : picture.GetUnitDrawPoint();
  const Cell cell = picture.tile;
  if (options.onlyInView && !IsNearView(cell)) return nullptr;

  EffectMapObject* object = MakeEffect(cell, position, effect, options);
  if (object == nullptr || options.sound.empty()) return object;
  if (!options.positionalSound) {
    PlayFlatSound(options.sound);
  } else if (IsSoundSeen(cell)) {
    PlaySoundAtTile(options.sound, cell);
  }
  return object;
}

EffectMapObject* SpawnEffectAtCell(Cell cell, FourCc effect, const EffectOptions& options) {
  return SpawnEffectAtPoint(cell, TileToWorldPixelCentre(cell), effect, options);
}

EffectMapObject* SpawnEffectAtPoint(Cell cell, Point position, FourCc effect,
                                    const EffectOptions& options) {
  if (options.onlyInView && !IsNearView(cell)) return nullptr;
  EffectMapObject* object = MakeEffect(cell, position, effect, options);
  if (object == nullptr || options.sound.empty()) return object;
  // The tile's own sound decides on distance and sight; a flat one is heard whatever the fog.
  if (options.positionalSound) {
    PlaySoundAtTile(options.sound, cell);
  } else {
    PlayFlatSound(options.sound);
  }
  return object;
}

ElitEffectMapObject* SpawnLightIfVisible(Cell cell, int tint, int intensity, int duration) {
  const auto grades = GradesForOption(TheOptions().lightingEffects, intensity, duration);
  if (!grades || !IsNearView(cell)) return nullptr;
  ElitEffectMapObject* light = AllocLightObject(tint, grades->first, grades->second);
  if (light == nullptr) return nullptr;
  light->Place(TileToWorldPixelCentre(cell), nullptr);
  light->SetDisplayTile({cell.x, cell.y + kLightRowOffset});
  return light;
}

}  // namespace kv
