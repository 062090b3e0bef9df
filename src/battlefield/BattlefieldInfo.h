// The static description of one battlefield, read from its ".ted" file: sky, fog and light,
// background meshes and textures, water boxes, terrain-object placements, the two path
// controllers, castle lists and rectangles, saved camera views, materials and a date.
#pragma once

#include <cstdint>

#include "battlefield/BattlePathController.h"
#include "battlefield/TerrainObjRecordList.h"
#include "engine3d/AltitudeMap3D.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Material.h"
#include "engine3d/MeshList.h"
#include "engine3d/SkyBoxInfo.h"
#include "engine3d/Vector3f.h"
#include "engine3d/WaterBoxList.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Orientation.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/math/Date.h"

class CFileStream;

// Oldest and newest description versions the reader knows; the writer writes the newest.
constexpr int32_t BATTLEFIELDINFO_FIRST_VERSION = 14;
constexpr int32_t BATTLEFIELDINFO_VERSION = 36;

struct CBattlefieldCameraView {
  float m_fAngle = 45.0f;
  // The word stored beside the heading in the oldest camera records; kept as read.
  int32_t m_nHeadingReserved = 0;
  COrientation m_Heading;
  int32_t m_nZoom = 50;
  int32_t m_nDistance = 3500;
  CPoint2i m_ptTarget{0, 0};
};

struct CBattlefieldSideSetup {
  // Slots 12 to 14, slot 18, slots 15 to 17 and slot 19 open.
  bool m_abSlotsOpen[4] = {true, true, true, true};
  int32_t m_nMaxDivisions = 12;
};

class CBattlefieldInfo {
 public:
  CBattlefieldInfo();
  virtual ~CBattlefieldInfo();
  CBattlefieldInfo(const CBattlefieldInfo&) = delete;
  CBattlefieldInfo& operator=(const CBattlefieldInfo&) = delete;

  void Reset();
  // A whole file of versions 14 to 36. False for another version (logged) and for a file whose
  // sections are cut short or damaged (logged); the description is then left reset (but for
  // the version word of a file of an unknown version).
  bool Read(CFileStream& fs);
  // The version-36 file.
  bool Write(CFileStream& fs);
  // The head of a version-36 file, up to and including the two side groups.
  bool ReadHeadInfoSection(CFileStream& fs);
  // The battlefield number for a terrain-data name (-1: look the name up for the running variant).
  void SetTerrainNumber(int nNumber, const char* pszTerrainDataName);
  // Side files of the first path controller.
  bool ReadNodeFindingDB(CFileStream& fs) {
    return m_PathController[0].ReadNodeFindingDB(fs, true);
  }
  bool ReadLineIsFreeDB(CFileStream& fs) { return m_PathController[0].ReadLineIsFreeDB(fs, true); }
  bool ReadVicinityDB(CFileStream& fs) { return m_PathController[0].ReadVicinityDB(fs, true); }

  char m_szBkgndMeshName[256];
  char m_szAltitudeMapName[256];
  char m_szBkgndTextureName[256];
  int32_t m_nVersion;
  int32_t m_nBattlefieldNumber;
  CWaterBoxList m_WaterBoxes;
  CTerrainObjRecordList m_TerrainObjRecords;
  CDetailTextureObjList m_DetailTextures;
  CBattlePathController m_PathController[2];
  CIntToStrMap m_mapBkgndTextures;
  CMeshList m_listBkgndMeshes;
  CAltitudeMap3D m_AltitudeMap;
  int32_t m_nClimate;
  CSkyBoxInfo m_SkyBox;
  CPt2iList m_aPointLists[8];
  CPoint2i m_ptMarker[2];
  uint32_t m_dwFogColor;
  float m_fFogDensity;
  uint32_t m_dwLightColor;
  CVector3f m_vLightDir;
  float m_fFogEnd;
  float m_fFogStart;
  int32_t m_nFogMode;
  int32_t m_nAttackDirection;
  bool m_bCastleBattlefield;
  bool m_bFlag2;
  int32_t m_nTacticsValue;
  CDate m_Date;
  // Terrain objects stored in the description; this build reads only descriptions that store
  // none (castle pieces and camps come from the placement records).
  int32_t m_nTerrainObjectCount;
  CBattlefieldCameraView m_aCameraViews[8];
  CRect2iList m_aRectLists[5];
  CPt2iList m_listRunTimePoints;
  CPt2iList m_aCastleEntryPoints[2];
  CBattlefieldSideSetup m_aSideSetup[2];
  CMaterial m_aMaterials[6];

 private:
  bool ReadSection(CFileStream& fs, int nSection);
  bool WriteSection(CFileStream& fs, int nSection);
  bool ReadSequence(CFileStream& fs, const int* pSections, int nCount);
};
