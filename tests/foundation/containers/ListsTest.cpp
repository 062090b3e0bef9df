/*
 * Checks the list containers, the polygon and the owned-pointer helpers by building small inputs,
 * running an operation and comparing the complete contents in order. The helpers in the unnamed
 * namespace turn literals into lists, and lists back into standard containers that compare with
 * one expectation. Record tests go through a file stream in the fixture's directory, and compare
 * the bytes with a spelled-out integer sequence or feed such a sequence to a read. Random draws
 * share one global stream state, so tests that use it seed stream 0 first. The ownership tests
 * count or log destructor calls to see which objects were deleted and when.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <list>
#include <map>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/containers/OwnedObjectList.h"
#include "foundation/containers/OwnedPtrList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/math/RandStream.h"
#include "support/RecordBytes.h"

using P = CPoint2i;
using R = CRect2i;
using ListRecordTest = WorkDirTest;

namespace {
CIntList IL(std::initializer_list<int32_t> v) {
  CIntList l;
  for (int32_t x : v) l.AddTail(x);
  return l;
}
std::list<int32_t> Values(const CIntList& l) { return l.m_lstValues; }
CPt2iList Pts(std::initializer_list<CPoint2i> v) {
  CPt2iList l;
  for (const CPoint2i& p : v) l.AddTail(p);
  return l;
}
// The two iterators select the vector's range constructor, giving a copy in list order; the
// reference point is not part of it.
std::vector<P> Points(const CPt2iList& l) { return {l.m_lstPoints.begin(), l.m_lstPoints.end()}; }
}  // namespace

TEST(IntListTest, EmptyListAnswers) {
  CIntList l;
  // The integer list answers -1 for "nothing there". A stored -1 gives the same answer, so callers
  // whose values may be -1 need another test for emptiness.
  EXPECT_EQ(l.GetFirst(), -1);
  EXPECT_EQ(l.GetLast(), -1);
  EXPECT_EQ(l.PopFront(), -1);
  EXPECT_EQ(l.GetNextAfter(5), -1);
  // The preset 7 shows that a failed GetAt leaves the out value alone.
  int32_t v = 7;
  EXPECT_FALSE(l.GetAt(1, v));
  EXPECT_EQ(v, 7);
  EXPECT_FALSE(l.RemoveDuplicates());
  EXPECT_EQ(l.GetFirstUnusedValue(1), 1);
  SeedRandomStream(0, 1);
  EXPECT_EQ(l.GetRandom(), -1);
  EXPECT_EQ(GetRandomDrawCount(), 0) << "an empty list draws nothing";
}

TEST(IntListTest, Positions) {
  CIntList l = IL({4, 5, 6, 5});
  int32_t v = 0;
  // Positions count from 1: in a list of four, 1 gives 4 and 4 gives the last 5, while 0 and 5 are
  // out of range.
  EXPECT_FALSE(l.GetAt(0, v));
  EXPECT_FALSE(l.GetAt(5, v));
  EXPECT_TRUE(l.GetAt(1, v));
  EXPECT_EQ(v, 4);
  EXPECT_TRUE(l.GetAt(4, v));
  EXPECT_EQ(v, 5);
  // 5 stands at positions 2 and 4. The search stops at position 2, so the answer is 6 and not the
  // -1 that the last position would give.
  EXPECT_EQ(l.GetNextAfter(5), 6) << "after the first occurrence";
  EXPECT_EQ(l.GetNextAfter(4), 5);
  EXPECT_EQ(l.GetNextAfter(9), -1);
  EXPECT_EQ(IL({1, 2}).GetNextAfter(2), -1) << "nothing follows the last value";
  EXPECT_TRUE(l.Contains(6));
  EXPECT_FALSE(l.Contains(7));
}

TEST(IntListTest, DuplicatesSortAndAppend) {
  CIntList l = IL({5, 6, 5});
  // The result tells whether anything was removed, so a second call on the now distinct list
  // answers false.
  EXPECT_TRUE(l.RemoveDuplicates());
  EXPECT_EQ(Values(l), (std::list<int32_t>{5, 6}));
  EXPECT_FALSE(l.RemoveDuplicates());
  l = IL({3, 1, 3, 2, 1, 3});
  EXPECT_TRUE(l.RemoveDuplicates());
  EXPECT_EQ(Values(l), (std::list<int32_t>{3, 1, 2})) << "first occurrences, in order";
  l.Sort();
  EXPECT_EQ(Values(l), (std::list<int32_t>{1, 2, 3}));
  l = IL({2, -7, 2, 0});
  l.Sort();
  EXPECT_EQ(Values(l), (std::list<int32_t>{-7, 0, 2, 2}));
  // Source and target are the same list here. A loop that ran until the source's end while adding
  // to that end would not finish, so the append must stop after the original four values: 4 + 4 =
  // 8.
  l.Append(l);
  EXPECT_EQ(l.GetCount(), 8) << "appending a list to itself doubles it once";
  CIntList copy;
  copy.AddTail(99);
  copy = IL({1, 2});
  EXPECT_EQ(Values(copy), (std::list<int32_t>{1, 2}));
}

TEST(IntListTest, FirstUnusedValue) {
  struct Case {
    CIntList list;
    int start, expected;
  };
  // The search counts upward from the start value until it meets a number the list lacks. With {1,
  // 3, 4} from 1, 1 is taken and 2 is free. With {7} from 6, the start itself is free. {100, 1}
  // shows that list order and larger values do not matter.
  std::vector<Case> cases = {{IL({1, 2, 3}), 1, 4}, {IL({1, 3, 4}), 1, 2}, {IL({}), 1, 1},
                             {IL({7}), 6, 6},       {IL({6, 6, 6}), 6, 7}, {IL({-1, 0, 2}), -1, 1},
                             {IL({100, 1}), 1, 2}};
  for (const Case& c : cases) EXPECT_EQ(c.list.GetFirstUnusedValue(c.start), c.expected) << c.start;
}

TEST(IntListTest, RandomElementDrawsOnStreamZero) {
  CIntList l = IL({10, 20, 30, 40});
  SeedRandomStream(0, 1);
  std::vector<int32_t> got;
  for (int i = 0; i < 5; ++i) got.push_back(l.GetRandom());
  // Reseeding with the same seed replays the sequence, so the direct draws below must match those
  // made inside GetRandom.
  SeedRandomStream(0, 1);
  std::vector<int32_t> expected;
  // The stored values are 10 * (index + 1), so a drawn index of 2 stands for 30. This pins
  // GetRandom to one draw from 0 to 3 on stream 0 for each call.
  for (int i = 0; i < 5; ++i) expected.push_back(10 * (1 + RandomInt(0, 3, 0, "", 0)));
  EXPECT_EQ(got, expected);
  // Ten draws were made in total, but seeding restarts the counter, leaving the five since the
  // second seed.
  EXPECT_EQ(GetRandomDrawCount(), 5);
}

TEST_F(ListRecordTest, IntListReadAppendsAndRefusesBadRecords) {
  CIntList l = IL({1});
  // The record is a version of 1, a count of 2, then the values. Reading adds them behind the 1
  // already in the list.
  EXPECT_TRUE(
      ReadFromBytes(m_dir, Ints({1, 2, 8, 9}), [&](CFileStream& fs) { return l.Read(fs); }));
  EXPECT_EQ(Values(l), (std::list<int32_t>{1, 8, 9}));
  // In turn: an unknown version, a count of 3 with two values present, a huge count with no
  // values, a negative count, and a record that ends before its count. The second case matters
  // most, since 8 and 9 are readable and still must not reach the list.
  for (const std::string& bad :
       {Ints({2, 1, 5}), Ints({1, 3, 8, 9}), Ints({1, 0x7FFFFFFF}), Ints({1, -1}), Ints({1})}) {
    CIntList m = IL({4});
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return m.Read(fs); }));
    EXPECT_EQ(Values(m), (std::list<int32_t>{4})) << "a refused record adds nothing";
  }
}

TEST(Pt2iListTest, EmptyListAnswers) {
  CPt2iList l;
  // The answers for an empty point list differ by method. GetFirst, GetCentroid and GetNearest
  // give (0, 0), which may also be a real point, while GetLast gives (-1000, -1000) and PopFront
  // an unset point.
  EXPECT_EQ(l.GetFirst(), P(0, 0));
  EXPECT_EQ(l.GetLast(), P(-1000, -1000));
  EXPECT_TRUE(l.PopFront().IsUnset());
  EXPECT_EQ(l.GetCentroid(), P(0, 0));
  EXPECT_EQ(l.GetNearest(P(5, 5)), P(0, 0));
  EXPECT_EQ(l.GetPathLength(), 0);
  EXPECT_TRUE(l.m_ptReference.IsUnset());
  EXPECT_FALSE(l.RemoveDuplicates());
}

TEST(Pt2iListTest, OrderOperations) {
  CPt2iList l = Pts({P(1, 1), P(2, 2)});
  l.AddHead(P(0, 0));
  EXPECT_EQ(Points(l), (std::vector<P>{P(0, 0), P(1, 1), P(2, 2)}));
  CPoint2i p;
  EXPECT_TRUE(l.GetAt(3, p));
  EXPECT_EQ(p, P(2, 2));
  EXPECT_FALSE(l.GetAt(0, p));
  EXPECT_FALSE(l.GetAt(4, p));
  // The argument is added back to front, so the list becomes (0,0), (1,1), (2,2), (8,8), (7,7).
  l.AppendReversed(Pts({P(7, 7), P(8, 8)}));
  EXPECT_EQ(l.GetLast(), P(7, 7));
  l.Reverse();
  EXPECT_EQ(l.GetFirst(), P(7, 7));
  l.Append(Pts({P(1, 1), P(8, 8)}));
  EXPECT_TRUE(l.Contains(P(8, 8)));
  // After the reversal and the append, (8,8) is in the list twice: (7,7), (8,8), (2,2), (1,1),
  // (0,0), (1,1), (8,8). Remove has to take out both occurrences for the next check to hold.
  l.Remove(P(8, 8));
  EXPECT_FALSE(l.Contains(P(8, 8)));
  EXPECT_TRUE(l.RemoveDuplicates());
  EXPECT_EQ(Points(l), (std::vector<P>{P(7, 7), P(2, 2), P(1, 1), P(0, 0)}));
  EXPECT_EQ(l.PopFront(), P(7, 7));
  l.m_ptReference = P(3, 3);
  CPt2iList copy = Pts({P(9, 9)});
  // CopyFrom replaces the old (9,9) and carries the reference point over along with the points.
  copy.CopyFrom(l);
  EXPECT_EQ(copy.m_ptReference, P(3, 3));
  EXPECT_EQ(Points(copy), Points(l));
  l.RemoveAll();
  EXPECT_EQ(l.m_ptReference, P(3, 3)) << "emptying keeps the reference point";
}

TEST(Pt2iListTest, Measures) {
  // The coordinates sum to 3, and 3 / 2 is cut to 1. For the negative pair, -3 / 2 is cut to -1,
  // where rounding down would give -2.
  EXPECT_EQ(Pts({P(1, 1), P(2, 2)}).GetCentroid(), P(1, 1));
  EXPECT_EQ(Pts({P(-1, -1), P(-2, -2)}).GetCentroid(), P(-1, -1)) << "truncated toward zero";
  // The legs are 5, 0 and 5; a repeated point adds nothing.
  EXPECT_EQ(Pts({P(0, 0), P(3, 4), P(3, 4), P(6, 8)}).GetPathLength(), 10);
  // Each diagonal leg is about 1.41 and rounds to 1, giving 2. Rounding the sum of 2.83 once would
  // give 3.
  EXPECT_EQ(Pts({P(0, 0), P(1, 1), P(2, 2)}).GetPathLength(), 2) << "each step rounded";
  // From the first point to each one, not leg by leg: 5 + 10 + 10.
  EXPECT_EQ(Pts({P(0, 0), P(3, 4), P(6, 8), P(10, 0)}).SumDistancesFromFirst(), 25);
  EXPECT_EQ(CPt2iList().SumDistancesFromFirst(), 0);
  CPt2iList l = Pts({P(0, 0), P(9, 9), P(10, 5), P(5, 10), P(-1, 5)});
  // (0,0) and (9,9) count. (10,5) lies on the right edge, (5,10) on the bottom edge and (-1,5)
  // outside on the left.
  EXPECT_EQ(l.CountInRect(R(0, 0, 10, 10)), 2) << "right and bottom edges excluded";
  EXPECT_EQ(Pts({P(5, 0), P(0, 5), P(9, 9)}).GetNearest(P(0, 0)), P(5, 0)) << "first on ties";
  EXPECT_EQ(Pts({P(5, 0), P(1, 1)}).GetNearest(P(0, 0)), P(1, 1));
}

TEST(Pt2iListTest, DistanceOrderedInsertion) {
  CPt2iList l;
  // InsertSorted orders by distance from the list's own reference point, so that point has to be
  // set before the first insertion.
  l.m_ptReference = P(0, 0);
  l.InsertSorted(P(3, 0));
  l.InsertSorted(P(1, 0));
  l.InsertSorted(P(0, 1));
  EXPECT_EQ(Points(l), (std::vector<P>{P(0, 1), P(1, 0), P(3, 0)})) << "new ties go first";
  l.InsertAllSorted(Pts({P(2, 0), P(9, 9)}));
  EXPECT_EQ(Points(l), (std::vector<P>{P(0, 1), P(1, 0), P(2, 0), P(3, 0), P(9, 9)}));

  CPt2iList d;
  // This form takes its centre and radius as arguments, and the list's own reference point stays
  // unset here. (3,4) is exactly 5 away and goes in; (4,4) is about 5.66 away and is dropped.
  d.InsertByDistance(P(3, 4), P(0, 0), 5);
  d.InsertByDistance(P(4, 4), P(0, 0), 5);
  EXPECT_EQ(Points(d), (std::vector<P>{P(3, 4)})) << "at the radius in, beyond it out";
  // (1,0) comes first at distance 1. (0,5) ties with (3,4) at 5 and goes ahead of it, and (6,0) is
  // beyond the radius.
  d.InsertAllByDistance(Pts({P(1, 0), P(0, 5), P(6, 0)}), P(0, 0), 5);
  EXPECT_EQ(Points(d), (std::vector<P>{P(1, 0), P(0, 5), P(3, 4)}));
}

TEST_F(ListRecordTest, PointListRecords) {
  CPt2iList l = Pts({P(1, 2), P(-3, 4)});
  l.m_ptReference = P(7, 8);
  std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(l.Write(fs)); });
  // The layout is the version, the reference point, the count, then x and y for each point.
  EXPECT_EQ(bytes, Ints({1, 7, 8, 2, 1, 2, -3, 4}));
  // Reading treats the two parts differently: points are added behind the (0,0) already there,
  // while the reference point is replaced.
  CPt2iList back = Pts({P(0, 0)});
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(Points(back), (std::vector<P>{P(0, 0), P(1, 2), P(-3, 4)}));
  EXPECT_EQ(back.m_ptReference, P(7, 8));

  CPt2iList empty;
  // A count of 0 is valid, and the reference point is still taken from the record.
  EXPECT_TRUE(
      ReadFromBytes(m_dir, Ints({1, 5, 6, 0}), [&](CFileStream& fs) { return empty.Read(fs); }));
  EXPECT_EQ(empty.m_ptReference, P(5, 6));
  EXPECT_TRUE(empty.IsEmpty());

  // In turn: an unknown version, a second point that is missing entirely, a count far beyond the
  // data, and a reference point cut in half. Only the number of points is checked after the
  // refusal.
  for (const std::string& bad :
       {Ints({2, 5, 6, 0}), Ints({1, 5, 6, 2, 1, 1}), Ints({1, 5, 6, 1000000}), Ints({1, 5})}) {
    CPt2iList m = Pts({P(1, 1)});
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return m.Read(fs); }));
    EXPECT_EQ(m.GetCount(), 1);
  }
}

TEST(Rect2iListTest, Queries) {
  CRect2iList l;
  EXPECT_TRUE(l.GetNearestPoint(P(1, 1)).IsUnset());
  EXPECT_TRUE(l.GetBoundingRect().SameSides(R(0, 0, 0, 0)));
  EXPECT_TRUE(l.GetFront().SameSides(R(0, 0, 0, 0)));
  l.AddTail(R(0, 0, 10, 10));
  // x = 10 is the right edge of the rectangle. The flag decides whether a point on the edge counts
  // as inside.
  EXPECT_FALSE(l.FindContaining(P(10, 5), false));
  EXPECT_TRUE(l.FindContaining(P(10, 5), true));
  l.AddTail(R(20, 0, 30, 10));
  EXPECT_TRUE(l.Contains(R(20, 0, 30, 10)));
  // Contains looks for a rectangle with the same four sides, so a bottom of 11 instead of 10 is no
  // match.
  EXPECT_FALSE(l.Contains(R(20, 0, 30, 11)));
  EXPECT_TRUE(l.GetFront().SameSides(R(0, 0, 10, 10)));
  // The nearest points are (10,5) at distance 7 and (20,5) at distance 3. At x = 15 both are 5
  // away and the earlier rectangle wins.
  EXPECT_EQ(l.GetNearestPoint(P(17, 5)), P(20, 5));
  EXPECT_EQ(l.GetNearestPoint(P(15, 5)), P(10, 5)) << "first on ties";
  EXPECT_TRUE(l.GetBoundingRect().SameSides(R(0, 0, 30, 10)));
  l.Offset(P(1, -1));
  EXPECT_TRUE(l.Contains(R(1, -1, 11, 9)));
  CRect2iList b;
  // This rectangle has no width or height. Counting it would stretch the bounds to (5,5).
  b.AddTail(R(5, 5, 5, 5));
  b.AddTail(R(1, 1, 2, 2));
  EXPECT_TRUE(b.GetBoundingRect().SameSides(R(1, 1, 2, 2))) << "empty rectangles do not widen";
  b.Append(l);
  EXPECT_EQ(b.GetCount(), 4);
}

TEST_F(ListRecordTest, RectListRecords) {
  CRect2iList l;
  l.AddTail(R(1, 2, 3, 4));
  l.AddTail(R(5, 6, 7, 8));
  std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(l.Write(fs)); });
  // The list writes a version and a count, and each rectangle then writes its own version ahead of
  // its four sides.
  EXPECT_EQ(bytes, Ints({1, 2, 1, 1, 2, 3, 4, 1, 5, 6, 7, 8}));
  CRect2iList back;
  EXPECT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.GetCount(), 2);
  EXPECT_TRUE(back.Contains(R(5, 6, 7, 8)));

  // The second rectangle's own version is wrong: the first stays appended.
  CRect2iList partial;
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 2, 1, 1, 2, 3, 4, 2, 5, 6, 7, 8}),
                             [&](CFileStream& fs) { return partial.Read(fs); }));
  // A failed read may therefore leave the list changed, unlike the integer list, which keeps its
  // old contents.
  EXPECT_EQ(partial.GetCount(), 1);
  // The middle record holds one complete rectangle, yet nothing is kept. Two rectangles need ten
  // integers and only five follow the count, so the record is refused before the first one is
  // added.
  for (const std::string& bad : {Ints({3, 0}), Ints({1, 2, 1, 1, 2, 3, 4}), Ints({1, 50000000})}) {
    CRect2iList m;
    EXPECT_FALSE(ReadFromBytes(m_dir, bad, [&](CFileStream& fs) { return m.Read(fs); }));
    EXPECT_EQ(m.GetCount(), 0);
  }
}

TEST(PolygonTest, RelativePointsAndCopies) {
  CPolygon poly;
  EXPECT_EQ(poly.m_ptOrigin, P(-1000, -1000));
  EXPECT_EQ(poly.m_pPoints, nullptr);
  // The polygon stores its points relative to the given origin: (15,10) minus (10,10) is (5,0).
  // GetRelativePoint counts from 0, unlike the lists' GetAt.
  poly.Set(Pts({P(10, 10), P(15, 10), P(10, 20)}), P(10, 10));
  ASSERT_EQ(poly.GetCount(), 3);
  EXPECT_EQ(poly.GetRelativePoint(1), P(5, 0));
  CPolygon copy(poly);
  // Clearing the source after the copy shows that the copy has its own point array and not a
  // shared pointer.
  poly.Clear();
  EXPECT_EQ(poly.GetCount(), 0);
  EXPECT_EQ(poly.m_ptOrigin, P(-1000, -1000));
  ASSERT_EQ(copy.GetCount(), 3);
  EXPECT_EQ(copy.m_ptOrigin, P(10, 10));
  EXPECT_EQ(copy.GetRelativePoint(2), P(0, 10));
  // No origin is passed, so one is derived from the points. For this square it is the middle,
  // (2,2), which puts the first corner at (-2,-2).
  copy.SetFromList(Pts({P(0, 0), P(4, 0), P(4, 4), P(0, 4)}));
  EXPECT_EQ(copy.m_ptOrigin, P(2, 2));
  EXPECT_EQ(copy.GetRelativePoint(0), P(-2, -2));
  // An empty list leaves no point array but still sets the origin, and the assignment below
  // carries that origin over.
  copy.Set(CPt2iList(), P(1, 1));
  EXPECT_EQ(copy.GetCount(), 0);
  EXPECT_EQ(copy.m_pPoints, nullptr);
  poly = copy;
  EXPECT_EQ(poly.m_ptOrigin, P(1, 1));
}

TEST(OwnedObjectListTest, ClearDeletesOnlyWhenAsked) {
  struct Counted {
    explicit Counted(int* p) : pDeleted(p) {}
    virtual ~Counted() { ++*pDeleted; }
    int* pDeleted;
  };
  // Declared before the object that points to it, so the counter still exists when that object's
  // destructor runs at the end of the test.
  int deleted = 0;
  std::list<Counted*> lst;
  EXPECT_EQ(GetFirstListElement(lst), nullptr);
  Counted keep(&deleted);
  lst.push_back(&keep);
  EXPECT_EQ(GetFirstListElement(lst), &keep);
  // The only element is a local variable. Passing true here would delete an object that did not
  // come from new.
  ClearOwnedObjectList(lst, false);
  EXPECT_TRUE(lst.empty());
  EXPECT_EQ(deleted, 0);
  lst.push_back(new Counted(&deleted));
  lst.push_back(new Counted(&deleted));
  ClearOwnedObjectList(lst, true);
  EXPECT_EQ(deleted, 2);
  EXPECT_TRUE(lst.empty());
}

namespace {
// Notes its deletion in a shared record.
struct CCounted {
  CCounted(int nId, std::vector<int>* pDeleted) : m_nId(nId), m_pDeleted(pDeleted) {}
  ~CCounted() { m_pDeleted->push_back(m_nId); }
  int m_nId;
  // Not owned. The destructor appends to this vector, so it must outlive each object that refers
  // to it.
  std::vector<int>* m_pDeleted;
};
}  // namespace

// The owning list deletes what it erases or clears, in order and once; a released object is the
// caller's again.
TEST(OwnedPtrListTest, DeletesWhatItOwnsAndHandsBackWhatIsReleased) {
  std::vector<int> deleted;
  CCounted* pKept = nullptr;
  {
    // The inner block ends the list's life before the final checks, while the deletion record
    // outside it survives to be read.
    COwnedPtrList<CCounted> lst;
    for (int i = 1; i <= 4; ++i) lst.push_back(new CCounted(i, &deleted));
    lst.push_front(new CCounted(0, &deleted));
    std::vector<int> ids;
    for (CCounted* p : lst) ids.push_back(p->m_nId);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(lst.front()->m_nId, 0);
    EXPECT_EQ(lst.back()->m_nId, 4);
    auto it = std::next(lst.begin(), 2);
    it = lst.erase(it);  // deletes 2
    EXPECT_EQ((*it)->m_nId, 3);
    EXPECT_EQ(deleted, std::vector<int>{2});
    // Release takes the element out of the list and returns the pointer, leaving 0, 1 and 4. The
    // caller now has to delete it.
    pKept = lst.Release(it);  // 3 leaves without being deleted
    EXPECT_EQ(pKept->m_nId, 3);
    EXPECT_EQ(lst.size(), 3u);
    lst.insert(lst.begin(), new CCounted(9, &deleted));
    EXPECT_EQ(lst.front()->m_nId, 9);
  }
  // 2 was deleted by erase. The list's destructor then went from front to back through 9, 0, 1 and
  // 4; 3 is absent because it was released.
  EXPECT_EQ(deleted, (std::vector<int>{2, 9, 0, 1, 4}));
  delete pKept;
  EXPECT_EQ(deleted.back(), 3);
}
