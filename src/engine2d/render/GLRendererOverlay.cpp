// The OpenGL renderer's 2D overlay over a finished 3D frame: the scene's sprites as textured
// quads (the mini-map and its markers turned with the view), its text, lines, rectangles and
// polygons, the selection outline, the mini-map's view triangle and the open dialogs. Screen
// points have y pointing down; the overlay's projection has y pointing up, so a screen point
// (x, y) is drawn at (x, height - y).
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/GLRenderer.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/GameFont.h"
#include "engine3d/3DScene.h"
#include "engine3d/3DScrollScene.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2f.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"

namespace {

// 0x00BBGGRR as an opaque GL colour.
void OverlayColour(uint32_t dwColor) {
  glColor4f(static_cast<float>(dwColor & 0xFF) / 255.0f,
            static_cast<float>((dwColor >> 8) & 0xFF) / 255.0f,
            static_cast<float>((dwColor >> 16) & 0xFF) / 255.0f, 1.0f);
}

// The point the mini-map and its markers turn about with the view: the mini-map's centre.
CPoint2i MiniMapPivot(const C3DScrollScene& scene) {
  const CRect2i& rc = scene.m_rcMiniMap;
  return CPoint2i((rc.m_nLeft + rc.m_nRight) >> 1, (rc.m_nTop + rc.m_nBottom) >> 1);
}

}  // namespace

uint32_t CGLRenderer::GetFilterMode(int nCode) {
  switch (nCode) {
    case 0:
      return GL_NEAREST;
    case 1:
      return GL_LINEAR;
    case 2:
      return GL_NEAREST_MIPMAP_NEAREST;
    case 3:
      return GL_NEAREST_MIPMAP_LINEAR;
    case 4:
      return GL_LINEAR_MIPMAP_NEAREST;
    default:
      return GL_LINEAR_MIPMAP_LINEAR;
  }
}

uint32_t CGLRenderer::GetWrapMode(int nCode) {
  if (nCode == 0) return GL_REPEAT;
  if (nCode == 1) return GL_CLAMP_TO_EDGE;
  return GL_CLAMP;
}

