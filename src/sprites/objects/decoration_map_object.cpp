/*
 * Sets up and draws the editor's markers: a marker's place in kDecorationCodeTable picks its
 * sprite, and drawing needs only the clip test.
 */
#include "sprites/objects/decoration_map_object.h"

#include <algorithm>

#include "sprites/objects/shown_cell.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {

void DecorationMapObject::Init(const MapObjectStart& start) {
  MapObjectBase::Init(start);
  const auto known = std::ranges::find(kDecorationCodeTable, code);
  typeIndex = known != kDecorationCodeTable.end()
                  ? static_cast<int>(known - kDecorationCodeTable.begin())
                  : 0;
  // "EEE0" stands at place 6 and so asks for editor sprite 6. An unknown code shares type 0 with
  // the first marker, but gets no sprite.
  spriteIndex = known != kDecorationCodeTable.end()
                    ? TheSpriteBank().GetSpriteIndex(SpriteCategory::kEditor, typeIndex)
                    : kNoSprite;
  logic = nullptr;
  shownRegardlessOfFog = true;
}

// Markers are the editor's, and are never fogged.
void DecorationMapObject::Draw(const Rect& clip) {
  if (MeetsClip(clip)) DrawSprite(ShownCell(*this, clip));
}

}  // namespace kv
