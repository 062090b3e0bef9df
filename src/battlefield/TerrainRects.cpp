// Blocked rectangles of a terrain object: those of its states, and those a castle piece derives
// from its placed mesh.
#include <cstring>
#include <string>

#include "battlefield/Terrain.h"
#include "battlefield/TerrainRectDB.h"
#include "engine3d/MeshInst.h"

// Works as a copying front for BlockedRects: the caller's list is emptied first, so an unknown
// mode or a missing state leaves it empty instead of keeping old entries. A null list is ignored.
void CTerrain::GetBlockedRects(CRect2iList* pOut, int nState, int nMode) const {
  if (!pOut) return;
  pOut->RemoveAll();
  for (const CRect2i& r : BlockedRects(nState, nMode)) pOut->AddTail(r);
}

// Mode 2 reads state 1 whatever nState says. Mode 1 reads nState, or the current state when it is
// negative. Other modes, and states that do not exist, give an empty range, so callers can loop
// over the result without a check.
CTerrainRectRange CTerrain::BlockedRects(int nState, int nMode) const {
  if (nMode == 2) {
    const CTerrainState* s1 = GetState(1);
    return s1 ? CTerrainRectRange(s1->m_lstRects.m_lstRects) : CTerrainRectRange();
  }
  if (nMode != 1) return CTerrainRectRange();
  // A gate roof answers with the rectangles of state 0 for whichever state is asked, so its
  // blocked area does not change when its state does.
  if (IsGateRoof()) {
    const CTerrainState* s0 = GetState(0);
    return s0 ? CTerrainRectRange(s0->m_lstRects.m_lstRects) : CTerrainRectRange();
  }
  const CTerrainState* s = GetState(nState < 0 ? m_nState : nState);
  if (!s) return CTerrainRectRange();
  // A gate without the bridge and flag bits blocks as one piece: two rectangles covering x 0 to 10
  // and 20 to 30 come back as a single one from 0 to 30. The empty test has to come first, so that
  // a state without rectangles gives an empty range and not the bounds of nothing.
  if ((m_dwType & TERRAIN_GATE) && !(m_dwType & TERRAIN_BRIDGE) && !(m_dwType & TERRAIN_FLAGS)) {
    if (s->m_lstRects.IsEmpty()) return CTerrainRectRange();
    return CTerrainRectRange(s->m_lstRects.GetBoundingRect());
  }
  return CTerrainRectRange(s->m_lstRects.m_lstRects);
}

// Gates are read in state 0 here, so a gate that stands open still reports the area of that state.
void CTerrain::GetShownBlockedRects(CRect2iList* pOut) const {
  GetBlockedRects(pOut, IsGate() ? 0 : m_nState, 1);
}

// With bShown set, nMode has no effect: mode 1 is used, with state 0 for gates and the current
// state for the rest. Otherwise the current state is read in the caller's mode. pOut is written
// without a check and must not be null; it is returned so that the call can be used in an
// expression.
CRect2i* CTerrain::GetBlockedBounds(CRect2i* pOut, bool bShown, int nMode) const {
  *pOut = BlockedRects(bShown ? (IsGate() ? 0 : m_nState) : -1, bShown ? 1 : nMode).GetBoundingRect();
  return pOut;
}

// A negative nState adds the rectangle to each state that exists, any other value to that one
// state. Naming a state that does not exist does nothing.
void CTerrain::AddBlockedRect(const CRect2i& rcIn, int nState) {
  // Pieces built from their meshes may come out turned inside out (the rule tables and the
  // mesh's slice order disagree in some facings); the states, which the battlefield's cells and
  // queries use, keep them the right way round.
  CRect2i rc = rcIn;
  rc.Normalize();
  if (nState >= 0) {
    if (CTerrainState* s = GetState(nState)) s->m_lstRects.AddTail(rc);
    return;
  }
  for (CTerrainState* s : m_apStates)
    if (s) s->m_lstRects.AddTail(rc);
}

// Rectangles built from the mesh take full precedence: once there is at least one, a point outside
// them is outside, even if the current state's rectangles hold it. Those are searched just when
// the built list is empty.
bool CTerrain::StructureContains(const CPoint2i& pt) const {
  if (!m_lstBlockedRects.IsEmpty()) {
    for (const CRect2i& r : m_lstBlockedRects.m_lstRects)
      if (r.ContainsInclusive(pt)) return true;
    return false;
  }
  for (const CRect2i& r : BlockedRects(-1, 1))
    if (r.ContainsInclusive(pt)) return true;
  return false;
}

