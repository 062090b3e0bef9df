#include "sampledata/BattlefieldFiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <utility>

#include "battlefield/BattlefieldInfo.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "engine2d/image/MyImage.h"
#include "engine3d/Mesh.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "sampledata/Paint.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/MiniMapPicture.h"
#include "sampledata/PieceMeshes.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"
#include "sampledata/SampleMeshes.h"
#include "sampledata/TerrainArt.h"

namespace sampledata {

const char* const kOpenFieldName = "bttl_data_TerrainData_Brask_F1";
const char* const kCastleFieldName = "bttl_data_TerrainData_Brask_C1";

namespace {

constexpr int kCells = kFieldSize / kPathCell;
// Height samples: 81 x 81, one every 100 field units.
constexpr int kHeightSamples = 81;

const char* const kTerrainFolder = "Brask/terrain/";
const char* const kTerrainRectDBFile = "Brask/data/bttl/bttl_data_TerrainObjDB.tom";
// Terrain types of the rectangle database that the sample fields place.
constexpr int kTreeType = 0;
constexpr int kFordType = 1;
constexpr int kPalisadeType = 2;
constexpr int kHouseType = 3;
// The castle's posts: the records that carry their siege values.
constexpr int kGatePostType = 4;
constexpr int kTowerPostType = 5;
constexpr int kWallPostType = 6;
// The houses of the hamlet before the castle: length along x, depth along z (map units).
constexpr int kHouseLength = 200;
constexpr int kHouseDepth = 140;
struct HousePlace {
  int x, y;
  float heading;  // 0 or 90
};
constexpr HousePlace kHamlet[] = {
    {5800, 6000, 0.0f}, {6200, 6250, 90.0f}, {5750, 6500, 0.0f}, {6350, 5800, 90.0f}};
// The palisade in the field west of the road to the castle's bridge: its position, the footprint its
// database record gives it around that position (half its length along x, half its depth) and
// half the width of the gate in its middle.
constexpr int kPalisadeX = 2400;
constexpr int kPalisadeY = 6600;
constexpr int kPalisadeHalfLength = 120;
constexpr int kPalisadeHalfDepth = 20;
constexpr int kPalisadeGateHalfWidth = 80;
// The watchtower that flanks the castle's gate: it stands inside the south wall, west of the gate,
// its south side against the wall's inner face (5120), so that the holders who man the gate and
// the wall beside it stand within its reach and nothing of it stands outside the wall. Its centre
// and half its side (map units).
constexpr int kGateTowerHalf = 80;
constexpr int kGateTowerX = 3600;
constexpr int kGateTowerY = 5120 - kGateTowerHalf;

// Path-map rectangle (cells, right and bottom included) set to one code.
void FillCells(CPathMapInformation& map, int left, int top, int right, int bottom, uint8_t code) {
  for (int x = left; x <= right; ++x)
    for (int y = top; y <= bottom; ++y) map.SetCellCode(CPoint2i(x, y), code);
}

bool InitPathMap(CPathMapInformation& map) {
  if (!map.Init(kFieldSize, kFieldSize, kPathCell, kPathCell, 0, 0, 0, nullptr, 0.0, 0.0))
    return false;
  FillCells(map, 0, 0, kCells - 1, kCells - 1, PATHMAP_CODE_CLEAR);
  return true;
}

// The height image: 8-bit grey, a base level plus the given bumps (centre in samples, radius,
// height in pixel steps).
struct Bump {
  double x, z, radius, height;
};

// A level area of the height image (in samples, edges included), at the height the bumps give its
// level point.
struct Level {
  double left, top, right, bottom;
  double x, z;
};

void BuildHeights(CAltitudeMap3D& map, const std::vector<Bump>& bumps, int base,
                  const Level* pLevel = nullptr) {
  map.m_nFieldWidth = kFieldSize;
  map.m_nFieldDepth = kFieldSize;
  CMyImage& img = map.m_Image;
  if (!img.Create(kHeightSamples, kHeightSamples, kHeightSamples, IMGFMT_PAL8))
    return;  // no memory: a flat field
  auto* palette = new uint32_t[IMAGE_PALETTE_ENTRIES];
  for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) palette[i] = MakeColorValue(i, i, i);
  if (img.m_bOwnsPalette) delete[] img.m_pPalette;
  img.m_pPalette = palette;
  img.m_bOwnsPalette = true;
  auto height = [&](double x, double z) {
    double h = base;
    for (const Bump& b : bumps) {
      const double d2 = (x - b.x) * (x - b.x) + (z - b.z) * (z - b.z);
      h += b.height * std::exp(-d2 / (b.radius * b.radius));
    }
    return h;
  };
  for (int z = 0; z < kHeightSamples; ++z) {
    for (int x = 0; x < kHeightSamples; ++x) {
      double h = height(x, z);
      if (pLevel && x >= pLevel->left && x <= pLevel->right && z >= pLevel->top &&
          z <= pLevel->bottom)
        h = height(pLevel->x, pLevel->z);
      img.SetPixelByte(x, z, static_cast<uint8_t>(std::lround(std::clamp(h, 0.0, 255.0))));
    }
  }
  map.m_bLoaded = true;
}

void SetSky(CSkyBoxInfo& sky, const char* stem) {
  static const char* const faces[6] = {"front", "back", "left", "right", "top", "west"};
  for (int i = 0; i < 6; ++i) {
    std::string name = faces[i][0] ? std::string(stem) + faces[i] + ".bmp" : std::string();
    sky.m_astrFaceImage[i].AssignText(name.c_str());
  }
  sky.m_nSizeFactor = 2;
  sky.m_dHeightFactor = 0.4;
}

CTerrainObjRecord* NewRecord(int id, int typeID, CPoint2i pos, float heading, const char* mesh,
                             const char* texture) {
  auto* r = new CTerrainObjRecord();
  r->m_nID = id;
  r->m_nTypeID = typeID;
  r->m_ptPosition = pos;
  r->m_Orientation.SetHeading(heading);
  r->m_SecondFacing.SetHeading(heading);
  auto* info = new CTerrainObjMeshInfo();
  info->m_strMesh.AssignText(mesh);
  info->m_strTexture.AssignText(texture);
  r->m_pMeshInfo = info;
  return r;
}

CDetailTextureObj* NewDetail(int id, CPoint2i centre, CSize2i size, double angle,
                             const char* texture, int kind) {
  auto* d = new CDetailTextureObj();
  d->m_nID = id;
  d->m_ptCentre = centre;
  d->m_Size = size;
  d->m_dAngle = angle;
  std::snprintf(d->m_szTextureFile, sizeof d->m_szTextureFile, "%s", texture);
  d->m_nKind = kind;
  return d;
}

CWaterBox* NewWater(CRect2f area, float height, const char* texture) {
  auto* w = new CWaterBox();
  w->m_rcArea = area;
  w->m_rcTexCoords = CRect2f(0.0f, 0.0f, 20.0f, 2.0f);
  w->m_fHeight = height;
  std::snprintf(w->m_szTextureName, sizeof w->m_szTextureName, "%s", texture);
  return w;
}

// The ground mesh of the background list: a flat pyramid spanning the field.
// The terrain: a grid of 41 x 41 points over the whole field that follows the height map, so
// the 3D view shows the hills and valleys the battle reads from the map.
void AddGroundMesh(CBattlefieldInfo& info, const char* texture) {
  constexpr int kGrid = 41;
  constexpr float kStep = static_cast<float>(kFieldSize) / (kGrid - 1);
  auto mesh = std::make_unique<CMesh>();
  auto frame = std::make_unique<CFrameData>(kGrid * kGrid, kGrid * kGrid);
  auto height = [&](int gx, int gz) {
    gx = std::clamp(gx, 0, kGrid - 1);
    gz = std::clamp(gz, 0, kGrid - 1);
    const CPoint2i pt(static_cast<int>(gx * kStep) - kFieldSize / 2,
                      static_cast<int>(gz * kStep) - kFieldSize / 2);
    return static_cast<float>(info.m_AltitudeMap.GetAltitude(pt, true));
  };
  mesh->SetTexCoordCount(kGrid * kGrid);
  for (int gz = 0; gz < kGrid; ++gz)
    for (int gx = 0; gx < kGrid; ++gx) {
      const size_t i = static_cast<size_t>(gz * kGrid + gx);
      frame->m_pVertices[i] =
          CVector3f(gx * kStep - kFieldSize / 2, height(gx, gz), gz * kStep - kFieldSize / 2);
      CVector3f n(height(gx - 1, gz) - height(gx + 1, gz), 2.0f * kStep,
                  height(gx, gz - 1) - height(gx, gz + 1));
      n.Normalize();
      frame->m_pNormals[i] = n;
      mesh->m_pTexCoords[i] = CVector2f(gx / 4.0f, gz / 4.0f);
    }
  frame->ComputeBounds(kGrid * kGrid);
  CFaceGroup group;
  for (int gz = 0; gz + 1 < kGrid; ++gz)
    for (int gx = 0; gx + 1 < kGrid; ++gx) {
      const int32_t a = gz * kGrid + gx, b = a + 1, c = a + kGrid, d = c + 1;
      // Clockwise seen from above, as every mesh the 3D frame draws is wound.
      for (const auto& tri : {std::array<int32_t, 3>{a, b, c}, std::array<int32_t, 3>{b, d, c}}) {
        CFace face;
        face.m_pMesh = mesh.get();
        for (int k = 0; k < 3; ++k)
          face.m_anVertex[k] = face.m_anNormal[k] = face.m_anTexCoord[k] =
              tri[static_cast<size_t>(k)];
        group.m_anFaces.push_back(static_cast<int32_t>(mesh->m_pFaces.size()));
        mesh->m_pFaces.push_back(face);
      }
    }
  mesh->SetFrameCount(1);
  mesh->m_apFrames[0] = std::move(frame);
  mesh->m_nVertexCount = kGrid * kGrid;
  mesh->m_nNormalCount = kGrid * kGrid;
  mesh->m_nFaceCount = static_cast<int32_t>(mesh->m_pFaces.size());
  mesh->m_aMaterials.emplace_back();
  mesh->SetMaterialTextureID(0, 0);
  mesh->SetMeshID(0);
  mesh->m_aFaceGroups.push_back(group);
  info.m_listBkgndMeshes.Append(mesh.release());
  info.m_mapBkgndTextures.SetAt(0, texture);
}

// Nodes, edges and the three databases of the first controller; the second gets the same map
// without nodes.
void BuildPaths(CBattlefieldInfo& info, bool bDatabases) {
  CBattlePathController& pc = info.m_PathController[0];
  pc.Init(bDatabases, nullptr, nullptr);
  CBattlePathController& second = info.m_PathController[1];
  InitPathMap(second.m_PathMap);
  second.m_PathMap.m_ppCodes = pc.m_PathMap.m_ppCodes;
  second.m_nBlockVersion = 6;
}

void CommonSetup(CBattlefieldInfo& info, const char* name) {
  info.Reset();
  info.SetTerrainNumber(-1, name);
  info.m_nClimate = 2;
  info.m_dwFogColor = 0xC8C8B4;
  info.m_fFogDensity = 0.0002f;
  info.m_fFogStart = 6000.0f;
  info.m_fFogEnd = 20000.0f;
  info.m_Date = CDate(1560, 4, 12, 9, 0);
  // A morning sun from the south-east, not so bright that every slope turns the same colour.
  info.m_dwLightColor = 0xA8A8A8;
  info.m_vLightDir = CVector3f(-0.6f, -1.0f, -0.8f);
  // The look of the pictures that stand on the field (soldiers and object pictures): they face
  // the camera, so the sun never falls on them and only the ambient light reaches them, which at
  // dawn and dusk would leave them as dark smudges. They glow a little of their own.
  info.m_aMaterials[3].m_Emissive.Set(0.45f, 0.45f, 0.45f, 1.0f);
  for (int i = 0; i < 8; ++i) {
    info.m_aCameraViews[i].m_Heading.SetHeading(45.0f * i);
    info.m_aCameraViews[i].m_ptTarget = CPoint2i(kFieldSize / 2, kFieldSize / 2);
  }
  info.m_aPointLists[0].AddTail(CPoint2i(1000, 4000));
  info.m_aPointLists[1].AddTail(CPoint2i(7000, 4000));
}

// The castle field is drawn as a plan with the castle at the field's middle; the castle, and the
// road, bridge, hamlet and palisade before its gate, stand kCastleNorthOfCentre north of that.
static_assert(kCastleNorthOfCentre % kPathCell == 0, "the castle moves by whole path cells");
// The pond west of the road to the castle gate (field coordinates) and its surface height.
constexpr int kPondLeft = 200;
constexpr int kPondTop = 6600;
constexpr int kPondWidth = 1200;
constexpr int kPondDepth = 1000;
constexpr double kPondSurface = 400.0;

CPoint2i Plan(CPoint2i p) { return CPoint2i(p.m_nX, p.m_nY - kCastleNorthOfCentre); }
CRect2i Plan(CRect2i r) {
  return CRect2i(r.GetLeft(), r.GetTop() - kCastleNorthOfCentre, r.GetRight(),
                 r.GetBottom() - kCastleNorthOfCentre);
}
void FillPlanCells(CPathMapInformation& map, int left, int top, int right, int bottom,
                   uint8_t code) {
  constexpr int kRows = kCastleNorthOfCentre / kPathCell;
  FillCells(map, left, top - kRows, right, bottom - kRows, code);
}

}  // namespace

