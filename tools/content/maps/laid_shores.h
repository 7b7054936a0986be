// Which shores the maps lay. A family's terrain holds a shore piece only for the ways in which
// water lies around land on some map of that family: the game has no editor, so a shore that no
// map lays would never be drawn.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/frame/workshop.h"

namespace kv::content {

// The cells of one ground, '~' for water and anything else for land; beyond the edge is land.
using GroundRows = std::vector<std::string>;

// The rows of a map's or a template's `ground`, as the file gives them.
GroundRows ReadRows(const Source& ground);

// The shores of one ground, each by the neighbours that decide how it looks.
std::set<unsigned> ShoresOf(const GroundRows& rows);

// By family: the shores of the maps of content/maps and of the random maps' templates. A
// template with water at its edge meets water of the next one, whose shores no template shows
// alone, so its family gets every shore.
std::map<std::string, std::set<unsigned>> ShoresLaidOnMaps(const Workshop& workshop);

// The pieces of open water that one ground lays, by `OpenWaterPiece`, and by family those that
// the maps and the templates lay. A template is as many cells across as a block of open water,
// so each of its cells of water lays the same piece wherever the template falls.
std::set<int> OpenWaterOf(const GroundRows& rows);
std::map<std::string, std::set<int>> OpenWaterLaidOnMaps(const Workshop& workshop);

}  // namespace kv::content
