/*
 * Gathers the stages that make up the installation into one table. The table only holds functions
 * and the paths of the code behind them; the work happens when a plan function is called with a
 * workshop, to which it adds products. Two plan functions are defined here, for archives that must
 * exist even when empty and for ready-made files; the others come from the included headers. The
 * rows share no state in this code and meet in the workshop that they are given. A stage that
 * builds on another's products has to stand after it.
 */
#include "content/stages.h"

#include "content/art/art_stage.h"
#include "content/art/sheet_packing.h"
#include "content/campaign/campaign_stage.h"
#include "content/features/feature_stage.h"
#include "content/fog/fog_stage.h"
#include "content/interface/interface_stage.h"
#include "content/interface/palette_fitting.h"
#include "content/maps/map_stage.h"
#include "content/panels/panel_stage.h"
#include "content/powerups/powerup_sheets.h"
#include "content/quests/quest_stage.h"
#include "content/rules/rules_stage.h"
#include "content/sound/sound_stage.h"
#include "content/words/word_stages.h"
#include "platform/files.h"

namespace kv::content {
namespace {

// The game does not start without these, whatever they hold.
void PlanRequiredArchives(Workshop& workshop) {
  // This list is for archives that must be present even if no content is found for them. An
  // archive that is wanted only when it has entries needs no line here, since an entry names its
  // own archive: PlanPlainFiles passes the archive's path along with the file.
  for (const char* const path :
       {"Assets/Graphics.xcr", "Assets/SoundFX.xcr", "Assets/Heroes/Portraits.xcr", "Data/Data.xcr",
        "English/GameSpeech.xcr", "English/GText.xcr", "English/Items.xcr", "Quest.xcr"}) {
    // A path is given and no content. Entries for the same archive must spell the path in the same
    // way: a plain file named Data/Data.xcr/units.txt goes to Data/Data.xcr, as it is written
    // here.
    workshop.Add(Product::Archive(path));
  }
}

// Copied as they are. A folder that is named like an archive becomes that archive.
void PlanPlainFiles(Workshop& workshop) {
  // The pair holds two forms of one file: `path` opens it on disk, while `name` says where it goes
  // in the installation. The choice between archive and plain file rests on `name`, so a folder
  // further up the disk that happens to end in .xcr has no effect.
  for (const auto& [path, name] : workshop.ListFiles("files")) {
    // The product takes the bytes themselves, so the whole file is read into memory here. If the
    // read gives no value, an empty Bytes stands in and the file is still planned. `content` is
    // not const, so that it can be moved out below rather than copied.
    Bytes content = ReadWholeFile(path.native()).value_or(Bytes());
    // This is the folder directly around the file. For Data/Data.xcr/units.txt it is
    // Data/Data.xcr, which has the extension .xcr; for Data/Data.xcr/old/units.txt it is
    // Data/Data.xcr/old, which has none, so that file is copied as a plain one. A name without a
    // folder has an empty parent and so an empty extension, and is plain too.
    const std::filesystem::path folder = std::filesystem::path(name).parent_path();
    // An entry is named by its file name alone, as the folder already gives the archive: units.txt
    // in Data/Data.xcr. The extension is compared letter for letter, so a folder ending in .XCR is
    // a plain one. One side of the choice is evaluated, so `content` is moved once although the
    // move is written twice.
    workshop.Add(folder.extension() == ".xcr"
                     ? Product::Entry(folder, path.filename(), std::move(content))
                     : Product::File(name, std::move(content)));
  }
}

}  // namespace

// Each stage names the code that its results depend on, so that a change to it makes them again:
// for the art, the code that plans each job as well as the code that renders it.
std::vector<Stage> AllStages() {
  // A row gives a plan function, then the code that it depends on, and in some rows a second
  // function with its own list. Unit, building and scenery sprites use that second pair to pack
  // sheets, portraits to store pictures. The two lists stay apart: sheet_packing.cpp stands only
  // in second lists, sprite_coder.cpp only in first ones. A path names a file or a whole folder,
  // such as src/sprites/graphics. The compiler does not check these strings, so moving a source
  // means editing the rows that name it: five for sprite_coder.cpp.
  return {
      {PlanRequiredArchives},
      {PlanPlainFiles},
      {PlanGameTexts},
      {PlanTips},
      {PlanFogPictures},
      {PlanRules, {"tools/content/rules"}},
      {PlanQuests},
      {PlanFeatures},
      {PlanInterface,
       {"tools/content/interface", "tools/content/painting", "src/display/fonts/font_face.cpp",
        "src/display/surfaces/bmp_image.cpp", "src/display/interface/slider_geometry.h"}},
      {PlanPowerupSheets,
       {"tools/content/powerups", "tools/content/painting", "src/display/surfaces/bmp_image.cpp"}},
      {PlanUnitSprites,
       {"tools/content/art/art_stage.h",
        "tools/content/art/art_stage.cpp",
        "tools/content/art/parts.h",
        "tools/content/art/parts.cpp",
        "tools/content/art/rig.h",
        "tools/content/art/rig.cpp",
        "tools/content/art/model.h",
        "tools/content/art/model.cpp",
        "tools/content/art/renderer.h",
        "tools/content/art/renderer.cpp",
        "tools/content/art/palette.h",
        "tools/content/art/palette.cpp",
        "tools/content/art/unit_sprites.h",
        "tools/content/art/unit_sprites.cpp",
        "tools/content/art/interface_pictures.h",
        "tools/content/art/interface_pictures.cpp",
        "tools/content/art/sprite_coder.h",
        "tools/content/art/sprite_coder.cpp",
        "tools/content/rules/walk_steps.h",
        "src/sprites/graphics"},
       art::PackSpriteSheets,
       {"tools/content/art/sheet_packing.h", "tools/content/art/sheet_packing.cpp",
        "src/sprites/graphics"}},
      {PlanBuildingSprites,
       {"tools/content/art/art_stage.h", "tools/content/art/art_stage.cpp",
        "tools/content/art/parts.h", "tools/content/art/parts.cpp", "tools/content/art/model.h",
        "tools/content/art/model.cpp", "tools/content/art/renderer.h",
        "tools/content/art/renderer.cpp", "tools/content/art/palette.h",
        "tools/content/art/palette.cpp", "tools/content/art/sprite_coder.h",
        "tools/content/art/sprite_coder.cpp", "tools/content/art/building_sprites.h",
        "tools/content/art/building_sprites.cpp", "tools/content/art/building_ruin.h",
        "tools/content/art/building_ruin.cpp", "tools/content/art/interface_pictures.h",
        "tools/content/art/interface_pictures.cpp", "src/sprites/graphics"},
       art::PackSpriteSheets,
       {"tools/content/art/sheet_packing.h", "tools/content/art/sheet_packing.cpp",
        "src/sprites/graphics"}},
      {PlanScenerySprites,
       {"tools/content/art/art_stage.h", "tools/content/art/art_stage.cpp",
        "tools/content/art/parts.h", "tools/content/art/parts.cpp", "tools/content/art/model.h",
        "tools/content/art/model.cpp", "tools/content/art/renderer.h",
        "tools/content/art/renderer.cpp", "tools/content/art/palette.h",
        "tools/content/art/palette.cpp", "tools/content/art/sprite_coder.h",
        "tools/content/art/sprite_coder.cpp", "tools/content/art/building_sprites.h",
        "tools/content/art/building_sprites.cpp", "src/sprites/graphics"},
       art::PackSpriteSheets,
       {"tools/content/art/sheet_packing.h", "tools/content/art/sheet_packing.cpp",
        "src/sprites/graphics"}},
      {PlanEffectSprites,
       {"tools/content/art/art_stage.h", "tools/content/art/art_stage.cpp",
        "tools/content/art/parts.h", "tools/content/art/parts.cpp", "tools/content/art/renderer.h",
        "tools/content/art/renderer.cpp", "tools/content/art/palette.h",
        "tools/content/art/palette.cpp", "tools/content/art/sprite_coder.h",
        "tools/content/art/sprite_coder.cpp", "tools/content/art/effect_sprites.h",
        "tools/content/art/effect_sprites.cpp", "tools/content/art/effect_sprites_internal.h",
        "tools/content/art/cloud_effects.cpp", "tools/content/art/missile_sprites.cpp",
        "tools/content/art/ground_marks.cpp", "src/sprites/graphics"}},
      {PlanPortraits,
       {"tools/content/art/art_stage.h", "tools/content/art/art_stage.cpp",
        "tools/content/art/parts.h", "tools/content/art/parts.cpp", "tools/content/art/rig.h",
        "tools/content/art/rig.cpp", "tools/content/art/model.h", "tools/content/art/model.cpp",
        "tools/content/art/renderer.h", "tools/content/art/renderer.cpp",
        "tools/content/art/palette.h", "tools/content/art/palette.cpp",
        "tools/content/art/hero_portraits.h", "tools/content/art/hero_portraits.cpp",
        "src/display/surfaces/bmp_image.cpp"},
       StorePicturesWithPaletteWhereUnseen,
       {"tools/content/interface/palette_fitting.h",
        "tools/content/interface/palette_fitting.cpp"}},
      {PlanPanelSprites,
       {"tools/content/panels", "tools/content/interface", "tools/content/painting",
        "tools/content/art/palette.h", "tools/content/art/palette.cpp",
        "tools/content/art/sprite_coder.h", "tools/content/art/sprite_coder.cpp",
        "src/display/fonts/font_face.cpp", "src/sprites/graphics"}},
      {PlanTerrain,
       {"tools/content/art/art_stage.h", "tools/content/art/art_stage.cpp",
        "tools/content/art/terrain.h", "tools/content/art/terrain.cpp",
        "tools/content/art/ground_detail.h", "tools/content/art/ground_detail.cpp",
        "tools/content/art/palette.h", "tools/content/art/palette.cpp",
        "tools/content/painting/noise.h", "src/sprites/graphics",
        "src/battleview/terrain/terrain_records.h"}},
      {PlanMaps,
       {"tools/content/maps", "tools/content/art/terrain.h", "tools/content/art/terrain.cpp",
        "src/scenario/scenario_file.cpp", "src/scenario/scenario_records.h",
        "src/scenario/scenario_header.h", "src/scenario/side_slot.h"}},
      // After the maps, whose scenario files the campaign's battles are fought on.
      {PlanCampaign, {"tools/content/campaign"}},
      {PlanRandomMapTemplates,
       {"tools/content/maps", "tools/content/art/terrain.h", "tools/content/art/terrain.cpp",
        "src/scenario/random_maps/map_template.h", "src/scenario/scenario_records.h",
        "src/scenario/side_slot.h"}},
      {PlanSoundEffects,
       {"tools/content/sound/synthesis.h", "tools/content/sound/synthesis.cpp",
        "tools/content/sound/dsp.h", "tools/content/sound/dsp.cpp", "tools/content/sound/wave.cpp",
        "tools/content/sound/sound_reading.cpp", "tools/content/sound/sound_stage.cpp"}},
      {PlanBuildingSounds,
       {"tools/content/sound/synthesis.h", "tools/content/sound/synthesis.cpp",
        "tools/content/sound/dsp.h", "tools/content/sound/dsp.cpp", "tools/content/sound/wave.cpp",
        "tools/content/sound/sound_reading.cpp", "tools/content/sound/sound_stage.cpp"}},
      {PlanVoices,
       {"tools/content/sound/speech.h", "tools/content/sound/speech.cpp",
        "tools/content/sound/dsp.h", "tools/content/sound/dsp.cpp", "tools/content/sound/wave.cpp",
        "tools/content/sound/sound_reading.cpp", "tools/content/sound/sound_stage.cpp"}},
      {PlanAnnouncements,
       {"tools/content/sound/speech.h", "tools/content/sound/speech.cpp",
        "tools/content/sound/dsp.h", "tools/content/sound/dsp.cpp", "tools/content/sound/wave.cpp",
        "tools/content/sound/sound_reading.cpp", "tools/content/sound/sound_stage.cpp"}},
      {PlanMusic,
       {"tools/content/sound/score.h", "tools/content/sound/score.cpp",
        "tools/content/sound/encoding.cpp", "tools/content/sound/dsp.cpp",
        "tools/content/sound/sound_reading.cpp", "tools/content/sound/sound_stage.cpp"}},
      {PlanVideos,
       {"tools/content/sound/logo.h", "tools/content/sound/logo.cpp",
        "tools/content/sound/encoding.cpp", "tools/content/sound/synthesis.cpp",
        "tools/content/sound/dsp.cpp", "tools/content/sound/sound_reading.cpp",
        "tools/content/sound/sound_stage.cpp"}},
      {PlanCutSceneVideos,
       {"tools/content/campaign/cut_scene_video.h", "tools/content/campaign/cut_scene_video.cpp",
        "tools/content/sound/encoding.cpp", "tools/content/sound/synthesis.cpp",
        "tools/content/sound/dsp.cpp", "tools/content/sound/sound_reading.cpp"}},
  };
}

}  // namespace kv::content
