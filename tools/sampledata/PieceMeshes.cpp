#include "sampledata/PieceMeshes.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <vector>

#include "engine3d/Mesh.h"
#include "sampledata/SampleMeshes.h"

namespace sampledata {

namespace {

constexpr float kTau = 6.28318530717958647692f;

// Where a part's texture coordinates come from: world units per texture repeat, or a band of
// the texture (v from v0 to v1) laid once over each face of the part.
// The battle clamps a mesh's texture at its edges, so a coordinate past them would paint its
// face in one stretched texel: a band keeps every coordinate inside the texture, a texel or so
// clear of its edges even at the half size the battle loads textures at.
struct Mapping {
  float unitsPerRepeat = 200.0f;
  bool band = false;
  float v0 = 0.0f, v1 = 1.0f;
  // The whole picture laid once over the box from (x0, y0) to (x1, y1) seen from the side, its
  // top row at y1: a flag's cloth shows all of its picture, hem included.
  bool fitCloth = false;
  float x0 = 0.0f, x1 = 1.0f;
  float y0 = 0.0f, y1 = 1.0f;
};

Mapping Band(float v0, float v1) {
  Mapping m;
  m.band = true;
  m.v0 = v0;
  m.v1 = v1;
  return m;
}

// A part a band is laid over: its bounds, and for a round part (a prism or a cone) the angle of
// its first corner, where the band's wrap round it starts and ends.
struct BandPart {
  CVector3f lo, hi;
  bool round = false;
  float turn = 0.0f;
};

// Where a band puts the corners of a triangle of a part: a flat face takes the band over the
// part's extent seen from above; a side takes it from the part's bottom (v1) to its top (v0),
// and across the box side's width or once round a round part. A round part's first corner is
// the seam, the end of the wrap for the faces before it and its start for those after; a corner
// on the part's axis (an apex, a lid's middle) stands between its face's other two.
void BandCorners(const CVector3f (&p)[3], const CVector3f& n, const Mapping& m, const BandPart& part,
                 CVector2f (&uv)[3]) {
  constexpr float kEdge = 0.02f;
  auto inside = [](float t) { return kEdge + (1.0f - 2.0f * kEdge) * std::clamp(t, 0.0f, 1.0f); };
  auto fraction = [](float x, float lo, float hi) {
    return hi > lo ? std::clamp((x - lo) / (hi - lo), 0.0f, 1.0f) : 0.5f;
  };
  const CVector3f &lo = part.lo, &hi = part.hi;
  if (std::fabs(n.y) > 0.999f) {
    for (int k = 0; k < 3; ++k)
      uv[k] = CVector2f(inside(fraction(p[k].x, lo.x, hi.x)),
                        m.v0 + (m.v1 - m.v0) * fraction(p[k].z, lo.z, hi.z));
    return;
  }
  float u[3];
  bool onAxis[3] = {false, false, false};
  const float cx = (lo.x + hi.x) * 0.5f, cz = (lo.z + hi.z) * 0.5f;
  const float r = std::max(hi.x - lo.x, hi.z - lo.z) * 0.5f;
  for (int k = 0; k < 3; ++k) {
    if (!part.round) {
      u[k] = std::fabs(n.x) > std::fabs(n.z) ? fraction(p[k].z, lo.z, hi.z)
                                             : fraction(p[k].x, lo.x, hi.x);
      continue;
    }
    const float dx = p[k].x - cx, dz = p[k].z - cz;
    onAxis[k] = dx * dx + dz * dz < 1e-6f * r * r;
    float a = (std::atan2(dz, dx) - part.turn) / kTau;
    a -= std::floor(a);
    u[k] = a > 0.9999f ? 0.0f : a;
  }
  if (part.round) {
    float uLo = 1.0f, uHi = 0.0f, sum = 0.0f;
    int count = 0;
    for (int k = 0; k < 3; ++k)
      if (!onAxis[k]) {
        uLo = std::min(uLo, u[k]);
        uHi = std::max(uHi, u[k]);
      }
    for (int k = 0; k < 3; ++k)
      if (!onAxis[k]) {
        if (uHi - uLo > 0.5f && u[k] < 0.5f) u[k] += 1.0f;  // the seam closes the wrap
        sum += u[k];
        ++count;
      }
    for (int k = 0; k < 3; ++k)
      if (onAxis[k]) u[k] = count > 0 ? sum / static_cast<float>(count) : 0.5f;
  }
  for (int k = 0; k < 3; ++k)
    uv[k] = CVector2f(inside(u[k]), m.v1 + (m.v0 - m.v1) * fraction(p[k].y, lo.y, hi.y));
}

// Triangles with their own texture coordinates; normals are flat per triangle.
class CMeshBuilder {
 public:
  // A triangle of a convex part: wound clockwise seen from outside, outside being away from
  // the part's centre; a band is laid over the whole part.
  void Tri(CVector3f a, CVector3f b, CVector3f c, const CVector3f& centre, const Mapping& m,
           const BandPart& part) {
    CVector3f n = (c - a).Cross(b - a);
    const CVector3f mid = (a + b + c) * (1.0f / 3.0f);
    if (n.Dot(mid - centre) < 0.0f) std::swap(b, c);
    const size_t first = m_pos.size();
    const CVector3f corners[3] = {a, b, c};
    CVector2f uv[3];
    if (m.band) {
      CVector3f unit = n;
      unit.Normalize();
      BandCorners(corners, unit, m, part, uv);
    } else {
      for (int k = 0; k < 3; ++k) uv[k] = UV(corners[k], m, n);
    }
    for (int k = 0; k < 3; ++k) {
      m_pos.push_back(corners[k]);
      m_uv.push_back(uv[k]);
    }
    m_tris.push_back(static_cast<int32_t>(first));
  }
  void Quad(const CVector3f& a, const CVector3f& b, const CVector3f& c, const CVector3f& d,
            const CVector3f& centre, const Mapping& m, const BandPart& part) {
    Tri(a, b, c, centre, m, part);
    Tri(a, c, d, centre, m, part);
  }

