/*
 * Checks the keyed containers through their direct calls and through the exact bytes they store.
 * The fixture's two helpers carry a map through a file in the test's own folder: WriteBytes hands
 * back what Write produced, and ReadBytes runs Read over bytes the test supplies. Expected records
 * are spelled out from Le32 integers and Text strings, so a change of version number, entry order
 * or text ending shows as a byte difference. Reading merges into what a map already holds, which
 * is why several tests fill the target first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

#include "foundation/containers/IntList.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/MapIntToIntList.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/containers/WStrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

// A stored text ends in a 0 byte. It is added as a one-character string, because appending the
// literal "\0" would add nothing.
std::string Text(const std::string& s) { return s + std::string(1, '\0'); }

class MapsTest : public WorkDirTest {
 protected:
  // The EXPECT sits inside the callback, so a failing Write marks the test as failed while the
  // bytes written so far still come back for comparison.
  template <class T>
  std::string WriteBytes(T& object) {
    return WrittenBytes(m_dir, [&](CFileStream& fs) { EXPECT_TRUE(object.Write(fs)); });
  }
  // Passes on Read's own answer instead of asserting it, since the tests of bad records expect
  // false.
  template <class T>
  bool ReadBytes(T& object, const std::string& bytes) {
    return ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return object.Read(fs); });
  }
};

}  // namespace

TEST(UIntMapTest, Operations) {
  CUIntMap map;
  uint32_t v = 77;
  EXPECT_FALSE(map.Find(3, v));
  EXPECT_EQ(v, 77u) << "a miss leaves the out value";
  map.SetAt(3, 30);
  // The largest key is an ordinary key, not a marker for "none"; it is found and removed like the
  // others.
  map.SetAt(0xFFFFFFFFu, 1);
  map.SetAt(3, 31);
  ASSERT_TRUE(map.Find(3, v));
  EXPECT_EQ(v, 31u) << "SetAt replaces";
  EXPECT_FALSE(map.RemoveKey(4));
  EXPECT_EQ(map.m_mapValues.size(), 2u);
  EXPECT_TRUE(map.RemoveKey(0xFFFFFFFFu));
  EXPECT_FALSE(map.Find(0xFFFFFFFFu, v));

  // The alias turns the next line into a self-assignment, which must not empty the map before
  // copying from it.
  CUIntMap& self = map;
  map = self;
  EXPECT_EQ(map.m_mapValues, (std::map<uint32_t, uint32_t>{{3, 31}}));
  CUIntMap other;
  other.SetAt(9, 90);
  other = map;
  EXPECT_EQ(other.m_mapValues, map.m_mapValues) << "assignment drops what was there";
  map.SetAt(4, 40);
  EXPECT_FALSE(other.Find(4, v)) << "the copy is independent";
  map.RemoveAll();
  EXPECT_TRUE(map.m_mapValues.empty());
}

TEST_F(MapsTest, UIntMapWritesUnsignedKeyOrderAndMergesOnRead) {
  CUIntMap map;
  map.SetAt(1, 10);
  map.SetAt(0x80000000u, 20);
  map.SetAt(5, 30);
  std::string bytes = WriteBytes(map);
  // Version 1, count 3, then key and value pairs by ascending unsigned key. Compared as signed
  // numbers, 0x80000000 would be negative and come first instead of last.
  EXPECT_EQ(bytes, Le32({1, 3, 1, 10, 5, 30, 0x80000000u, 20}));

  CUIntMap target;
  target.SetAt(7, 1);
  target.SetAt(2, 2);
  // The record holds 7=9 and 8=8: 7 changes from 1 to 9, 8 is added, and 2, which the record does
  // not name, stays.
  ASSERT_TRUE(ReadBytes(target, Le32({1, 2, 7, 9, 8, 8})));
  EXPECT_EQ(target.m_mapValues, (std::map<uint32_t, uint32_t>{{2, 2}, {7, 9}, {8, 8}}));

  CUIntMap back;
  ASSERT_TRUE(ReadBytes(back, bytes));
  EXPECT_EQ(back.m_mapValues, map.m_mapValues);
  // Key 4 comes twice in this record, first with 1 and then with 2.
  ASSERT_TRUE(ReadBytes(back, Le32({1, 2, 4, 1, 4, 2}))) << "a repeated key: the later wins";
  uint32_t v = 0;
  ASSERT_TRUE(back.Find(4, v));
  EXPECT_EQ(v, 2u);
}

TEST_F(MapsTest, IntToStrMapsWriteSignedOrderAndTextsVerbatim) {
  CIntToStrMap map;
  map.SetAt(3, "50%");
  map.SetAt(-1, "%s%d");
  // A null text is stored as an empty one; the key still gets its entry.
  map.SetAt(0, nullptr);
  std::string bytes = WriteBytes(map);
  // Signed order puts -1 before 0 and 3. The percent signs must come out unchanged, which shows
  // that texts are not run through a formatter.
  EXPECT_EQ(bytes,
            Le32({1, 3, -1}) + Text("%s%d") + Le32({0}) + Text("") + Le32({3}) + Text("50%"));

  CLongToStrMap longMap;
  longMap.SetAt(3, "old");
  longMap.SetAt(8, "kept");
  ASSERT_TRUE(ReadBytes(longMap, bytes)) << "both id maps share the layout";
  // Key 3 loses "old" to the record's "50%", while 8 is not in the record and keeps its text.
  EXPECT_EQ(longMap.m_mapValues,
            (std::map<int32_t, std::string>{{-1, "%s%d"}, {0, ""}, {3, "50%"}, {8, "kept"}}));
}

TEST(IntToStrMapTest, LookupCopiesBoundedAndPads) {
  CIntToStrMap map;
  map.SetAt(1, "abcdef");
  map.SetAt(2, "ab");
  // The buffer is larger than any size passed with it, so the trailing Z bytes reveal a write past
  // the given size.
  char buf[6];
  std::memset(buf, 'Z', sizeof buf);
  EXPECT_FALSE(map.Lookup(9, buf, 4));
  EXPECT_EQ(std::string(buf, 6), "ZZZZZZ") << "a miss leaves the buffer";
  ASSERT_TRUE(map.Lookup(1, buf, 4));
  EXPECT_EQ(std::string(buf, 6), "abcdZZ") << "a long text fills exactly size bytes, unterminated";
  ASSERT_TRUE(map.Lookup(2, buf, 5));
  // The expected string needs its explicit length of 6; without it the literal would end at the
  // first 0 byte.
  EXPECT_EQ(std::string(buf, 6), std::string("ab\0\0\0Z", 6)) << "the rest is 0 bytes";
  EXPECT_TRUE(map.Lookup(2, buf, 0)) << "a key found with no room still answers true";
  // A null buffer is accepted even with a size above 0, so the call can serve as a plain test for
  // the key.
  EXPECT_TRUE(map.Lookup(2, nullptr, 8));
}

TEST_F(MapsTest, StrToIntMapsAreCaseSensitiveAndOrderUnsignedBytes) {
  CStrToIntMap map;
  map.SetAt("abc", 1);
  map.SetAt("\xE9t\xE9", 2);  // a byte above 0x7F sorts after every ASCII letter
  map.SetAt("Zed", 3);
  map.SetAt("abc", -4);
  // A null key is ignored: of the five calls one repeats "abc" and one is null, which leaves the
  // three entries counted in the record below.
  map.SetAt(nullptr, 5);
  int32_t v = 99;
  EXPECT_FALSE(map.Lookup("Abc", v));
  EXPECT_FALSE(map.Lookup(nullptr, v));
  EXPECT_EQ(v, 99);
  ASSERT_TRUE(map.Lookup("abc", v));
  EXPECT_EQ(v, -4);

  std::string bytes = WriteBytes(map);
  // Byte order is 'Z' (0x5A), 'a' (0x61), then 0xE9, so upper case precedes lower case.
  EXPECT_EQ(bytes, Le32({1, 3}) + Text("Zed") + Le32({3}) + Text("abc") + Le32({-4}) +
                       Text("\xE9t\xE9") + Le32({2}));

  CStrToLongMap longMap;
  ASSERT_TRUE(ReadBytes(longMap, bytes)) << "both name maps share the layout";
  EXPECT_EQ(longMap.m_mapValues, map.m_mapValues);
  longMap.RemoveAll();
  EXPECT_TRUE(longMap.m_mapValues.empty());
}

TEST_F(MapsTest, TextsBeyondTheRecordLimit) {
  CStrToIntMap map;
  // With its 0 byte this text takes 1024 bytes, the most the writer stores for one text.
  std::string longest(1023, 'a');
  map.SetAt(longest.c_str(), 1);
  map.SetAt(std::string(2000, 'b').c_str(), 2);
  std::string bytes = WriteBytes(map);
  EXPECT_EQ(bytes,
            Le32({1, 2}) + Text(longest) + Le32({1}) + Text(std::string(1023, 'b')) + Le32({2}))
      << "an over-long text is cut to what the record can carry";
  CStrToIntMap back;
  ASSERT_TRUE(ReadBytes(back, bytes));
  EXPECT_EQ(back.m_mapValues.size(), 2u);
  EXPECT_EQ(back.m_mapValues.count(longest), 1u);

  CIntToStrMap names;
  // The reader accepts one character more than the writer produces: 1024 here against 1023 above.
  ASSERT_TRUE(ReadBytes(names, Le32({1, 1, 4}) + Text(std::string(1024, 'c'))))
      << "the reader's buffer holds 1024 characters";
  EXPECT_EQ(names.m_mapValues[4].size(), 1024u);
  names.SetAt(9, "keep");
  // One character further, 1025, fails the whole read, and key 5 must not appear even with a
  // shortened text.
  EXPECT_FALSE(ReadBytes(names, Le32({1, 1, 5}) + Text(std::string(1025, 'c'))));
  EXPECT_EQ(names.m_mapValues.count(5), 0u) << "a text that overflows the buffer is refused";
}

// Unknown versions, absurd counts and every cut of a valid record: refused, map unchanged.
TEST_F(MapsTest, BadRecordsAreRefusedAndLeaveTheMap) {
  // Every map starts with one entry, so a refusal that emptied the map would differ from one that
  // left it alone.
  CUIntMap uintMap;
  uintMap.SetAt(7, 1);
  CIntToStrMap intToStr;
  intToStr.SetAt(7, "x");
  CStrToIntMap strToInt;
  strToInt.SetAt("x", 7);
  // Generic over the map type; compares the whole contents before and after, so a partly merged
  // record is noticed too.
  auto refusedBy = [&](auto& map, const std::string& bytes, const std::string& what) {
    const auto before = map.m_mapValues;
    EXPECT_FALSE(ReadBytes(map, bytes)) << what;
    EXPECT_EQ(map.m_mapValues, before) << what;
  };
  auto refusedByAll = [&](const std::string& bytes, const std::string& what) {
    refusedBy(uintMap, bytes, what);
    refusedBy(intToStr, bytes, what);
    refusedBy(strToInt, bytes, what);
  };
  refusedByAll(Le32({2, 1, 7, 9}), "version 2");
  refusedByAll(Le32({0, 1, 7, 9}), "version 0");
  // The count claims 2147483647 entries while 8 bytes follow.
  refusedByAll(Le32({1, 0x7FFFFFFF, 7, 9}), "a count the file cannot hold");

  std::string uintRec = Le32({1, 2, 1, 2, 3, 4});
  std::string intToStrRec = Le32({1, 2, 1}) + Text("one") + Le32({2}) + Text("two");
  std::string strToIntRec = Le32({1, 2}) + Text("one") + Le32({1}) + Text("two") + Le32({2});
  // The loop stops one byte short of the full record. At n = 16 the pair 1=2 is complete and the
  // second is missing, so a reader that stored pairs as they came would leave 1=2 behind.
  for (size_t n = 0; n < uintRec.size(); ++n)
    refusedBy(uintMap, uintRec.substr(0, n), "cut at " + std::to_string(n));
  for (size_t n = 0; n < intToStrRec.size(); ++n)
    refusedBy(intToStr, intToStrRec.substr(0, n), "cut at " + std::to_string(n));
  for (size_t n = 0; n < strToIntRec.size(); ++n)
    refusedBy(strToInt, strToIntRec.substr(0, n), "cut at " + std::to_string(n));

  // Unlike a count that is too large, a negative one succeeds; the sizes checked below show that
  // the maps keep their single entry.
  EXPECT_TRUE(ReadBytes(uintMap, Le32({1, -3}))) << "a negative count reads nothing";
  EXPECT_TRUE(ReadBytes(intToStr, Le32({1, -3}))) << "a negative count reads nothing";
  EXPECT_TRUE(ReadBytes(strToInt, Le32({1, -3}))) << "a negative count reads nothing";
  EXPECT_EQ(strToInt.m_mapValues.size(), 1u);
  EXPECT_TRUE(ReadBytes(intToStr, Le32({1, 0})));
  EXPECT_EQ(uintMap.m_mapValues.size(), 1u);
  EXPECT_EQ(intToStr.m_mapValues.size(), 1u);
  // Shows that the refusals above came from the cuts and not from the record itself: "one" and
  // "two" join the "x" already held.
  EXPECT_TRUE(ReadBytes(strToInt, strToIntRec)) << "the whole record is read";
  EXPECT_EQ(strToInt.m_mapValues.size(), 3u);
}

TEST(WStrToIntMapTest, WideKeysAreCaseSensitive) {
  CWStrToIntMap map;
  map.SetAt(u"Arial", 3);
  map.SetAt(u"\u00C9pique", 4);
  map.SetAt(u"Arial", 5);
  // Ignored as in the narrow map, so the final size is 2: the repeated "Arial" and the accented
  // key.
  map.SetAt(nullptr, 6);
  int32_t v = -1;
  EXPECT_FALSE(map.Lookup(u"arial", v));
  EXPECT_FALSE(map.Lookup(nullptr, v));
  ASSERT_TRUE(map.Lookup(u"Arial", v));
  EXPECT_EQ(v, 5);
  ASSERT_TRUE(map.Lookup(u"\u00C9pique", v));
  EXPECT_EQ(v, 4);
  EXPECT_EQ(map.m_mapValues.size(), 2u);
}

TEST(MapIntToIntListTest, DoesNotOwnItsLists) {
  // The list lives on the stack, so a map that deleted its lists would free memory that never came
  // from new.
  CIntList list;
  list.AddTail(4);
  {
    auto* map = new CMapIntToIntList;
    EXPECT_TRUE(map->m_mapLists.empty());
    map->m_mapLists[1] = &list;
    delete map;  // must not free the list it points to
  }
  EXPECT_EQ(list.GetFirst(), 4);
}