// Compares one bounding rectangle per object, so two objects can count as overlapping through the
// gaps between their single rectangles. The intersection left in c is not used further.
bool CTerrain::OverlapsTerrain(const CTerrain* pOther) const {
  if (!pOther) return false;
  CRect2i a, b, c;
  GetBlockedBounds(&a, true, 1);
  pOther->GetBlockedBounds(&b, true, 1);
  return c.IntersectOf(a, b);
}

namespace {

// Each value stands for one rectangle rule in AppendPieceRects. SlicesOf has to know it too: a
// value added here and forgotten there falls into its default and is given two slices.
enum class Piece {
  None,
  Walk20,
  WalkC0,
  Walk1500,
  Walk2A00,
  WalkOther,
  SpanLong,
  SpanShort,
  SpanCross,
  StairsLeft,
  StairsStraight,
  StairsRight,
  Gate,
  Bridge1,
  Bridge2,
  BridgeNone,
  Step4000,
  Step8000,
  Step10000,
  Step20000,
  StepOther,
  Keep,
};

// Counts from the end, so the extension can be skipped: for "WallLong.obj" with 4 and 4 the start
// is 12 - 4 - 4 = 4, which yields "Long". A name that is too short gives an empty string, which
// matches none of the words it is compared with.
std::string Token(const std::string& name, int nFromEnd, int nLength) {
  const int n = static_cast<int>(name.size());
  const int start = n - nFromEnd - nLength;
  if (start < 0) return std::string();
  return name.substr(static_cast<size_t>(start), static_cast<size_t>(nLength));
}

// nFirst counts from 1. Position 12 with length 4 reads the indices 11 to 14, so the name needs at
// least 15 characters; a shorter one gives an empty string.
std::string Chars(const std::string& name, int nFirst, int nLength) {
  if (static_cast<int>(name.size()) < nFirst - 1 + nLength) return std::string();
  return name.substr(static_cast<size_t>(nFirst - 1), static_cast<size_t>(nLength));
}

// Removes what it returns, so the order of the calls decides which slice a caller gets. An empty
// list gives a zero rectangle.
CRect2i Take(CRect2iList& slices) {
  if (slices.IsEmpty()) return CRect2i(0, 0, 0, 0);
  CRect2i r = slices.m_lstRects.front();
  slices.m_lstRects.pop_front();
  return r;
}

}  // namespace

// The order of the tests is a priority. The wall walk bit wins over the other type bits, and
// within a kind the first matching sub-type test wins: a walk with both 0x20 and 0x40 set is
// Walk20.
static Piece ChoosePiece(const CTerrain& t, const std::string& name) {
  const uint32_t w = t.m_dwType, sub = t.m_dwSubType;
  if (w & TERRAIN_WALL_WALK) {
    if (sub & 0x20) return Piece::Walk20;
    if (sub & 0xC0) return Piece::WalkC0;
    if (sub & 0x1500) return Piece::Walk1500;
    if (sub & 0x2A00) return Piece::Walk2A00;
    return Piece::WalkOther;
  }
  // Each path through this block returns, so the sub-type tests after it are reached only with the
  // wall step bit set.
  if (!(w & TERRAIN_WALL_STEP)) {
    if (w & TERRAIN_WALL_SPAN) {
      // The last four characters are skipped as the extension. A "1" right before them means the
      // same as "Long": "Span1.obj" gives start 9 - 4 - 1 = 4 and so "1".
      if (Token(name, 4, 4) == "Long" || Token(name, 4, 1) == "1") return Piece::SpanLong;
      if (Token(name, 4, 5) == "Short") return Piece::SpanShort;
      if (Token(name, 4, 5) == "Cross") return Piece::SpanCross;
      return Piece::None;
    }
    if (w & TERRAIN_STAIRS) {
      if (Chars(name, 12, 4) == "Left") return Piece::StairsLeft;
      if (Chars(name, 12, 8) == "Straight") return Piece::StairsStraight;
      if (Chars(name, 12, 5) == "Right") return Piece::StairsRight;
      return Piece::None;
    }
    // Tested before the bridge bit, so an object that meets both conditions follows the gate rule.
    if (t.IsPlainGate() || t.IsGateRoof()) return Piece::Gate;
    if (w & TERRAIN_BRIDGE) {
      if (sub & 0x1) return Piece::Bridge1;
      if (sub & 0xE) return Piece::Bridge2;
      return Piece::BridgeNone;
    }
    // The keep rule has fixed measures that belong to this one mesh, so a keep with another mesh
    // name gets no rectangles.
    if ((w & TERRAIN_KEEP) && name == "MeshObjKeep_PalaceBase1.obj") return Piece::Keep;
    return Piece::None;
  }
  if (sub & 0x4000) return Piece::Step4000;
  if (sub & 0x8000) return Piece::Step8000;
  if (sub & 0x10000) return Piece::Step10000;
  if (sub & 0x20000) return Piece::Step20000;
  // Shares the rule of 0x10000.
  if (sub & 0x40000) return Piece::Step10000;
  return Piece::StepOther;
}

