// The meshes of the sample battlefields' pieces, built from boxes, prisms and cones with flat
// normals and texture coordinates: a tree (trunk and three layers of leaves), a castle wall with
// battlements, a round tower with a conical roof, a gate (two towers and an arch), a keep with
// a pyramid roof, a camp of tents, a ford of stepping stones and a house. Faces wind clockwise
// seen from outside, as the game's meshes do.
#pragma once

#include <string>

class CMesh;

namespace sampledata {

// Builds the mesh the file name asks for ("Tree", "Wall", "Tower", "Gate", "Keep", "Camp",
// "Ford", "House"); `base` is the length of the piece (a wall's length, a tree's spread),
// `height` its height. Any other name builds a pyramid of those measures.
void BuildPieceMesh(CMesh& mesh, const std::string& name, float base, float height);

}  // namespace sampledata