bool BuildOpenField(CBattlefieldInfo& info, bool bPathDatabases) {
  CommonSetup(info, kOpenFieldName);
  info.m_nAttackDirection = 2;
  CPathMapInformation& map = info.m_PathController[0].m_PathMap;
  if (!InitPathMap(map)) return false;
  // A river across the field (rows 48 to 51) with a ford in columns 45 to 54, and two copses.
  FillCells(map, 0, 48, kCells - 1, 51, PATHMAP_CODE_BLOCKED_A);
  FillCells(map, 45, 48, 54, 51, PATHMAP_CODE_ROAD_A);
  FillCells(map, 20, 20, 23, 23, PATHMAP_CODE_BLOCKED_B);
  FillCells(map, 70, 70, 73, 72, PATHMAP_CODE_BLOCKED_B);
  BuildPaths(info, bPathDatabases);

  // Two hills and the river valley.
  BuildHeights(info.m_AltitudeMap, {{20, 20, 9, 90}, {62, 66, 12, 70}, {40, 40, 60, -10}}, 40);
  info.m_WaterBoxes.m_lstBoxes.push_back(
      NewWater(CRect2f(-4000.0f, -160.0f, 4000.0f, 160.0f), 480.0f, "bttl_tex_water.bmp"));
  info.m_WaterBoxes.m_lstBoxes.push_back(
      NewWater(CRect2f(1200.0f, -2400.0f, 2000.0f, -1800.0f), 560.0f, "bttl_tex_water.bmp"));
  info.m_DetailTextures.m_lstObjects.push_back(
      NewDetail(1, CPoint2i(0, 0), CSize2i(800, 320), 0.0, "bttl_tex_detail_ford.bmp", 1));
  info.m_DetailTextures.m_lstObjects.push_back(NewDetail(
      2, CPoint2i(-2300, -2300), CSize2i(1200, 1200), 0.5, "bttl_tex_detail_grass.bmp", 0));
  SetSky(info.m_SkyBox, "bttl_sky_open_");
  AddGroundMesh(info, "bttl_tex_ground_open.bmp");

  // Trees in the two copses, a ford marker and a camp; kept in descending id order as the
  // reader sorts them.
  CTerrainObjRecordList& recs = info.m_TerrainObjRecords;
  int id = 1;
  for (CPoint2i p :
       {CPoint2i(1680, 1680), CPoint2i(1840, 1840), CPoint2i(5680, 5680), CPoint2i(5840, 5760)})
    recs.Append(NewRecord(id++, kTreeType, p, 0.0f, "MeshObjTree_00.obj", "MeshTex_tree.bmp"));
  CTerrainObjRecord* ford =
      NewRecord(id++, kFordType, CPoint2i(4000, 4000), 90.0f, "MeshObjFord_00.obj", "MeshTex_ford.bmp");
  ford->m_lstRects.AddTail(CRect2i(3600, 3840, 4400, 4160));
  CWaterWave* wave = new CWaterWave();
  wave->m_nID = 1;
  wave->m_ptPosition = CPoint2i(3000, 4000);
  wave->m_dParamA = 40.0;
  wave->m_dParamB = 2.5;
  wave->m_Orientation.SetHeading(90.0f);
  ford->m_lstWaves[0].m_lstWaves.push_back(wave);
  recs.Append(ford);
  CTerrainObjRecord* camp = NewRecord(id++, TERRAINOBJ_TYPE_BUILT_BY_BATTLE, CPoint2i(4000, 7200),
                                      0.0f, "MeshObjCamp_CampS_00.obj", "MeshTex_camp.bmp");
  camp->m_dwType = 2048;
  camp->m_pMeshInfo->m_bFlag = false;
  recs.Append(camp);
  recs.SortByID(true);
  info.m_aRectLists[0].AddTail(CRect2i(0, 0, 8000, 1600));
  info.m_aRectLists[1].AddTail(CRect2i(0, 6400, 8000, 8000));
  return true;
}

