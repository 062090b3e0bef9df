// Billboards: flat textured quads in the 3D world (dust, splashes, markers, flags) that turn
// towards the camera heading. Each shows one cell of a billboard atlas, an image cut into a grid
// of cells with their own quad rectangle and texture rectangle. The id map holds billboards by id
// in ascending order.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine3d/Material.h"
#include "engine3d/Quaternion.h"
#include "engine3d/Vector3f.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"

// Texture rectangle of an atlas cell.
struct CBillboardTexRect {
  float m_fTop = 0.0f;
  float m_fBottom = 0.0f;
  float m_fRight = 0.0f;
  float m_fLeft = 0.0f;
};

class CBillboardAtlas {
 public:
  explicit CBillboardAtlas(int32_t nID = 0) : m_nID(nID) {}

  // Cells of equal size, floor(width / columns) x floor(height / rows) of the image; the image
  // is loaded only for its size (a missing one gives cells of size 0). Returns 0.
  int BuildGrid(int32_t nColumns, int32_t nRows, const char* pszImagePath);
  // The cells of a packed sheet: per cell of the shrink-data file its trimmed part, measured
  // from the cell frame's bottom-left corner (y up), and that part's place in the picture as
  // texture rectangle. The caller then sets the texture count to columns x rows. 0 when done; -1
  // (logged, atlas unchanged) when the shrink data cannot be read or has no cells. A picture that
  // cannot be loaded gives texture rectangles of 0.
  int BuildFromShrinkData(const char* pszDataPath, const char* pszImagePath);
  // Row by row: row x columns + column.
  int32_t GetCellIndex(int32_t nRow, int32_t nColumn) const { return nRow * m_nColumns + nColumn; }
  // The base for a single texture, else the cell's own key.
  int32_t GetTextureKey(int32_t nRow, int32_t nColumn) const {
    return m_nTextureCount == 1 ? m_nTextureKeyBase
                                : m_nTextureKeyBase + GetCellIndex(nRow, nColumn);
  }
  // The cell's quad and texture rectangle; null outside the cells.
  const CRect2i* GetCellRect(int32_t nRow, int32_t nColumn) const;
  const CBillboardTexRect* GetCellTexRect(int32_t nRow, int32_t nColumn) const;

  int32_t m_nTextureKeyBase = -1;
  int32_t m_nTextureCount = 1;
  std::vector<CRect2i> m_aCellRects;  // y pointing up, 1 unit = 1 pixel
  std::vector<CBillboardTexRect> m_aCellTexRects;
  int32_t m_nColumns = 1;
  int32_t m_nRows = 1;
  CPoint2i m_ptOriginOffset{0, 0};
  int32_t m_nID = 0;
};

class CBillboard {
 public:
  CBillboard() = default;
  int32_t GetTextureKey() const {
    return m_pAtlas ? m_pAtlas->GetTextureKey(m_nRow, m_nColumn) : -1;
  }

  CBillboardAtlas* m_pAtlas = nullptr;  // not owned
  float m_fSortBias = 0.0f;
  CVector3f m_vPosition;
  CQuaternion m_qOrientation;
  int32_t m_nRow = 0;
  int32_t m_nColumn = 0;
  float m_fScaleX = 1.0f;
  float m_fScaleY = 1.0f;
  float m_fScaleZ = 1.0f;
  bool m_bMirrored = false;
  CMaterial m_Material;
  int32_t m_nLayer = 0;
  int32_t m_nRotationAxes = 2;  // 0x1 about x, 0x2 about y (facing the camera), 0x4 about z
  int32_t m_nID = -1;
  bool m_bVisible = true;
};

// Billboards the battle mode keeps outside the scene's maps, in order; owned.
class CBillboardInstList {
 public:
  CBillboardInstList() = default;
  CBillboardInstList(const CBillboardInstList&) = delete;
  CBillboardInstList& operator=(const CBillboardInstList&) = delete;
  ~CBillboardInstList() { DeleteAll(true); }

  void Append(CBillboard* pBillboard) { m_lstBillboards.push_back(pBillboard); }
  // The n-th billboard counted from 1; null when n < 1 or beyond the count.
  CBillboard* GetAt(int n) const;
  // Deletes every billboard when asked, then empties the list.
  void DeleteAll(bool bDelete);
  int GetCount() const { return static_cast<int>(m_lstBillboards.size()); }

  std::vector<CBillboard*> m_lstBillboards;
};

class CIdMap {
 public:
  CBillboard* Find(int32_t nID) const;
  // The stored billboard (taken out of the map), or null when absent.
  CBillboard* Remove(int32_t nID);
  // False (and nothing stored) when the id is taken.
  bool Add(CBillboard* pBillboard);
  void DeleteAll(bool bDelete);
  size_t GetCount() const { return m_aById.size() - m_nEmpty; }
  // Calls f(CBillboard*) for every billboard held, in ascending order of their ids.
  template <class F>
  void ForEach(F&& f) const {
    for (const auto& [id, pBillboard] : m_aById)
      if (pBillboard) f(pBillboard);
  }

 private:
  // Ascending by id, kept in one array: a battle looks up several billboards of every unit and
  // walks all of them every frame, while it adds them mostly in rising order. A billboard taken
  // out leaves its id's slot empty (a null billboard): the effects take their ids from pools and
  // give them back within a few frames, and an id taken again fills its old slot instead of
  // moving every entry above it. The empty slots are closed up once they are over half.
  std::vector<std::pair<int32_t, CBillboard*>> m_aById;
  size_t m_nEmpty = 0;
};
