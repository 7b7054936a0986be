#include "content/art/art_stage.h"

#include <map>
#include <mutex>
#include <set>

#include "content/art/building_sprites.h"
#include "content/art/effect_sprites.h"
#include "content/art/hero_portraits.h"
#include "content/art/model.h"
#include "content/art/terrain.h"
#include "content/art/unit_sprites.h"
#include "content/maps/laid_shores.h"
#include "content/maps/worn_ground.h"
#include "content/rules/price_resources.h"
#include "content/rules/rules_reading.h"
#include "core/text/format.h"

namespace kv::content {

using namespace art;

namespace {

// The rigs by name, and the fingerprint of each one's file, for the key of every job that uses it.
struct RigBook {
  std::map<std::string, std::shared_ptr<const Rig>> rigs;
  std::map<std::string, std::string> prints;
};

RigBook ReadRigs(const Workshop& workshop) {
  RigBook book;
  for (const Source& file : workshop.ReadSources("art/rigs")) {
    const std::string name = file["name"].Text();
    book.rigs[name] = std::make_shared<const Rig>(ReadRig(file));
    book.prints[name] = file.Fingerprint();
  }
  return book;
}

// Of each unit of the races' rules, from the room that it takes in an army; one that no rules
// name takes a badge of one cell.
std::map<FourCc, int> ReadBadgeSizes(const Workshop& workshop) {
  std::map<FourCc, int> sizes;
  for (const RulesFile& file : ReadRulesBook(workshop).files) {
    for (const UnitEntry& unit : file.units) sizes[unit.code] = BadgeSizeForArmySize(unit.armySize);
  }
  return sizes;
}

}  // namespace

// Each unit is one job: its sheets share one palette, which needs all of its pictures. A job's key
// holds only what its model uses, its own description, its rig and what it takes from the kit, so
// that a change to one kit piece makes again only the models that are built of it.
void PlanUnitSprites(Workshop& workshop) {
  const std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  const Kit kit = ReadKit(kitFiles);

  auto [rigs, rigPrints] = ReadRigs(workshop);
  // A unit that no race's rules price keeps room for four resources of four digits.
  const std::map<FourCc, CostColumn> costColumns = ReadCostColumns(workshop);
  const std::map<FourCc, int> badgeSizes = ReadBadgeSizes(workshop);

  for (const Source& file : workshop.ReadSources("art/units")) {
    file.AllowOnly({"archive", "scale", "unit"});
    const std::string archive = file["archive"].Text();
    for (const Source& unit : file["unit"].Items()) {
      const Model model = ReadModel(unit, kit, file["scale"].Real(1), rigs);
      // The game draws nothing of a unit that cannot stand. A rig that is not there has been
      // reported already.
      if (!rigs.contains(unit["rig"].Text())) continue;
      if (model.parts.empty()) unit.Complain("a unit needs at least one part");
      if (model.FindAnimation("stand") == nullptr) unit["rig"].Complain("it has no stand");
      if (model.parts.empty() || model.FindAnimation("stand") == nullptr) continue;
      const auto priced = costColumns.find(model.tag);
      const CostColumn costs = priced != costColumns.end() ? priced->second : CostColumn{};
      const auto sized = badgeSizes.find(model.tag);
      const int badge = sized != badgeSizes.end() ? sized->second : 0;
      workshop.Add(Job{"sprites " + model.tag.Text(),
                       archive + file["scale"].Fingerprint() + unit.Fingerprint() + model.kitPrint +
                           rigPrints[unit["rig"].Text()] +
                           Format("costs=%d,%d badge=%d", costs.lines, costs.digits, badge),
                       [model, archive, costs, badge] {
                         return MakeUnitSprites(model, archive, costs, badge);
                       }});
    }
  }
}

namespace {

// Buildings and features are made of the shared kit and of the races' building styles, which units
// do without.
Kit ReadBuildingKit(const Workshop& workshop) {
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  for (Source& style : workshop.ReadSources("art/styles")) kitFiles.push_back(std::move(style));
  return ReadKit(kitFiles);
}

using MakeModelSprites = std::vector<Product> (*)(const BuildingModel&, const std::string&);

// Each model of a room of building models is one job, all its pictures in one palette, into the
// archive of its file, which lists them under the name of their kind. A model whose price is
// known has its pictures framed round the costs.
void PlanBuildingModels(Workshop& workshop, std::string_view room, const std::string& kind,
                        MakeModelSprites make, bool fillsItsGround,
                        const std::map<FourCc, CostColumn>& costColumns = {}) {
  const Kit kit = ReadBuildingKit(workshop);
  for (const Source& file : workshop.ReadSources(room)) {
    file.AllowOnly({"archive", kind});
    const std::string archive = file["archive"].Text();
    std::vector<BuildingModel> models;
    std::vector<std::string> prints;
    for (const Source& source : file[kind].Items()) {
      BuildingModel model = ReadBuildingModel(source, kit);
      if (model.model.parts.empty()) {
        source.Complain("a " + kind + " needs at least one part");
        continue;
      }
      if (const auto costs = costColumns.find(model.model.tag); costs != costColumns.end()) {
        model.costs = costs->second;
      }
      prints.push_back(source.Fingerprint());
      models.push_back(std::move(model));
    }
    if (fillsItsGround) FillFootprints(models);
    for (std::size_t i = 0; i < models.size(); ++i) {
      BuildingModel& model = models[i];
      // How large a keep's level is drawn depends on its other levels, so the key holds it.
      const std::string key =
          archive + prints[i] + model.model.kitPrint +
          Format("costs=%d,%d grown=%.5f", model.costs.lines, model.costs.digits, model.grown);
      workshop.Add(Job{"sprites " + model.model.tag.Text(), key,
                       [model = std::move(model), archive, make] { return make(model, archive); }});
    }
  }
}

}  // namespace

void PlanBuildingSprites(Workshop& workshop) {
  PlanBuildingModels(workshop, "art/buildings", "building", MakeBuildingSprites, true,
                     ReadCostColumns(workshop));
}

// A feature goes into the archive of its family, beside its type record.
void PlanScenerySprites(Workshop& workshop) {
  PlanBuildingModels(workshop, "art/scenery", "feature", MakeScenerySprites, false);
}

// Each effect is one job. A file's effects go into its archive and are listed beside it, in the
// list of the same name, for the game to find. The game numbers missiles before effects, so the
// missiles' own file sorts before the effects'.
void PlanEffectSprites(Workshop& workshop) {
  for (const Source& file : workshop.ReadSources("art/effects")) {
    file.AllowOnly({"archive", "effect"});
    const std::string archive = file["archive"].Text();
    if (!archive.ends_with(".xcr")) {
      file["archive"].Complain("an archive's name ends in .xcr");
      continue;
    }
    std::string list = "<Effects>\n";
    for (const Source& source : file["effect"].Items()) {
      const EffectRecipe recipe = ReadEffectRecipe(source);
      list += std::string("  <") + (IsMissile(recipe.kind) ? "Missile" : "Effect") + " id=\"" +
              recipe.tag.Text() + "\"/>\n";
      workshop.Add(Job{"sprites " + recipe.tag.Text(), archive + source.Fingerprint(),
                       [recipe, archive] { return MakeEffectSprites(recipe, archive); }});
    }
    workshop.Add(
        Product::TextFile(archive.substr(0, archive.size() - 4) + ".en", list + "</Effects>\n"));
  }
}

// Each portrait is one job, into the one archive of them all. A number given twice would leave one
// of the two unseen, so it is a mistake. The portraits' own files may add pieces and materials to
// the kit: a face seen close needs more than a unit's head does.
void PlanPortraits(Workshop& workshop) {
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  const std::vector<Source> portraitFiles = workshop.ReadSources("art/portraits");
  kitFiles.insert(kitFiles.end(), portraitFiles.begin(), portraitFiles.end());
  const Kit kit = ReadKit(kitFiles);
  auto [rigs, rigPrints] = ReadRigs(workshop);
  // Each portrait as it is made, with what decides it, for the busts that show some of them again.
  struct Made {
    PortraitRecipe recipe;
    std::string print;
  };
  std::map<int, Made> made;
  for (const Source& file : portraitFiles) {
    file.AllowOnly({"archive", "portrait", "piece", "material", "busts"});
    if (!file["portrait"]) continue;
    const std::string archive = file["archive"].Text();
    std::set<int> given;
    for (const Source& source : file["portrait"].Items()) {
      PortraitRecipe recipe = ReadPortraitRecipe(source, kit, rigs);
      const std::string name =
          recipe.picture.empty() ? std::to_string(recipe.number) : recipe.picture;
      if (recipe.picture.empty() && !given.insert(recipe.number).second) {
        source["number"].Complain("this portrait is given twice");
        continue;
      }
      if (recipe.model.parts.empty()) continue;
      std::string print = archive + source.Fingerprint() + recipe.model.kitPrint +
                          rigPrints[source["look"]["rig"].Text()];
      if (recipe.picture.empty()) made[recipe.number] = {recipe, print};
      workshop.Add(Job{"portrait " + name, std::move(print), [recipe = std::move(recipe), archive] {
                         return std::vector<Product>{MakePortrait(recipe, archive)};
                       }});
    }
  }
  // A strip of busts that an interface picture names, from portraits given by number, or from
  // faces of its own that are no hero's.
  for (const Source& file : portraitFiles) {
    const Source busts = file["busts"];
    if (!busts) continue;
    busts.AllowOnly({"picture", "portraits", "faces", "cell"});
    const std::string picture = busts["picture"].Text();
    const Size cell = busts["cell"] ? busts["cell"].ToSize() : kBustCell;
    std::vector<PortraitRecipe> recipes;
    std::string print = picture + std::to_string(cell.width) + "x" + std::to_string(cell.height);
    for (const Source& number : busts["portraits"].Items()) {
      const auto found = made.find(number.Int());
      if (found == made.end()) {
        number.Complain("there is no such portrait");
        continue;
      }
      recipes.push_back(found->second.recipe);
      print += found->second.print;
    }
    for (const Source& face : busts["faces"].Items()) {
      recipes.push_back(ReadPortraitRecipe(face, kit, rigs, true));
      print += face.Fingerprint() + recipes.back().model.kitPrint +
               rigPrints[face["look"]["rig"].Text()];
    }
    workshop.Add(
        Job{"busts " + picture, std::move(print), [recipes = std::move(recipes), picture, cell] {
              std::vector<const PortraitRecipe*> shown;
              for (const PortraitRecipe& recipe : recipes) shown.push_back(&recipe);
              return std::vector<Product>{MakeRaceBusts(shown, picture, cell)};
            }});
  }
}

namespace {

// Fitted by the first job that needs it, so that a build from the cache does without.
class SharedPalette {
 public:
  explicit SharedPalette(TerrainRecipe recipe) : recipe_(std::move(recipe)) {}