bool BuildCastleField(CBattlefieldInfo& info, bool bPathDatabases) {
  CommonSetup(info, kCastleFieldName);
  info.m_bCastleBattlefield = true;
  info.m_nAttackDirection = 0;
  CPathMapInformation& map = info.m_PathController[0].m_PathMap;
  if (!InitPathMap(map)) return false;
  // A square curtain wall (cells 35..64) one cell thick with the towers on its corners and a keep
  // in the middle. The gate in the south wall (columns 48..51) stands shut when the battle begins:
  // its cells are closed like the wall's, and the battle opens them once the gate is opened or
  // broken.
  FillPlanCells(map, 35, 35, 64, 35, PATHMAP_CODE_BLOCKED_A);
  FillPlanCells(map, 35, 64, 64, 64, PATHMAP_CODE_BLOCKED_A);
  FillPlanCells(map, 35, 35, 35, 64, PATHMAP_CODE_BLOCKED_A);
  FillPlanCells(map, 64, 35, 64, 64, PATHMAP_CODE_BLOCKED_A);
  FillPlanCells(map, 46, 46, 53, 53, PATHMAP_CODE_BLOCKED_B);
  // The hamlet's houses: units go round them.
  for (const HousePlace& h : kHamlet) {
    const bool across = h.heading != 0.0f;
    const int hx = (across ? kHouseDepth : kHouseLength) / 2;
    const int hy = (across ? kHouseLength : kHouseDepth) / 2;
    FillPlanCells(map, (h.x - hx) / kPathCell, (h.y - hy) / kPathCell, (h.x + hx - 1) / kPathCell,
                  (h.y + hy - 1) / kPathCell, PATHMAP_CODE_BLOCKED_B);
  }
  // Nor can they walk through the palisade but by the gate in its middle: they go round it or
  // through its gate.
  {
    const int left = (kPalisadeX - kPalisadeHalfLength) / kPathCell;
    const int right = (kPalisadeX + kPalisadeHalfLength - 1) / kPathCell;
    const int top = (kPalisadeY - kPalisadeHalfDepth) / kPathCell;
    const int bottom = (kPalisadeY + kPalisadeHalfDepth - 1) / kPathCell;
    const int gateLeft = (kPalisadeX - kPalisadeGateHalfWidth) / kPathCell;
    const int gateRight = (kPalisadeX + kPalisadeGateHalfWidth - 1) / kPathCell;
    FillPlanCells(map, left, top, gateLeft - 1, bottom, PATHMAP_CODE_BLOCKED_B);
    FillPlanCells(map, gateRight + 1, top, right, bottom, PATHMAP_CODE_BLOCKED_B);
  }
  // Nor through the watchtower by the gate.
  FillPlanCells(map, (kGateTowerX - kGateTowerHalf) / kPathCell,
                (kGateTowerY - kGateTowerHalf) / kPathCell,
                (kGateTowerX + kGateTowerHalf - 1) / kPathCell,
                (kGateTowerY + kGateTowerHalf - 1) / kPathCell, PATHMAP_CODE_BLOCKED_B);
  BuildPaths(info, bPathDatabases);

  // The castle stands on a raised plateau, levelled where its walls stand and one height sample
  // beyond their foot: a wall is as high above the ground outside it as its top is above its
  // base, all along it, and a scaling ladder reaches its top wherever it is raised. Beyond that
  // the hill falls away as it lies: a level rim further out would stand as a cliff before the
  // walls, higher than the line from the slope below to the wall, and stop every shot at them.
  {
    constexpr double kRow = kCastleNorthOfCentre / 100.0;  // samples are 100 apart
    constexpr double kMargin = 1.0;
    const Level level{28 - kMargin, 28 - kRow - kMargin, 52 + kMargin, 52 - kRow + kMargin,
                      40, 52 - kRow};
    BuildHeights(info.m_AltitudeMap, {{40, 40 - kRow, 18, 60}, {10, 70, 8, 40}}, 30, &level);
  }
  info.m_WaterBoxes.m_lstBoxes.push_back(NewWater(
      CRect2f(static_cast<float>(kPondLeft - kFieldSize / 2), static_cast<float>(kPondTop - kFieldSize / 2),
              static_cast<float>(kPondLeft + kPondWidth - kFieldSize / 2),
              static_cast<float>(kPondTop + kPondDepth - kFieldSize / 2)),
      static_cast<float>(kPondSurface), "bttl_tex_water.bmp"));
  info.m_DetailTextures.m_lstObjects.push_back(
      NewDetail(1, CPoint2i(0, 1600 - kCastleNorthOfCentre), CSize2i(400, 1600), 0.0,
                "bttl_tex_detail_road.bmp", 1));
  SetSky(info.m_SkyBox, "bttl_sky_castle_");
  AddGroundMesh(info, "bttl_tex_ground_castle.bmp");

  CTerrainObjRecordList& recs = info.m_TerrainObjRecords;
  int id = 1;
  auto castlePiece = [&](CPoint2i pos, float heading, uint32_t type, const char* mesh,
                         CRect2i rect) {
    CTerrainObjRecord* r = NewRecord(id++, TERRAINOBJ_TYPE_BUILT_BY_BATTLE, Plan(pos), heading, mesh,
                                     "MeshTex_castle.bmp");
    r->m_dwType = type;
    r->m_lstRects.AddTail(Plan(rect));
    r->m_fHeightOffset = 0.0f;
    recs.Append(r);
  };
  constexpr uint32_t kWall = 0x4000000;
  constexpr uint32_t kTower = 0x8000000;
  // The gate is a gate part of both halves (top and base): a gate that can be broken, and that
  // swings open as its state changes.
  constexpr uint32_t kGate = TERRAIN_GATE | TERRAIN_FLAGS;
  constexpr uint32_t kKeep = 0x2;
  // Walls, centred on each side (map units).
  castlePiece({4000, 2840}, 0.0f, kWall, "MeshObjCastle_Wall_00.obj",
              CRect2i(2800, 2800, 5200, 2880));
  castlePiece({4000, 5160}, 180.0f, kWall, "MeshObjCastle_Wall_00.obj",
              CRect2i(2800, 5120, 5200, 5200));
  castlePiece({2840, 4000}, 270.0f, kWall, "MeshObjCastle_Wall_00.obj",
              CRect2i(2800, 2800, 2880, 5200));
  castlePiece({5160, 4000}, 90.0f, kWall, "MeshObjCastle_Wall_00.obj",
              CRect2i(5120, 2800, 5200, 5200));
  // Where scaling ladders stand against each wall: its outer foot, every 100 between the corner
  // towers, and not before the gate.
  {
    constexpr int kFoot = 30;         // out from the wall's outer face
    constexpr int kLadderStep = 100;  // between two ladder spots
    constexpr int kFirst = 3000, kLast = 5000;
    constexpr int kGateClear = 240;   // either side of the gate's middle
    CTerrainObjRecord* walls[4];  // north, south, west, east: the last four records
    auto it = recs.m_lstRecords.end();
    for (int w = 3; w >= 0; --w) walls[w] = *--it;
    for (int a = kFirst; a <= kLast; a += kLadderStep) {
      walls[0]->m_lstPoints.AddTail(Plan(CPoint2i(a, 2800 - kFoot)));
      if (std::abs(a - 4000) >= kGateClear)
        walls[1]->m_lstPoints.AddTail(Plan(CPoint2i(a, 5200 + kFoot)));
      walls[2]->m_lstPoints.AddTail(Plan(CPoint2i(2800 - kFoot, a)));
      walls[3]->m_lstPoints.AddTail(Plan(CPoint2i(5200 + kFoot, a)));
    }
  }
  for (CPoint2i c :
       {CPoint2i(2840, 2840), CPoint2i(5160, 2840), CPoint2i(2840, 5160), CPoint2i(5160, 5160)})
    castlePiece(c, 0.0f, kTower, "MeshObjCastle_Tower_00.obj",
                CRect2i(c.m_nX - 120, c.m_nY - 120, c.m_nX + 120, c.m_nY + 120));
  castlePiece({4000, 5160}, 180.0f, kGate, "MeshObjCastle_Gate_00.obj",
              CRect2i(3840, 5120, 4160, 5200));
  castlePiece({4000, 4000}, 0.0f, kKeep, "MeshObjCastle_Keep_00.obj",
              CRect2i(3680, 3680, 4320, 4320));
  // The pieces units climb and cross besides the walls: stairs up to the north wall, a siege
  // ladder against it from outside, the walkable roof over the gate, an arched bridge before the
  // gate, a watchtower, the two army flags of the defenders and a wooden palisade of the
  // rectangle database.
  auto piece = [&](CPoint2i pos, float heading, uint32_t type, uint32_t subType, const char* mesh,
                   CRect2i rect) {
    castlePiece(pos, heading, type, mesh, rect);
    recs.m_lstRecords.back()->m_dwSubType = subType;
  };
  // The stairs lie along the north wall's inner face and rise eastward: their top end meets the
  // wall walk at the wall's height, so a unit steps off them onto the walk.
  piece({3400, 2920}, 0.0f, TERRAIN_STAIRS, 0, "MeshObjStepStraight.obj",
        CRect2i(3220, 2880, 3580, 2960));
  piece({4600, 2760}, 180.0f, TERRAIN_LADDER, 0, "MeshObjLadder_00.obj",
        CRect2i(4580, 2700, 4620, 2800));
  piece({4000, 5160}, 180.0f, TERRAIN_GATE | TERRAIN_BRIDGE, 0, "MeshObjGateRoof_00.obj",
        CRect2i(3840, 5120, 4160, 5200));
  piece({4000, 6000}, 0.0f, TERRAIN_BRIDGE, 0x1, "MeshObjBridge_Arch_00.obj",
        CRect2i(3800, 5808, 4200, 6192));
  piece({3300, 3300}, 0.0f, TERRAIN_TOWER, 0x400000, "MeshObjWatchtower_00.obj",
        CRect2i(3220, 3220, 3380, 3380));
  piece({3600, 4400}, 0.0f, TERRAIN_ARMY_FLAG, 0, "MeshObjFlag_00.obj",
        CRect2i(3590, 4390, 3610, 4410));
  piece({4400, 4400}, 0.0f, TERRAIN_ARMY_FLAG, 0, "MeshObjFlag_00.obj",
        CRect2i(4390, 4390, 4410, 4410));
  // The posts the holders man: on the gate, on each corner tower and on the walls (two on the
  // south wall, either side of the gate). Each faces out of the castle, so that the defenders
  // who man it stand just inside; its stored value names its rectangle record.
  struct PostPlace {
    CPoint2i pos;
    float heading;
    int record;
  };
  const PostPlace posts[] = {
      {{4000, 5160}, 180.0f, kGatePostType},  {{2929, 2929}, 315.0f, kTowerPostType},
      {{5071, 2929}, 45.0f, kTowerPostType},  {{2929, 5071}, 225.0f, kTowerPostType},
      {{5071, 5071}, 135.0f, kTowerPostType}, {{4000, 2840}, 0.0f, kWallPostType},
      {{2840, 4000}, 270.0f, kWallPostType},  {{5160, 4000}, 90.0f, kWallPostType},
      {{3400, 5160}, 180.0f, kWallPostType},  {{4600, 5160}, 180.0f, kWallPostType}};
  for (const PostPlace& p : posts) {
    piece(p.pos, p.heading, TERRAIN_POST_FLAG, 0, "MeshObjFlag_00.obj",
          CRect2i(p.pos.m_nX - 10, p.pos.m_nY - 10, p.pos.m_nX + 10, p.pos.m_nY + 10));
    recs.m_lstRecords.back()->m_nValue = p.record;
  }
  // A hamlet of four houses east of the road to the gate.
  for (const HousePlace& h : kHamlet)
    recs.Append(NewRecord(id++, kHouseType, Plan(CPoint2i(h.x, h.y)), h.heading,
                          "MeshObjHouse_00.obj", "MeshTex_house.bmp"));
  recs.Append(NewRecord(id++, kPalisadeType, Plan(CPoint2i(kPalisadeX, kPalisadeY)), 0.0f,
                        "MeshObjPalisade_00.obj", "MeshTex_castle.bmp"));
  // A second watchtower behind the south wall by the gate: the holders who start behind the gate
  // and the wall beside it are its garrison, and it shoots at the attackers who come to the gate
  // or the wall; those still on the road far out are beyond its reach.
  piece({kGateTowerX, kGateTowerY}, 180.0f, TERRAIN_TOWER, 0x400000, "MeshObjWatchtower_00.obj",
        CRect2i(kGateTowerX - kGateTowerHalf, kGateTowerY - kGateTowerHalf,
                kGateTowerX + kGateTowerHalf, kGateTowerY + kGateTowerHalf));
  // The pond west of the road is water of the battle's own too: its surface meets the pond's
  // water box, and its rim, walked clockwise from the north-west corner every 200, is where
  // waves lap (each point faces along the rim).
  {
    const CRect2i pond(kPondLeft, kPondTop, kPondLeft + kPondWidth, kPondTop + kPondDepth);
    const CPoint2i centre = pond.GetCentre();
    auto* r = NewRecord(id++, TERRAINOBJ_TYPE_BUILT_BY_BATTLE, centre, 0.0f, "MeshObjPond_00.obj",
                        "MeshTex_pond.bmp");
    r->m_dwType = TERRAIN_WATER;
    r->m_lstRects.AddTail(pond);
    r->m_fHeightOffset = static_cast<float>(std::lround(
        kPondSurface - 640.0 -
        info.m_AltitudeMap.GetAltitude(
            CPoint2i(centre.m_nX - kFieldSize / 2, centre.m_nY - kFieldSize / 2), true)));
    auto rim = [&](CPoint2i from, CPoint2i step, int count, float heading) {
      for (int i = 0; i < count; ++i) {
        auto* w = new CWaterWave();
        w->m_nID = r->m_lstWaves[2].GetCount() + 1;
        w->m_ptPosition = CPoint2i(from.m_nX + step.m_nX * i, from.m_nY + step.m_nY * i);
        w->m_Orientation.SetHeading(heading);
        r->m_lstWaves[2].m_lstWaves.push_back(w);
      }
    };
    constexpr int kStep = 200;
    rim({pond.GetLeft(), pond.GetTop()}, {kStep, 0}, kPondWidth / kStep, 90.0f);
    rim({pond.GetRight(), pond.GetTop()}, {0, kStep}, kPondDepth / kStep, 180.0f);
    rim({pond.GetRight(), pond.GetBottom()}, {-kStep, 0}, kPondWidth / kStep, 270.0f);
    rim({pond.GetLeft(), pond.GetBottom()}, {0, -kStep}, kPondDepth / kStep, 0.0f);
    recs.Append(r);
  }
  recs.SortByID(true);

  // Entry points inside and outside the gate.
  info.m_aCastleEntryPoints[0].AddTail(Plan(CPoint2i(4000, 4900)));
  info.m_aCastleEntryPoints[1].AddTail(Plan(CPoint2i(4000, 5500)));
  info.m_aRectLists[0].AddTail(Plan(CRect2i(2800, 2800, 5200, 5200)));
  return true;
}

