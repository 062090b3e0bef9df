/*
 * Turns a picture's file id into its place among the billboard atlases: atlas id, base texture
 * key, cell grid, anchor, flag, colour index and mask file. Two constant tables hold the irregular
 * ranges, one for unit pictures and one for effects and interface pictures, while terrain-object
 * icons and waving flags follow plain arithmetic. Describe resets the object, then tests the id
 * against units, icons, flags and effects in turn and stops at the first group that holds it. The
 * numeric ranges of the groups do not overlap. An id in none of them leaves the object as its
 * default constructor made it.
 */
#include "battle/BillboardAtlasInfo.h"

#include <iterator>

namespace {

// Unit pictures: a range of file ids, its cell-layout file (-1: uniform grid), rows x columns,
// and whether the range is one purple picture in 19 nation colours.
struct UnitBlock {
  int32_t nFirst;
  int32_t nLast;
  // File id of the cell layout, shared by the whole range: in a colour block all 19 pictures use
  // the same one.
  int32_t nLayout;
  int32_t nRows;
  int32_t nCols;
  bool bColours;
};
// The ranges run in ascending order without gap or overlap from 7084 to 9486, so a unit id matches
// exactly one row. Keep it so when editing: an id that falls in a gap would still get an atlas and
// anchor but no grid or layout. Each row marked true must span 19 ids, since the offset into the
// range becomes the colour index.
constexpr UnitBlock kUnitBlocks[] = {
    {7084, 7084, -1, 1, 1, false},
    {7085, 7103, 9488, 5, 85, true},
    {7104, 7122, 9489, 5, 51, true},
    {7123, 7141, 9490, 5, 33, true},
    {7142, 7160, 9491, 9, 41, true},
    {7161, 7179, 9492, 8, 51, true},
    {7180, 7198, 9493, 16, 41, true},
    {7199, 7217, 9494, 16, 41, true},
    {7218, 7331, -1, 1, 1, false},
    {7332, 7369, 9501, 8, 23, false},
    {7370, 7388, 9503, 8, 23, false},
    {7389, 7407, 9504, 8, 23, false},
    {7408, 7426, 9505, 16, 40, false},
    {7427, 7445, 9506, 16, 30, false},
    {7446, 7464, 9507, 16, 30, false},
    {7465, 7483, -1, 16, 10, false},
    {7484, 7484, -1, 1, 1, false},
    {7485, 7503, 9510, 5, 55, true},
    {7504, 7522, 9511, 5, 51, true},
    {7523, 7541, 9512, 5, 33, true},
    {7542, 7560, 9513, 16, 51, true},
    {7561, 7579, 9514, 16, 51, true},
    {7580, 7598, 9515, 16, 51, true},
    {7599, 7617, 9516, 8, 26, true},
    {7618, 7636, 9517, 8, 26, true},
    {7637, 7655, 9518, 8, 26, true},
    {7656, 7674, 9519, 8, 26, true},
    {7675, 7693, 9520, 9, 35, true},
    {7694, 7712, 9521, 9, 35, true},
    {7713, 7865, -1, 1, 1, false},
    {7866, 7884, 9531, 5, 85, true},
    {7885, 7903, 9532, 5, 51, true},
    {7904, 7922, 9533, 5, 33, true},
    {7923, 7941, 9534, 16, 51, true},
    {7942, 7960, 9535, 16, 51, true},
    {7961, 7979, 9536, 16, 51, true},
    {7980, 8093, -1, 1, 1, false},
    {8094, 8131, 9543, 8, 23, false},
    {8132, 8150, 9545, 8, 23, false},
    {8151, 8169, 9546, 8, 23, false},
    {8170, 8188, 9547, 16, 40, false},
    {8189, 8207, 9548, 16, 30, false},
    {8208, 8226, 9549, 16, 30, false},
    {8227, 8245, -1, 16, 10, false},
    {8246, 8246, -1, 1, 1, false},
    {8247, 8265, 9552, 8, 55, true},
    {8266, 8284, 9553, 5, 51, true},
    {8285, 8303, 9554, 5, 33, true},
    {8304, 8322, 9555, 16, 51, true},
    {8323, 8341, 9556, 16, 51, true},
    {8342, 8360, 9557, 16, 51, true},
    {8361, 8474, -1, 1, 1, false},
    {8475, 8512, 9564, 8, 23, false},
    {8513, 8531, 9566, 8, 23, false},
    {8532, 8550, 9567, 8, 23, false},
    {8551, 8569, 9568, 16, 40, false},
    {8570, 8588, 9569, 16, 30, false},
    {8589, 8607, 9570, 16, 30, false},
    {8608, 8626, -1, 16, 10, false},
    {8627, 8627, -1, 1, 1, false},
    {8628, 8646, 9573, 5, 55, true},
    {8647, 8665, 9574, 5, 51, true},
    {8666, 8684, 9575, 5, 33, true},
    {8685, 8703, 9576, 9, 51, true},
    {8704, 8722, 9578, 9, 51, true},
    {8723, 8741, 9579, 9, 51, true},
    {8742, 8760, 9580, 8, 26, true},
    {8761, 8779, 9581, 8, 26, true},
    {8780, 8798, 9582, 8, 26, true},
    {8799, 8817, 9583, 8, 26, true},
    {8818, 8836, 9584, 9, 35, true},
    {8837, 8855, 9585, 9, 35, true},
    {8856, 8856, -1, 1, 1, false},
    {8857, 8875, 9587, 5, 55, true},
    {8876, 8894, 9588, 5, 51, true},
    {8895, 8913, 9589, 5, 33, true},
    {8914, 8932, 9590, 9, 51, true},
    {8933, 8951, 9591, 5, 55, true},
    {8952, 8970, 9592, 9, 51, true},
    {8971, 8989, 9593, 9, 51, true},
    {8990, 8990, -1, 1, 1, false},
    {8991, 9009, 9595, 8, 51, true},
    {9010, 9028, 9596, 8, 51, true},
    {9029, 9047, 9602, 8, 51, true},
    {9048, 9066, 9597, 8, 31, true},
    {9067, 9085, 9598, 9, 41, true},
    {9086, 9104, 9599, 5, 55, true},
    {9105, 9123, 9600, 9, 51, true},
    {9124, 9142, 9601, 9, 51, true},
    {9143, 9143, -1, 1, 1, false},
    {9144, 9162, 9604, 5, 51, true},
    {9163, 9181, 9606, 5, 33, true},
    {9182, 9200, 9607, 9, 51, true},
    {9201, 9201, -1, 1, 1, false},
    {9202, 9220, 9610, 5, 51, true},
    {9221, 9239, 9611, 5, 51, true},
    {9240, 9258, 9612, 5, 33, true},
    {9259, 9277, 9613, 9, 51, true},
    {9278, 9296, 9614, 16, 51, true},
    {9297, 9315, 9615, 16, 51, true},
    {9316, 9316, -1, 1, 1, false},
    {9317, 9317, 9617, 8, 51, false},
    {9318, 9318, 9618, 8, 51, false},
    {9319, 9319, 9619, 8, 31, false},
    {9320, 9320, 9620, 9, 41, false},
    {9321, 9321, 9621, 5, 55, false},
    {9322, 9322, 9622, 9, 51, false},
    {9323, 9323, 9623, 9, 51, false},
    {9324, 9324, 9624, 8, 51, false},
    {9325, 9325, -1, 1, 1, false},
    {9326, 9326, 9626, 8, 51, false},
    {9327, 9327, 9627, 8, 51, false},
    {9328, 9328, 9628, 8, 31, false},
    {9329, 9329, 9629, 9, 41, false},
    {9330, 9330, 9630, 5, 55, false},
    {9331, 9331, 9631, 9, 51, false},
    {9332, 9332, 9632, 9, 51, false},
    {9333, 9333, 9633, 8, 51, false},
    {9334, 9334, -1, 1, 1, false},
    {9335, 9335, 9635, 8, 51, false},
    {9336, 9336, 9636, 8, 51, false},
    {9337, 9337, 9637, 8, 31, false},
    {9338, 9338, 9638, 9, 41, false},
    {9339, 9339, 9639, 5, 55, false},
    {9340, 9340, 9640, 9, 51, false},
    {9341, 9341, 9641, 9, 51, false},
    {9342, 9342, 9642, 8, 51, false},
    {9343, 9343, -1, 1, 1, false},
    {9344, 9344, 9644, 8, 65, false},
    {9345, 9345, 9645, 8, 65, false},
    {9346, 9346, 9646, 8, 45, false},
    {9347, 9347, 9647, 9, 41, false},
    {9348, 9348, 9648, 8, 65, false},
    {9349, 9349, 9649, 9, 41, false},
    {9350, 9350, 9650, 9, 41, false},
    {9351, 9351, -1, 1, 1, false},
    {9352, 9370, 9652, 8, 65, false},
    {9371, 9389, 9653, 8, 65, false},
    {9390, 9408, 9654, 8, 45, false},
    {9409, 9427, 9655, 9, 41, false},
    {9428, 9446, 9656, 8, 65, false},
    {9447, 9465, 9657, 9, 41, false},
    {9466, 9484, 9658, 9, 41, false},
    {9485, 9486, -1, 1, 1, false},
};

// These two bounds must agree with the first and last row of kUnitBlocks, because they alone
// decide whether that table is searched.
constexpr int32_t kFirstUnitImage = 7084;
constexpr int32_t kLastUnitImage = 9486;

// Effect and interface pictures: first and last file id, first atlas, first texture key (-1: the
// atlas id x 1500), key step between neighbouring ids, rows x columns, anchor, flag, first mask
// file (-1 none).
struct EffectRow {
  int32_t nFirst;
  int32_t nLast;
  int32_t nAtlas;
  // Key of the range's first id only; later ids are reached by adding to it.
  int32_t nKeyBase;
  int32_t nRows;
  int32_t nCols;
  int32_t nAnchorX;
  int32_t nAnchorY;
  uint8_t nFlag;
  int32_t nMask;
};
// Several rows have keys that differ from atlas id x 1500: 9694 has atlas 6549 but key 9673500,
// which is 6449 x 1500. Such a key has to be written out, as -1 would give another one.
constexpr EffectRow kEffectRows[] = {
    {9661, 9661, 6415, 9622500, 1, 1, 0, 0, 0, -1},          // snow
    {9662, 9662, 6416, 9624000, 1, 1, 0, 0, 1, -1},          // rain
    {9663, 9665, 6417, -1, 1, 1, 0, 0, 0, 9666},             // fog
    {9669, 9669, 6420, 9630000, 8, 1, -5, -5, 0, -1},        // footprints
    {9670, 9681, 6421, -1, 1, 1, -150, -160, 0, -1},         // dust
    {9682, 9693, 6433, -1, 1, 1, -150, -160, 0, -1},         // smoke
    {9694, 9694, 6549, 9673500, 1, 10, -50, -100, 1, -1},    // fire
    {9695, 9695, 6445, 9675000, 1, 10, -50, -100, 1, -1},    // fire
    {9696, 9696, 6446, 9676500, 1, 10, -32, -60, 1, -1},     // fire
    {9697, 9697, 6447, 9678000, 1, 10, -37, -77, 1, -1},     // fire
    {9698, 9704, 6448, 9679500, 1, 10, -50, -100, 1, -1},    // fire
    {9706, 9706, 6456, 9691500, 1, 10, -50, -100, 1, -1},    // fire
    {9707, 9710, 6457, 9649500, 1, 1, -150, -160, 0, -1},    // gun dust
    {9715, 9718, 6538, 9808500, 1, 4, -10, -10, 0, -1},      // unit splash
    {9719, 9722, 6542, 9814500, 1, 4, -6, -8, 0, -1},        // unit splash
    {9731, 9732, 6413, 9619500, 8, 3, 0, 0, 1, -1},          // arrow, bullet
    {9782, 9782, 6546, 9820500, 10, 1, -9, 0, 0, -1},        // unit highlight (health bar)
    {9783, 9784, 6547, 9822000, 1, 1, -15, -2, 1, -1},       // division marks
    {9794, 9794, 2403, 3604500, 1, 1, -32, -10, 1, -1},      // orientation arrow
    {9804, 9804, 6571, 49032000, 1, 10, -15, -2, 1, -1},     // next checkpoint
    {10123, 10123, 6550, 48996000, 8, 10, 0, 0, 1, -1},      // fire arrow
    {10124, 10135, 6551, 48997500, 1, 1, -10, -10, 0, -1},   // water waves
};

}  // namespace

