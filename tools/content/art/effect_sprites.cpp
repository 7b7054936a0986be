// Reading an effect's recipe, and coding what its kind makes into the sheet and header of one
// action.
#include "content/art/effect_sprites.h"

#include <algorithm>
#include <array>

#include "content/art/effect_sprites_internal.h"
#include "content/art/sprite_coder.h"
#include "sprites/graphics/rle_sheet.h"

namespace kv::content::art {
namespace {

// The most frames that an effect's row may hold.
constexpr int kMostFrames = 44;

}  // namespace

std::optional<EffectKind> FindEffectKind(std::string_view name) {
  // The array's size must match its entries: a larger one would be padded with empty names, and an
  // empty text would then be found as kExplosion.
  constexpr std::array<std::pair<std::string_view, EffectKind>, 13> kKinds{
      {{"explosion", EffectKind::kExplosion},
       {"fire", EffectKind::kFire},
       {"rubble", EffectKind::kRubble},
       {"light", EffectKind::kLight},
       {"footprints", EffectKind::kFootprints},
       {"blood", EffectKind::kBlood},
       {"foundation", EffectKind::kFoundation},
       {"marker", EffectKind::kMarker},
       {"status icons", EffectKind::kStatusIcons},
       {"arrow", EffectKind::kArrow},
       {"bolt", EffectKind::kBolt},
       {"spear", EffectKind::kSpear},
       {"boulder", EffectKind::kBoulder}}};
  const auto found =
      std::ranges::find(kKinds, name, &std::pair<std::string_view, EffectKind>::first);
  if (found == kKinds.end()) return std::nullopt;
  return found->second;
}

EffectRecipe ReadEffectRecipe(const Source& source) {
  source.AllowOnly({"tag", "kind", "frames", "size", "height", "seed", "colour", "pointing"});
  EffectRecipe recipe;
  recipe.tag = FourCc::FromText(source["tag"].Text(4));
  // The kind is settled first because the limits on frames depend on it; an unknown name leaves
  // the default, kExplosion.
  if (const auto kind = FindEffectKind(source["kind"].Text())) {
    recipe.kind = *kind;
  } else {
    source["kind"].Complain(
        "an effect is an explosion, fire, rubble, light, footprints, blood, foundation, marker, "
        "status icons, arrow, bolt, spear or boulder");
  }
  // Every effect needs two frames at least, or it never ends; a mark on the ground may have one.
  const bool flat = recipe.kind >= EffectKind::kFootprints && !IsMissile(recipe.kind);
  // The lower limit relies on the order of EffectKind: kFootprints to kStatusIcons may have 1
  // frame, the other kinds need 2. A recipe that asks for 60 gets 44.
  recipe.frames = std::clamp(source["frames"].Int(8), flat ? 1 : 2, kMostFrames);
  const Rgb colour = source["colour"].Colour(Rgb{128, 128, 128});
  recipe.colour = vec3(colour.red, colour.green, colour.blue) / 255.0f;
  recipe.pointing = source["pointing"].Flag();
  // These two kinds override the count just read: 8 for the status icons, and 6 for a missile,
  // which is itself and five trail images.
  if (recipe.kind == EffectKind::kStatusIcons) recipe.frames = kStatusIconCount;
  if (IsMissile(recipe.kind)) recipe.frames = 1 + kTrailImages;
  recipe.size = std::clamp(source["size"].Real(20), 2.0f, 200.0f);
  recipe.height = std::clamp(source["height"].Int(120), 16, 400);
  recipe.seed = source["seed"].Int(0);
  return recipe;
}

// One coder is built from all the shots, so the whole sheet shares one set of palettes. The shots
// must come row after row. Only four fields of the header are set, and the count of frames stays
// as the caller left it.
void CodeShots(const std::vector<Shot>& shots, Size cell, int rows, Point hotspot,
               EffectSheet& made) {
  std::vector<const Shot*> all;
  for (const Shot& shot : shots) all.push_back(&shot);
  SpriteCoder coder(all);
  made.palettes = coder.Palettes();
  made.sheet = CodeSheet(all, cell, rows, coder);
  made.header.blendMode = EffectMode::kShadow;
  made.header.shadowMode = EffectMode::kNone;
  made.header.hotspot = hotspot;
  made.header.frameSize = cell;
}

// The maker for the kind fills the sheet, palettes and header; the header is then copied into the
// animation record as its kStand action, so the copy must come after the maker has run.
std::vector<Product> MakeEffectSprites(const EffectRecipe& recipe, const std::string& archive) {
  EffectSheet made;
  made.header = {.present = true, .frameCount = recipe.frames};
  // The order of these tests matters: missiles also compare above kFootprints, so testing for
  // ground marks first would paint them as markers.
  if (recipe.kind == EffectKind::kLight) {
    MakeLightSheet(recipe, made);
  } else if (IsMissile(recipe.kind)) {
    MakeMissileSheet(recipe, made);
  } else if (recipe.kind >= EffectKind::kFootprints) {
    MakeGroundMarkSheet(recipe, made);
  } else {
    MakeCloudSheet(recipe, made);
  }
  AniFile ani;
  ani.actions[SpriteAction::kStand] = made.header;
  const auto bytes = WriteRecord(ani);
  return {Product::Entry(archive, SheetEntryStem(recipe.tag, SpriteAction::kStand) + ".RLE",
                         EncodeRleSheet(made.sheet, made.palettes)),
          Product::Entry(archive, AniEntryName(recipe.tag), Bytes(bytes.begin(), bytes.end()))};
}

}  // namespace kv::content::art