// Has to agree with the letters A, B and C that the piece's rule uses in AppendPieceRects.
// BuildBlockedRects also relies on it: zero means that no slices are requested, and fewer slices
// than this number means that nothing is built.
static int SlicesOf(Piece p) {
  switch (p) {
    case Piece::Walk20:
    case Piece::WalkC0:
    case Piece::SpanShort:
      return 1;
    case Piece::SpanLong:
    case Piece::StairsLeft:
    case Piece::StairsRight:
      return 3;
    case Piece::None:
    case Piece::SpanCross:
    case Piece::BridgeNone:
    case Piece::Keep:
      return 0;
    default:
      return 2;
  }
}

// Builds nine rectangles from fixed distances around the ground point, the platform first. In
// facings 1 and 3 the keep is turned by a quarter, so the platform's half sizes of 581 by 482
// change places. k indexes the order table and must be 0 to 3, which the caller checks.
static void AppendKeepRects(int k, int X, int Y, CRect2iList* pOut) {
  const bool swap = k == 1 || k == 3;
  // platform, connectors -y, +y, -x, +x, ramps -y, +y, -x, +x.
  const CRect2i p = swap ? CRect2i(X - 482, Y - 581, X + 482, Y + 581)
                         : CRect2i(X - 581, Y - 482, X + 581, Y + 482);
  const CRect2i cny = swap ? CRect2i(X - 230, Y - 607, X + 230, Y - 559)
                           : CRect2i(X - 230, Y - 498, X + 230, Y - 450);
  const CRect2i cpy = swap ? CRect2i(X - 230, Y + 559, X + 230, Y + 607)
                           : CRect2i(X - 230, Y + 450, X + 230, Y + 498);
  const CRect2i cnx = swap ? CRect2i(X - 498, Y - 230, X - 450, Y + 230)
                           : CRect2i(X - 600, Y - 230, X - 552, Y + 230);
  const CRect2i cpx = swap ? CRect2i(X + 450, Y - 230, X + 498, Y + 230)
                           : CRect2i(X + 552, Y - 230, X + 600, Y + 230);
  const CRect2i rny = swap ? CRect2i(X - 230, Y - 707, X + 230, Y - 596)
                           : CRect2i(X - 230, Y - 604, X + 230, Y - 498);
  const CRect2i rpy = swap ? CRect2i(X - 230, Y + 596, X + 230, Y + 707)
                           : CRect2i(X - 230, Y + 498, X + 230, Y + 604);
  const CRect2i rnx = swap ? CRect2i(X - 604, Y - 230, X - 498, Y + 230)
                           : CRect2i(X - 707, Y - 230, X - 596, Y + 230);
  const CRect2i rpx = swap ? CRect2i(X + 498, Y - 230, X + 604, Y + 230)
                           : CRect2i(X + 596, Y - 230, X + 707, Y + 230);
  pOut->AddTail(p);
  // Each row lists the same sides as seen from the turned keep, so a given position in the output
  // means the same side of the building in all four facings. The side at -y in facing 0 is at -x
  // in facing 1, at +y in facing 2 and at +x in facing 3.
  const CRect2i* order[4][8] = {
      {&cny, &cpy, &cnx, &cpx, &rny, &rpy, &rnx, &rpx},
      {&cnx, &cpx, &cpy, &cny, &rnx, &rpx, &rpy, &rny},
      {&cpy, &cny, &cpx, &cnx, &rpy, &rny, &rpx, &rnx},
      {&cpx, &cnx, &cny, &cpy, &rpx, &rnx, &rny, &rpy},
  };
  for (const CRect2i* r : order[k]) pOut->AddTail(*r);
}

