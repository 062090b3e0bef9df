/*
 * Finds walking routes over a battlefield grid: a straight line where the path map allows one,
 * otherwise a route over a graph of nodes placed beside obstacles and at crossings. Read loads the
 * path map, graph and tables from a block, while Init places the nodes afresh and can build
 * tables. The run tables and the precomputed route table are addressed by node id minus one, so
 * graph and grid must stand before a table is read or built. GetPath draws on all of them, adds
 * temporary nodes for end cells that have none, and takes them out again. Its caches hold results
 * that follow from graph, grid and tables, so a change to those must empty them.
 */
#include "battlefield/BattlePathController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <limits>
#include <vector>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"

namespace {

constexpr int32_t kBlockVersion = 6;
// Both limits bound queues that drop their oldest entry when full. GetPath walks each queue from
// end to end on a query, so a larger limit also makes a miss dearer.
constexpr size_t kFoundPathCacheSize = 10;
constexpr size_t kFailedQueryCacheSize = 100;

// Row r lies in the first run whose cumulative length exceeds r; null when the runs end first.
template <class T, class Length>
const T* FindRun(const std::vector<T>& line, int row, Length length) {
  // A row above the grid would otherwise match the first run, because any positive sum exceeds a
  // negative number.
  if (row < 0) return nullptr;
  int64_t sum = 0;
  for (const T& e : line) {
    sum += length(e);
    // With runs of 3, 2 and 5 rows, row 3 passes the first run (3 is not above 3) and stops at the
    // second (5 is), which covers rows 3 and 4. Row 10 finds nothing.
    if (sum > row) return &e;
  }
  return nullptr;
}

// Bit 0 of a line-is-free entry says whether the line is free and the upper 15 bits hold the
// number of rows: 11 is 5 free rows, 10 is 5 blocked ones.
uint32_t HighTrafficLength(uint16_t e) { return e >> 1; }
// A vicinity entry keeps the node id in its low nine bits and the row count in bits 16 to 23, so
// one run covers at most 255 rows.
uint32_t VicinityLength(uint32_t e) { return (e >> 16) & 0xFF; }
// A node-finding entry packs the node id into bits 0 to 9 and the row count into bits 10 to 19.
uint32_t NodeFindingLength(uint32_t e) { return (e >> 10) & 0x3FF; }

// Values down one line as runs: a run starts at the first row and wherever the value changes.
// Runs are cut at nMaxLength rows.
template <class F>
std::vector<std::pair<uint32_t, uint32_t>> MakeRuns(int nRows, uint32_t nMaxLength, F value) {
  std::vector<std::pair<uint32_t, uint32_t>> runs;
  for (int y = 0; y < nRows; ++y) {
    const uint32_t v = value(y);
    // A run that has reached nMaxLength is followed by another with the same value, so the length
    // still fits its bit field. Five equal rows with a limit of 2 become runs of 2, 2 and 1;
    // FindRun adds lengths up and does not notice the cut.
    if (!runs.empty() && runs.back().first == v && runs.back().second < nMaxLength)
      ++runs.back().second;
    else
      runs.push_back({v, 1});
  }
  return runs;
}

// Reads a table body (nodes with their lines) from memory.
class CTableParser {
 public:
  // Only a reference to the bytes is kept, so the vector must outlive the parser and must not
  // change while it is in use.
  CTableParser(const std::vector<uint8_t>& bytes) : m_Bytes(bytes) {}
  bool Byte(uint8_t& v) {
    if (m_nAt + 1 > m_Bytes.size()) return false;
    v = m_Bytes[m_nAt++];
    return true;
  }
  bool Short(int16_t& v) {
    if (m_nAt + 2 > m_Bytes.size()) return false;
    // Copied byte by byte, since a presence byte can put the 16-bit values at odd offsets where a
    // direct load would be misaligned.
    std::memcpy(&v, &m_Bytes[m_nAt], 2);
    m_nAt += 2;
    return true;
  }
  bool Entry(uint32_t& v, size_t nBytes) {
    if (m_nAt + nBytes > m_Bytes.size()) return false;
    // Cleared first because a two-byte entry fills only part of v.
    v = 0;
    std::memcpy(&v, &m_Bytes[m_nAt], nBytes);
    m_nAt += nBytes;
    return true;
  }
  size_t Left() const { return m_Bytes.size() - m_nAt; }
  // Bytes consumed so far. ReadRunTable uses it after parsing to set the file position just behind
  // the table.
  size_t m_nAt = 0;

 private:
  const std::vector<uint8_t>& m_Bytes;
};

// The table body: per node a presence byte, then its lines (int16 count, entries). Counts are
// checked against the bytes left and against the most runs a line can hold.
template <class T>
bool ParseTable(CTableParser& p, int nNodes, int nLines, int nMaxRuns, size_t nEntryBytes,
                bool bWidenShort, CPathRunTable<T>& table) {
  // Each node takes at least its presence byte, so a node count above the bytes left cannot be
  // met. Testing this before the assign keeps a short file from causing a large allocation; a
  // negative count turns into a huge unsigned one and is refused too.
  if (static_cast<size_t>(nNodes) > p.Left()) return false;
  table.m_aNodes.assign(static_cast<size_t>(nNodes), {});
  for (int n = 0; n < nNodes; ++n) {
    uint8_t present = 0;
    if (!p.Byte(present)) return false;
    if (!present) continue;
    // Each line takes at least its two-byte count, so this bounds the resize below in the same
    // way.
    if (static_cast<uint64_t>(nLines) * 2u > p.Left()) return false;
    auto& lines = table.m_aNodes[static_cast<size_t>(n)];
    lines.resize(static_cast<size_t>(nLines));
    for (auto& line : lines) {
      int16_t count = 0;
      // The count is signed in the file, so a negative one is refused before it is used as a size.
      // The product is formed in 64 bits and compared with what is left, which also means that the
      // Entry calls below cannot run out of bytes.
      if (!p.Short(count) || count < 0 || count > nMaxRuns ||
          static_cast<uint64_t>(count) * nEntryBytes > p.Left())
        return false;
      line.resize(static_cast<size_t>(count));
      for (T& e : line) {
        uint32_t v = 0;
        p.Entry(v, nEntryBytes);
        // A two-byte vicinity entry holds the node id alone: it covers one row.
        if (bWidenShort) v = (v & 0xFFFFu) | (1u << 16);
        e = static_cast<T>(v);
      }
    }
  }
  return true;
}

template <class T>
bool WriteTableBody(CFileStream& fs, const CPathRunTable<T>& table) {
  // An absent table is this single zero byte. In the lines below the write stands before "&& ok",
  // so writing goes on after a failure and the failure is still reported at the end.
  bool ok = fs.WriteValue<uint8_t>(table.m_bPresent ? 1 : 0);
  if (!table.m_bPresent) return ok;
  for (const auto& lines : table.m_aNodes) {
    // A node without lines, such as an id that has no vertex, is stored as a zero byte with
    // nothing after it; ParseTable leaves its lines empty again.
    ok = fs.WriteValue<uint8_t>(lines.empty() ? 0 : 1) && ok;
    for (const auto& line : lines) {
      ok = fs.WriteValue<int16_t>(static_cast<int16_t>(line.size())) && ok;
      if (!line.empty()) ok = fs.Write(line.data(), line.size() * sizeof(T)) && ok;
    }
  }
  return ok;
}

// The optional text dumps of the builders.
class CDump {
 public:
  // Opening with "w" replaces the dump of an earlier build. If the file cannot be opened the
  // pointer stays null and printing does nothing, so a build does not depend on a writable
  // directory.
  explicit CDump(const char* pszName) : m_pFile(std::fopen(pszName, "w")) {}
  ~CDump() {
    if (m_pFile) {
      std::fflush(m_pFile);
      std::fclose(m_pFile);
    }
  }
  CDump(const CDump&) = delete;
  CDump& operator=(const CDump&) = delete;
  template <class... A>
  void Print(const char* pszFormat, A... args) {
    if (m_pFile) std::fprintf(m_pFile, pszFormat, args...);
  }
  // A call with text alone picks this overload over the template, so the text is written as it
  // stands and a percent sign in it is not taken as a format.
  void Print(const char* psz) {
    if (m_pFile) std::fputs(psz, m_pFile);
  }
  bool IsOpen() const { return m_pFile != nullptr; }