// Fills every field afresh from the file id, so one object can be reused for different pictures.
// The two switches affect only the anchor of unit pictures.
void CBillboardAtlasInfo::Describe(int32_t nFileId, bool bIrda, bool bLargeUnitImages) {
  *this = CBillboardAtlasInfo();
  const int32_t F = nFileId;
  if (F >= kFirstUnitImage && F <= kLastUnitImage) {
    // Unit atlases count from 0: file 7084 is atlas 0 and file 9486 is atlas 2402. File 7090 gets
    // atlas 6 and key 9000, and its block gives layout 9488, 5 x 85 cells and colour index 5.
    m_nAtlasID = F - kFirstUnitImage;
    m_nTextureKeyBase = 1500 * m_nAtlasID;
    // bIrda overrides the large-image setting: with it the small anchor is used whatever the other
    // switch says.
    const bool bLarge = !bIrda && bLargeUnitImages;
    // The large offsets are exactly twice the small ones, on both axes.
    m_nAnchorX = bLarge ? -204 : -102;
    m_nAnchorY = bLarge ? -158 : -79;
    for (const UnitBlock& b : kUnitBlocks) {
      if (F < b.nFirst || F > b.nLast) continue;
      m_nLayoutFileID = b.nLayout;
      m_nRows = b.nRows;
      m_nCols = b.nCols;
      // Outside the colour blocks both the colour index and the flag keep their constructor
      // defaults.
      if (b.bColours) {
        m_nColourIndex = F - b.nFirst;
        m_nFlag = 0;
      }
      break;
    }
    return;
  }
  if (F >= 3957 && F <= 4957) {  // terrain-object icons
    // Icons start at atlas 2404 (3957 - 1553). Atlas 2403, between them and the last unit atlas,
    // belongs to the orientation arrow in kEffectRows.
    m_nAtlasID = F - 1553;
    m_nTextureKeyBase = 1500 * m_nAtlasID;
    return;
  }
  if (F >= 4958 && F <= 5034) {  // waving flag icons
    m_nAtlasID = F + 1503;
    // Flag keys run one slot ahead of their atlas ids. File 4958 gets atlas 6461 but key 9693000,
    // that is 6462 x 1500, because 9691500 is already the key of fire picture 9706. The last flag,
    // 5034, ends at 9807000, just below the first unit-splash key, 9808500.
    m_nTextureKeyBase = 1500 * (m_nAtlasID + 1);
    m_nCols = 25;
    m_nAnchorX = -89;
    m_nAnchorY = -45;
    return;
  }
  for (const EffectRow& r : kEffectRows) {
    if (F < r.nFirst || F > r.nLast) continue;
    const int32_t n = F - r.nFirst;
    m_nAtlasID = r.nAtlas + n;
    // The step between neighbouring ids is a fixed 1500 and not a column of the table. Smoke 9684
    // has base -1 and n = 2, so its atlas 6435 gives key 9652500; splash 9716 has a written base
    // and gets 9808500 + 1500 = 9810000.
    m_nTextureKeyBase = r.nKeyBase < 0 ? m_nAtlasID * 1500 : r.nKeyBase + 1500 * n;
    m_nRows = r.nRows;
    m_nCols = r.nCols;
    m_nAnchorX = r.nAnchorX;
    m_nAnchorY = r.nAnchorY;
    m_nFlag = r.nFlag;
    // Masks advance in step with the pictures: fog 9663 to 9665 take masks 9666 to 9668. The -1
    // has to be tested first, or adding n would turn "none" into a file id.
    m_nMaskFileID = r.nMask < 0 ? -1 : r.nMask + n;
    return;
  }
}
