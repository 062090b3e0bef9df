// The common base of everything a 2D scene or dialog draws over its background (sprites, buttons,
// text blocks, lines, rectangles, polygons), the depth order in which they are drawn and
// hit-tested, and the three primitive kinds with the list a scene keeps them in.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/containers/OwnedPtrList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/geometry/Rect2i.h"

// Render flags; several may be set at once. An object with none of the kind flags (text block,
// line, polygon, rectangle) is a sprite; renderers test the kinds in the order text block, line,
// rectangle, polygon.
constexpr uint32_t RF_HIDDEN = 0x1;         // not drawn, not hit-tested, kept out of render arrays
constexpr uint32_t RF_ZOOMED = 0x2;         // in field coordinates of a scrolling scene
constexpr uint32_t RF_CMDBTN = 0x4;         // a command button
constexpr uint32_t RF_MIRRORED = 0x8;       // a sprite drawn mirrored left to right
constexpr uint32_t RF_FIXED = 0x10;         // a sprite fixed on the screen above a scrolling field
constexpr uint32_t RF_TEXTBLOCK = 0x20;     // a CTextBlock
constexpr uint32_t RF_LINE = 0x40;          // a CRenderLine
constexpr uint32_t RF_POLY = 0x80;          // a CRenderPoly
constexpr uint32_t RF_RECT = 0x100;         // a CRenderRect
constexpr uint32_t RF_TRANSLUCENT = 0x200;  // drawn with the object's own alpha
constexpr uint32_t RF_ROTATES_WITH_VIEW = 0x800;  // a fixed sprite turned by the camera heading

class CRenderObj {
 public:
  CRenderObj() = default;
  CRenderObj(const CRenderObj&) = default;
  CRenderObj& operator=(const CRenderObj&) = default;
  virtual ~CRenderObj() = default;

  // Flags 0, z 0, position (0, 0), id -1, size 0 x 0, alpha 1.0; m_bZoomed is left alone.
  void Reset();
  // The rectangle (x, y, x + width, y + height) into the out parameter, which is returned; a
  // sum past the int range stays at its edge.
  CRect2i& GetRect(CRect2i& rcOut) const;
  CRect2i GetBounds() const;
  // Sets or clears RF_ZOOMED and m_bZoomed together.
  void SetZoomed(bool bZoomed);
  void SetAlpha(float fAlpha) { m_fAlpha = fAlpha; }
  float GetAlpha() const { return m_fAlpha; }

  uint32_t m_dwFlags = 0;
  int32_t m_nZ = 0;  // higher is drawn later (on top) and wins hit tests
  int32_t m_nX = 0;
  int32_t m_nY = 0;
  int32_t m_nID = -1;
  int32_t m_nHeight = 0;
  int32_t m_nWidth = 0;
  float m_fAlpha = 1.0f;  // used when RF_TRANSLUCENT is set
  bool m_bZoomed = false;
};

// The depth order: z, then y, then x, then id; 1 when a's first differing value is the greater,
// -1 when it is the smaller, 0 when all four are equal. Sorting ascending puts what is drawn
// first (and hit last) first.
int CompareRenderObjDepth(const CRenderObj* const* ppA, const CRenderObj* const* ppB);

class CRenderLine : public CRenderObj {
 public:
  CRenderLine();

  CPoint2i m_ptEnd{0, 0};    // the second point given when the line is created
  CPoint2i m_ptStart{0, 0};  // the first point given
  uint32_t m_dwColor = 0;    // 0x00BBGGRR
};

class CRenderRect : public CRenderObj {
 public:
  // Keeps the sides as given; position and size stay 0 until the owner or SetRect sets them.
  explicit CRenderRect(const CRect2i& rect);

  // The sides unchanged; x and width from the smaller of left and right and their distance, y and
  // height likewise from top and bottom.
  void SetRect(int32_t nLeft, int32_t nTop, int32_t nRight, int32_t nBottom);
  CRect2i GetRect() const { return m_rect; }
  using CRenderObj::GetRect;

  uint32_t m_dwColor = 0;
  CRect2i m_rect;
};

class CRenderPoly : public CRenderObj {
 public:
  explicit CRenderPoly(const CPolygon& polygon);

  uint32_t m_dwColor = 0;
  CPolygon m_polygon;
};

// A scene's list of primitives (lines, rectangles or polygons) in order of creation. It owns its
// objects: the destructor deletes what is still in it.
class CRenderObjList {
 public:
  CRenderObjList() = default;
  CRenderObjList(const CRenderObjList&) = delete;
  CRenderObjList& operator=(const CRenderObjList&) = delete;
  ~CRenderObjList() { DeleteAll(); }

  void AddTail(CRenderObj* pObj) { m_lstObjects.push_back(pObj); }
  // Deletes every object and empties the list.
  void DeleteAll();
  // The first object with the id, taken out of the list (not deleted); null when there is none.
  CRenderObj* RemoveByID(int32_t nID);
  // Takes the pointer out of the list (not deleted); false when the list does not hold it.
  bool Remove(CRenderObj* pObj);
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }

  COwnedPtrList<CRenderObj> m_lstObjects;
};