 private:
  std::FILE* m_pFile;
};

// The differences are taken as doubles, so distant coordinates do not overflow an int. Edge
// lengths and nearest-node comparisons both use the rounded value: (0,0) to (3,4) gives 5.
int RoundedDistance(const CPoint2i& a, const CPoint2i& b) {
  const double dx = static_cast<double>(b.m_nX) - a.m_nX;
  const double dy = static_cast<double>(b.m_nY) - a.m_nY;
  return RoundToInt(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

CBattlePathController::~CBattlePathController() { Release(); }

// Empties everything that hangs on graph or grid. Read calls it before loading and again on
// failure, so a refused block leaves an empty controller and not a mixture of two.
void CBattlePathController::Release() {
  m_anRegions.clear();
  m_VicinityDB.Clear();
  m_LineIsFreeDB.Clear();
  m_NodeFindingDB.Clear();
  RemoveTemporaryNodes();
  m_Graph.Clear();
  m_lstCrossingsA.RemoveAll();
  m_lstCrossingsB.RemoveAll();
  m_lstBorderPoints.RemoveAll();
  m_nBuiltNodeCount = 0;
  m_BuiltGridSize = CSize2i();
  m_PathMap.Release();
  m_PathMap.m_OpenBands.RemoveAll();
  InvalidateCaches();
}

// Cached routes, noted failures and remembered searches all depend on the permanent nodes and the
// grid, so the three are dropped together. Keeping one would let GetPath return a route through
// nodes or cells that have since changed.
void CBattlePathController::InvalidateCaches() {
  m_FoundPaths.clear();
  m_FailedQueries.clear();
  m_SearchMemo.Clear();
}

bool CBattlePathController::Read(CFileStream& fs) {
  Release();
  int32_t version = 0;
  if (!fs.ReadInt(version)) {
    LogMessage(LOG_WARNING, "CBattlePathController::Read - the block is cut short\n");
    return false;
  }
  // Stored before the tables are read, because SkipEmbeddedPrefix and the vicinity reader choose
  // the layout by this member.
  m_nBlockVersion = version;
  // Path map and graph come first in the block, and must, since the table readers take their node,
  // column and row counts from them.
  bool ok = m_PathMap.Read(fs);
  if (ok && !m_Graph.Read(fs)) {
    LogMessage(LOG_WARNING, "CBattlePathController::Read - the node graph is damaged\n");
    ok = false;
  }
  // Table entries have only nine or ten bits for a node id, so a graph with larger ids could not
  // be matched to its tables.
  if (ok && m_Graph.GetMaxVertexID() > PATHNODE_MAX_ID) {
    LogMessage(
        LOG_WARNING,
        "CBattlePathController::Read - a graph with node id %d is refused (at most %d nodes)\n",
        m_Graph.GetMaxVertexID(), PATHNODE_MAX_ID);
    ok = false;
  }
  ok = ok && m_lstTemporaryNodes.Read(fs);
  // Version 1 has no crossing lists. Reading them regardless would take bytes of whatever follows
  // and shift everything after them.
  const bool crossings = version == 0 || (version >= 2 && version <= 6);
  if (ok && crossings) ok = m_lstCrossingsA.Read(fs) && m_lstCrossingsB.Read(fs);
  if (ok && version == 0) ok = ReadTable16(fs, m_LineIsFreeDB, false, "line-is-free");
  if (ok && version == 6) ok = m_lstBorderPoints.Read(fs);
  // These versions hold the three tables in the order node-finding, line-is-free, vicinity, the
  // order in which Write puts them down. The && chain stops at the first failure, as the next
  // table's start is then unknown.
  if (ok && version >= 3 && version <= 6)
    ok = ReadNodeFindingDB(fs, false) && ReadLineIsFreeDB(fs, false) && ReadVicinityDB(fs, false);
  if (!ok) {
    LogMessage(LOG_WARNING, "CBattlePathController::Read - the block of version %d is refused\n",
               version);
    Release();
    return false;
  }
  m_lstCrossingsA.RemoveDuplicates();
  m_lstCrossingsB.RemoveDuplicates();
  // GetPath pairs the two lists by position, so entries of B beyond the length of A have no
  // partner. With 3 in A and 5 in B the last two of B go.
  while (m_lstCrossingsB.GetCount() > m_lstCrossingsA.GetCount())
    m_lstCrossingsB.m_lstValues.pop_back();
  // Notes the node count and grid size that the loaded data belongs to, as Init and
  // BuildPreComputedPaths do after their work.
  m_nBuiltNodeCount = m_Graph.GetVertexCount();
  m_BuiltGridSize = CSize2i(m_PathMap.GetColumns(), m_PathMap.GetRows());
  return true;
}

bool CBattlePathController::Write(CFileStream& fs) const {
  // The block is written in the newest layout whatever version was read, so the order of the
  // writes below must match the version 6 branches of Read. Each part is attempted even after an
  // earlier one failed, and one failure makes the answer false.
  bool ok = fs.WriteInt(kBlockVersion);
  ok = m_PathMap.Write(fs) && ok;
  ok = m_Graph.Write(fs) && ok;
  ok = const_cast<CIntList&>(m_lstTemporaryNodes).Write(fs) && ok;
  ok = const_cast<CIntList&>(m_lstCrossingsA).Write(fs) && ok;
  ok = const_cast<CIntList&>(m_lstCrossingsB).Write(fs) && ok;
  ok = m_lstBorderPoints.Write(fs) && ok;
  // Each embedded table starts with a word that readers skip.
  ok = fs.WriteInt(0) && WriteTableBody(fs, m_NodeFindingDB) && ok;
  ok = fs.WriteInt(0) && WriteTableBody(fs, m_LineIsFreeDB) && ok;
  ok = fs.WriteInt(0) && WriteTableBody(fs, m_VicinityDB) && ok;
  return ok;
}

namespace {
// Reads one run table: in a file of its own, a version word first (tables of other versions are
// skipped as absent); then the presence byte and the runs. A table that does not fit the file
// leaves `table` empty and the file where the table began.
template <class T>
bool ReadRunTable(CFileStream& fs, CPathRunTable<T>& table, int nNodes, int nLines, int nMaxRuns,
                  size_t nEntryBytes, bool bWidenShort, bool bStandAlone, const char* pszName) {
  if (bStandAlone) {
    int32_t version = 0;
    if (!fs.ReadInt(version)) {
      LogMessage(LOG_WARNING, "CBattlePathController - the %s database file is empty\n", pszName);
      table.Clear();
      return false;
    }
    if (version != 1) return true;
  }
  uint8_t present = 0;
  if (!fs.ReadValue(present)) {
    LogMessage(LOG_WARNING, "CBattlePathController - the %s database is cut short\n", pszName);
    table.Clear();
    return false;
  }
  // A stored absence is a valid result: the table in memory is emptied and the read counts as
  // successful.
  if (!present) {
    table.Clear();
    return true;
  }
  const uint32_t start = fs.GetPosition();
  // The length of a table is not stored, so all the rest of the file is taken into memory and the
  // parser finds where the table ends.
  std::vector<uint8_t> bytes(fs.GetRemaining());
  if (!bytes.empty() && !fs.Read(bytes.data(), bytes.size())) return false;
  CTableParser parser(bytes);
  // Parsed into a local table that is moved over only when complete, so a table cut off half-way
  // never reaches the member.
  CPathRunTable<T> read;
  read.m_bPresent = true;
  if (!ParseTable(parser, nNodes, nLines, nMaxRuns, nEntryBytes, bWidenShort, read)) {
    LogMessage(LOG_WARNING, "CBattlePathController - the %s database does not fit the file\n",
               pszName);
    table.Clear();
    fs.Seek(start);
    return false;
  }
  // Moves back from the end of the file to just behind this table, where the next item of the
  // block starts: a start of 100 and 40 parsed bytes give 140.
  fs.Seek(start + static_cast<uint32_t>(parser.m_nAt));
  table = std::move(read);
  return true;
}
}  // namespace

bool CBattlePathController::ReadTable16(CFileStream& fs, CPathRunTable<uint16_t>& table,
                                        bool bStandAlone, const char* pszName) {
  // The line-is-free table: one line per column, runs of rows.
  return ReadRunTable(fs, table, GetNodeCount(), GetColumns(), std::max(GetRows(), 0), 2, false,
                      bStandAlone, pszName);
}

bool CBattlePathController::ReadTable32(CFileStream& fs, CPathRunTable<uint32_t>& table, int nLines,
                                        int nMaxRuns, bool bStandAlone, bool bShortEntries,
                                        const char* pszName) {
  return ReadRunTable(fs, table, GetNodeCount(), nLines, nMaxRuns, bShortEntries ? 2 : 4,
                      bShortEntries, bStandAlone, pszName);
}

namespace {
// Inside a controller block: versions 0, 3 and 4 start with the presence byte, 5 and 6 with a
// word that is skipped; other versions hold no table. Answers whether a table follows.
bool SkipEmbeddedPrefix(CFileStream& fs, int32_t nVersion, bool& bFollows) {
  bFollows = nVersion == 0 || (nVersion >= 3 && nVersion <= 6);
  if (nVersion == 5 || nVersion == 6) {
    int32_t unused = 0;
    return fs.ReadInt(unused);
  }
  return true;
}
}  // namespace

// Searches are forgotten before anything is read, because a new table can change which route
// GetPath finds. This holds for all three readers, even when no table follows or the read fails.
// Success without a table is possible: for a version that has none the answer is true and the file
// does not move.
bool CBattlePathController::ReadNodeFindingDB(CFileStream& fs, bool bStandAlone) {
  ForgetSearches();
  bool follows = true;
  if (!bStandAlone && !SkipEmbeddedPrefix(fs, m_nBlockVersion, follows)) return false;
  if (!follows) return true;
  return ReadTable32(fs, m_NodeFindingDB, GetColumns(), std::max(GetRows(), 0), bStandAlone, false,
                     "node-finding");
}

bool CBattlePathController::ReadLineIsFreeDB(CFileStream& fs, bool bStandAlone) {
  ForgetSearches();
  bool follows = true;
  if (!bStandAlone && !SkipEmbeddedPrefix(fs, m_nBlockVersion, follows)) return false;
  if (!follows) return true;
  return ReadTable16(fs, m_LineIsFreeDB, bStandAlone, "line-is-free");
}

bool CBattlePathController::ReadVicinityDB(CFileStream& fs, bool bStandAlone) {
  ForgetSearches();
  bool follows = true;
  if (!bStandAlone && !SkipEmbeddedPrefix(fs, m_nBlockVersion, follows)) return false;
  if (!follows) return true;
  // Blocks up to version 4 hold vicinity entries of two bytes, newer blocks and files of their own
  // four. Reading with the wrong width would misplace all that comes after.
  const bool shortEntries = !bStandAlone && m_nBlockVersion >= 0 && m_nBlockVersion <= 4;
  return ReadTable32(fs, m_VicinityDB, PATH_VICINITY_WINDOW, PATH_VICINITY_WINDOW, bStandAlone,
                     shortEntries, "vicinity");
}

// A table in a file of its own starts with version 1, the one value for which ReadRunTable goes on
// to the table. The word before a table embedded by Write is 0 and is only skipped.
bool CBattlePathController::WriteNodeFindingDB(CFileStream& fs) const {
  return fs.WriteInt(1) && WriteTableBody(fs, m_NodeFindingDB);
}

bool CBattlePathController::WriteLineIsFreeDB(CFileStream& fs) const {
  return fs.WriteInt(1) && WriteTableBody(fs, m_LineIsFreeDB);
}

bool CBattlePathController::WriteVicinityDB(CFileStream& fs) const {
  return fs.WriteInt(1) && WriteTableBody(fs, m_VicinityDB);
}

CRect2i CBattlePathController::GetGridRect() const {
  return CRect2i(0, 0, GetColumns() - 1, GetRows() - 1);
}

// Gives the n by n window round a cell, pushed back inside the grid instead of cut. With 40
// columns and n = 5, a window whose right edge passes 39 becomes 35 to 39. If the grid is narrower
// than n the window still keeps its size and reaches past the grid. BuildVicinityDB and
// LookupVicinity must both take the window from here, since table lines and rows are counted from
// its corner.
CRect2i CBattlePathController::GetWindowRect(CPoint2i cell, int n) const {
  CRect2i r(0, 0, n - 1, n - 1);
  r.CenterOn(cell);
  if (r.m_nLeft < 0) {
    r.m_nLeft = 0;
    r.m_nRight = n - 1;
  } else if (r.m_nRight > GetColumns() - 1) {
    r.m_nRight = GetColumns() - 1;
    r.m_nLeft = GetColumns() - n;
  }
  if (r.m_nTop < 0) {
    r.m_nTop = 0;
    r.m_nBottom = n - 1;
  } else if (r.m_nBottom > GetRows() - 1) {
    r.m_nBottom = GetRows() - 1;
    r.m_nTop = GetRows() - n;
  }
  return r;
}

bool CBattlePathController::IsLineFreeFromNode(int32_t nNode, CPoint2i cell) const {
  if (nNode == PATHNODE_NONE || !m_LineIsFreeDB.m_bPresent) return false;
  // The table has no lines for temporary nodes, so their lines are traced on the path map.
  if (IsTemporary(nNode)) return m_PathMap.IsLineFree(NodeCell(nNode), cell);
  if (cell.m_nY < 0) return false;
  const std::vector<uint16_t>* line = m_LineIsFreeDB.GetLine(nNode, cell.m_nX);
  // No line or no run for the cell counts as blocked, as does a missing table, so a false here
  // does not always mean an obstacle.
  if (!line) return false;
  const uint16_t* run = FindRun(*line, cell.m_nY, HighTrafficLength);
  return run && (*run & 1u) != 0;
}

bool CBattlePathController::IsLineFree(CPoint2i a, CPoint2i b, int32_t& nNodeA,
                                       int32_t& nNodeB) const {
  // Only lines spanning more than 10 cells on both axes go to the table: (0,0) to (11,11) does,
  // (0,0) to (50,10) is traced directly.
  const bool longLine = std::abs(static_cast<int64_t>(b.m_nX) - a.m_nX) > 10 &&
                        std::abs(static_cast<int64_t>(b.m_nY) - a.m_nY) > 10;
  if (!m_PathMap.IsCellInGrid(a) || !m_PathMap.IsCellInGrid(b)) return m_PathMap.IsLineFree(a, b);
  // The ids are in and out values. With -1 in both the caller wants no node lookup; GetPath passes
  // 0 and gets back the nodes standing on the two cells, which it needs later even when the line
  // is blocked.
  if (nNodeA != -1 && nNodeB != -1) {
    nNodeA = m_Graph.FindVertexAtPoint(a);
    nNodeB = m_Graph.FindVertexAtPoint(b);
  }
  if (longLine && m_LineIsFreeDB.m_bPresent) {
    if (nNodeA == PATHNODE_NONE) nNodeA = -1;
    if (nNodeB == PATHNODE_NONE) nNodeB = -1;
    if (nNodeA != -1 && !IsTemporary(nNodeA)) return IsLineFreeFromNode(nNodeA, b);
    if (nNodeA == -1 && nNodeB == -1) return m_PathMap.IsLineFree(a, b);
    // Only the second end has stored lines here, so the question is asked from there. This takes a
    // line to be equally free in both directions.
    if (nNodeB != -1 && !IsTemporary(nNodeB)) return IsLineFreeFromNode(nNodeB, a);
  }
  return m_PathMap.IsLineFree(a, b);
}

bool CBattlePathController::IsLineBlocked(CPoint2i a, CPoint2i b, bool bMapPoints) const {
  if (bMapPoints) {
    a = m_PathMap.PointToCell(a);
    b = m_PathMap.PointToCell(b);
  }
  // With both ids at -1 no nodes are looked up, and IsLineFree then ends in a direct trace on the
  // path map whatever the length of the line.
  int32_t na = -1;
  int32_t nb = -1;
  return !IsLineFree(a, b, na, nb);
}

int32_t CBattlePathController::LookupNodeFinding(int32_t nNode, CPoint2i cell) const {
  const std::vector<uint32_t>* line = m_NodeFindingDB.GetLine(nNode, cell.m_nX);
  if (!line) return -1;
  const uint32_t* run = FindRun(*line, cell.m_nY, NodeFindingLength);
  // The id comes back as stored, so a cell without a node can give PATHNODE_NONE as well as -1;
  // callers test for both. LookupVicinity turns the former into -1 itself.
  return run ? static_cast<int32_t>(*run & 0x3FFu) : -1;
}

int32_t CBattlePathController::LookupVicinity(int32_t nNode, CPoint2i cell) const {
  if (!m_Graph.HasVertex(nNode)) return -1;
  const CRect2i w = GetWindowRect(NodeCell(nNode), PATH_VICINITY_WINDOW);
  if (!w.ContainsInclusive(cell)) return -1;
  const std::vector<uint32_t>* line = m_VicinityDB.GetLine(nNode, cell.m_nX - w.m_nLeft);
  if (!line) return -1;
  const uint32_t* run = FindRun(*line, cell.m_nY - w.m_nTop, VicinityLength);
  if (!run) return -1;
  const int32_t id = static_cast<int32_t>(*run & 0x1FFu);
  return id == PATHNODE_NONE ? -1 : id;
}

int32_t CBattlePathController::AddNode(CPoint2i pt, bool bMapPoint, bool bTemporary,
                                       bool* pbIsolated) {
  const CPoint2i cell = bMapPoint ? m_PathMap.PointToCell(pt) : pt;
  const int32_t id = m_Graph.GetMaxVertexID() + 1;
  // When the ids are used up nothing is added, the answer is -1 and the node is reported as
  // isolated, so GetPath does not search from it.
  if (id > PATHNODE_MAX_ID) {
    LogMessage(LOG_WARNING, "CBattlePathController::AddNode - no node id is left below %d\n",
               PATHNODE_NONE);
    if (pbIsolated) *pbIsolated = true;
    return -1;
  }
  m_Graph.AddVertex(id, cell);
  // A permanent node can open new routes, so cached results must go. A temporary one is noted for
  // RemoveTemporaryNodes and leaves with its search, so the caches stay valid.
  if (bTemporary)
    m_lstTemporaryNodes.AddTail(id);
  else
    InvalidateCaches();
  bool isolated = true;
  for (const auto& [other, pos] : m_Graph.m_mapPositions) {
    // The new node is already in the map and must not be linked to itself. A node on the same cell
    // gets no edge either, so it does not count against isolation.
    if (other == id || pos == cell) continue;
    // Links the new node to every other node in sight, which costs one line trace per existing
    // node. Without a single link the node is isolated and no route can leave it.
    if (m_PathMap.IsLineFree(pos, cell)) {
      const double length = RoundedDistance(pos, cell);
      m_Graph.AddEdge(other, id, length, 0.0, true);
      isolated = false;
    }
  }
  if (pbIsolated) *pbIsolated = isolated;
  return id;
}

bool CBattlePathController::AddCrossings(CPt2iList* pA, CPt2iList* pB) {
  if (!pA || !pB) return false;
  // Crossings work only in pairs, so with either list empty there is nothing to add, and that is
  // no failure. A null list is.
  if (pA->IsEmpty() || pB->IsEmpty()) return true;
  CIntList newA;
  CIntList newB;
  for (const CPoint2i& p : pA->m_lstPoints) {
    const int32_t id = AddNode(p, true, false, nullptr);
    if (id < 0) return false;
    newA.AddTail(id);
    m_lstCrossingsA.AddTail(id);
  }
  for (const CPoint2i& p : pB->m_lstPoints) {
    const int32_t id = AddNode(p, true, false, nullptr);
    if (id < 0) return false;
    newB.AddTail(id);
    m_lstCrossingsB.AddTail(id);
  }
  auto ia = newA.m_lstValues.begin();
  auto ib = newB.m_lstValues.begin();
  // The n-th point of one list is joined to the n-th of the other without a test of the line
  // between them, which is what lets a route pass where the cells alone would not. With 3 points
  // against 2, two such edges are made and the third point keeps only its links by sight.
  for (; ia != newA.m_lstValues.end() && ib != newB.m_lstValues.end(); ++ia, ++ib) {
    const double length = RoundedDistance(NodeCell(*ia), NodeCell(*ib));
    m_Graph.AddEdge(*ia, *ib, length, 0.0, true);
  }
  InvalidateCaches();
  return true;
}

void CBattlePathController::RemoveTemporaryNodes() {
  for (int32_t id : m_lstTemporaryNodes.m_lstValues) m_Graph.RemoveVertex(id);
  m_lstTemporaryNodes.RemoveAll();
}

void CBattlePathController::Init(bool bBuildDatabases, CPt2iList* pCrossingsA,
                                 CPt2iList* pCrossingsB) {
  m_Graph.Clear();
  m_lstTemporaryNodes.RemoveAll();
  m_lstCrossingsA.RemoveAll();
  m_lstCrossingsB.RemoveAll();
  InvalidateCaches();
  m_anRegions.clear();
  m_PathMap.BuildHighTrafficDB();
  // Crossings go in before the corner nodes and so get the lower ids. Init accepts null lists:
  // AddCrossings then adds nothing and the corner nodes still follow.
  AddCrossings(pCrossingsA, pCrossingsB);
  const int columns = GetColumns();
  const int rows = GetRows();
  for (int x = 0; x < columns; ++x) {
    for (int y = 0; y < rows; ++y) {
      CPoint2i blocked;
      // A passable cell with exactly one blocked neighbour lies at the corner of an obstacle,
      // where shortest routes bend.
      if (!m_PathMap.IsCellPassable(CPoint2i(x, y)) ||
          m_PathMap.CountBlockedNeighbours(x, y, blocked) != 1)
        continue;
      // The node goes one step away from the obstacle on both axes. For cell (5,5), a blocked
      // (6,6) gives (4,4); a blocked (5,6) shares the column, which counts as not greater, and
      // gives (6,4). Steps off the grid are passed over.
      const int cx = blocked.m_nX > x ? x - 1 : x + 1;
      const int cy = blocked.m_nY > y ? y - 1 : y + 1;
      if (cx < 0 || cy < 0 || cx >= columns || cy >= rows) continue;
      AddNode(CPoint2i(cx, cy), false, false, nullptr);
    }
  }
  // The order matters: the vicinity table is made by running GetPath, which uses the line-is-free
  // table for long lines and the precomputed routes between nodes.
  if (bBuildDatabases) {
    BuildLineIsFreeDB();
    BuildPreComputedPaths();
    BuildVicinityDB();
  }
  m_nBuiltNodeCount = GetNodeCount();
  m_BuiltGridSize = CSize2i(columns, rows);
}

// Numbers the connected areas of passable cells from 1; 0 stays for impassable cells. Areas join
// over the four sides only, so two cells that touch at a corner alone are in different regions.
void CBattlePathController::LabelRegions() const {
  const int columns = GetColumns(), rows = GetRows();
  m_anRegions.assign(static_cast<size_t>(columns) * static_cast<size_t>(rows), 0);
  std::vector<CPoint2i> pending;
  int32_t nRegion = 0;
  // Cells are stored column by column: with 20 rows, (3,4) is at 64. FindNearestReachable repeats
  // this formula and must change with it.
  auto index = [rows](int x, int y) { return static_cast<size_t>(x) * rows + y; };
  for (int x = 0; x < columns; ++x)
    for (int y = 0; y < rows; ++y) {
      if (m_anRegions[index(x, y)] || !m_PathMap.IsCellPassable(CPoint2i(x, y))) continue;
      ++nRegion;
      m_anRegions[index(x, y)] = nRegion;
      pending.assign(1, CPoint2i(x, y));
      while (!pending.empty()) {
        const CPoint2i c = pending.back();
        pending.pop_back();
        static constexpr int kSides[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& d : kSides) {
          const int nx = c.m_nX + d[0], ny = c.m_nY + d[1];
          if (nx < 0 || ny < 0 || nx >= columns || ny >= rows) continue;
          int32_t& r = m_anRegions[index(nx, ny)];
          if (r || !m_PathMap.IsCellPassable(CPoint2i(nx, ny))) continue;
          // Marked when put on the stack, not when taken off, so a cell is never pushed twice. The
          // explicit stack also spares a large area a deep recursion.
          r = nRegion;
          pending.emplace_back(nx, ny);
        }
      }
    }
}

bool CBattlePathController::FindNearestReachable(CPoint2i from, CPoint2i to,
                                                 CPoint2i* pOut) const {
  const int columns = GetColumns(), rows = GetRows();
  if (!pOut || columns <= 0 || rows <= 0) return false;
  // The labels are made on first use and kept. Only a size mismatch brings them back, so after a
  // change of cells someone must clear m_anRegions, as Init and Release do.
  if (m_anRegions.size() != static_cast<size_t>(columns) * static_cast<size_t>(rows))
    LabelRegions();
  auto regionOf = [&](CPoint2i c) {
    if (c.m_nX < 0 || c.m_nY < 0 || c.m_nX >= columns || c.m_nY >= rows) return 0;
    return m_anRegions[static_cast<size_t>(c.m_nX) * rows + c.m_nY];
  };
  const int32_t own = regionOf(m_PathMap.PointToCell(from));
  const CPoint2i t = m_PathMap.PointToCell(to);
  const int32_t target = regionOf(t);
  // False also covers the case where no substitute is needed because the target lies in the
  // walker's own region, and the cases where either end is off the grid or on an impassable cell.
  if (own == 0 || target == 0 || target == own) return false;
  // Ring after ring round the target's cell; the nearest cell of the walk's own region wins,
  // and a farther ring cannot beat a cell found once the ring's radius passes its distance.
  int64_t best = -1;
  CPoint2i found;
  const int nMax = std::max(columns, rows);
  for (int r = 1; r <= nMax; ++r) {
    // The nearest cell of ring r is r squared away. A hit at (3,3) scores 18, so ring 4 is still
    // searched (16 is not above 18) and a cell at (4,0) would win; with a best of 16, ring 5 (25)
    // ends the search.
    if (best >= 0 && int64_t{r} * r > best) break;
    for (int dx = -r; dx <= r; ++dx)
      for (int dy = -r; dy <= r; ++dy) {
        if (std::abs(dx) != r && std::abs(dy) != r) continue;
        const CPoint2i c(t.m_nX + dx, t.m_nY + dy);
        if (regionOf(c) != own) continue;
        const int64_t d = int64_t{dx} * dx + int64_t{dy} * dy;
        // The strict comparison keeps the first of several equally near cells, so the scan order
        // of dx and dy decides ties.
        if (best < 0 || d < best) {
          best = d;
          found = c;
        }
      }
  }
  if (best < 0) return false;
  *pOut = m_PathMap.CellCentre(found);
  return true;
}

void CBattlePathController::RebuildAfterCellChange() {
  CPt2iList a, b;
  // The crossing positions are saved before Init, which clears both lists and the graph they refer
  // to. They are turned into map points because AddCrossings converts its input back to cells.
  for (int32_t id : m_lstCrossingsA.m_lstValues) a.AddTail(m_PathMap.CellCentre(NodeCell(id)));
  for (int32_t id : m_lstCrossingsB.m_lstValues) b.AddTail(m_PathMap.CellCentre(NodeCell(id)));
  m_NodeFindingDB.Clear();
  m_LineIsFreeDB.Clear();
  m_VicinityDB.Clear();
  // The tables described the old cells, so they are emptied and not rebuilt here. Until they are
  // read or built again, searches trace lines on the path map and go through the graph.
  Init(false, &a, &b);
}

void CBattlePathController::BuildLineIsFreeDB() {
  ForgetSearches();
  CDump dump("!NodeLineIsFreeProgressData.txt");
  const int columns = GetColumns();
  const int rows = GetRows();
  const std::time_t start = std::time(nullptr);
  if (dump.IsOpen()) {
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x)
        dump.Print(m_PathMap.IsCellPassable(CPoint2i(x, y)) ? "/" : "+");
      dump.Print("\n");
    }
    dump.Print(".....................\n");
    for (int y = 0; y < rows; ++y) {
      for (int x = 0; x < columns; ++x)
        dump.Print(m_PathMap.GetCellCode(CPoint2i(x, y)) == 1 ? "." : "#");
      dump.Print("\n");
    }
    dump.Print(".....................\n");
  }
  const int nodes = GetNodeCount();
  m_LineIsFreeDB.Clear();
  m_LineIsFreeDB.m_bPresent = true;
  m_LineIsFreeDB.m_aNodes.assign(static_cast<size_t>(nodes), {});
  for (int id = 1; id <= nodes; ++id) {
    if (!m_Graph.HasVertex(id)) continue;
    const CPoint2i p = NodeCell(id);
    const std::time_t nodeStart = std::time(nullptr);
    dump.Print("Starting [%d] at (%d,%d):\n", id, p.m_nX, p.m_nY);
    auto& lines = m_LineIsFreeDB.m_aNodes[static_cast<size_t>(id) - 1];
    lines.resize(static_cast<size_t>(columns));
    for (int x = 0; x < columns; ++x) {
      // One line trace per cell of the grid for each node, so the build time grows with nodes
      // times columns times rows. The limit 0x7FFF is the largest length that fits the 15 bits
      // above the flag.
      auto runs = MakeRuns(
          rows, 0x7FFFu, [&](int y) { return m_PathMap.IsLineFree(p, CPoint2i(x, y)) ? 1u : 0u; });
      for (const auto& [v, len] : runs)
        lines[static_cast<size_t>(x)].push_back(static_cast<uint16_t>((len << 1) | v));
    }
    if (dump.IsOpen()) {
      for (int x = 0; x < columns; ++x) {
        const auto& line = lines[static_cast<size_t>(x)];
        for (size_t k = 0; k < line.size(); ++k) {
          const int value = line[k] & 1;
          const int length = line[k] >> 1;
          if (k == 0)
            dump.Print("Line [%d] -- %d(%d)", x, value, length);
          else
            dump.Print(" %d(%d)", value, length);
        }
        dump.Print("\n");
      }
      dump.Print("\nFinished [%d]", id);
      dump.Print(" in %ld seconds\n", static_cast<long>(std::time(nullptr) - nodeStart));
      dump.Print(
          "%d HighTrafficData structs were created, taking %d bytes (%d bytes per struct)\n\n", 0,
          0, 2);
    }
  }
  dump.Print("\n-----\n");
  dump.Print("Finished initialized nodes for LineIsFree DB:\n");
  dump.Print("Total time: %ld seconds\n", static_cast<long>(std::time(nullptr) - start));
  dump.Print("Total memory used: %d bytes", 0);
  dump.Print("\n-----\n");
}

void CBattlePathController::GetNodeToNodePath(int32_t nFrom, int32_t nTo, CIntList* pOut) {
  if (!pOut) return;
  // Nodes in sight of each other need no search. Otherwise the route is searched with Dijkstra and
  // not taken from the route table, because BuildPreComputedPaths is filling that table with these
  // very answers.
  if (m_PathMap.IsLineFree(NodeCell(nFrom), NodeCell(nTo))) {
    pOut->AddTail(nFrom);
    pOut->AddTail(nTo);
    return;
  }
  m_Graph.GetPath(nFrom, nTo, *pOut, GRAPH_PATH_DIJKSTRA);
}

void CBattlePathController::BuildPreComputedPaths() {
  ForgetSearches();
  CDump dump("!NodeFindingPreComputedPath.txt");
  const int nodes = GetNodeCount();
  CGraphPreComputedPath& table = m_Graph.m_PreComputedPath;
  table.Allocate(nodes);
  for (int i = 1; i <= nodes; ++i) {
    for (int j = 1; j <= nodes; ++j) {
      CIntList path;
      double cost = 0.0;
      if (i == j) {
        // The route from a node to itself is that node at cost 0, so the diagonal is not empty and
        // does not look like a missing route.
        path.AddTail(i);
      } else {
        GetNodeToNodePath(i, j, &path);
        if (path.IsEmpty()) dump.Print("Can't find path: from Node# %d to Node # %d\n", i, j);
        cost = m_Graph.GetPathLength(path);
        if (cost <= 0.0) dump.Print("Path cost zero: from Node# %d to Node # %d\n", i, j);
      }
      // Ids start at 1 and the table at 0, hence the shift. Each stored route names both of its
      // end nodes, which GetPathFromNode relies on when it copies one into its result.
      table.m_ppPaths[static_cast<size_t>(i) - 1][static_cast<size_t>(j) - 1] = path;
      table.m_ppDistances[static_cast<size_t>(i) - 1][static_cast<size_t>(j) - 1] = cost;
    }
  }
  m_nBuiltNodeCount = nodes;
  m_BuiltGridSize = CSize2i(GetColumns(), GetRows());
  dump.Print("\n-----\n");
  dump.Print("Finished Computing PreComputedPath in the Graph DB:\n");
  dump.Print("\n-----\n");
}

// For each cell of a node's window this stores the last node on the route to it, the one from
// which the cell is reached directly. Each cell costs a full GetPath, so this is a slow build.
void CBattlePathController::BuildVicinityDB() {
  ForgetSearches();
  CDump dump("!NodeFindingVicinityData.txt");
  const std::time_t start = std::time(nullptr);
  const int nodes = GetNodeCount();
  m_VicinityDB.Clear();
  m_VicinityDB.m_bPresent = true;
  m_VicinityDB.m_aNodes.assign(static_cast<size_t>(nodes), {});
  for (int id = 1; id <= nodes; ++id) {
    if (!m_Graph.HasVertex(id)) continue;
    const CPoint2i p = NodeCell(id);
    const std::time_t nodeStart = std::time(nullptr);
    dump.Print("Starting [%d] at (%d,%d):\n", id, p.m_nX, p.m_nY);
    const CRect2i w = GetWindowRect(p, PATH_VICINITY_WINDOW);
    auto& lines = m_VicinityDB.m_aNodes[static_cast<size_t>(id) - 1];
    lines.resize(PATH_VICINITY_WINDOW);
    for (int k = 0; k < PATH_VICINITY_WINDOW; ++k) {
      const int x = w.m_nLeft + k;
      auto runs = MakeRuns(PATH_VICINITY_WINDOW, 0xFFu, [&](int r) {
        const CPoint2i cell(x, w.m_nTop + r);
        int32_t value = -1;
        if (m_PathMap.IsCellInGrid(cell)) {
          CPt2iList path;
          // Mode 3 keeps GetPath off the vicinity table, which is already marked present here but
          // only partly filled.
          if (GetPath(p, cell, false, &path, 3, nullptr) && path.GetCount() >= 2) {
            CPoint2i secondLast;
            // Positions count from 1. For a route of node, m, cell the second of three is m. If
            // the cell is in plain sight the route has two points and the first, the node itself,
            // is stored; the searches read that as a direct view.
            path.GetAt(path.GetCount() - 1, secondLast);
            value = m_Graph.FindVertexAtPoint(secondLast);
          }
        }
        return value < 0 ? static_cast<uint32_t>(PATHNODE_NONE)
                         : static_cast<uint32_t>(value) & 0x1FFu;
      });
      for (const auto& [v, len] : runs) lines[static_cast<size_t>(k)].push_back(v | (len << 16));
    }
    if (dump.IsOpen()) {
      for (int k = 0; k < PATH_VICINITY_WINDOW; ++k) {
        const auto& line = lines[static_cast<size_t>(k)];
        for (size_t i = 0; i < line.size(); ++i) {
          const int node = static_cast<int>(line[i] & 0x1FFu);
          const int length = static_cast<int>(VicinityLength(line[i]));
          if (i == 0)
            dump.Print("Line [%d] -- %d(%d)", k, node, length);
          else
            dump.Print(" %d(%d)", node, length);
        }
        dump.Print("\n");
      }
      dump.Print("\nFinished [%d]", id);
      dump.Print(" in %ld seconds\n", static_cast<long>(std::time(nullptr) - nodeStart));
      dump.Print(
          "%d NodeFindingData structs were created, taking %d bytes (%d bytes per struct)\n\n", 0,
          0, 4);
    }
  }
  dump.Print("\n-----\n");
  dump.Print("Total time: %ld seconds\n", static_cast<long>(std::time(nullptr) - start));
  dump.Print("Total memory used: %d bytes", 0);
  dump.Print("\n-----\n");
}

bool CBattlePathController::SmoothPath(CPt2iList* pPath) {
  if (!pPath) return false;
  std::vector<CPoint2i> pts(pPath->m_lstPoints.begin(), pPath->m_lstPoints.end());
  std::vector<bool> removed(pts.size(), false);
  bool any = false;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (removed[i]) continue;
    // Tries the farthest point first. If point 0 sees point 3, points 1 and 2 are dropped and are
    // then skipped by both loops, and the work goes on from point 3. The first and last points are
    // never between two others, so they always stay.
    for (size_t j = pts.size() - 1; j > i; --j) {
      if (removed[j] || !m_PathMap.IsLineFree(pts[i], pts[j])) continue;
      for (size_t k = i + 1; k < j; ++k) {
        any = any || !removed[k];
        removed[k] = true;
      }
    }
  }
  // False means that no point was dropped, and the list is then left untouched.
  if (!any) return false;
  pPath->RemoveAll();
  for (size_t i = 0; i < pts.size(); ++i)
    if (!removed[i]) pPath->AddTail(pts[i]);
  return true;
}

