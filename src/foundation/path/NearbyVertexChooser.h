// Chooses the highway vertex of each cell of a path map for its nearby-vertex table. A cell's
// candidates are the (up to) n graph vertices nearest to its centre (nearest first, later ids
// first among equals) that lie closer than a radius (strict); the path finder is run from the
// centre to each, and the one whose route costs least wins, the earlier candidate on equal
// costs. A cell with no route to any candidate has none.
//
// Running the path finder for every candidate of every cell is what makes a table slow, and most
// of those searches cannot change the answer. One flood from all vertices at once gives every
// cell its n cheapest vertices and their costs; a route from a cell to a vertex costs at least
// what the flood gives the cheapest of the cell's neighbours for that vertex (the first step is
// not counted in a route's cost). The candidates are searched cheapest bound first, and a
// candidate whose bound exceeds the best route found so far is not searched: the answer is the
// one every search would give, at about one search per cell.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/geometry/Point2i.h"

class CPathFinder;
class CPathMapInformation;

class CNearbyVertexChooser {
 public:
  // Reads the map's grid and graph, which must not change while the chooser is used, and floods
  // the map from the vertices.
  CNearbyVertexChooser(CPathMapInformation& map, int nCandidates, int nRadius);
  CNearbyVertexChooser(const CNearbyVertexChooser&) = delete;
  CNearbyVertexChooser& operator=(const CNearbyVertexChooser&) = delete;

  // The id of the chosen vertex of the cell with this index, -1 when it has none (an impassable
  // cell has none). The finder searches with the given limit.
  int32_t Choose(int nCell, CPathFinder& finder, int nSearchLimit);
  // The same choice made as it is defined: every candidate searched in turn. Many times slower;
  // it is what Choose is checked against.
  static int32_t ChooseBySearchingEach(CPathMapInformation& map, int nCell, CPathFinder& finder,
                                       int nCandidates, int nRadius, int nSearchLimit);

 private:
  struct SVertex {
    int32_t id;
    CPoint2i pos;
    int32_t cell;    // the cell index the flood starts from; -1 when the flood cannot
    bool searched;   // off the flood (its cell lies outside the grid) but reachable by a search
  };
  void BuildBuckets();
  void Flood();
  // At most the cost of any route from the cell to the vertex; a huge value when none exists.
  double LowerBound(int nCell, const CPoint2i& cell, size_t nVertex) const;
  // The flood's cost of the vertex at a cell: its own when the cell holds it, the cell's
  // dearest when the cell is full, else none.
  double FloodCost(int nCell, size_t nVertex) const;
  // Whether a step from the cell in direction d (0 N, clockwise) may be taken; m_aSteps holds
  // the answers.
  bool CanStepFrom(int x, int y, int d) const;
  bool IsOpen(int x, int y) const {
    return x >= 0 && y >= 0 && x < m_nColumns && y < m_nRows &&
           m_aOpen[static_cast<size_t>(y) * static_cast<size_t>(m_nColumns) +
                   static_cast<size_t>(x)] != 0;
  }

  CPathMapInformation& m_map;
  int m_nCandidates;
  int64_t m_nRadius;
  int m_nColumns = 0;
  int m_nRows = 0;
  std::vector<uint8_t> m_aOpen;     // per cell (row-major): a search may enter it
  std::vector<uint8_t> m_aCode;     // per cell: its code
  std::vector<uint8_t> m_aInBounds;  // per cell: inside the map's bounds
  std::vector<uint8_t> m_aSteps;    // per cell: bit d set when a step in direction d may be taken
  std::vector<SVertex> m_aVertices;  // in id order
  // Square buckets of the radius's side: the vertices of bucket b are m_aBucketVertices
  // [m_aBucketStart[b], m_aBucketStart[b + 1]).
  CPoint2i m_BucketOrigin;
  int64_t m_nBucketSize = 1;
  int m_nBucketColumns = 0;
  int m_nBucketRows = 0;
  std::vector<uint32_t> m_aBucketStart;
  std::vector<uint32_t> m_aBucketVertices;
  // The flood: per cell up to m_nCandidates vertices (indices into m_aVertices) with their
  // costs, cheapest first.
  std::vector<uint8_t> m_aFloodCount;
  std::vector<uint32_t> m_aFloodVertex;
  std::vector<double> m_aFloodCost;
  struct SCandidate {
    double bound;
    int rank;
    size_t vertex;
  };
  std::vector<SCandidate> m_aCandidates;
};
