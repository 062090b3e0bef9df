/*
 * Paints a battlefield's description into a small square bitmap and saves it under the field's
 * name. Four passes share one canvas, and each draws over the one before: ground, tracks, water,
 * then pieces. The passes agree on one scale between field units and pixels, but their inputs
 * differ in origin: heights, water boxes and detail textures count from the field's centre, pieces
 * from its north-west corner.
 */
#include "sampledata/MiniMapPicture.h"

#include <algorithm>
#include <cmath>

#include "battlefield/BattlefieldInfo.h"
#include "engine2d/image/MyImage.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleData.h"
#include "sampledata/SampleImages.h"

namespace sampledata {

namespace {

constexpr uint32_t kMiniMapWater = MakeColorValue(46, 78, 168);
// The cast keeps the fraction that an integer division would drop.
constexpr double kFieldPerPixel = static_cast<double>(kFieldSize) / kMiniMapSize;

// Field units (0 at the north-west corner) to picture pixels.
double MiniMapPixel(double v) { return v / kFieldPerPixel; }

// The field's height under the middle of a pixel, the altitude map being centred on the field.
double MiniMapHeight(CBattlefieldInfo& info, double px, double py) {
  // The shift by half a field turns corner-based units into centred ones. PaintGround asks for
  // neighbours too, so at the picture's border the position lies half a pixel outside the field.
  const int fx = static_cast<int>(std::lround(px * kFieldPerPixel)) - kFieldSize / 2;
  const int fz = static_cast<int>(std::lround(py * kFieldPerPixel)) - kFieldSize / 2;
  return info.m_AltitudeMap.GetAltitude(CPoint2i(fx, fz), true);
}

// Meadow low, dry grass and bare earth high; the slopes lit from the description's sun.
void PaintGround(CPaint& paint, CBattlefieldInfo& info) {
  CVector3f light = info.m_vLightDir;
  // A zero vector has no direction to normalize, so a description without light gets a slanting
  // default.
  if (light.Length() <= 0.0f) light = CVector3f(-0.6f, -1.0f, -0.8f);
  light.Normalize();
  const uint32_t low = MakeColorValue(74, 118, 52), high = MakeColorValue(150, 138, 88);
  for (int y = 0; y < kMiniMapSize; ++y)
    for (int x = 0; x < kMiniMapSize; ++x) {
      const double cx = x + 0.5, cy = y + 0.5;
      const double h = MiniMapHeight(info, cx, cy);
      const double dx = MiniMapHeight(info, cx + 1, cy) - MiniMapHeight(info, cx - 1, cy);
      const double dz = MiniMapHeight(info, cx, cy + 1) - MiniMapHeight(info, cx, cy - 1);
      // The differences span two pixels, so with heights in field units 2 * kFieldPerPixel would
      // give the true slope; 4 halves the relief.
      CVector3f normal(static_cast<float>(-dx), static_cast<float>(4.0 * kFieldPerPixel),
                       static_cast<float>(-dz));
      normal.Normalize();
      // The light vector points from the sun towards the ground, hence the minus. Under the
      // default light flat ground gets lit 0.71 and so a shade factor of about 0.97; the factor
      // stays between 0.55 and 1.15.
      const double lit = std::clamp(-static_cast<double>(normal.Dot(light)), 0.0, 1.0);
      const double t = std::clamp(h / 1000.0, 0.0, 1.0);
      paint.Image().SetPixel(x, y, ShadeColour(LerpColor(low, high, t), 0.55 + 0.6 * lit));
    }
}

void PaintWater(CPaint& paint, CBattlefieldInfo& info) {
  for (const CWaterBox* w : info.m_WaterBoxes.m_lstBoxes)
    for (int y = 0; y < kMiniMapSize; ++y)
      for (int x = 0; x < kMiniMapSize; ++x) {
        const double fx = (x + 0.5) * kFieldPerPixel - kFieldSize / 2;
        const double fz = (y + 0.5) * kFieldPerPixel - kFieldSize / 2;
        // Water shows only where its surface reaches the ground, so hills inside a box stay dry.
        if (fx >= w->m_rcArea.m_fLeft && fx <= w->m_rcArea.m_fRight && fz >= w->m_rcArea.m_fTop &&
            fz <= w->m_rcArea.m_fBottom && w->m_fHeight >= MiniMapHeight(info, x + 0.5, y + 0.5))
          paint.Blend(x, y, kMiniMapWater, 0.9);
      }
}

// Roads and fords are detail textures laid on the ground (centred field units).
void PaintTracks(CPaint& paint, CBattlefieldInfo& info) {
  const uint32_t track = MakeColorValue(168, 140, 96);
  for (const CDetailTextureObj* d : info.m_DetailTextures.m_lstObjects) {
    const std::string texture = d->m_szTextureFile;
    if (texture.find("road") == std::string::npos && texture.find("ford") == std::string::npos)
      continue;
    // A texture centred at 0 lands on pixel 60, the middle of the picture.
    const double cx = MiniMapPixel(d->m_ptCentre.m_nX + kFieldSize / 2.0);
    const double cy = MiniMapPixel(d->m_ptCentre.m_nY + kFieldSize / 2.0);
    const double hw = MiniMapPixel(d->m_Size.m_nCX / 2.0), hh = MiniMapPixel(d->m_Size.m_nCY / 2.0);
    paint.Polygon({cx - hw, cy - hh, cx + hw, cy - hh, cx + hw, cy + hh, cx - hw, cy + hh}, track,
                  0.85);
  }
}

// The pieces by their meshes: what stands in stone (and a pond's water) by its rectangles, the rest
// as marks where they stand (field units from the north-west corner).
void PaintPieces(CPaint& paint, CBattlefieldInfo& info) {
  const uint32_t stone = MakeColorValue(112, 108, 104), stoneEdge = MakeColorValue(60, 58, 56);
  const uint32_t roof = MakeColorValue(150, 64, 44), timber = MakeColorValue(104, 74, 44);
  const uint32_t tree = MakeColorValue(26, 64, 30), ford = MakeColorValue(176, 150, 104);
  for (const CTerrainObjRecord* r : info.m_TerrainObjRecords.m_lstRecords) {
    if (!r->m_pMeshInfo) continue;
    const std::string mesh = r->m_pMeshInfo->m_strMesh.GetString();
    const double px = MiniMapPixel(r->m_ptPosition.m_nX), py = MiniMapPixel(r->m_ptPosition.m_nY);
    // The first match wins, so a mesh name holding two of these words is drawn by the earlier
    // test.
    if (mesh.find("Tree") != std::string::npos) {
      paint.Disc(px, py, 2.5, tree);
    } else if (mesh.find("House") != std::string::npos) {
      paint.Disc(px, py, 1.8, roof);
    } else if (mesh.find("Palisade") != std::string::npos) {
      // A fixed mark 8 pixels long, running west to east; the record's rectangles play no part.
      paint.Line(px - 4, py, px + 4, py, 1.2, timber);
    } else if (mesh.find("Castle") != std::string::npos ||
               mesh.find("Tower") != std::string::npos ||
               mesh.find("Bridge") != std::string::npos || mesh.find("Ford") != std::string::npos ||
               mesh.find("Pond") != std::string::npos) {
      // A pond's water lies in its sunk basin, below the height map's ground.
      const bool bFord = mesh.find("Ford") != std::string::npos;
      const bool bPond = mesh.find("Pond") != std::string::npos;
      for (const CRect2i& rc : r->m_lstRects.m_lstRects) {
        // Edges round outwards and each side keeps at least one pixel: 10.2 to 10.6 fills pixel
        // 10, and so does an empty span at 10.
        const int l = static_cast<int>(std::floor(MiniMapPixel(rc.GetLeft())));
        const int t = static_cast<int>(std::floor(MiniMapPixel(rc.GetTop())));
        const int rr = std::max(l + 1, static_cast<int>(std::ceil(MiniMapPixel(rc.GetRight()))));
        const int b = std::max(t + 1, static_cast<int>(std::ceil(MiniMapPixel(rc.GetBottom()))));
        paint.Fill(CRect2i(l, t, rr, b), bPond ? kMiniMapWater : bFord ? ford : stone);
        // An outline needs more than two pixels each way, or it would cover the whole fill.
        if (!bFord && !bPond && rr - l > 2 && b - t > 2) {
          paint.Fill(CRect2i(l, t, rr, t + 1), stoneEdge);
          paint.Fill(CRect2i(l, b - 1, rr, b), stoneEdge);
          paint.Fill(CRect2i(l, t, l + 1, b), stoneEdge);
          paint.Fill(CRect2i(rr - 1, t, rr, b), stoneEdge);
        }
      }
    }
  }
}

}  // namespace

bool WriteBattlefieldMiniMap(const std::string& dir, CBattlefieldInfo& info,
                             const std::string& name) {
  CMyImage image;
  if (!MakeCanvas(image, kMiniMapSize, kMiniMapSize)) return false;
  CPaint paint(image);
  // The ground sets every pixel and must come first. Water after tracks floods a road that runs
  // through it, and pieces last keep bridges visible above the water.
  PaintGround(paint, info);
  PaintTracks(paint, info);
  PaintWater(paint, info);
  PaintPieces(paint, info);
  const std::string path =
      PrepareSamplePath(dir, "Brask/Images/bttl/mapdata/" + name + "Minimap.bmp");
  return SUCCEEDED(image.Save(path.c_str()));
}

}  // namespace sampledata