bool CBattlePathController::GetNodePositions(CPt2iList* pOut, CPoint2i pt) const {
  if (!pOut) return false;
  // A value of -100000 in either coordinate stands for "no point given" and returns all node
  // positions.
  if (pt.m_nX == -100000 || pt.m_nY == -100000) {
    for (const auto& [id, pos] : m_Graph.m_mapPositions) pOut->AddTail(pos);
    return true;
  }
  int best = 1000000;
  bool found = false;
  CPoint2i bestPos;
  for (const auto& [id, pos] : m_Graph.m_mapPositions) {
    const int d = RoundedDistance(pos, pt);
    // A node on the point itself is passed over, so the answer is the nearest other node. Ties go
    // to the first in map order, and nodes a rounded 1000000 or more away are not found.
    if (d == 0 && pos == pt) continue;
    if (d < best) {
      best = d;
      bestPos = pos;
      found = true;
    }
  }
  if (found) pOut->AddTail(bestPos);
  return found;
}

// Asks the node-finding table, or else the vicinity table, for each neighbour n of the start: from
// which node b is the target reached when coming from n? The route is then start, the stored route
// from n to b, target.
bool CBattlePathController::GetPathFromNode(int32_t nStart, CPoint2i target, CPt2iList* pOut) {
  if (!pOut || nStart == PATHNODE_NONE) return false;
  const CGraphEdgeList* edges = m_Graph.GetEdges(nStart);
  if (!edges) return false;
  const int nodes = GetNodeCount();
  const CGraphPreComputedPath& table = m_Graph.m_PreComputedPath;
  int32_t routeNode = -1;
  int32_t bestN = -1;
  int32_t bestB = -1;
  double bestCost = std::numeric_limits<double>::infinity();
  for (const CGraphEdge* e : edges->m_lstEdges) {
    const int32_t n = e->m_nTo;
    int32_t b = -1;
    if (m_NodeFindingDB.m_bPresent)
      b = LookupNodeFinding(n, target);
    else if (m_VicinityDB.m_bPresent)
      b = LookupVicinity(n, target);
    if (b < 0 || b == PATHNODE_NONE) continue;
    // The neighbour reaches the target directly, so the route is start, n, target. The first such
    // neighbour in edge order ends the loop whatever the costs; FindEntryNodeInSight copies this
    // choice and must be kept in step with it.
    if (b == n) {
      routeNode = n;
      break;
    }
    if (n < 1 || n > nodes || b < 1 || b > nodes || !table.HasCell(n - 1, b - 1)) continue;
    // The step to the neighbour plus the stored distance from there: an edge of 4 with 10 beyond
    // it (14) loses to an edge of 6 with 7 beyond it (13).
    const double cost =
        table.m_ppDistances[static_cast<size_t>(n) - 1][static_cast<size_t>(b) - 1] + e->GetCost();
    if (cost < bestCost) {
      bestCost = cost;
      bestN = n;
      bestB = b;
    }
  }
  if (routeNode < 0 && bestN < 0) return false;
  pOut->AddTail(NodeCell(nStart));
  if (routeNode >= 0) {
    pOut->AddTail(NodeCell(routeNode));
  } else {
    for (int32_t id :
         table.m_ppPaths[static_cast<size_t>(bestN) - 1][static_cast<size_t>(bestB) - 1]
             .m_lstValues)
      pOut->AddTail(NodeCell(id));
  }
  pOut->AddTail(target);
  return true;
}

