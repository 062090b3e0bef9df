// Point-set and distance queries of the 3D engine (picking, culling, ground decals), and the 2D
// triangle overlap test.
//
// Rays are origin + t dir with t >= 0 (dir need not be unit), segments origin + s edge with
// 0 <= s <= 1, triangles origin + s edge0 + t edge1 with s, t >= 0 and s + t <= 1. The queries
// answer squared distances; the work is done in double and every result is stored as a float,
// so a ray through a triangle far from the origin still meets it at distance 0.
#pragma once

#include "engine3d/Vector2f.h"
#include "engine3d/Vector3f.h"

// The axis-aligned box of the first n points (both corners start at the first point); no
// points give the zero box.
void ComputeAxisAlignedBox(const CVector3f* pPoints, int n, CVector3f& vMin, CVector3f& vMax);

// Squared distance between a ray and a segment, with the ray and segment parameters of the
// closest pair. Directions whose Gram determinant is below 0.00001 count as parallel; the pair
// is then taken at the segment end that lies farthest along the ray.
float SqrDistRaySegment(const CVector3f& rayOrigin, const CVector3f& rayDir,
                        const CVector3f& segOrigin, const CVector3f& segEdge, float* pfRayT,
                        float* pfSegT);

// Squared distance between a point and a triangle, with the two edge parameters of the closest
// triangle point.
float SqrDistPointTriangle(const CVector3f& pt, const CVector3f& triOrigin, const CVector3f& edge0,
                           const CVector3f& edge1, float* pfS, float* pfT);

// Squared distance between a ray and a triangle, with the ray parameter and the two edge
// parameters of the closest pair. A ray parallel to the triangle (Gram determinant below
// 0.00001) or an unconstrained minimum outside the parameter domain takes the least of the ray's
// distances to the three edges and, where the ray parameter would be negative, of the origin's
// distance to the triangle.
float SqrDistRayTriangle(const CVector3f& rayOrigin, const CVector3f& rayDir,
                         const CVector3f& triOrigin, const CVector3f& edge0, const CVector3f& edge1,
                         float* pfRayT, float* pfS, float* pfT);

// True when the ray meets the triangle (squared distance at most 1e-12); the point is then
// origin + t dir.
bool IntersectRayTriangle(const CVector3f& rayOrigin, const CVector3f& rayDir,
                          const CVector3f& triOrigin, const CVector3f& edge0,
                          const CVector3f& edge1, CVector3f& point);

// Two triangles overlap unless an edge of either separates them: for the edge from vertex i-1 to
// vertex i, all three vertices of the other triangle lie strictly on the side the direction
// (y_i - y_{i-1}, x_{i-1} - x_i) points to. That side is the outside of a counter-clockwise
// triangle (x right, y up), so both triangles must wind counter-clockwise. Touching triangles
// overlap.
bool TrianglesOverlap2D(const CVector2f a[3], const CVector2f b[3]);
