// Detail texture objects of a battlefield: turned rectangles of the field, each covered with its
// own texture and optionally carrying a mesh, and the owning list the battlefield description
// holds.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Size2i.h"

class CFileStream;
class CMesh;

class CDetailTextureObj {
 public:
  CDetailTextureObj();
  ~CDetailTextureObj();
  CDetailTextureObj(const CDetailTextureObj&) = delete;
  CDetailTextureObj& operator=(const CDetailTextureObj&) = delete;

  // Deletes the mesh, then reads a record of versions 2 to 5; another version reads nothing
  // more and keeps the start values (true). False (logged) for a cut record, an over-long texture
  // name or a damaged mesh.
  bool Read(CFileStream& fs);
  // Version 5.
  bool Write(CFileStream& fs) const;

  int32_t m_nID;
  CPoint2i m_ptCentre;
  CSize2i m_Size;
  double m_dAngle;
  char m_szTextureFile[260];
  int32_t m_nKind;
  CMesh* m_pMesh;
  int32_t m_nExtraValue;
};

class CDetailTextureObjList {
 public:
  CDetailTextureObjList() = default;
  ~CDetailTextureObjList() { DeleteAll(true); }
  CDetailTextureObjList(const CDetailTextureObjList&) = delete;
  CDetailTextureObjList& operator=(const CDetailTextureObjList&) = delete;

  // Deletes the objects held, then reads the list record (version 1). Another version leaves the
  // list empty (true). A count that cannot fit the bytes left or a damaged object is refused
  // (logged): the list is left empty and the answer is false.
  bool Read(CFileStream& fs);
  // Version 1, count, the objects.
  bool Write(CFileStream& fs) const;
  void DeleteAll(bool bDeleteObjects);
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }

  std::list<CDetailTextureObj*> m_lstObjects;
};