size_t CGLRenderer::SQuadKeyHash::operator()(const std::array<float, 12>& key) const {
  uint64_t h = 1469598103934665603ull;
  for (float f : key) {
    uint32_t bits = 0;
    if (f != 0.0f) std::memcpy(&bits, &f, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  }
  return static_cast<size_t>(h ^ (h >> 32));
}

HRESULT CGLRenderer::RenderOrthoInnerLoop(C3DScene* pScene) {
  if (!pScene) return E_INVALIDARG;
  const float H = static_cast<float>(m_nHeight);
  // The overlay's own state: its screen quads run counter-clockwise with y up, the other way
  // round from the meshes of the 3D pass.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_DEPTH_TEST);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  gluOrtho2D(0, m_nWidth, 0, m_nHeight);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The billboards' light and fog are off by now; the overlay's colours are the pictures' own.
  glDisable(GL_LIGHTING);

  C3DScrollScene* pScroll =
      pScene->m_nType == SCENE_TYPE_3D_SCROLL ? static_cast<C3DScrollScene*>(pScene) : nullptr;
  // The selection outline.
  if (pScroll) {
    const CRect2f rc = pScroll->GetMarkerRect();
    glDisable(GL_TEXTURE_2D);
    glColor3f(0, 1, 0);
    glLineWidth(1.0f);
    glBegin(GL_LINES);
    glVertex2f(rc.m_fLeft, H - rc.m_fTop);
    glVertex2f(rc.m_fRight, H - rc.m_fTop);
    glVertex2f(rc.m_fRight, H - rc.m_fTop);
    glVertex2f(rc.m_fRight, H - rc.m_fBottom);
    glVertex2f(rc.m_fRight, H - rc.m_fBottom);
    glVertex2f(rc.m_fLeft, H - rc.m_fBottom);
    glVertex2f(rc.m_fLeft, H - rc.m_fBottom);
    glVertex2f(rc.m_fLeft, H - rc.m_fTop);
    glEnd();
  }

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  float fHeading = 0.0f;
  CPoint2i ptPivot;
  if (pScroll) {
    fHeading = static_cast<float>(pScroll->GetCameraHeading().GetHeading());
    ptPivot = MiniMapPivot(*pScroll);
  }
  // The sprites' quads first: a quad drawn again later, the same picture cell at the same place
  // in the same turn, hides every pixel it drew before (where its texels are opaque they replace
  // the pixel, where they are clear they leave it), so only its last drawing is sent. The
  // mini-map has a dot for each unit, and units that stand close share their dot's place.
  const int nObjects = pScene->GetRenderCount();
  m_aOverlayQuads.assign(static_cast<size_t>(nObjects), SSpriteQuad());
  m_OverlayQuadLast.clear();
  m_nOverlaySpritesSkipped = 0;
  m_nOverlaySpriteDraws = 0;
  for (int i = 0; i < nObjects; ++i) {
    CRenderObj* pObj = pScene->GetRenderObj(i);
    if (!pObj || (pObj->m_dwFlags & (RF_TEXTBLOCK | RF_LINE | RF_RECT | RF_POLY))) continue;
    auto* pSprite = static_cast<CDDSprite*>(pObj);
    SSpriteQuad& q = m_aOverlayQuads[static_cast<size_t>(i)];
    SetOverlayTurn(pSprite, pScene, &q);
    if (!m_bSkipRedrawnSprites || !MakeSpriteQuad(pSprite, nullptr, &q) || !q.bTwoLevelAlpha || pSprite->GetCaption())
      continue;
    m_OverlayQuadLast[q.Key()] = i;
  }
  m_aPendingQuads.clear();
  for (int i = 0; i < nObjects; ++i) {
    CRenderObj* pObj = pScene->GetRenderObj(i);
    if (!pObj) continue;
    if (pObj->m_dwFlags & (RF_TEXTBLOCK | RF_LINE | RF_RECT | RF_POLY)) {
      FlushPendingQuads();
      RenderObject(pObj, nullptr);
      continue;
    }
    SSpriteQuad& q = m_aOverlayQuads[static_cast<size_t>(i)];
    if (q.nName != 0) {
      auto it = m_OverlayQuadLast.find(q.Key());
      if (it != m_OverlayQuadLast.end() && it->second > i) {
        ++m_nOverlaySpritesSkipped;
        continue;
      }
    }
    auto* pSprite = static_cast<CDDSprite*>(pObj);
    if (m_bBatchSprites && !pSprite->GetCaption()) {
      // A sprite without a quad (hidden, or no picture) shows nothing either way.
      if (q.nName != 0 || MakeSpriteQuad(pSprite, nullptr, &q)) m_aPendingQuads.push_back(&q);
      continue;
    }
    FlushPendingQuads();
    ++m_nOverlaySpriteDraws;
    RenderSprite(pSprite, nullptr, q.fAngle, q.bPivot ? &q.ptPivot : nullptr);
  }
  FlushPendingQuads();
  glDisable(GL_BLEND);

  // The view triangle, in the mini-map's turn: bright at the camera, fading to its far side.
  CRenderPoly* pCone = pScroll ? pScroll->GetViewCone() : nullptr;
  if (pCone && pCone->m_polygon.GetCount() >= 3) {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const float cx = static_cast<float>(ptPivot.m_nX), cy = static_cast<float>(ptPivot.m_nY);
    glPushMatrix();
    glTranslatef(cx, H - cy, 0);
    glRotatef(fHeading, 0, 0, 1);
    glBegin(GL_TRIANGLES);
    for (int k = 0; k < 3; ++k) {
      const CPoint2i p = pCone->m_polygon.m_ptOrigin + pCone->m_polygon.GetRelativePoint(k);
      glColor4f(1, 1, 1, k == 0 ? 1.0f : 0.0f);
      glVertex2f(static_cast<float>(p.m_nX) - cx, cy - static_cast<float>(p.m_nY));
    }
    glEnd();
    glPopMatrix();
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
  }

  if (pScene->m_pDialog) {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    RenderDialog(pScene->m_pDialog);
    glDisable(GL_BLEND);
  }
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  return S_OK;
}

void CGLRenderer::SetOverlayTurn(const CDDSprite* pSprite, C3DScene* pScene, SSpriteQuad* pQuad) {
  SSpriteQuad& q = *pQuad;
  const uint32_t kMiniMap = RF_FIXED | RF_ROTATES_WITH_VIEW;
  if ((pSprite->m_dwFlags & kMiniMap) != kMiniMap) {
    q.fAngle = pSprite->GetRotation();
    q.ptPivot = pSprite->GetRotationCentre();
    q.bPivot = true;
    return;
  }
  if (pScene->m_nType != SCENE_TYPE_3D_SCROLL) return;
  auto* pScroll = static_cast<C3DScrollScene*>(pScene);
  q.fAngle = static_cast<float>(pScroll->GetCameraHeading().GetHeading());
  q.ptPivot = MiniMapPivot(*pScroll);
  q.bPivot = true;
}

void CGLRenderer::HideFieldUnderOverlay(C3DScene* pScene) {
  m_nOverlayHidingSprites = 0;
  if (!m_bOverlayHidesField) return;
  // A smaller picture would spare fewer pixels than its draw costs the sending thread.
  constexpr float kMinPixels = 4096.0f;
  // Each quad is drawn one pixel inside the sprite's, so that a pixel on the sprite's border, where
  // a rasteriser might round the two draws apart, is left to the 3D pass.
  constexpr float kInset = 1.0f;
  bool bStateSet = false;
  GLboolean bTexturing = GL_FALSE;
  const int nObjects = pScene->GetRenderCount();
  for (int i = 0; i < nObjects; ++i) {
    CRenderObj* pObj = pScene->GetRenderObj(i);
    if (!pObj || (pObj->m_dwFlags & (RF_TEXTBLOCK | RF_LINE | RF_RECT | RF_POLY))) continue;
    auto* pSprite = static_cast<CDDSprite*>(pObj);
    // The size first, from the sprite itself: the mini-map's many dots need no texture looked up.
    const float fWidth = static_cast<float>(pSprite->m_nWidth) - 2 * kInset;
    const float fHeight = static_cast<float>(pSprite->m_nHeight) - 2 * kInset;
    if (fWidth <= 0 || fHeight <= 0 || fWidth * fHeight < kMinPixels) continue;
    SSpriteQuad q;
    SetOverlayTurn(pSprite, pScene, &q);
    if (!MakeSpriteQuad(pSprite, nullptr, &q) || !m_OpaqueTextures.contains(q.nName)) continue;
    const float left = q.left + kInset, right = q.right - kInset;
    const float lower = q.lower + kInset, upper = q.upper - kInset;
    if (!bStateSet) {
      // Depth only, at the near plane, whatever lies there: no colour, no texture, either winding.
      bStateSet = true;
      bTexturing = glIsEnabled(GL_TEXTURE_2D);
      glDisable(GL_TEXTURE_2D);
      glDisable(GL_CULL_FACE);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthFunc(GL_ALWAYS);
      glDepthRange(0.0, 0.0);
      glMatrixMode(GL_PROJECTION);
      glPushMatrix();
      glLoadIdentity();
      gluOrtho2D(0, m_nWidth, 0, m_nHeight);
      glMatrixMode(GL_MODELVIEW);
      glPushMatrix();
      glLoadIdentity();
    }
    if (q.bTurned) {
      glPushMatrix();
      glTranslatef(q.px, q.py, 0);
      glRotatef(q.fAngle, 0, 0, 1);
    }
    glBegin(GL_TRIANGLE_STRIP);
    glVertex2f(left, lower);
    glVertex2f(right, lower);
    glVertex2f(left, upper);
    glVertex2f(right, upper);
    glEnd();
    if (q.bTurned) glPopMatrix();
    ++m_nOverlayHidingSprites;
  }
  if (!bStateSet) return;
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glDepthRange(0.0, 1.0);
  glDepthFunc(GL_LESS);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glEnable(GL_CULL_FACE);
  if (bTexturing) glEnable(GL_TEXTURE_2D);
}

HRESULT CGLRenderer::RenderObject(CRenderObj* pObj, CDDDialog* pOwner) {
  if (!pObj) return E_INVALIDARG;
  if (pObj->m_dwFlags & RF_TEXTBLOCK) return RenderTextBlock(static_cast<CTextBlock*>(pObj));
  if (pObj->m_dwFlags & RF_LINE) return RenderLine(static_cast<CRenderLine*>(pObj));
  if (pObj->m_dwFlags & RF_RECT) return RenderRect(static_cast<CRenderRect*>(pObj));
  if (pObj->m_dwFlags & RF_POLY) return RenderPoly(static_cast<CRenderPoly*>(pObj));
  auto* pSprite = static_cast<CDDSprite*>(pObj);
  const CPoint2i ptCentre = pSprite->GetRotationCentre();
  return RenderSprite(pSprite, pOwner, pSprite->GetRotation(), &ptCentre);
}

void CGLRenderer::BindOverlayTexture(uint32_t nName) {
  glEnable(GL_TEXTURE_2D);
  if (nName != m_nBoundTexture) {
    glBindTexture(GL_TEXTURE_2D, nName);
    m_nBoundTexture = nName;
  }
  glTexEnvf(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Screen pictures are drawn pixel for pixel: no blur from neighbouring texels or smaller
  // levels.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
}

bool CGLRenderer::MakeSpriteQuad(CDDSprite* pSprite, CDDDialog* pOwner, SSpriteQuad* pQuad) {
  if (pSprite->m_dwFlags & RF_HIDDEN) return false;
  CDDImageSet* pSet = pSprite->m_pImageSet;
  if (!pSet || !pSet->m_pImage || pSet->m_pImage->m_nWidth <= 0 || pSet->m_pImage->m_nHeight <= 0)
    return false;
  uint32_t nName = 0;
  CUIntMap* pMap = GetImageSetTextureMap(pOwner, true);
  if (!pMap->Find(static_cast<uint32_t>(pSet->m_nID), nName))
    nName = CreateImageSetTexture(pSet, pOwner, false);
  if (nName == 0) return false;
  SSpriteQuad& q = *pQuad;
  q.nName = nName;
  // A picture of fewer than 32 bits becomes a texture whose texels are opaque or, where keyed,
  // clear (its own size is a power of two, so no level is scaled).
  q.bTwoLevelAlpha = CMyImage::GetBPPForImageFormat(pSet->m_pImage->m_nFormat) != 32;
  const float uStep = static_cast<float>(pSet->m_nCellWidth) / pSet->m_pImage->m_nWidth;
  const float vStep = static_cast<float>(pSet->m_nCellHeight) / pSet->m_pImage->m_nHeight;
  q.uLeft = static_cast<float>(pSprite->m_nColumn) * uStep;
  q.uRight = q.uLeft + uStep;
  q.vTop = static_cast<float>(pSprite->m_nRow) * vStep;
  q.vBottom = q.vTop + vStep;
  const float H = static_cast<float>(m_nHeight);
  q.left = static_cast<float>(pSprite->m_nX);
  q.right = q.left + static_cast<float>(pSprite->m_nWidth);
  q.lower = H - static_cast<float>(pSprite->m_nY) - static_cast<float>(pSprite->m_nHeight);
  q.upper = H - static_cast<float>(pSprite->m_nY);
  q.bTurned = q.fAngle != 0.0f && !pSprite->GetCaption() && q.bPivot;
  if (q.bTurned) {
    q.px = static_cast<float>(q.ptPivot.m_nX);
    q.py = H - static_cast<float>(q.ptPivot.m_nY);
    q.left -= q.px;
    q.right -= q.px;
    q.lower -= q.py;
    q.upper -= q.py;
  }
  return true;
}

void CGLRenderer::FlushPendingQuads() {
  if (m_bSpriteRunsByOverlap && m_aPendingQuads.size() > 1) {
    // A run's look: its texture and, when turned, the turn.
    m_SpriteRunLooks.clear();
    m_SpriteBatches.Begin(m_nWidth, m_nHeight);
    for (const SSpriteQuad* pQuad : m_aPendingQuads) {
      const SSpriteQuad& q = *pQuad;
      const auto key = std::make_tuple(q.nName, q.bTurned, q.bTurned ? q.fAngle : 0.0f,
                                       q.bTurned ? q.px : 0.0f, q.bTurned ? q.py : 0.0f);
      const int nLook = m_SpriteRunLooks.emplace(key, static_cast<int>(m_SpriteRunLooks.size())).first->second;
      if (!q.bTurned) {
        m_SpriteBatches.Add(nLook, q.left, q.lower, q.right, q.upper);
        continue;
      }
      // The corners turned about the pivot as the run's matrix turns them.
      const double a = static_cast<double>(q.fAngle) * (3.14159265358979323846 / 180.0);
      const float c = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
      float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (const float x : {q.left, q.right})
        for (const float y : {q.lower, q.upper}) {
          const float tx = q.px + x * c - y * sn, ty = q.py + x * sn + y * c;
          x0 = std::min(x0, tx);
          x1 = std::max(x1, tx);
          y0 = std::min(y0, ty);
          y1 = std::max(y1, ty);
        }
      m_SpriteBatches.Add(nLook, x0, y0, x1, y1);
    }
    for (const int k : m_SpriteBatches.Order()) AddSpriteToRun(*m_aPendingQuads[static_cast<size_t>(k)]);
  } else {
    for (const SSpriteQuad* pQuad : m_aPendingQuads) AddSpriteToRun(*pQuad);
  }
  m_aPendingQuads.clear();
  FlushSpriteRun();
}

bool CGLRenderer::SSpriteRun::Takes(const SSpriteQuad& q) const {
  if (afVertices.empty()) return true;
  if (q.nName != nName || q.bTurned != bTurned) return false;
  return !bTurned || (q.fAngle == fAngle && q.px == px && q.py == py);
}

void CGLRenderer::AddSpriteToRun(const SSpriteQuad& q) {
  SSpriteRun& run = m_SpriteRun;
  if (!run.Takes(q)) FlushSpriteRun();
  if (run.afVertices.empty()) {
    run.nName = q.nName;
    run.bTurned = q.bTurned;
    run.fAngle = q.fAngle;
    run.px = q.px;
    run.py = q.py;
  }
  // The two triangles a four-corner strip makes, corner for corner in the strip's own order, so
  // that the rasteriser sets up and fills the very triangles a quad drawn alone gives.
  const float corner[4][4] = {{q.uLeft, q.vBottom, q.left, q.lower},
                              {q.uRight, q.vBottom, q.right, q.lower},
                              {q.uLeft, q.vTop, q.left, q.upper},
                              {q.uRight, q.vTop, q.right, q.upper}};
  for (int k : {0, 1, 2, 2, 1, 3}) run.afVertices.insert(run.afVertices.end(), corner[k], corner[k] + 4);
}

void CGLRenderer::FlushSpriteRun() {
  SSpriteRun& run = m_SpriteRun;
  if (run.afVertices.empty()) return;
  ++m_nOverlaySpriteDraws;
  BindOverlayTexture(run.nName);
  if (run.bTurned) {
    glPushMatrix();
    glTranslatef(run.px, run.py, 0);
    glRotatef(run.fAngle, 0, 0, 1);
  }
  glColor4f(1, 1, 1, 1);
  const GLsizei nCorners = static_cast<GLsizei>(run.afVertices.size() / 4);
  if (m_bVertexArrays) {
    // Texture coordinates and position per corner, one draw.
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, 4 * sizeof(float), run.afVertices.data());
    glVertexPointer(2, GL_FLOAT, 4 * sizeof(float), run.afVertices.data() + 2);
    glDrawArrays(GL_TRIANGLES, 0, nCorners);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // The current texture coordinates the last corner's calls would leave.
    const float* pLast = run.afVertices.data() + 4 * (nCorners - 1);
    glTexCoord2f(pLast[0], pLast[1]);
  } else {
    glBegin(GL_TRIANGLES);
    for (GLsizei k = 0; k < nCorners; ++k) {
      glTexCoord2f(run.afVertices[4 * k], run.afVertices[4 * k + 1]);
      glVertex2f(run.afVertices[4 * k + 2], run.afVertices[4 * k + 3]);
    }
    glEnd();
  }
  if (run.bTurned) glPopMatrix();
  run.afVertices.clear();
}

HRESULT CGLRenderer::RenderSprite(CDDSprite* pSprite, CDDDialog* pOwner, float fAngle,
                                  const CPoint2i* pPivot) {
  if (!pSprite) return E_INVALIDARG;
  SSpriteQuad q;
  q.fAngle = fAngle;
  if (pPivot) {
    q.ptPivot = *pPivot;
    q.bPivot = true;
  }
  if (!MakeSpriteQuad(pSprite, pOwner, &q)) return S_OK;
  BindOverlayTexture(q.nName);
  const float uLeft = q.uLeft, uRight = q.uRight, vTop = q.vTop, vBottom = q.vBottom;
  const float left = q.left, right = q.right, lower = q.lower, upper = q.upper;
  CTextBlock* pCaption = pSprite->GetCaption();
  const bool bTurned = q.bTurned;
  if (bTurned) {
    glPushMatrix();
    glTranslatef(q.px, q.py, 0);
    glRotatef(fAngle, 0, 0, 1);
  }
  glColor4f(1, 1, 1, 1);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(uLeft, vBottom);
  glVertex2f(left, lower);
  glTexCoord2f(uRight, vBottom);
  glVertex2f(right, lower);
  glTexCoord2f(uLeft, vTop);
  glVertex2f(left, upper);
  glTexCoord2f(uRight, vTop);
  glVertex2f(right, upper);
  glEnd();
  if (bTurned) {
    glPopMatrix();
  } else if (pCaption) {
    // A caption sits relative to its sprite.
    pCaption->m_nX += pSprite->m_nX;
    pCaption->m_nY += pSprite->m_nY;
    RenderTextBlock(pCaption);
    pCaption->m_nX -= pSprite->m_nX;
    pCaption->m_nY -= pSprite->m_nY;
  }
  return S_OK;
}

HRESULT CGLRenderer::RenderDialog(CDDDialog* pDialog) {
  // A dialog drawn alone over a 2D frame is composed in the image buffer.
  if (m_b2DFrame) return CRenderer::RenderDialog(pDialog);
  LogMessage(LOG_TRACE, "Entering CGLRenderer::Render(Dialog)\n");
  if (!pDialog) return E_INVALIDARG;
  for (CDDDialog* p = pDialog->m_pChildDialog; p; p = p->m_pChildDialog)
    if (p->m_bFullScreen) return RenderDialog(p);
  if (pDialog->m_pBackground) RenderDialogBackground(pDialog->m_pBackground, pDialog);
  pDialog->BuildRenderList();
  for (int i = 0; i < pDialog->GetRenderCount(); ++i)
    RenderObject(pDialog->GetRenderObj(i), pDialog);
  if (pDialog->m_pChildDialog) RenderDialog(pDialog->m_pChildDialog);
  return S_OK;
}

HRESULT CGLRenderer::RenderDialogBackground(CDDBkgnd* pBackground, CDDDialog* pDialog) {
  if (!pBackground || !pDialog) return E_INVALIDARG;
  uint32_t nName = 0;
  auto it = m_OwnerTextures.find(pDialog);
  if (it != m_OwnerTextures.end())
    nName = it->second;
  else
    nName = CreateImageSetTexture(pBackground->m_pImageSet, pDialog, true);
  if (nName == 0) return S_OK;
  BindOverlayTexture(nName);
  const CRect2i& rc = pDialog->m_rect;
  const float H = static_cast<float>(m_nHeight);
  const float left = static_cast<float>(rc.m_nLeft), right = static_cast<float>(rc.m_nRight);
  const float upper = H - static_cast<float>(rc.m_nTop);
  const float lower = H - static_cast<float>(rc.m_nBottom);
  glColor4f(1, 1, 1, 1);
  glBegin(GL_TRIANGLE_STRIP);
  glTexCoord2f(0, 1);
  glVertex2f(left, lower);
  glTexCoord2f(1, 1);
  glVertex2f(right, lower);
  glTexCoord2f(0, 0);
  glVertex2f(left, upper);
  glTexCoord2f(1, 0);
  glVertex2f(right, upper);
  glEnd();
  return S_OK;
}

HRESULT CGLRenderer::RenderTextBlock(CTextBlock* pBlock) {
  if (m_b2DFrame) return CRenderer::RenderTextBlock(pBlock);
  glDisable(GL_TEXTURE_2D);
  glPixelZoom(1.0f, 1.0f);
  const HRESULT hr = CRenderer::RenderTextBlock(pBlock);
  glEnable(GL_TEXTURE_2D);
  return hr;
}

HRESULT CGLRenderer::RenderLine(CRenderLine* pLine) {
  if (m_b2DFrame) return CRenderer::RenderLine(pLine);
  if (!pLine) return E_INVALIDARG;
  const float H = static_cast<float>(m_nHeight);
  glDisable(GL_TEXTURE_2D);
  OverlayColour(pLine->m_dwColor);
  glBegin(GL_LINES);
  glVertex2f(static_cast<float>(pLine->m_ptStart.m_nX), H - pLine->m_ptStart.m_nY);
  glVertex2f(static_cast<float>(pLine->m_ptEnd.m_nX), H - pLine->m_ptEnd.m_nY);
  glEnd();
  return S_OK;
}

HRESULT CGLRenderer::RenderRect(CRenderRect* pRect) {
  if (m_b2DFrame) return CRenderer::RenderRect(pRect);
  if (!pRect) return E_INVALIDARG;
  const float H = static_cast<float>(m_nHeight);
  const CRect2i rc = pRect->GetRect();
  const float l = static_cast<float>(rc.m_nLeft), r = static_cast<float>(rc.m_nRight);
  const float t = H - static_cast<float>(rc.m_nTop), b = H - static_cast<float>(rc.m_nBottom);
  glDisable(GL_TEXTURE_2D);
  OverlayColour(pRect->m_dwColor);
  glBegin(GL_LINES);
  glVertex2f(l, t);
  glVertex2f(r, t);
  glVertex2f(r, t);
  glVertex2f(r, b);
  glVertex2f(r, b);
  glVertex2f(l, b);
  glVertex2f(l, b);
  glVertex2f(l, t);
  glEnd();
  return S_OK;
}

HRESULT CGLRenderer::RenderPoly(CRenderPoly* pPoly) {
  if (m_b2DFrame) return CRenderer::RenderPoly(pPoly);
  if (!pPoly) return E_INVALIDARG;
  const CPolygon& poly = pPoly->m_polygon;
  const int n = poly.GetCount();
  if (n < 2) return S_OK;
  const float H = static_cast<float>(m_nHeight);
  glDisable(GL_TEXTURE_2D);
  OverlayColour(pPoly->m_dwColor);
  glBegin(GL_LINES);
  for (int i = 0; i < n; ++i) {
    const CPoint2i a = poly.m_ptOrigin + poly.GetRelativePoint(i);
    const CPoint2i b = poly.m_ptOrigin + poly.GetRelativePoint((i + 1) % n);
    glVertex2f(static_cast<float>(a.m_nX), H - a.m_nY);
    glVertex2f(static_cast<float>(b.m_nX), H - b.m_nY);
  }
  glEnd();
  return S_OK;
}

int CGLRenderer::DrawGlyphInFrame(CGameFont* pFont, int x, int y, char16_t wch, float fAlpha) {
  if (!pFont) return 0;
  CRect2i rc = pFont->GetGlyphRect(wch);
  CMyImage* pImage = pFont->GetImage();
  if (pImage && ClipBlit(x, y, rc, false) && rc.m_nRight > rc.m_nLeft && rc.m_nBottom > rc.m_nTop) {
    const int w = rc.m_nRight - rc.m_nLeft, h = rc.m_nBottom - rc.m_nTop;
    // Key-coloured pixels of a keyed font stay transparent (alpha 0); a 32-bit font brings its
    // own alpha. The block's alpha scales both.
    const bool b32 = CMyImage::GetBPPForImageFormat(pImage->m_nFormat) == 32;
    std::vector<uint8_t> buffer(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    const int nPitch = w * 4;
    for (int row = 0; row < h; ++row)
      pImage->Draw(buffer.data() + static_cast<size_t>(h - 1 - row) * nPitch, IMGFMT_BGRA32, nPitch,
                   rc.m_nLeft, rc.m_nTop + row, w, 1, b32 ? DRAWSTYLE_COPY : DRAWSTYLE_COLORKEY,
                   nullptr);
    if (fAlpha < 1.0f) {
      const float a = std::clamp(fAlpha, 0.0f, 1.0f);
      for (size_t i = 3; i < buffer.size(); i += 4)
        buffer[i] = static_cast<uint8_t>(static_cast<float>(buffer[i]) * a);
    }
    glRasterPos2i(x, m_nHeight - h - y);
    glDrawPixels(w, h, GL_BGRA_EXT, GL_UNSIGNED_BYTE, buffer.data());
  }
  return std::abs(rc.m_nRight - rc.m_nLeft);
}