// Appends to pOut without clearing it and takes the slices it uses off the front of the list. The
// footprint F matters just for the cross and short spans; the other rules work from the slices and
// the ground point.
void CTerrain::AppendPieceRects(const CRect2i& F, const CPoint2i& ptGround, int k,
                                const char* pszName, bool bGrow, CRect2iList& slices,
                                CRect2iList* pOut) const {
  if (k < 0 || k > 3) return;
  const std::string name = pszName ? pszName : "";
  const Piece piece = ChoosePiece(*this, name);
  const int X = ptGround.m_nX, Y = ptGround.m_nY;
  // Both edges belong to the rectangle, hence the 1: edges at 10 and 29 make a width of 20. The
  // absolute value makes the order of the edges irrelevant.
  const int W = std::abs(F.GetLeft() - F.GetRight()) + 1;
  const int D = std::abs(F.GetTop() - F.GetBottom()) + 1;
  auto add = [&](int l, int t, int r, int b) { pOut->AddTail(CRect2i(l, t, r, b)); };
  if (piece == Piece::SpanCross) {
    // A cross span blocks its whole footprint. Growing moves each edge out by 16, so 100 to 200
    // becomes 84 to 216.
    CRect2i f = F;
    if (bGrow) f.Set(f.GetLeft() - 16, f.GetTop() - 16, f.GetRight() + 16, f.GetBottom() + 16);
    pOut->AddTail(f);
    return;
  }
  if (piece == Piece::Keep) {
    AppendKeepRects(k, X, Y, pOut);
    return;
  }
  if (piece == Piece::BridgeNone) {
    // One zero rectangle is still an entry, so BuildBlockedRects returns 1 for this piece and not
    // 0.
    add(0, 0, 0, 0);
    return;
  }
  const int nSlices = SlicesOf(piece);
  // The three calls must stay in this order, since each takes the next slice off the list. Slices
  // a piece does not ask for stay zero, and its rule does not read them.
  const CRect2i A = nSlices >= 1 ? Take(slices) : CRect2i(0, 0, 0, 0);
  const CRect2i B = nSlices >= 2 ? Take(slices) : CRect2i(0, 0, 0, 0);
  const CRect2i C = nSlices >= 3 ? Take(slices) : CRect2i(0, 0, 0, 0);
  const int AL = A.GetLeft(), AT = A.GetTop(), AR = A.GetRight(), AB = A.GetBottom();
  const int BL = B.GetLeft(), BT = B.GetTop(), BR = B.GetRight(), BB = B.GetBottom();
  const int CL = C.GetLeft(), CT = C.GetTop(), CR = C.GetRight(), CB = C.GetBottom();
  switch (k) {
    case 0:
      switch (piece) {
        // The far edge is measured from the ground point, not from a slice. With AB = 80 and Y =
        // 100 the strip runs from 81 to 143; it starts one past A, so A's own slice stays outside.
        case Piece::Walk20: add(AL, AB + 1, AR, Y + 43); break;
        case Piece::WalkC0: add(AL, AB + 1, AR, Y + 83); break;
        // B covers a part of A's length, and the rectangle takes the rest: with BR = 60 and AR =
        // 100, x runs from 61 to 100. The 0x2A00 rule takes the part on B's other side.
        case Piece::Walk1500: add(BR + 1, AB + 1, AR, BB); break;
        case Piece::Walk2A00: add(AL, AB + 1, BL - 1, BB); break;
        // Fills the gap between the slices without touching them: AB = 40 and BT = 90 give 41 to
        // 89.
        case Piece::WalkOther: add(AL, AB + 1, AR, BT - 1); break;
        case Piece::SpanLong: add(AL - 1, AB, AR + 1, BT); add(BR, BT - 1, CL, BB + 1); break;
        // There is a single slice, so the far edge comes from the footprint: half its depth beyond
        // the ground point, plus 1. Y = 500 and D = 200 give 601.
        case Piece::SpanShort: add(AL - 1, AB - 1, AR + 1, Y + D / 2 + 1); break;
        case Piece::StairsLeft: add(AL - 1, AB, BL, CT); add(AR, AT - 1, BL, AB + 1); break;
        case Piece::StairsStraight: add(AL - 1, AB, AR + 1, BT); break;
        case Piece::StairsRight: add(AL - 1, AB, BL, CT); add(CR, CT - 1, BL, CB + 1); break;
        case Piece::Gate: add(AL - 1, AB, AR + 1, BT); break;
        // Bridge1 spans the gap between A and B along x in facings 0 and 2 and along y in facings
        // 1 and 3. Bridge2 does the reverse.
        case Piece::Bridge1: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::Bridge2: add(AL, AB + 1, AR, BT - 1); break;
        case Piece::Step4000: add(AR + 1, BB + 50, BR + 1, AB + 1); add(AR + 1, BB + 1, BR + 1, BB + 50); break;
        // Two strips, 75 deep, form an L. The first runs 75 past A's right end and so takes the
        // corner; the second stops at AB, one short of the first, so they do not overlap. The
        // 0x20000 rule is the same with 115.
        case Piece::Step8000: add(AL, AB + 1, AR + 75, AB + 75); add(BR + 1, BT, BR + 75, AB); break;
        case Piece::Step10000: add(AR + 1, BB + 75, BR + 1, AB + 1); add(AR + 1, BB + 1, BR + 1, BB + 75); break;
        case Piece::Step20000: add(AL, AB + 1, AR + 115, AB + 115); add(BR + 1, BT, BR + 115, AB); break;
        case Piece::StepOther: add(BR, AB - 1, AR, BB + 1); break;
        default: break;
      }
      break;
    case 1:
      switch (piece) {
        // Facing 1 turns the rule of facing 0 by a quarter: the strip now lies on A's low x side
        // and keeps A's extent in y. X = 500 and AL = 520 give 457 to 519.
        case Piece::Walk20: add(X - 43, AT, AL - 1, AB); break;
        case Piece::WalkC0: add(X - 83, AT, AL - 1, AB); break;
        case Piece::Walk1500: add(BL, BB + 1, AL - 1, AB); break;
        // The mirror of 0x1500 across the wall: from A's top up to just above B. (Taken
        // literally the rule reads (B.L, A.T, A.L - 1, A.T - 1), a rectangle turned inside out
        // that blocks nothing.)
        case Piece::Walk2A00: add(BL, AT, AL - 1, BT - 1); break;
        case Piece::WalkOther: add(BR, BT - 1, AL, BB + 1); break;
        case Piece::SpanLong: add(BR, BT - 1, AL, CB + 1); add(BL - 1, BB, BR, CT); break;
        case Piece::SpanShort: add(X - W / 2 - 1, AT - 1, AL + 1, AB + 1); break;
        case Piece::StairsLeft: add(BR, BT - 1, CL, AT); add(CL, CB, CR + 1, AT); break;
        case Piece::StairsStraight: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::StairsRight: add(CR, CT - 1, BL, AT); add(CL - 1, CB, CR, AT); break;
        case Piece::Gate: add(BR, BT - 1, AL, BB + 1); break;
        case Piece::Bridge1: add(AL, AB + 1, AR, BT - 1); break;
        case Piece::Bridge2: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::Step4000: add(AL, AB, AR, AB + 18); add(AL, AB + 18, BR, BB); break;
        case Piece::Step8000: add(AL - 75, AT, AL - 1, BB + 75); add(AL, BB + 1, BR, BB + 75); break;
        case Piece::Step10000: add(AL, AB, AR, AB + 43); add(AL, AB + 43, BR, BB); break;
        case Piece::Step20000: add(AL - 115, AT, AL - 1, BB + 115); add(AL, BB + 1, BR, BB + 115); break;
        case Piece::StepOther: add(AL - 1, AB, BL, BB + 1); break;
        default: break;
      }
      break;
    case 2:
      switch (piece) {
        // Facing 2 mirrors facing 0 in y, so the strip ends one before A's top and starts 43
        // before the ground point.
        case Piece::Walk20: add(AL, Y - 43, AR, AT - 1); break;
        case Piece::WalkC0: add(AL, Y - 83, AR, AT - 1); break;
        case Piece::Walk1500: add(AL, BT, BL - 1, AT - 1); break;
        case Piece::Walk2A00: add(BR + 1, BT, AR, AT - 1); break;
        case Piece::WalkOther: add(BL - 1, BB, BR + 1, AT); break;
        case Piece::SpanLong: add(BR, BT - 1, CL, BB + 1); add(AL - 1, BB, AR + 1, AT); break;
        case Piece::SpanShort: add(AL - 1, Y - D / 2 - 1, AR + 1, AT + 1); break;
        case Piece::StairsLeft: add(BR, AB, CR + 1, CT); add(BR, CT, CL, CB + 1); break;
        case Piece::StairsStraight: add(AL - 1, AB, AR + 1, BT); break;
        case Piece::StairsRight: add(BR, AB, CR + 1, CT); add(BR, AT - 1, AL, AB); break;
        case Piece::Gate: add(AL - 1, AB, AR + 1, BT); break;
        case Piece::Bridge1: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::Bridge2: add(AL, AB + 1, AR, BT - 1); break;
        case Piece::Step4000: add(BL, AT, AL, BT + 18); add(BL, BT + 18, AL, BT); break;
        case Piece::Step8000: add(AL - 75, AT - 75, AR, AT - 1); add(BL - 75, AT, BL - 1, BB); break;
        case Piece::Step10000: add(BL, AT, AL, BT + 43); add(BL, BT + 43, AL, BT); break;
        case Piece::Step20000: add(AL - 115, AT - 115, AR, AT - 1); add(BL - 115, AT, BL - 1, BB); break;
        case Piece::StepOther: add(AL - 1, BT - 1, BL, AT); break;
        default: break;
      }
      break;
    case 3:
      switch (piece) {
        case Piece::Walk20: add(AR + 1, AT, X + 43, AB); break;
        case Piece::WalkC0: add(AR + 1, AT, X + 83, AB); break;
        case Piece::Walk1500: add(AR + 1, AT, BR, BT - 1); break;
        case Piece::Walk2A00: add(AR + 1, BB + 1, BR, AB); break;
        case Piece::WalkOther: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::SpanLong: add(AR, AT - 1, BL, CB + 1); add(BL, BB, BR + 1, CT); break;
        // The piece lies along x here, so the footprint's width stands in for its depth: X = 500
        // and W = 200 put the far edge at 601.
        case Piece::SpanShort: add(AR - 1, AT - 1, X + W / 2 + 1, AB + 1); break;
        case Piece::StairsLeft: add(CR, AB, BL, BB + 1); add(CL - 1, AB, CR, CT); break;
        case Piece::StairsStraight: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::StairsRight: add(BR, AB, CL, CB + 1); add(CL - 1, AB, CR, CT); break;
        case Piece::Gate: add(BR, BT - 1, AL, BB + 1); break;
        case Piece::Bridge1: add(AL, AB + 1, AR, BT - 1); break;
        case Piece::Bridge2: add(AR, AT - 1, BL, AB + 1); break;
        case Piece::Step4000: add(AL, AT + 18, AR, AT); add(BR, BT, AR, AT + 18); break;
        case Piece::Step8000: add(AR + 1, BT - 75, AR + 75, AB); add(BL, BT - 75, AR, BT - 1); break;
        case Piece::Step10000: add(AL, AT + 43, AR, AT); add(BR, BT, AR, AT + 43); break;
        case Piece::Step20000: add(AR + 1, BT - 115, AR + 115, AB); add(BL, BT - 115, AR, BT - 1); break;
        case Piece::StepOther: add(BR, BT - 1, AR + 1, AT); break;
        default: break;
      }
      break;
  }
}

