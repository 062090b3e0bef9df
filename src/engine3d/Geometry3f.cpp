/*
 * Finds closest pairs by minimising a squared distance that is quadratic in the ray, segment or
 * triangle parameters. Each solver tries the unconstrained minimum first and, when that is out of
 * range or the directions are dependent, falls back to points on the border of the range. The
 * ray-triangle query reuses the ray-segment and point-triangle solvers, and the hit test rests on
 * that query. The 2D overlap test is separate and works on edge normals alone.
 */
#include "engine3d/Geometry3f.h"

#include <algorithm>
#include <cmath>

namespace {

// Gram determinants below this make two or three directions count as parallel.
constexpr double kParallel = 0.00001;

struct Vec {
  double x, y, z;
};

Vec ToVec(const CVector3f& v) { return {v.x, v.y, v.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(const Vec& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vec operator-(const Vec& a) { return {-a.x, -a.y, -a.z}; }
double Dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

// The parameter in [0, 1] of the segment point nearest to base + 0 (base relative to the point).
double NearestOnSegment(const Vec& base, const Vec& edge) {
  // Minimises |base + s edge|^2, whose slope is zero at s = -(edge . base) / (edge . edge); a
  // zero-length edge has only its start, s = 0.
  const double ee = Dot(edge, edge);
  return ee > 0.0 ? Clamp01(-Dot(edge, base) / ee) : 0.0;
}
// The parameter >= 0 of the ray point nearest to the point -base.
double NearestOnRay(const Vec& base, const Vec& dir) {
  // A minimum behind the ray's start is pulled to 0; a zero direction leaves just the origin.
  const double dd = Dot(dir, dir);
  return dd > 0.0 ? std::max(0.0, -Dot(dir, base) / dd) : 0.0;
}

struct RaySeg {
  double dist, t, s;
};

// diff = ray origin - segment origin.
RaySeg RaySegment(const Vec& diff, const Vec& dir, const Vec& edge) {
  auto at = [&](double t, double s) {
    const Vec d = diff + dir * t - edge * s;
    return RaySeg{Dot(d, d), t, s};
  };
  const double a00 = Dot(dir, dir);
  const double a01 = -Dot(dir, edge);
  const double a11 = Dot(edge, edge);
  const double b0 = Dot(dir, diff);
  const double b1 = -Dot(edge, diff);
  const double det = a00 * a11 - a01 * a01;
  if (std::fabs(det) < kParallel) {
    // Parallel: the segment end farthest along the ray is as near as any point of the segment.
    const double s = a01 < 0.0 ? 1.0 : 0.0;
    return at(NearestOnRay(diff - edge * s, dir), s);
  }
  // Both slopes set to zero and solved by Cramer's rule. For a ray from the origin along (1, 0, 0)
  // and a segment from (2, -1, 1) with edge (0, 2, 0), det is 4, t is 2 and s is 0.5, at squared
  // distance 1.
  const double t = (a01 * b1 - a11 * b0) / det;
  const double s = (a01 * b0 - a00 * b1) / det;
  if (t >= 0.0 && s >= 0.0 && s <= 1.0) return at(t, s);
  // The minimum of the convex distance lies on the border of the parameter strip.
  RaySeg best = at(0.0, NearestOnSegment(diff, -edge));
  // The candidate above took the border t = 0, with the edge negated because the difference
  // subtracts it; the next two take s = 0 and s = 1.
  RaySeg c = at(NearestOnRay(diff, dir), 0.0);
  if (c.dist < best.dist) best = c;
  c = at(NearestOnRay(diff - edge, dir), 1.0);
  if (c.dist < best.dist) best = c;
  return best;
}

struct PtTri {
  double dist, s, t;
};

// base = triangle origin - point.
PtTri PointTriangle(const Vec& base, const Vec& e0, const Vec& e1) {
  auto at = [&](double s, double t) {
    const Vec d = base + e0 * s + e1 * t;
    return PtTri{Dot(d, d), s, t};
  };
  const double a00 = Dot(e0, e0);
  const double a01 = Dot(e0, e1);
  const double a11 = Dot(e1, e1);
  const double b0 = Dot(e0, base);
  const double b1 = Dot(e1, base);
  const double det = a00 * a11 - a01 * a01;
  // det is 0 when the edges are parallel or one has no length; the edge candidates below still
  // answer then.
  if (det > 0.0) {
    const double s = (a01 * b1 - a11 * b0) / det;
    const double t = (a01 * b0 - a00 * b1) / det;
    if (s >= 0.0 && t >= 0.0 && s + t <= 1.0) return at(s, t);
  }
  PtTri best = at(NearestOnSegment(base, e0), 0.0);
  PtTri c = at(0.0, NearestOnSegment(base, e1));
  if (c.dist < best.dist) best = c;
  // The third edge runs from the end of e0 to the end of e1, so u = 0.25 means s = 0.75 and t =
  // 0.25.
  const double u = NearestOnSegment(base + e0, e1 - e0);
  c = at(1.0 - u, u);
  if (c.dist < best.dist) best = c;
  return best;
}

}  // namespace

void ComputeAxisAlignedBox(const CVector3f* pPoints, int n, CVector3f& vMin, CVector3f& vMax) {
  if (!pPoints || n <= 0) {
    vMin = vMax = CVector3f();
    return;
  }
  vMin = vMax = pPoints[0];
  for (int i = 1; i < n; ++i) {
    const CVector3f& p = pPoints[i];
    vMin.x = std::min(vMin.x, p.x);
    vMin.y = std::min(vMin.y, p.y);
    vMin.z = std::min(vMin.z, p.z);
    vMax.x = std::max(vMax.x, p.x);
    vMax.y = std::max(vMax.y, p.y);
    vMax.z = std::max(vMax.z, p.z);
  }
}

float SqrDistRaySegment(const CVector3f& rayOrigin, const CVector3f& rayDir,
                        const CVector3f& segOrigin, const CVector3f& segEdge, float* pfRayT,
                        float* pfSegT) {
  const RaySeg r = RaySegment(ToVec(rayOrigin) - ToVec(segOrigin), ToVec(rayDir), ToVec(segEdge));
  if (pfRayT) *pfRayT = static_cast<float>(r.t);
  if (pfSegT) *pfSegT = static_cast<float>(r.s);
  return static_cast<float>(std::fabs(r.dist));
}

float SqrDistPointTriangle(const CVector3f& pt, const CVector3f& triOrigin, const CVector3f& edge0,
                           const CVector3f& edge1, float* pfS, float* pfT) {
  const PtTri r = PointTriangle(ToVec(triOrigin) - ToVec(pt), ToVec(edge0), ToVec(edge1));
  if (pfS) *pfS = static_cast<float>(r.s);
  if (pfT) *pfT = static_cast<float>(r.t);
  return static_cast<float>(std::fabs(r.dist));
}

float SqrDistRayTriangle(const CVector3f& rayOrigin, const CVector3f& rayDir,
                         const CVector3f& triOrigin, const CVector3f& edge0, const CVector3f& edge1,
                         float* pfRayT, float* pfS, float* pfT) {
  const Vec diff = ToVec(rayOrigin) - ToVec(triOrigin);
  const Vec dir = ToVec(rayDir);
  const Vec e0 = ToVec(edge0);
  const Vec e1 = ToVec(edge1);
  // Minimise |diff + r dir - s e0 - t e1|^2: the Gram matrix of (dir, -e0, -e1).
  const Vec c[3] = {dir, -e0, -e1};
  double g[3][3];
  double rhs[3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) g[i][j] = Dot(c[i], c[j]);
    rhs[i] = -Dot(c[i], diff);
  }
  // The first row of cofactors also yields the determinant; the matrix is symmetric, so cof01 and
  // cof02 serve for their mirrored entries too.
  const double cof00 = g[1][1] * g[2][2] - g[1][2] * g[2][1];
  const double cof01 = g[1][2] * g[2][0] - g[1][0] * g[2][2];
  const double cof02 = g[1][0] * g[2][1] - g[1][1] * g[2][0];
  const double det = g[0][0] * cof00 + g[0][1] * cof01 + g[0][2] * cof02;
  bool originCandidate = true;
  double r = 0.0, s = 0.0, t = 0.0;
  // Captures r, s and t by reference, so it hands out the values they hold when it is called.
  auto finish = [&](double dist) {
    if (pfRayT) *pfRayT = static_cast<float>(r);
    if (pfS) *pfS = static_cast<float>(s);
    if (pfT) *pfT = static_cast<float>(t);
    return static_cast<float>(std::fabs(dist));
  };
  if (std::fabs(det) >= kParallel) {
    // The symmetric inverse by cofactors.
    const double cof11 = g[0][0] * g[2][2] - g[0][2] * g[2][0];
    const double cof12 = g[0][1] * g[2][0] - g[0][0] * g[2][1];
    const double cof22 = g[0][0] * g[1][1] - g[0][1] * g[1][0];
    r = (cof00 * rhs[0] + cof01 * rhs[1] + cof02 * rhs[2]) / det;
    s = (cof01 * rhs[0] + cof11 * rhs[1] + cof12 * rhs[2]) / det;
    t = (cof02 * rhs[0] + cof12 * rhs[1] + cof22 * rhs[2]) / det;
    // Three independent directions span space, so the distance here is 0 up to rounding: the ray
    // pierces the triangle. From (0.25, 0.25, 1) along (0, 0, -1), with edges (1, 0, 0) and (0, 1,
    // 0) at the origin, r is 1 and s and t are 0.25.
    if (r >= 0.0 && s >= 0.0 && t >= 0.0 && s + t <= 1.0) {
      const Vec d = diff + dir * r - e0 * s - e1 * t;
      return finish(Dot(d, d));
    }
    // With the free minimum ahead of the origin the constrained one is not on the face r = 0.
    originCandidate = r < 0.0;
  }
  RaySeg edge = RaySegment(diff, dir, e0);
  double best = edge.dist;
  r = edge.t;
  s = edge.s;
  t = 0.0;
  edge = RaySegment(diff, dir, e1);
  if (edge.dist < best) {
    best = edge.dist;
    r = edge.t;
    s = 0.0;
    t = edge.s;
  }
  // The edge opposite the origin corner starts at e0, so diff shifts by e0; its parameter u maps
  // to s = 1 - u, t = u.
  edge = RaySegment(diff - e0, dir, e1 - e0);
  if (edge.dist < best) {
    best = edge.dist;
    r = edge.t;
    s = 1.0 - edge.s;
    t = edge.s;
  }
  if (originCandidate) {
    // PointTriangle wants triangle origin minus point, the reverse of diff.
    const PtTri pt = PointTriangle(-diff, e0, e1);
    if (pt.dist < best) {
      best = pt.dist;
      r = 0.0;
      s = pt.s;
      t = pt.t;
    }
  }
  return finish(best);
}

bool IntersectRayTriangle(const CVector3f& rayOrigin, const CVector3f& rayDir,
                          const CVector3f& triOrigin, const CVector3f& edge0,
                          const CVector3f& edge1, CVector3f& point) {
  float t = 0.0f;
  const float dist =
      SqrDistRayTriangle(rayOrigin, rayDir, triOrigin, edge0, edge1, &t, nullptr, nullptr);
  // The limit applies to the squared distance, so it allows a gap of about 0.000001; a miss leaves
  // point untouched.
  if (dist > 1e-12f) return false;
  point = rayOrigin + rayDir * t;
  return true;
}

namespace {

// An edge of `a` with all of `b` strictly on its outer side.
bool EdgeSeparates(const CVector2f a[3], const CVector2f b[3]) {
  // i0 trails i1, which visits the edges 2-0, 0-1 and 1-2.
  for (int i0 = 2, i1 = 0; i1 < 3; i0 = i1, ++i1) {
    // The edge turned a quarter clockwise: (0, 0) to (1, 0) gives (0, -1), pointing below the
    // edge.
    const CVector2f dir(a[i1].y - a[i0].y, a[i0].x - a[i1].x);
    int outside = 0;
    for (int j = 0; j < 3; ++j)
      if (dir.Dot(b[j] - a[i0]) > 0.0f) ++outside;
    if (outside == 3) return true;
  }
  return false;
}

}  // namespace

bool TrianglesOverlap2D(const CVector2f a[3], const CVector2f b[3]) {
  // The separating edge may belong to either triangle, so both orders are tested.
  return !EdgeSeparates(a, b) && !EdgeSeparates(b, a);
}
