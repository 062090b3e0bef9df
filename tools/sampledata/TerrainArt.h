// The textures of the sample battlefields, drawn from seeded noise that repeats at the picture's
// edges (they tile): grass and dirt ground, detail patches (grass, a ford's pebbles, a road's
// ruts), water, the sky box's faces (cloud ceiling, distant ground floor, sides with a horizon
// gradient and clouds) and the textures of the meshes (bark and leaves, castle stone, tent
// canvas, ford stones, a house's thatch and timber-framed plaster).
#pragma once

#include <cstdint>
#include <string>

#include "engine2d/image/MyImage.h"

namespace sampledata {

// Draws the texture the file name asks for into a new 24-bit canvas of its size; a name the
// tool does not know gets mottled noise around `fallback`.
bool DrawTerrainTexture(CMyImage& img, const std::string& name, uint32_t fallback);
// Draws it and writes it at the path (".bmp").
bool WriteTerrainTexture(const std::string& path, const std::string& name, uint32_t fallback);

// The pictures the battle shows of the field's ordinary objects: one row of cells of the given
// size, one per frame of the object's damage states, the object standing on the middle of each
// cell's bottom edge on a clear (alpha 0) ground. "Tree" stands, leans and lies felled; "House"
// stands, burns and lies in ruins; "Palisade" stands, loses stakes and lies broken; any other
// name is a plain post. Written 32-bit with alpha at the path (".bmp").
bool WriteObjectPicture(const std::string& path, const std::string& name, int cells, int cellWidth,
                        int cellHeight);

}  // namespace sampledata
