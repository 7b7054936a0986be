// The graphics configuration: surfaces with their pictures, cursors and animations.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/frame/numbered.h"
#include "content/frame/workshop.h"
#include "display/surfaces/graphics_config.h"

namespace kv::content {

class Graphics {
 public:
  // Reads the surfaces, cursors and animations of all the files, and sets their painting going.
  Graphics(Workshop& workshop, const std::vector<Source>& files);

  // A surface that no code names needs no number, so sources refer to surfaces by name.
  SurfaceId FindSurface(const Source& name) const;
  // Of one frame, or of the control that a strip is for.
  Size FrameSize(const Source& name) const;

  Bytes Encode(std::vector<BitmapFontDefinition> fonts) const;

 private:
  struct Picture {
    SurfaceId surface;
    Size frameSize;
    int frameCount;
  };

  void AddSurface(Workshop& workshop, const Source& surface, int number);
  const Picture& FindPicture(const Source& name) const;
  template <class Record>
  Record ReadFrames(const Source& source) const;

  Numbered<SurfaceDefinition> surfaces_;
  Numbered<CursorDefinition> cursors_;
  Numbered<AnimationDefinition> animations_;
  std::map<std::string, Picture> pictures_;
};

}  // namespace kv::content
