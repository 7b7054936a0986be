// The pictures of a unit or building in the panels, as close-ups of its model: a portrait, two
// small icons, the picture on its production button and the same greyed for when it cannot be
// ordered, and a badge, laid out in the sheet of its interface action.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "content/art/renderer.h"
#include "content/frame/workshop.h"
#include "content/rules/price_resources.h"
#include "core/four_cc.h"
#include "sprites/graphics/ani_file.h"

namespace kv::content::art {

struct InterfaceSubject {
  FourCc tag;
  std::vector<Part> parts;  // Posed and turned as the pictures show it, from its ground point.
  std::vector<Material> materials;
  float height = 30;  // Of the model as it stands in `parts`.
  Camera camera;
  // What its price takes of its production picture.
  CostColumn costs;
  // Of the tile that a group's page shows it in: 0 for one cell, 1 for two cells one above the
  // other, 2 for two by two. The badge is drawn to fill that tile.
  int badgeSize = 0;
};

// The badge size of a unit that takes so much room in an army, as the group's page gives a unit of
// two a tall tile and one of four a large one.
int BadgeSizeForArmySize(int armySize);

// The sheet, and the header of its action.
struct InterfaceSheet {
  Product sheet;
  AniActionEntry header;
};

// The close-ups that the pictures are made of. Each stands alone, so that they can be rendered
// apart, at the same time as other pictures of the same model.
inline constexpr int kInterfaceShots = 4;
Shot RenderInterfaceShot(const InterfaceSubject& subject, int shot);

// From the close-ups, each as `RenderInterfaceShot` made it.
InterfaceSheet MakeInterfacePictures(const InterfaceSubject& subject,
                                     const std::array<Shot, kInterfaceShots>& shots,
                                     const std::string& archive);

}  // namespace kv::content::art