namespace {

bool Fail(const std::string& what, std::string* error) {
  if (error) *error = what;
  return false;
}

bool WriteTexture(const std::string& dir, const std::string& name, uint32_t fill,
                  const char* pszFolder = kTerrainFolder) {
  return WriteTerrainTexture(PrepareSamplePath(dir, pszFolder + name), name, fill);
}

bool WriteMesh(const std::string& dir, const std::string& name, float base, float height,
               const char* pszFolder = kTerrainFolder) {
  CMesh mesh;
  BuildPieceMesh(mesh, name, base, height);
  return WriteMeshObj(PrepareSamplePath(dir, pszFolder + name), mesh, true);
}

// Writes the description, its side files and free zones, then every mesh and texture it names.
bool WriteField(const std::string& dir, CBattlefieldInfo& info, const char* name,
                std::string* error) {
  const std::string stem = std::string(kTerrainFolder) + name;
  CBattlePathController& pc = info.m_PathController[0];
  struct Side {
    const char* ext;
    bool (CBattlePathController::*write)(CFileStream&) const;
  };
  const Side sides[] = {{".tnf", &CBattlePathController::WriteNodeFindingDB},
                        {".tlf", &CBattlePathController::WriteLineIsFreeDB},
                        {".tnv", &CBattlePathController::WriteVicinityDB}};
  for (const Side& s : sides) {
    CFileStream fs;
    if (!OpenInDir(fs, dir, (stem + s.ext).c_str(), error) || !(pc.*s.write)(fs))
      return Fail(stem + s.ext, error);
  }
  // The description holds no databases nor free zones of its own: the side files carry them, and
  // the battle reads each side file only for what its description lacks. The free zones are the
  // open bands the path map found in its grid.
  pc.m_NodeFindingDB.Clear();
  pc.m_LineIsFreeDB.Clear();
  pc.m_VicinityDB.Clear();
  {
    CFileStream fs;
    if (!OpenInDir(fs, dir, (stem + ".tfz").c_str(), error) || !pc.m_PathMap.m_OpenBands.Write(fs))
      return Fail(stem + ".tfz", error);
  }
  pc.m_PathMap.m_OpenBands.RemoveAll();
  {
    CFileStream fs;
    if (!OpenInDir(fs, dir, (stem + ".ted").c_str(), error) || !info.Write(fs))
      return Fail(stem + ".ted", error);
  }
  if (!WriteBattlefieldMiniMap(dir, info, name)) return Fail(std::string(name) + "Minimap.bmp", error);
  // Textures.
  std::vector<std::string> textures;
  for (const auto& [key, tex] : info.m_mapBkgndTextures.m_mapValues) textures.push_back(tex);
  for (const CMyString& s : info.m_SkyBox.m_astrFaceImage)
    if (s.GetLength() > 0) textures.push_back(s.GetString());
  for (const CWaterBox* w : info.m_WaterBoxes.m_lstBoxes) textures.push_back(w->m_szTextureName);
  for (const CDetailTextureObj* d : info.m_DetailTextures.m_lstObjects)
    textures.push_back(d->m_szTextureFile);
  for (const CTerrainObjRecord* r : info.m_TerrainObjRecords.m_lstRecords)
    if (r->m_pMeshInfo) textures.push_back(r->m_pMeshInfo->m_strTexture.GetString());
  uint32_t shade = 0;
  for (const std::string& t : textures) {
    shade = (shade + 37) % 160;
    if (!WriteTexture(dir, t, MakeColorValue(60 + shade, 90 + shade / 2, 50 + shade / 3)))
      return Fail(stem + " texture " + t, error);
  }
  // Meshes: placeholders whose proportions follow the piece.
  for (const CTerrainObjRecord* r : info.m_TerrainObjRecords.m_lstRecords) {
    if (!r->m_pMeshInfo) continue;
    const std::string mesh = r->m_pMeshInfo->m_strMesh.GetString();
    float base = 160.0f;
    float height = 120.0f;
    if (mesh.find("Tree") != std::string::npos) height = 400.0f;
    if (mesh.find("Wall") != std::string::npos) base = 2400.0f;
    if (mesh.find("Tower") != std::string::npos) height = 700.0f;
    if (mesh.find("House") != std::string::npos) {
      base = static_cast<float>(kHouseLength);
      height = 190.0f;
    }
    if (mesh.find("Pond") != std::string::npos) base = 1200.0f;
    if (mesh.find("StepStraight") != std::string::npos) {
      base = 360.0f;
      height = 185.0f;
    }
    if (mesh.find("Keep") != std::string::npos) {
      base = 640.0f;
      height = 900.0f;
    }
    if (!WriteMesh(dir, mesh, base, height)) return Fail(stem + " mesh " + mesh, error);
  }
  return true;
}

// The cloth of a battalion banner in a nation colour: a general's and a captain's banner of every
// colour a nation or a network player can fly, since a general with no banner of his own carries
// his colour's. The flag meshes stretch the picture over their small cloth, so 64 pixels do.
// Generals of Ulvo, Pemra and Ozul without a banner of their own or of their ruler fly their
// colour's default one (a JPEG in Pemra and Ozul, which name it ".jpg").
bool WriteColourBanners(const std::string& dir, std::string* error) {
  constexpr int kBannerSize = kBannerTextureSize;
  for (int nColour = 0; nColour < kBannerColourCount; ++nColour) {
    const uint32_t colour = NationColour(nColour);
    const std::string strColour = CNation::GetColorName(nColour);
    const std::pair<const char*, std::string> banners[] = {
        {kTerrainFolder, "MeshTex_flagGeneral_Color_" + strColour + ".bmp"},
        {kTerrainFolder, "MeshTex_flagCaptain_Color_" + strColour + ".bmp"},
        {"Ulvo/terrain/", "MeshTex_FlagBig1_" + strColour + "_default.bmp"},
        {"Pemra/terrain/", "MeshTex_FlagBig1_" + strColour + "_Default.jpg"},
        {"Ozul/terrain/", "MeshTex_FlagBig1_" + strColour + "_Default.jpg"}};
    for (const auto& [folder, name] : banners) {
      CMyImage img;
      if (!MakeCanvas(img, kBannerSize, kBannerSize)) return Fail("texture " + name, error);
      CPaint p(img);
      p.Mottle(p.Bounds(), ShadeColour(colour, 0.9), ShadeColour(colour, 1.08), SeedOfName(name),
               16.0f, 3);
      // A darker hem round the cloth.
      const CRect2i inner(3, 3, kBannerSize - 3, kBannerSize - 3);
      for (int y = 0; y < kBannerSize; ++y)
        for (int x = 0; x < kBannerSize; ++x)
          if (!inner.Contains(CPoint2i(x, y))) p.Blend(x, y, ShadeColour(colour, 0.55), 1.0);
      if (!WritePictureAsNamed(img, PrepareSamplePath(dir, folder + name)))
        return Fail("texture " + name, error);
    }
  }
  return true;
}

// What the battle screen draws beside the fields' own pieces: the waving army flags and banners
// (five frames each, name_00 .. name_04), the camps, ladders and oil pots, the mesh of units drawn as meshes, and the
// flag textures (the default ruler key's, the fallback pair and the four mottoes).
bool WriteFlagAndCampArt(const std::string& dir, std::string* error) {
  const char* const flags[] = {"MeshObjFlag_BigFlag1_0",  "MeshObjFlag_BigFlag1a_0",
                               "MeshObjFlag_BigFlag1b_0", "MeshObjFlag_BigFlag1c_0",
                               "MeshObjFlag_BigFlag2_0",  "MeshObjFlag_General_A0",
                               "MeshObjFlag_CastleSmallFlag2_0", "MeshObjFlag_FuRinKaZanFlag_0"};
  for (const char* stem : flags)
    for (int f = 0; f < 5; ++f) {
      const std::string name = stem + std::to_string(f) + ".obj";
      // A flag on its pole, about three men tall (the army flags taller), its cloth waving
      // from frame to frame.
      const float height = std::string(stem).find("BigFlag") != std::string::npos ? 90.0f : 70.0f;
      if (!WriteMesh(dir, name, 24.0f, height))
        return Fail("mesh " + name, error);
    }
  if (!WriteMesh(dir, "MeshObjCamp_CampN_00.obj", 160.0f, 120.0f))
    return Fail("mesh MeshObjCamp_CampN_00.obj", error);
  // The one mesh of units drawn as meshes (a man-sized block).
  if (!WriteMesh(dir, "Tiger.obj", 14.0f, 28.0f)) return Fail("mesh Tiger.obj", error);
  const struct {
    const char* name;
    uint32_t colour;
  } textures[] = {{"MeshTex_FlagBig1_Default1.bmp", MakeColorValue(200, 40, 40)},
                  {"MeshTex_FlagBig1_Default2.bmp", MakeColorValue(230, 200, 60)},
                  {"MeshTex_FlagBig1_Velmar1.bmp", MakeColorValue(40, 60, 200)},
                  {"MeshTex_FlagBig1_Velmar2.bmp", MakeColorValue(240, 240, 240)},
                  {"MeshTex_camp.bmp", MakeColorValue(190, 170, 120)},
                  {"MeshTex_tiger.bmp", MakeColorValue(200, 130, 40)},
                  {"MeshTex_Flag_Fu.bmp", MakeColorValue(20, 20, 120)},
                  {"MeshTex_Flag_Rin.bmp", MakeColorValue(20, 100, 40)},
                  {"MeshTex_Flag_Ka.bmp", MakeColorValue(180, 30, 20)},
                  {"MeshTex_Flag_Zan.bmp", MakeColorValue(90, 70, 50)}};
  for (const auto& t : textures)
    if (!WriteTexture(dir, t.name, t.colour)) return Fail(std::string("texture ") + t.name, error);
  if (!WriteColourBanners(dir, error)) return false;
  // Ulvo's castles fly flags on their flag points: its waving castle flags and their fallback
  // texture.
  constexpr const char* kUlvoTerrain = "Ulvo/terrain/";
  for (const char* stem : {"MeshObjFlag_BigFlag1_0", "MeshObjFlag_CastleSmallFlag2_0"})
    for (int f = 0; f < 5; ++f) {
      const std::string name = stem + std::to_string(f) + ".obj";
      if (!WriteMesh(dir, name, 24.0f, 90.0f, kUlvoTerrain))
        return Fail("mesh " + name, error);
    }
  if (!WriteTexture(dir, "MeshTex_FlagBig1_Default1.bmp", MakeColorValue(200, 40, 40),
                    kUlvoTerrain))
    return Fail("Ulvo's flag texture", error);
  // The ladders castle attackers carry in Ulvo and Pemra (the better ladder too), and Pemra's
  // boiling-oil pots.
  for (const char* folder : {kUlvoTerrain, "Pemra/terrain/"}) {
    for (const char* mesh : {"MeshObjLddr1.obj", "MeshObjLddr2.obj"})
      if (!WriteMesh(dir, mesh, 30.0f, 170.0f, folder)) return Fail(std::string("mesh ") + mesh, error);
    if (!WriteTexture(dir, "MeshTex_Lddr1.bmp", MakeColorValue(140, 100, 50), folder) ||
        !WriteTexture(dir, "MeshTex_Lddr2.bmp", MakeColorValue(170, 130, 70), folder))
      return Fail("ladder textures", error);
  }
  if (!WriteMesh(dir, "MeshObj_oil.obj", 30.0f, 30.0f, "Pemra/terrain/") ||
      !WriteTexture(dir, "MeshTex_oil.JPG", MakeColorValue(60, 50, 40), "Pemra/terrain/"))
    return Fail("the oil pot", error);
  return true;
}

}  // namespace

