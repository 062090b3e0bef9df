/*
 * Works out a placed mesh's pulsing emission, its place in the instance order and the ground it
 * covers. For a castle piece, AppendCastleBlockedRects takes length and depth from the footprint,
 * picks line segments in the piece's own frame by type word and mesh name, has CPieceFrame turn
 * them into the world and widens them to a grid of 16. The palace keep uses fixed rectangles
 * instead, and the plain footprint serves where no rule fits. Results are added to the caller's
 * list, whose earlier entries stay.
 */
#include "engine3d/MeshInst.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine3d/FrameData.h"
#include "engine3d/Matrix3f.h"
#include "engine3d/Mesh.h"

void CMeshInst::UpdatePulse() {
  float* apf[4] = {&m_Material.m_Emissive.r, &m_Material.m_Emissive.g, &m_Material.m_Emissive.b,
                   &m_Material.m_Emissive.a};
  // The four components share one direction flag, which can turn within the loop: rising from
  // 0.95, 0.5, 0.5, 0.5, red stops at 1 and the other three drop to 0.4.
  for (float* pf : apf) {
    if (m_bPulseRising) {
      *pf += 0.1f;
      if (*pf > 1.0f) {
        *pf = 1.0f;
        m_bPulseRising = false;
      }
    } else {
      *pf -= 0.1f;
      if (*pf < 0.0f) {
        *pf = 0.0f;
        m_bPulseRising = true;
      }
    }
  }
}

int32_t CMeshInst::GetFirstTextureID() const {
  return m_pMesh ? m_pMesh->GetMaterialTextureID(0) : -1;
}

bool CMeshInst::IsAfter(const CMeshInst& other) const {
  // Instances equal in all three values are not after each other, as a strict sorting order
  // requires.
  if (m_nOrderKey != other.m_nOrderKey) return m_nOrderKey > other.m_nOrderKey;
  const int32_t nTexture = GetFirstTextureID(), nOther = other.GetFirstTextureID();
  if (nTexture != nOther) return nTexture > nOther;
  return m_nID > other.m_nID;
}

// ---- Ground footprint and castle blocked strips ----

namespace {

// First n (last n) characters; the whole string when shorter.
std::string FirstChars(const std::string& s, size_t n) {
  return s.substr(0, std::min(n, s.size()));
}
std::string LastChars(const std::string& s, size_t n) {
  return s.size() <= n ? s : s.substr(s.size() - n);
}

// Division by 16.0 with floor rounds negatives downwards too: 37 becomes 32 and -5 becomes -16.
int SnapDown16(int v) { return static_cast<int>(std::floor(v / 16.0)) * 16; }
// Gives the last unit before the next multiple: 37 becomes 47, while 32, already a multiple,
// becomes 31.
int SnapUp16(int v) { return static_cast<int>(std::ceil(v / 16.0)) * 16 - 1; }

// A zero-width line in the piece's local frame: a along the piece, b across; from has the smaller
// local coordinate on the axis the line runs along.
struct Segment {
  double a1, b1, a2, b2;
};

// Places local points around the piece's position by quarter turns: local (1, 0) becomes (1, 0),
// (0, 1), (-1, 0) and (0, -1) for directions 0 to 3.
class CPieceFrame {
 public:
  CPieceFrame(int x, int y, int dir) : m_x(x), m_y(y), m_dir(dir) {}

  // World offset of a local point.
  void Offset(double a, double b, double& dx, double& dy) const {
    switch (m_dir) {
      case 0:
        dx = a;
        dy = b;
        break;
      case 1:
        dx = -b;
        dy = a;
        break;
      case 2:
        dx = -a;
        dy = -b;
        break;
      default:
        dx = b;
        dy = -a;
        break;
    }
  }
  // The rectangle of a segment, formed as if its ends were in order along the line.
  CRect2i ToRect(const Segment& s) const {
    double fx, fy, tx, ty, ux, uy;
    Offset(s.a1, s.b1, fx, fy);
    Offset(s.a2, s.b2, tx, ty);
    // A unit step along the line shows whether the turn reversed it. In direction 2 a line from
    // -100 to 100 starts at x + 100, so ux is -1 and the ends are swapped to keep left below
    // right.
    if (s.a1 != s.a2)
      Offset(1.0, 0.0, ux, uy);
    else
      Offset(0.0, 1.0, ux, uy);
    // The fraction is cut after the sum, towards world zero: 10 and -32.5 give -22.
    auto world = [](int c, double o) { return static_cast<int>(std::trunc(c + o)); };
    const int l = world(m_x, ux < 0 ? tx : fx), r = world(m_x, ux < 0 ? fx : tx);
    const int t = world(m_y, uy < 0 ? ty : fy), b = world(m_y, uy < 0 ? fy : ty);
    return CRect2i(l, t, r, b);
  }

 private:
  int m_x, m_y, m_dir;
};

}  // namespace