// Returns how many rectangles were added, or 0 when the mesh, its footprint, the facing or the
// slices do not serve. The list is not cleared first, so a second call adds the same rectangles
// again.
int CTerrain::BuildBlockedRects(const CMeshInst* pMesh, const char* pszMeshName, bool bGrow) {
  if (!pMesh || (m_dwType & TERRAIN_FLAGS)) return 0;
  CRect2iList work;
  if (!pMesh->GetFootprintRects(&work)) return 0;
  const CRect2i F = Take(work);
  const CPoint2i ground = pMesh->GetGroundPoint();
  const int k = m_Orientation.GetDirectionIndex(4, false);
  if (k < 0 || k > 3) return 0;
  const std::string name = pszMeshName ? pszMeshName : "";
  const Piece piece = ChoosePiece(*this, name);
  // The list is used again for the slices. Footprint rectangles left in it would be taken as slice
  // A.
  work.RemoveAll();
  if (SlicesOf(piece) > 0) {
    pMesh->GetPieceSlices(k, m_dwType, m_dwSubType, name.c_str(), &work, 0);
    // A mesh the piece's rule has no slices for (another bridge or stairs than the rule knows)
    // would build its rectangles from empty slices at the field's origin: it gets none.
    if (work.GetCount() < SlicesOf(piece)) return 0;
  }
  const int before = m_lstBlockedRects.GetCount();
  // Passes the same name and type bits on, so AppendPieceRects chooses the same piece whose slice
  // count was checked above.
  AppendPieceRects(F, ground, k, name.c_str(), bGrow, work, &m_lstBlockedRects);
  return m_lstBlockedRects.GetCount() - before;
}