// The terrain rectangle database: the sample fields' trees, ford, palisade and houses, and the
// castle's posts.
bool WriteTerrainRectDB(const std::string& dir, std::string* error) {
  auto db = std::make_unique<CTerrainRectDB>();
  db->m_nCount = 7;
  auto name = [](CTerrainRectRecord& r, const char* n) {
    std::snprintf(r.m_szName, sizeof r.m_szName, "%s", n);
  };
  auto state = [](CTerrainRectRecord& r, int i, bool visible, int first, int last,
                  std::initializer_list<CRect2i> rects) {
    CTerrainStateRecord& s = r.m_aStates[i];
    s.m_bPresent = 1;
    s.m_bVisible = visible ? 1 : 0;
    s.m_nFirstFrame = first;
    s.m_nLastFrame = last;
    s.m_nOpacity = 100;
    int k = 0;
    for (const CRect2i& rc : rects) s.m_aRects[k++] = rc;
  };
  // A tree blocks shots and falls when destroyed.
  CTerrainRectRecord& tree = *db->GetRecord(kTreeType);
  name(tree, "Tree");
  tree.m_bDestructible = 1;
  tree.m_bRectFlag = 1;
  tree.m_nHitPoints = 200;
  tree.m_nMoraleLoss = 0;
  state(tree, 0, true, 0, 0, {CRect2i(-40, -40, 40, 40)});
  state(tree, 3, true, 0, 3, {CRect2i(-40, -40, 40, 40)});
  state(tree, 4, true, 3, 3, {});
  // The ford is open ground: a state without rectangles.
  CTerrainRectRecord& ford = *db->GetRecord(kFordType);
  name(ford, "Ford");
  ford.m_nHitPoints = 9999;
  state(ford, 0, false, 0, 0, {});
  // A wooden palisade blocks movement until it is broken down.
  CTerrainRectRecord& palisade = *db->GetRecord(kPalisadeType);
  name(palisade, "Palisade");
  palisade.m_bDestructible = 1;
  palisade.m_nHitPoints = 300;
  palisade.m_nMoraleLoss = 50;
  palisade.m_ptReference = CPoint2i(100, 100);
  // The record's rectangles are relative to its reference point.
  const CRect2i fence(100 - kPalisadeHalfLength, 100 - kPalisadeHalfDepth,
                      100 + kPalisadeHalfLength, 100 + kPalisadeHalfDepth);
  state(palisade, 0, true, 0, 0, {fence});
  state(palisade, 3, true, 0, 2, {fence});
  state(palisade, 4, true, 2, 2, {});
  // A house blocks movement and shots; it burns down to a ruin that no longer blocks.
  CTerrainRectRecord& house = *db->GetRecord(kHouseType);
  name(house, "House");
  house.m_bDestructible = 1;
  house.m_bRectFlag = 1;
  house.m_nHitPoints = 600;
  house.m_nMoraleLoss = 20;
  const CRect2i footprint(-kHouseLength / 2, -kHouseDepth / 2, kHouseLength / 2, kHouseDepth / 2);
  state(house, 0, true, 0, 0, {footprint});
  state(house, 3, true, 0, 2, {footprint});
  state(house, 4, true, 2, 2, {});
  // The castle's posts. What the battle model reads of them comes from their kind; the record
  // carries what the armies read: the post byte and the three siege values (stored fields 2, 5,
  // 6 and the stored flag, see CTerrain::LoadStates). The gate is the strongest post: attackers
  // break through the wall beside it rather than storm it, and its defenders hold it even once
  // it is broken. A tower is strong too, but a fallen one is given up. A wall post is the
  // weakest; its breach is still worth holding. Every post is manned before the army flags.
  auto post = [&](int type, const char* n, bool gate, int a, int b, int c) {
    CTerrainRectRecord& r = *db->GetRecord(type);
    name(r, n);
    r.m_bStoredFlag = gate ? 1 : 0;
    r.m_nStored5 = a;
    r.m_nStored6 = b;
    r.m_nStored2 = c;
  };
  post(kGatePostType, "GatePost", true, 80, 60, 80);
  post(kTowerPostType, "TowerPost", false, 60, 40, 30);
  post(kWallPostType, "WallPost", false, 20, 20, 60);
  // The pictures of the ordinary objects, a cell for each frame of their states, anchored at the
  // middle of a cell's bottom edge (the ford is the water's surface and has none).
  const struct {
    CTerrainRectRecord& r;
    int cells, width, height;
  } pictures[] = {{tree, 4, 120, 180}, {palisade, 3, 2 * kPalisadeHalfLength, 70},
                  {house, 3, kHouseLength + 20, 170}};
  for (const auto& p : pictures) {
    p.r.m_nStored1 = p.cells;
    p.r.m_ptStored = CPoint2i(p.width / 2, p.height);
    const std::string rel = std::string("Brask/images/bttl/terrain/bttl_icon_") + p.r.m_szName + ".bmp";
    if (!WriteObjectPicture(PrepareSamplePath(dir, rel), p.r.m_szName, p.cells, p.width, p.height))
      return Fail(rel, error);
  }
  CFileStream fs;
  if (!OpenInDir(fs, dir, kTerrainRectDBFile, error) || !db->Write(fs))
    return Fail(kTerrainRectDBFile, error);
  return true;
}

