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

}  // namespace sampledata
