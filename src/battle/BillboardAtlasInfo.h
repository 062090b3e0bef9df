// How the battle cuts one image file into a billboard atlas: the atlas id and texture keys it
// gets, its cells (a uniform grid or a cell-layout file), its anchor, and whether the image is
// drawn in purple and recoloured into a nation colour. Unit pictures come in runs of 19 file ids,
// one per nation colour, all showing the same purple picture.
#pragma once

#include <cstdint>

class CBillboardAtlasInfo {
 public:
  // The description of the data-file id; an id the battle does not draw as a billboard keeps
  // atlas -1. bIrda: the variant without flags; bLargeUnitImages: the options' unit-image
  // resolution switch.
  void Describe(int32_t nFileId, bool bIrda, bool bLargeUnitImages);

  int32_t m_nAtlasID = -1;
  int32_t m_nMaskFileID = -1;
  int32_t m_nLayoutFileID = -1;
  int32_t m_nTextureKeyBase = 0;
  int32_t m_nRows = 1;
  int32_t m_nCols = 1;
  // The nation colour 0..18 the purple becomes; -1 keeps the picture's colours.
  int32_t m_nColourIndex = -1;
  uint8_t m_nFlag = 1;
  int32_t m_nReserved = 0;
  int32_t m_nAnchorX = 0;
  int32_t m_nAnchorY = 0;
};