bool WriteBattlefieldFiles(const std::string& dir, std::string* error) {
  // The descriptions announce their construction in the game's log; the tool's work is not the
  // game's, so nothing of it goes there (failures come back through `error`).
  struct QuietLog {
    uint32_t old = g_nLogThreshold;
    QuietLog() { g_nLogThreshold = 101; }
    ~QuietLog() { g_nLogThreshold = old; }
  } quiet;
  // The path builders leave progress reports in the working folder; they are made in a scratch
  // folder and dropped.
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path old = fs::current_path(ec);
  const fs::path absDir = fs::absolute(dir, ec);
  const fs::path scratch = absDir / "bttl_path_build";
  fs::create_directories(scratch, ec);
  fs::current_path(scratch, ec);
  auto open = std::make_unique<CBattlefieldInfo>();
  auto castle = std::make_unique<CBattlefieldInfo>();
  const bool built = BuildOpenField(*open) && BuildCastleField(*castle);
  fs::current_path(old, ec);
  fs::remove_all(scratch, ec);
  if (!built) return Fail("sample battlefields", error);
  const std::string d = absDir.string();
  return WriteField(d, *open, kOpenFieldName, error) &&
         WriteField(d, *castle, kCastleFieldName, error) && WriteTerrainRectDB(d, error) &&
         WriteFlagAndCampArt(d, error);
}

}  // namespace sampledata