bool CMeshInst::AppendFootprintRect(CRect2iList* pOut) const {
  const CFrameData* frame = m_pMesh ? m_pMesh->GetFrame(0) : nullptr;
  if (!frame) return false;
  const int32_t n = std::min(m_pMesh->m_nVertexCount, frame->GetPositionCount());
  if (n <= 0) return false;
  const CMatrix3f m = m_qOrientation.ToRotationMatrix();
  float minX = 0, minZ = 0, maxX = 0, maxZ = 0;
  for (int32_t i = 0; i < n; ++i) {
    const CVector3f v = m.Transform(frame->m_pVertices[static_cast<size_t>(i)]) + m_vPosition;
    // The first vertex sets all four limits; starting from the zeros would stretch the box to the
    // world origin.
    if (i == 0 || v.x < minX) minX = v.x;
    if (i == 0 || v.x > maxX) maxX = v.x;
    if (i == 0 || v.z < minZ) minZ = v.z;
    if (i == 0 || v.z > maxZ) maxZ = v.z;
  }
  // Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
  auto round = [](float f) { return static_cast<int>(std::floor(f + 0.5f)); };
  pOut->AddTail(CRect2i(round(minX), round(minZ), round(maxX), round(maxZ)));
  return true;
}

CPoint2i CMeshInst::GetGroundPoint() const {
  return CPoint2i(static_cast<int32_t>(m_vPosition.x), static_cast<int32_t>(m_vPosition.z));
}