bool CBattlePathController::FindEntryNodeInSight(CPoint2i cell, CPoint2i target,
                                                 int32_t* pnNode) const {
  // The nodes in the order a temporary node's edges list them (AddNode links them in id order,
  // those without an edge list not at all), asked as GetPathFromNode asks them.
  for (const auto& [n, pos] : m_Graph.m_mapPositions) {
    // The same conditions under which AddNode would link a node to this cell, so the first hit is
    // the neighbour GetPathFromNode would have settled on, found without touching the graph. If
    // there is no hit, the caller still has to do the full search.
    if (pos == cell || !m_Graph.GetEdges(n) || !m_PathMap.IsLineFree(pos, cell)) continue;
    int32_t b = -1;
    if (m_NodeFindingDB.m_bPresent)
      b = LookupNodeFinding(n, target);
    else if (m_VicinityDB.m_bPresent)
      b = LookupVicinity(n, target);
    if (b >= 0 && b != PATHNODE_NONE && b == n) {
      *pnNode = n;
      return true;
    }
  }
  return false;
}

// Adds a route to pOut, without clearing it, and tells whether one was found. It tries in turn the
// noted failures, the found routes, the remembered searches, a straight line, the given via
// points, the tables, and last the graph with both ends as temporary nodes and the crossings. All
// work is done in cells; map coordinates are converted on entry and on exit.
bool CBattlePathController::GetPath(CPoint2i from, CPoint2i to, bool bMapCoordinates,
                                    CPt2iList* pOut, int nMode, const CPt2iList* pViaPoints) {
  if (!pOut) return false;
  CPoint2i S = bMapCoordinates ? m_PathMap.PointToCell(from) : from;
  CPoint2i T = bMapCoordinates ? m_PathMap.PointToCell(to) : to;
  std::vector<CPoint2i> via;
  if (pViaPoints)
    for (const CPoint2i& v : pViaPoints->m_lstPoints) via.push_back(m_PathMap.PointToCell(v));
  bool found = false;
  bool fromCache = false;
  // Cleared when a temporary end node has no link, or when the route between both has just been
  // sought in vain, so that the second stage is not entered for a hopeless search.
  bool fallbackAllowed = true;
  bool isolatedS = false;
  bool isolatedT = false;
  bool failedBefore = false;
  int32_t idS = 0;
  int32_t idT = 0;
  CPt2iList prefix;
  CPt2iList suffix;
  CPt2iList out;

  const bool inS = m_PathMap.IsCellInGrid(S);
  const bool inT = m_PathMap.IsCellInGrid(T);
  if (!inS && !inT) {
    out.AddTail(S);
    out.AddTail(T);
    // An end outside the grid is replaced by the nearest border point and the search runs from
    // there. The outside leg waits in prefix or suffix and is joined on after the search.
    found = true;
  } else if (!inS && !m_lstBorderPoints.IsEmpty()) {
    const CPoint2i p = m_lstBorderPoints.GetNearest(S);
    prefix.AddTail(S);
    prefix.AddTail(p);
    S = p;
  } else if (!inT && !m_lstBorderPoints.IsEmpty()) {
    const CPoint2i p = m_lstBorderPoints.GetNearest(T);
    suffix.AddTail(p);
    suffix.AddTail(T);
    T = p;
  }

  // S and T may be border points by now. The failures are noted with these same replaced cells, so
  // the comparison fits.
  for (const CPt2iList& f : m_FailedQueries)
    if (f.GetFirst() == S && f.GetLast() == T) failedBefore = true;

  if (!failedBefore) {
    if (!found) {
      for (const CPt2iList& cached : m_FoundPaths) {
        // The stored routes are in cells and may have served another call. Prefix and suffix are
        // still added further down when one is taken from here.
        if (cached.GetFirst() == S && cached.GetLast() == T) {
          out.CopyFrom(cached);
          found = true;
          fromCache = true;
          break;
        }
      }
    }
    // A search between two cells of the grid, in the mode of a unit's walk and through no given
    // points, reads only its two cells and the graph, path map, databases and crossings, and
    // leaves them as it found them (its temporary nodes are removed again): asked again while
    // those stand, it finds the same route. Where two temporary nodes would not find ids, the
    // search logs that, and it is run each time; so it is where temporary nodes (read with the
    // graph) are left from before, which the search removes: it changes the graph it reads.
    const bool bRemembered = m_bSearchShortcuts && !found && nMode == 4 && via.empty() && inS &&
                             inT && m_lstTemporaryNodes.IsEmpty() &&
                             m_Graph.GetMaxVertexID() + 2 <= PATHNODE_MAX_ID;
    const CPathSearchResult* pRemembered = bRemembered ? m_SearchMemo.Find(S, T) : nullptr;
    if (pRemembered) {
      out.CopyFrom(pRemembered->m_Path);
      // A failed search is remembered as well. The isolation flags must come back with it, since
      // the return value depends on them. The stored path is already smoothed.
      found = pRemembered->m_bFound;
      isolatedS = pRemembered->m_bIsolatedStart;
      isolatedT = pRemembered->m_bIsolatedEnd;
    } else {
      if (!found && IsLineFree(S, T, idS, idT)) {
        out.AddTail(S);
        out.AddTail(T);
        found = true;
      }
      if (!found && !via.empty()) {
        for (size_t i = 0; i < via.size(); ++i) {
          // Only the line from the start to a via point is tested. If the start sees the second of
          // four points, the route is start, second, third, fourth, target.
          if (!m_PathMap.IsLineFree(S, via[i])) continue;
          out.AddTail(S);
          for (size_t k = i; k < via.size(); ++k) out.AddTail(via[k]);
          out.AddTail(T);
          found = true;
          break;
        }
      }
      if (!found) {
        int mode = nMode;
        // A target outside the window round the start has the databases skipped, and the search
        // goes to the graph stage.
        if (!GetWindowRect(S, PATH_VICINITY_WINDOW).ContainsInclusive(T)) mode = 3;
        // Both ends are graph nodes, so their route can be asked for directly and no temporary
        // nodes are needed.
        if (idS > 0 && idT > 0) {
          found = m_Graph.GetPath(idS, idT, out, GRAPH_PATH_TABLE);
        } else if (mode == 4 && (m_NodeFindingDB.m_bPresent || m_VicinityDB.m_bPresent)) {
          if (idS > 0) {
            found = GetPathFromNode(idS, T, &out);
          } else if (idT > 0) {
            // Only the target is a node, so the route is searched backwards and then turned round.
            found = GetPathFromNode(idT, S, &out);
            out.Reverse();
          } else if (int32_t route = -1;
                     m_bSearchShortcuts && m_Graph.GetMaxVertexID() < PATHNODE_MAX_ID &&
                     FindEntryNodeInSight(S, T, &route)) {
            out.AddTail(S);
            out.AddTail(NodeCell(route));
            out.AddTail(T);
            found = true;
          } else {
            const int32_t tS = AddNode(S, false, true, &isolatedS);
            if (isolatedS) {
              found = false;
              fallbackAllowed = false;
            } else {
              found = GetPathFromNode(tS, T, &out);
              if (!found) {
                out.RemoveAll();
                const int32_t tT = AddNode(T, false, true, &isolatedT);
                if (isolatedT) {
                  fallbackAllowed = false;
                } else {
                  found = m_Graph.GetPath(tS, tT, out, GRAPH_PATH_TABLE);
                  if (!found) fallbackAllowed = false;
                }
              }
            }
            RemoveTemporaryNodes();
          }
        }
      }
      // Also clears temporary nodes that were read in with the graph, which the next stage and
      // later searches must not meet.
      RemoveTemporaryNodes();

      // Reached when the databases were skipped, or when the search from an end that is a node
      // failed. That search may have left points in out, so it is emptied first.
      if (!found && fallbackAllowed) {
        out.RemoveAll();
        const int32_t tS = AddNode(S, false, true, &isolatedS);
        const int32_t tT = AddNode(T, false, true, &isolatedT);
        if (tS > 0 && tT > 0) found = m_Graph.GetPath(tS, tT, out, GRAPH_PATH_TABLE);
        if (!found && tS > 0 && tT > 0) {
          auto tryCrossings = [&](const CIntList& first, const CIntList& second) {
            bool adopted = false;
            int adoptedLength = 0;
            int i = 1;
            // Goes from the start to crossing a, over to the partner at the same position of the
            // other list, and on to the target. The position i advances even when a leg fails, or
            // later crossings would be matched to the wrong partners. The shortest complete route
            // is kept.
            for (int32_t a : first.m_lstValues) {
              CPt2iList leg1;
              int32_t b = 0;
              if (m_Graph.GetPath(tS, a, leg1, GRAPH_PATH_TABLE) && second.GetAt(i, b)) {
                CPt2iList leg2;
                if (m_Graph.GetPath(b, tT, leg2, GRAPH_PATH_TABLE)) {
                  leg1.Append(leg2);
                  const int length = leg1.GetPathLength();
                  if (!adopted || length < adoptedLength) {
                    out.CopyFrom(leg1);
                    adopted = true;
                    adoptedLength = length;
                  }
                }
              }
              ++i;
            }
            return adopted;
          };
          // The direction from A to B is tried first, and B to A only if that gives nothing, so
          // the two are not compared for length.
          found = tryCrossings(m_lstCrossingsA, m_lstCrossingsB);
          if (!found) found = tryCrossings(m_lstCrossingsB, m_lstCrossingsA);
        }
        RemoveTemporaryNodes();
      }

      CPt2iList assembled;
      assembled.Append(prefix);
      assembled.Append(out);
      assembled.Append(suffix);
      out.CopyFrom(assembled);
      SmoothPath(&out);
      // Stored after smoothing. Both ends are inside the grid here, so prefix and suffix are empty
      // and the path stands for exactly the pair S and T.
      if (bRemembered) {
        CPathSearchResult result;
        result.m_Path.CopyFrom(out);
        result.m_bFound = found;
        result.m_bIsolatedStart = isolatedS;
        result.m_bIsolatedEnd = isolatedT;
        m_SearchMemo.Store(S, T, result);
      }
    }
    // Stored in cells, before the conversion below, so that a later call with other points inside
    // the same cells can use it.
    if (found && !fromCache) {
      if (m_FoundPaths.size() >= kFoundPathCacheSize) m_FoundPaths.pop_front();
      m_FoundPaths.push_back(out);
    }
  }

  if (bMapCoordinates) {
    for (CPoint2i& p : out.m_lstPoints) p = m_PathMap.CellCentre(p);
    if (!out.IsEmpty()) {
      // The route starts and ends at the exact points asked for, not at the centres of their
      // cells.
      out.m_lstPoints.front() = from;
      out.m_lstPoints.back() = to;
    }
    // Only searches in map coordinates are noted, so the many cell queries of BuildVicinityDB do
    // not fill the queue. A noted pair is answered with false and no search until InvalidateCaches
    // runs.
    if (out.IsEmpty() && !found && !failedBefore) {
      if (m_FailedQueries.size() >= kFailedQueryCacheSize) m_FailedQueries.pop_front();
      CPt2iList entry;
      entry.AddTail(S);
      entry.AddTail(T);
      m_FailedQueries.push_back(entry);
    }
  }
  // Points can be added even without a route, for instance the leg to the border, so callers must
  // go by the return value and not by an empty list.
  pOut->Append(out);
  return found && !isolatedS && !isolatedT;
}
