// One mesh placed in the world: position, orientation, scale, the animation frames drawn, its
// own material and the flags the scene, the renderers and picking read.
#pragma once

#include <cstdint>

#include "engine3d/Material.h"
#include "engine3d/Quaternion.h"
#include "engine3d/Vector3f.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Point2i.h"

class CMesh;

class CMeshInst {
 public:
  CMeshInst() = default;
  virtual ~CMeshInst() = default;

  // One step of the pulsing emission: each of red, green, blue and alpha in this order moves by
  // 0.1 in the current direction; passing 1 sets it to 1 and turns the direction down, falling
  // below 0 sets it to 0 and turns it up, and the components after it move the new way.
  void UpdatePulse();
  // The instance order: true when this order key is greater; at equal keys, when the texture id
  // of this mesh's first material is greater (an instance without mesh or material counts as
  // untextured, -1); at equal texture ids, when this id is greater.
  bool IsAfter(const CMeshInst& other) const;
  // The texture id of the first material of the mesh; -1 without mesh or material.
  int32_t GetFirstTextureID() const;

  // Ground plane (world x and z). The footprint: the bounding rectangle of the first frame's
  // vertices as placed (rotated, moved), each side rounded to the nearest integer; the scale is
  // not applied. An instance without mesh or vertices appends nothing (false).
  bool AppendFootprintRect(CRect2iList* pOut) const;
  // The blocked strips of a castle piece (walls, corners, gates, bridges, the palace keep and two
  // further families) chosen by its 4-direction index, type word and mesh file name, appended in
  // the order the terrain object takes them off; the footprint where no rule applies.
  void AppendCastleBlockedRects(int nDirection, uint32_t dwType, const char* pszMeshName,
                                CRect2iList* pOut) const;
  // The names the terrain objects use for the two operations above; the sub-type word and the
  // last argument change nothing.
  bool GetFootprintRects(CRect2iList* pOut) const { return AppendFootprintRect(pOut); }
  void GetPieceSlices(int nDirection, uint32_t dwType, uint32_t /*dwSubType*/,
                      const char* pszMeshName, CRect2iList* pOut, int /*nUnused*/) const {
    AppendCastleBlockedRects(nDirection, dwType, pszMeshName, pOut);
  }
  // The integer parts of the position's x and z.
  CPoint2i GetGroundPoint() const;

  int32_t m_nOrderKey = 0;
  float m_fFrameBlend = 1.0f;  // weight between frame A and frame B when drawn
  int32_t m_nFrameA = 0;
  int32_t m_nFrameB = 0;
  CVector3f m_vPosition;
  CQuaternion m_qOrientation;
  CQuaternion m_qOrientation2;  // kept for the owner; the scene does not read it
  float m_fScale = 1.0f;
  CMesh* m_pMesh = nullptr;  // not owned
  bool m_bStatic = false;    // never moves: compiled once into a cached draw list
  bool m_bPickable = false;  // part of the ground that picking hits
  bool m_bOwnerFlag = false;
  bool m_bVisible = true;
  CMaterial m_Material;  // used instead of the mesh's when the mesh has exactly one material
  int32_t m_nID = 0;
  CMaterial m_SavedMaterial;  // the look at creation, for owners that restore it
  bool m_bPulsing = false;
  bool m_bPulseRising = true;
  uint32_t m_dwPickCategories = 0;
  // Laid on the terrain (a ground quad or decal): drawn pulled towards the eye so that it shows
  // over the ground it lies on, even where it has the ground's own depth.
  bool m_bGroundPatch = false;
  // A body the battle camera keeps its eye out of and sees past (castle pieces).
  bool m_bSolid = false;
  // The box of the sky around the field, farther than anything else drawn.
  bool m_bSkyBox = false;
};
