// What every machine shows of a spell: the caster's flash and sound, the effects on its targets,
// their colours while the spell lasts, and the words on the banner.

#include <algorithm>
#include <array>
#include <string>

#include "battle/battle_state.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/fixed_text.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "data/effects/effect_spawning.h"
#include "heroes/spells/spell_id.h"
#include "net/handlers/spell_application.h"
#include "sprites/effects/effect_map_object.h"
#include "sprites/graphics/palettes.h"
#include "world/events/sounds.h"

namespace kv {
namespace {

using Kind = SpellRequestKind;
using Target = SpellApplication::Target;

constexpr int kBannerDuration = 4;  // In units of 18 frames.
constexpr FourCc kCriticalSlashEffect = "EZ62"_cc;
constexpr int kCastFlashSize = 2;
// The flash of each school's casting, by the school of the spell's id; the schools past the last
// share its flash.
constexpr std::array<int, 11> kCastFlash{1, 5, 2, 3, 5, 6, 4, 1, 4, 2, 3};
// This effect shows its impact on only some of its targets.
constexpr int kPartialImpactEffect = 39;

// Whatever an arrival effect of these codes belongs to, it is drawn at the feet.
bool IsGroundEffect(FourCc code) {
  return code.IsAnyOf("EZ18"_cc, "EZ14"_cc, "EZ08"_cc, "EZ35"_cc, "EZ34"_cc, "EZ40"_cc);
}

// The request's sound, by its number among the spell sounds.
void PlaySpellSound(int sound, Cell tile) { PlaySoundAtTile(Format("STEZ%02d.wav", sound), tile); }

EffectOptions Placement(int row, bool once, bool inView, bool atFeet = false) {
  return {.atFeet = atFeet, .playOnce = once, .rowOffset = row, .onlyInView = inView};
}

}  // namespace

void ShowPointOnly(const SpellCastRequest& request) {
  if (request.casterEffect)
    SpawnEffectAtCell(request.point, request.casterEffect, Placement(0, true, true));
  if (request.sound != 0) PlaySpellSound(request.sound, request.point);
}

void ShowBanner(std::string_view text, PlayerId colourOf) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(text.substr(0, kShortTextLength));
  overlays.ShowOverlayMessage(BannerKind::kCentred, kBannerDuration, GetSideSlot(colourOf).colour);
}

void ShowCasterEffects(const SpellApplication& apply) {
  const SpellCastRequest& request = apply.request;
  LogicObjectBase* caster = apply.caster;
  if (caster == nullptr || !caster->HasDisplayObject()) return;
  const Cell tile = caster->GetObjectCell();
  if (request.casterEffect) {
    SpawnEffectAtUnit(*caster, request.casterEffect, Placement(1, true, true));
    if (request.casterEffect == kCriticalSlashEffect && HasMapView() &&
        TheMapView().IsInMapViewport(tile))
      PlaySoundAtTile("SlashCrit.wav", tile);
  }
  const int school = std::clamp(static_cast<int>(request.effectNumber) / kSpellsPerSchool, 0,
                                static_cast<int>(kCastFlash.size()) - 1);
  SpawnLightIfVisible(tile, kCastFlash[static_cast<std::size_t>(school)], kCastFlashSize,
                      kCastFlashSize);
}

void ShowTargetEffects(SpellApplication& apply) {
  const SpellCastRequest& request = apply.request;
  if (request.lastingEffect) {
    const EffectOptions options = request.kind == Kind::kRecordsUnderfoot
                                      ? Placement(-2, false, false, true)
                                      : Placement(1, false, false);
    for (int i = 0; i < apply.Count(); ++i) {
      Target& target = apply.targets[i];
      if (!target.affected || target.object == nullptr || !target.object->HasDisplayObject())
        continue;
      target.lasting = SpawnEffectAtUnit(*target.object, request.lastingEffect, options);
      if (target.lasting != nullptr)
        target.object->GetDisplayObject().AttachEffectToObject(*target.lasting);
    }
  }
  if (!request.impactEffect || apply.caster == nullptr) return;
  const EffectOptions options = IsGroundEffect(request.impactEffect)
                                    ? Placement(-1, true, true, true)
                                    : Placement(1, true, true);
  int shown = apply.Count();
  if (request.effectNumber == kPartialImpactEffect && apply.V(4) > 0)
    shown = std::min(shown, apply.V(4));
  for (int i = 0; i < shown; ++i) {
    const Target& target = apply.targets[i];
    if (!target.affected) continue;
    if (target.object != nullptr) {
      const bool sameAsCaster =
          target.object == apply.caster && request.impactEffect == request.casterEffect;
      if (!sameAsCaster && target.object->HasDisplayObject())
        SpawnEffectAtUnit(*target.object, request.impactEffect, options);
    } else if (request.targets[i].cell.x != 0) {
      SpawnEffectAtCell(request.targets[i].cell, request.impactEffect, Placement(1, true, true));
    }
  }
}

// The request's "animation" is a lighting palette: every affected target is drawn in it until the
// spell's time runs out, as stoneskin turns its wearer grey.
void ShowTargetAnimation(const SpellApplication& apply) {
  const int animation = apply.request.targetAnimation;
  if (animation < 0) return;
  const auto palette = static_cast<LightingPalette>(animation);
  if (!IsLightingPalette(palette)) return;
  for (int i = 0; i < apply.Count(); ++i) {
    const Target& target = apply.targets[i];
    if (!target.affected || target.object == nullptr || !target.object->HasDisplayObject())
      continue;
    target.object->GetDisplayObject().SetObjectPaletteOverride(palette,
                                                               apply.now + apply.request.duration);
  }
}

void FinishAtCaster(const SpellApplication& apply) {
  if (apply.caster == nullptr || !apply.caster->HasDisplayObject()) return;
  MapObjectBase& picture = apply.caster->GetDisplayObject();
  RequestUnitVoiceEvent(picture, UnitSoundEventKind::kMovement);
  if (apply.request.sound != 0) PlaySpellSound(apply.request.sound, picture.tile);
}

}  // namespace kv