  // An axis-aligned box from `lo` to `hi`; without its bottom (it stands on the ground).
  void Box(const CVector3f& lo, const CVector3f& hi, const Mapping& m) {
    const CVector3f c = (lo + hi) * 0.5f;
    const BandPart part{lo, hi};
    auto P = [&](int x, int y, int z) {
      return CVector3f(x ? hi.x : lo.x, y ? hi.y : lo.y, z ? hi.z : lo.z);
    };
    Quad(P(0, 1, 0), P(1, 1, 0), P(1, 1, 1), P(0, 1, 1), c, m, part);  // top
    Quad(P(0, 0, 0), P(1, 0, 0), P(1, 1, 0), P(0, 1, 0), c, m, part);  // -z
    Quad(P(0, 0, 1), P(1, 0, 1), P(1, 1, 1), P(0, 1, 1), c, m, part);  // +z
    Quad(P(0, 0, 0), P(0, 0, 1), P(0, 1, 1), P(0, 1, 0), c, m, part);  // -x
    Quad(P(1, 0, 0), P(1, 0, 1), P(1, 1, 1), P(1, 1, 0), c, m, part);  // +x
  }

  // An upright prism of n sides (a cylinder) with its top.
  void Prism(float x, float z, float radius, float y0, float y1, int n, const Mapping& m) {
    const CVector3f centre(x, (y0 + y1) * 0.5f, z);
    const BandPart part{CVector3f(x - radius, y0, z - radius), CVector3f(x + radius, y1, z + radius), true};
    for (int i = 0; i < n; ++i) {
      const float a0 = kTau * i / n, a1 = kTau * (i + 1) / n;
      const CVector3f p0(x + radius * std::cos(a0), y0, z + radius * std::sin(a0));
      const CVector3f p1(x + radius * std::cos(a1), y0, z + radius * std::sin(a1));
      const CVector3f q0(p0.x, y1, p0.z), q1(p1.x, y1, p1.z);
      Quad(p0, p1, q1, q0, centre, m, part);
      Tri(q0, q1, CVector3f(x, y1, z), centre, m, part);
    }
  }