void CMeshInst::AppendCastleBlockedRects(int nDirection, uint32_t dwType, const char* pszMeshName,
                                         CRect2iList* pOut) const {
  CRect2iList scratch;
  if (!AppendFootprintRect(&scratch)) return;
  const CRect2i F = scratch.m_lstRects.front();
  auto fallback = [&] { pOut->AddTail(F); };
  if (nDirection < 0 || nDirection > 3) return fallback();

  // Both border units count, and an odd size is raised to even so that its half is whole: sides at
  // -50 and 50 give 101, then 102, and a half of 51.
  int W = std::abs(F.GetLeft() - F.GetRight()) + 1, H = std::abs(F.GetTop() - F.GetBottom()) + 1;
  W += W & 1;
  H += H & 1;
  const int x = static_cast<int>(m_vPosition.x), y = static_cast<int>(m_vPosition.z);
  // Directions 1 and 3 lay the piece's length along the other world axis, so the two sizes change
  // places.
  const bool bAlongX = nDirection == 0 || nDirection == 2;
  const double L = bAlongX ? W : H, D = bAlongX ? H : W;
  const double l = L / 2, d = D / 2;
  const CPieceFrame frame(x, y, nDirection);
  const std::string name = pszMeshName ? pszMeshName : "";

  // sF and sB run the full length at -d and d; sEm and sEp close the ends at -l and l.
  const Segment sF{-l, -d, l, -d}, sB{-l, d, l, d}, sEm{-l, -d, -l, d}, sEp{l, -d, l, d};
  // These stop 1.2 D before the far end: with L = 200 and D = 50 they run from -100 to 40.
  const Segment sFs{-l, -d, l - 1.2 * D, -d}, sBs{-l, d, l - 1.2 * D, d};
  // Together these leave the middle of the d side open: with L = 200 and D = 50 they cover -100 to
  // -25 and 25 to 100.
  const Segment sG1{-l, d, -d, d}, sG2{d, d, l, d};
  std::vector<Segment> segs;
  // Takes the first list when the direction is among dirs, otherwise the second. In each call
  // below both hold the same lines, so only the order of the output changes.
  auto byDir = [&](std::initializer_list<int> dirs, std::vector<Segment> a,
                   std::vector<Segment> b) {
    segs =
        std::find(dirs.begin(), dirs.end(), nDirection) != dirs.end() ? std::move(a) : std::move(b);
  };
  auto is = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (name == n) return true;
    return false;
  };
  const std::string wall = "MeshObjWall_braskCastleWallwithBase";

  // The first bit found set in this chain decides, so the order of the tests matters for a type
  // word with several of them.
  if (dwType & 0x4000000) {
    if (is({"MeshObjWall_braskCastleWallwithBase1_Small.obj",
            "MeshObjWall_braskCastleWallwithBase1_Medium.obj",
            "MeshObjWall_braskCastleWallwithBase2_Small.obj",
            "MeshObjWall_braskCastleWallwithBase2_Medium.obj",
            "MeshObjWall_braskCastleWallwithBase3_Small.obj",
            "MeshObjWall_braskCastleWallwithBase3_Medium.obj"})) {
      segs = {{-l, -32, l, -32}};
    } else if (name == wall + "1_EndLeft.obj" || name == wall + "2_EndLeft.obj" ||
               name == wall + "3_EndLeft.obj") {
      // An end piece has its position at one end of the line, which therefore runs the full L to
      // one side instead of l to both.
      const double e = name == wall + "1_EndLeft.obj" ? 43 : 83;
      segs = {{-L, -32, 0, -32}, {-L, -32, -L, e}};
    } else if (name == wall + "1_EndRight.obj" || name == wall + "2_EndRight.obj" ||
               name == wall + "3_EndRight.obj") {
      const double e = name == wall + "1_EndRight.obj" ? 43 : 83;
      segs = {{0, -32, L, -32}, {L, -32, L, e}};
    } else {
      byDir({0, 1}, {sF, sB}, {sB, sF});
    }
  } else if (dwType & 0x8000000) {
    if (name == wall + "1_Corner.obj" || name == wall + "2_Corner.obj" ||
        name == wall + "3_Corner.obj") {
      // Corners use fixed measures from the position; the footprint's size plays no part.
      const double e = name == wall + "1_Corner.obj" ? 69 : 115;
      segs = {{-32, -32, -32, e}, {-32, -32, e, -32}};
    } else if (name == wall + "1_Corner2.obj" || name == wall + "2_Corner2.obj") {
      const double e = name == wall + "1_Corner2.obj" ? -104 : -91;
      segs = {{e, -32, -32, -32}, {-32, e, -32, -32}};
    } else {
      byDir({0, 2}, {sF, sEm}, {sEm, sF});
    }
  } else if (dwType & 0x10000000) {
    // Counted from the end of the name, so "Long.obj" and "1.obj" endings match here.
    if (FirstChars(LastChars(name, 8), 4) == "Long" || FirstChars(LastChars(name, 5), 1) == "1") {
      byDir({0, 1}, {sF, sG1, sG2}, {sF, sG2, sG1});
    } else if (FirstChars(LastChars(name, 9), 5) == "Short") {
      segs = {sF};
    } else if (FirstChars(LastChars(name, 9), 5) == "Cross") {
      // Adds nothing at all, not even the footprint.
      return;
    } else {
      return fallback();
    }
  } else if (dwType & 0x2000000) {
    // Counted from the front: the word must start at the twelfth character, as in the two tests
    // below.
    if (LastChars(FirstChars(name, 15), 4) == "Left") {
      if (nDirection == 0)
        segs = {sFs, sEp, sB};
      else if (nDirection == 2)
        segs = {sB, sEp, sFs};
      else
        segs = {sEp, sB, sFs};
    } else if (LastChars(FirstChars(name, 19), 8) == "Straight") {
      byDir({0, 3}, {sF, sB}, {sB, sF});
    } else if (LastChars(FirstChars(name, 16), 5) == "Right") {
      if (nDirection == 0)
        segs = {sF, sEp, sBs};
      else if (nDirection == 2)
        segs = {sBs, sEp, sF};
      else
        segs = {sEp, sF, sBs};
    } else {
      return fallback();
    }
  } else if (dwType & 0x4) {
    byDir({0, 1}, {sF, sB}, {sB, sF});
  } else if (dwType & 0x20000) {
    if (name == "MeshObjBrdg_StoneBridge.obj") {
      byDir({0, 1}, {sEm, sEp}, {sEp, sEm});
    } else if (is({"MeshObjBrdg_hangingBridge.obj", "MeshObjBrdg_braskBridge3long.obj",
                   "MeshObjBrdg_braskBridge3.obj"})) {
      byDir({0, 3}, {sF, sB}, {sB, sF});
    } else {
      return fallback();
    }
  } else if (dwType & 0x2) {
    if (name != "MeshObjKeep_PalaceBase1.obj") return fallback();
    // Each row holds left, top, right and bottom as offsets from the piece's integer position.
    static const int kAlongX[8][4] = {{-628, -530, -230, -482}, {-628, -530, -581, -230},
                                      {230, -530, 628, -482},   {581, -530, 628, -230},
                                      {-628, 482, -230, 530},   {-628, 230, -581, 530},
                                      {230, 482, 628, 530},     {581, 230, 628, 530}};
    static const int kAlongY[8][4] = {{-530, -628, -230, -590}, {-530, -628, -485, -230},
                                      {230, -628, 530, -590},   {485, -628, 530, -230},
                                      {-530, 590, -230, 628},   {-530, 230, -485, 628},
                                      {230, 590, 530, 628},     {485, 230, 530, 628}};
    const auto& table = bAlongX ? kAlongX : kAlongY;
    // Added as they stand, without the snapping that segments get below.
    for (const auto& r : table) pOut->AddTail(CRect2i(x + r[0], y + r[1], x + r[2], y + r[3]));
    return;
  } else {
    return fallback();
  }

  for (const Segment& s : segs) {
    // Snapping gives a line of no width a depth: at position (100, 100) in direction 0, a line
    // from -100 to 100 at -32 gives 0, 68, 200, 68 and is added as 0, 64, 207, 79.
    const CRect2i r = frame.ToRect(s);
    pOut->AddTail(CRect2i(SnapDown16(r.GetLeft()), SnapDown16(r.GetTop()), SnapUp16(r.GetRight()),
                          SnapUp16(r.GetBottom())));
  }
}