  const std::array<Rgb, kPaletteSize>& Get() {
    std::call_once(fitted_, [this] { palette_ = FitTerrainPalette(recipe_); });
    return palette_;
  }

 private:
  TerrainRecipe recipe_;
  std::once_flag fitted_;
  std::array<Rgb, kPaletteSize> palette_{};
};

}  // namespace

// A job for each picture. Pieces that show the same picture share it, and only the first makes it;
// all of a family's pictures share one palette, as the game expects of them. Of the shores and the
// worn and shaded land and of the pieces of open water, a family holds those that its maps lay.
void PlanTerrain(Workshop& workshop) {
  const std::map<std::string, std::set<unsigned>> laid = ShoresLaidOnMaps(workshop);
  const std::map<std::string, std::set<unsigned>> worn = CornersLaidOnMaps(workshop);
  const std::map<std::string, std::set<int>> water = OpenWaterLaidOnMaps(workshop);
  for (const Source& file : workshop.ReadSources("art/terrain")) {
    const TerrainRecipe recipe = ReadTerrainRecipe(file);
    std::vector<TerrainPieceKind> kinds = ListTerrainPieces(recipe);
    const auto shores = laid.find(recipe.family);
    const auto corners = worn.find(recipe.family);
    const auto open = water.find(recipe.family);
    std::erase_if(kinds, [&](const TerrainPieceKind& kind) {
      if (kind.water) return open == water.end() || !open->second.contains(kind.variant);
      if (kind.corners != 0) {
        return corners == worn.end() || !corners->second.contains(kind.corners);
      }
      return kind.neighbours != 0 &&
             (shores == laid.end() || !shores->second.contains(kind.neighbours));
    });
    workshop.Add(TerrainList(recipe, kinds));
    const std::string print = file.Fingerprint();
    const auto palette = std::make_shared<SharedPalette>(recipe);
    std::set<std::string> painted;
    for (const TerrainPieceKind& kind : kinds) {
      const bool withPicture = painted.insert(kind.tag).second;
      workshop.Add(Job{"terrain " + kind.id, print + kind.id + (withPicture ? "+" : "-"),
                       [recipe, kind, palette, withPicture] {
                         return MakeTerrainPiece(recipe, kind, palette->Get(), withPicture);
                       }});
    }
  }
}

}  // namespace kv::content