  // A cone (a pyramid of n sides) from the base circle at y0 to the apex at y1; the first
  // corner `turn` radians round from +x.
  void Cone(float x, float z, float radius, float y0, float y1, int n, const Mapping& m,
            float turn = 0.0f) {
    const CVector3f centre(x, y0 + (y1 - y0) * 0.25f, z);
    const CVector3f apex(x, y1, z);
    const BandPart part{CVector3f(x - radius, y0, z - radius), CVector3f(x + radius, y1, z + radius),
                        true, turn};
    for (int i = 0; i < n; ++i) {
      const float a0 = turn + kTau * i / n, a1 = turn + kTau * (i + 1) / n;
      const CVector3f p0(x + radius * std::cos(a0), y0, z + radius * std::sin(a0));
      const CVector3f p1(x + radius * std::cos(a1), y0, z + radius * std::sin(a1));
      Tri(p0, p1, apex, centre, m, part);
      Tri(p0, p1, CVector3f(x, y0, z), centre + CVector3f(0, 2.0f * (y1 - y0), 0), m, part);  // base
    }
  }

  void Build(CMesh& mesh) const {
    mesh.Reset(true);
    const auto nVerts = static_cast<int32_t>(m_pos.size());
    const auto nFaces = static_cast<int32_t>(m_tris.size());
    auto frame = std::make_unique<CFrameData>(nVerts, nFaces);
    for (size_t i = 0; i < m_pos.size(); ++i) frame->m_pVertices[i] = m_pos[i];
    mesh.m_pFaces.resize(m_tris.size());
    CFaceGroup group;
    for (int32_t f = 0; f < nFaces; ++f) {
      const int32_t v = m_tris[static_cast<size_t>(f)];
      CFace& face = mesh.m_pFaces[static_cast<size_t>(f)];
      face.m_pMesh = &mesh;
      for (int k = 0; k < 3; ++k) {
        face.m_anVertex[k] = v + k;
        face.m_anTexCoord[k] = v + k;
        face.m_anNormal[k] = f;
      }
      const CVector3f& p0 = m_pos[static_cast<size_t>(v)];
      CVector3f n = (m_pos[static_cast<size_t>(v + 2)] - p0).Cross(m_pos[static_cast<size_t>(v + 1)] - p0);
      n.Normalize();
      frame->m_pNormals[static_cast<size_t>(f)] = n;
      group.m_anFaces.push_back(f);
    }
    frame->ComputeBounds(nVerts);
    mesh.SetFrameCount(1);
    mesh.m_apFrames[0] = std::move(frame);
    mesh.m_nVertexCount = nVerts;
    mesh.m_nNormalCount = nFaces;
    mesh.m_nFaceCount = nFaces;
    mesh.SetTexCoordCount(nVerts);
    for (size_t i = 0; i < m_uv.size(); ++i) mesh.m_pTexCoords[i] = m_uv[i];
    mesh.m_aMaterials.emplace_back();
    mesh.SetMaterialTextureID(-1, 0);
    mesh.SetMeshID(0);
    mesh.m_aFaceGroups.push_back(group);
  }

 private:
  static CVector2f UV(const CVector3f& p, const Mapping& m, const CVector3f& n) {
    if (m.fitCloth)
      return CVector2f(std::clamp((p.x - m.x0) / std::max(m.x1 - m.x0, 1.0f), 0.0f, 1.0f),
                       std::clamp((m.y1 - p.y) / std::max(m.y1 - m.y0, 1.0f), 0.0f, 1.0f));
    const float s = m.unitsPerRepeat;
    const bool top = std::fabs(n.y) > std::fabs(n.x) && std::fabs(n.y) > std::fabs(n.z);
    const float across = std::fabs(n.x) > std::fabs(n.z) ? p.z : p.x;
    if (top) return CVector2f(p.x / s, p.z / s);
    return CVector2f(across / s, -p.y / s);
  }

