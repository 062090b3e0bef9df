#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/io/RecordDigest.h"
#include "foundation/strings/MyString.h"

namespace {

struct SDigestInner {
  double dShare = 0.5;
  void Describe(CRecordDigest& io) { io.Value(dShare, "share"); }
};

struct SDigestSet {
  std::string DescribeValue() const { return "3,5"; }
};

struct SDigestOuter {
  int32_t nID = 7;
  uint32_t dwFlags = 4000000000u;
  int32_t anPair[2] = {-1, 2};
  bool bLocked = true;
  CMyString strName{"North Keep"};
  SDigestInner inner;
  SDigestInner elements[2];
  SDigestSet set;
  template <class Io>
  void Transfer(Io& io) {
    io.Value(nID, "castle id");
    io.Value(dwFlags, "flags");
    io.Values(anPair, 2, "pair");
    io.Flag(bLocked, "locked");
    io.Skip(8, "former value");
    io.String(strName, "name");
    io.Value(nID, "castle id");
    io.Record(inner, "inner part");
    io.Record(set, "allies");
    io.Step("hand step", [](auto&) { return true; }, [](auto&) { return true; });
    for (int i = 0; i < 2; ++i) io.Element(elements[i], 10 + i);
  }
};

}  // namespace

// Each item is one line named as the walk names it: words run together, a name met again in the
// same record numbered, embedded records' items behind the record's name, list elements behind
// their id, reals exactly; skipped bytes and hand-written steps give no line.
TEST(RecordDigestTest, EveryItemIsOneLineUnderItsWalksName) {
  SDigestOuter r;
  r.elements[1].dShare = -0.1;
  std::string text;
  CRecordDigest io(text, "turn=3 ");
  r.Transfer(io);
  EXPECT_EQ(text,
            "turn=3 castleId=7\n"
            "turn=3 flags=4000000000\n"
            "turn=3 pair=-1,2\n"
            "turn=3 locked=1\n"
            "turn=3 name=North Keep\n"
            "turn=3 castleId.2=7\n"
            "turn=3 innerPart.share=0x1p-1\n"
            "turn=3 allies=3,5\n"
            "turn=3 10.share=0x1p-1\n"
            "turn=3 11.share=-0x1.999999999999ap-4\n");
}

// Numbering restarts in each record: the same name in two elements is not numbered.
TEST(RecordDigestTest, RepeatedNamesAreNumberedWithinTheirOwnRecord) {
  SDigestInner a, b;
  std::string text;
  CRecordDigest io(text, "");
  io.Record(a, "part");
  io.Record(b, "part");
  io.Element(a, 1);
  io.Element(b, 2);
  EXPECT_EQ(text, "part.share=0x1p-1\npart.2.share=0x1p-1\n1.share=0x1p-1\n2.share=0x1p-1\n");
}
