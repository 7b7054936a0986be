#include "content/art/art_stage.h"

#include "content/art/model.h"
#include "content/art/unit_sprites.h"

namespace kv::content {

using namespace art;

// Each unit is one job: its sheets share one palette, which needs all of its pictures.
void PlanUnitSprites(Workshop& workshop) {
  const std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  const Kit kit = ReadKit(kitFiles);
  std::string kitPrint;
  for (const Source& file : kitFiles) kitPrint += file.Fingerprint();

  std::map<std::string, std::shared_ptr<const Rig>> rigs;
  std::map<std::string, std::string> rigPrints;
  for (const Source& file : workshop.ReadSources("art/rigs")) {
    const std::string name = file["name"].Text();
    rigs[name] = std::make_shared<const Rig>(ReadRig(file));
    rigPrints[name] = file.Fingerprint();
  }

  for (const Source& file : workshop.ReadSources("art/units")) {
    file.AllowOnly({"archive", "scale", "unit"});
    const std::string archive = file["archive"].Text();
    for (const Source& unit : file["unit"].Items()) {
      const Model model = ReadModel(unit, kit, file["scale"].Real(1), rigs);
      workshop.Add(Job{"sprites " + model.tag.Text(),
                       archive + file["scale"].Fingerprint() + unit.Fingerprint() + kitPrint + rigPrints[unit["rig"].Text()],
                       [model, archive] { return MakeUnitSprites(model, archive); }});
    }
  }
}

}  // namespace kv::content