  std::vector<CVector3f> m_pos;
  std::vector<CVector2f> m_uv;
  std::vector<int32_t> m_tris;  // first position of each triangle
};

bool Named(const std::string& name, const char* what) {
  return name.find(what) != std::string::npos;
}

}  // namespace

void BuildPieceMesh(CMesh& mesh, const std::string& name, float base, float height) {
  CMeshBuilder b;
  // The castle texture holds grey ashlar in its upper half (walls, towers, the gate) and the
  // keep's lighter sandstone in its lower half.
  const Mapping stone = Band(0.02f, 0.48f);
  if (Named(name, "Tree")) {
    // Bark in the texture's lower half, leaves in its upper half.
    const Mapping bark = Band(0.55f, 0.95f);
    const Mapping leaves = Band(0.05f, 0.45f);
    const float r = base * 0.45f;
    b.Prism(0, 0, base * 0.06f, 0, height * 0.4f, 6, bark);
    b.Cone(0, 0, r, height * 0.22f, height * 0.62f, 8, leaves);
    b.Cone(0, 0, r * 0.78f, height * 0.45f, height * 0.85f, 8, leaves);
    b.Cone(0, 0, r * 0.55f, height * 0.66f, height, 8, leaves);
  } else if (Named(name, "Wall")) {
    const float half = base * 0.5f, thick = 40.0f, top = height * 0.45f;
    b.Box(CVector3f(-half, 0, -thick), CVector3f(half, top, thick), stone);
    // Battlements along the top: merlons 50 long with 50 gaps, on the outer side.
    for (float x = -half; x + 50.0f <= half; x += 100.0f)
      b.Box(CVector3f(x, top, -thick), CVector3f(x + 50.0f, top + 40.0f, -thick + 20.0f),
            Band(0.02f, 0.12f));
  } else if (Named(name, "Tower")) {
    b.Prism(0, 0, 115.0f, 0, height * 0.75f, 12, stone);
    b.Prism(0, 0, 130.0f, height * 0.75f, height * 0.8f, 12, stone);
    b.Cone(0, 0, 135.0f, height * 0.8f, height * 1.2f, 12, stone);
  } else if (Named(name, "Gate")) {
    const float h = 420.0f;
    b.Box(CVector3f(-160, 0, -40), CVector3f(-100, h, 40), stone);
    b.Box(CVector3f(100, 0, -40), CVector3f(160, h, 40), stone);
    b.Box(CVector3f(-100, h * 0.65f, -40), CVector3f(100, h, 40), stone);
    b.Cone(-130, 0, 50, h, h + 120, 8, stone);
    b.Cone(130, 0, 50, h, h + 120, 8, stone);
  } else if (Named(name, "Keep")) {
    const float half = base * 0.5f, wall = height * 0.65f;
    const Mapping sandstone = Band(0.52f, 0.98f);
    b.Box(CVector3f(-half, 0, -half), CVector3f(half, wall, half), sandstone);
    b.Cone(0, 0, half * 1.5f, wall, height, 4, stone, kTau / 8);
    b.Prism(half * 0.7f, half * 0.7f, half * 0.25f, 0, wall * 1.15f, 8, sandstone);
  } else if (Named(name, "StepStraight")) {
    // A flight of stairs 80 deep, as long as the base, rising to its height at its +x end in
    // steps of 20.
    const float half = base * 0.5f, depth = 40.0f;
    const int steps = std::max(1, static_cast<int>(height / 20.0f));
    for (int i = 0; i < steps; ++i) {
      const float x0 = -half + base * static_cast<float>(i) / static_cast<float>(steps);
      b.Box(CVector3f(x0, 0, -depth), CVector3f(half, height * static_cast<float>(i + 1) / static_cast<float>(steps), depth),
            stone);
    }
  } else if (Named(name, "Pond")) {
    // A flat sheet of water, five-sixths as deep as it is wide.
    Mapping water;
    water.unitsPerRepeat = 400.0f;
    const float half = base * 0.5f;
    b.Box(CVector3f(-half, 0, -half * 5.0f / 6.0f), CVector3f(half, 2.0f, half * 5.0f / 6.0f), water);
  } else if (Named(name, "Camp")) {
    // A ring of soldiers' tents round a larger one, each a ridge of canvas; a tent stands about
    // twice as tall as a man, the middle one half as tall again. The striped canvas is wrapped
    // once round each tent, from its peak down to the ground.
    const Mapping canvas = Band(0.02f, 0.98f);
    const float tent = height * 0.4f;
    b.Cone(0, 0, tent * 0.9f, 0, tent * 1.5f, 6, canvas);
    for (int i = 0; i < 6; ++i) {
      const float a = kTau * static_cast<float>(i) / 6.0f;
      b.Cone(base * 0.5f * std::cos(a), base * 0.5f * std::sin(a), tent * 0.6f, 0, tent, 4, canvas,
             kTau / 8);
    }
  } else if (Named(name, "Flag")) {
    // A pole with its cloth at the top, flying to +x. The frames of a waving flag are numbered
    // at the name's end (_00 .. _04): the cloth's strips swing one step further each frame.
    const float pole = std::max(1.5f, base * 0.06f);
    b.Prism(0, 0, pole, 0, height, 6, Mapping{});
    const size_t dot = name.rfind('.');
    const int nFrame = dot != std::string::npos && dot > 0 && std::isdigit(static_cast<unsigned char>(name[dot - 1]))
                           ? name[dot - 1] - '0'
                           : 0;
    const float w = height * 0.45f, h = height * 0.3f, top = height * 0.97f;
    constexpr int kStrips = 4;
    Mapping cloth;
    cloth.fitCloth = true;
    cloth.x0 = pole;
    cloth.x1 = pole + w;
    cloth.y0 = top - h;
    cloth.y1 = top;
    for (int i = 0; i < kStrips; ++i) {
      const float x0 = w * static_cast<float>(i) / kStrips, x1 = w * static_cast<float>(i + 1) / kStrips;
      const float swing = 0.08f * w * static_cast<float>(i) *
                          std::sin(kTau * (static_cast<float>(nFrame) / 5.0f + 0.25f * static_cast<float>(i)));
      b.Box(CVector3f(pole + x0, top - h, swing - 0.8f), CVector3f(pole + x1, top, swing + 0.8f), cloth);
    }
  } else if (Named(name, "Ford")) {
    // Stepping stones across the river, the middle one highest.
    for (int i = -3; i <= 3; ++i) {
      const float x = i * 110.0f, z = (i % 2) * 14.0f;
      const float h = i == 0 ? 70.0f : 30.0f + 8.0f * static_cast<float>((i + 3) % 3);
      b.Box(CVector3f(x - 24, 0, z - 24), CVector3f(x + 24, h, z + 24), stone);
    }
  } else if (Named(name, "House")) {
    // Plastered, timber-framed walls from the texture's lower half under a thatched roof from
    // its upper half.
    const float half = base * 0.5f, wall = height * 0.55f;
    b.Box(CVector3f(-half, 0, -half * 0.7f), CVector3f(half, wall, half * 0.7f), Band(0.52f, 0.98f));
    b.Cone(0, 0, half * 1.5f, wall, height, 4, Band(0.02f, 0.46f), kTau / 8);
  } else {
    Pyramid p;
    p.base = base;
    p.height = height;
    BuildPyramid(mesh, p);
    return;
  }
  b.Build(mesh);
}

}  // namespace sampledata
