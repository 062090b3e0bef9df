/*
 * Pins the behaviour of a plain CAltitudeMap. Altitude is 0 at each tested point, LoadData sets
 * the loaded flag and Clear resets it. Records of a version word and a flag byte pass through real
 * files in the fixture's work directory.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine2d/image/AltitudeMap.h"
#include "foundation/io/FileStream.h"
#include "support/ImageFixtures.h"
#include "support/TempWorkDir.h"

using fixtures::Bytes;
using fixtures::Le32;

namespace {

class AltitudeMapTest : public WorkDirTest {
 protected:
  bool ReadRecord(CAltitudeMap& map, const std::string& bytes) {
    m_dir.WriteAll("alt.bin", bytes);
    CFileStream fs;
    EXPECT_TRUE(fs.Open("alt.bin", "rb"));
    return map.Read(&fs);
  }
};

}  // namespace

TEST_F(AltitudeMapTest, TheBaseMapIsFlatAndEmpty) {
  CAltitudeMap map;
  EXPECT_FALSE(map.m_bLoaded);
  for (const CPoint2i& pt : {CPoint2i(0, 0), CPoint2i(-500, 1200), CPoint2i()}) {
    EXPECT_EQ(map.GetAltitude(pt, true), 0.0);
    EXPECT_EQ(map.GetAltitude(pt, false), 0.0);
    EXPECT_FALSE(map.QueryPointA(pt));
    EXPECT_FALSE(map.QueryPointB(pt));
  }
  EXPECT_EQ(map.GetScale(), 10.0);
  EXPECT_TRUE(map.LoadData(""));
  EXPECT_TRUE(map.m_bLoaded);
  map.Clear();
  EXPECT_FALSE(map.m_bLoaded);
  // The test creates no such bitmap, yet loading succeeds and sets the flag again.
  EXPECT_TRUE(map.LoadData("terrain\\none.bmp"));
  EXPECT_TRUE(map.m_bLoaded);
}

TEST_F(AltitudeMapTest, RecordRoundTripAndRefusals) {
  CAltitudeMap map;
  ASSERT_TRUE(map.LoadData("x"));
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("out.bin", "wb"));
    EXPECT_TRUE(map.Write(&fs));
  }
  EXPECT_EQ(m_dir.ReadAll("out.bin"), Le32({1}) + Bytes({1})) << "exactly five bytes";

  CAltitudeMap back;
  EXPECT_TRUE(ReadRecord(back, m_dir.ReadAll("out.bin")));
  EXPECT_TRUE(back.m_bLoaded);
  // The stored flag replaces the one in the map: 1 has just set it, 0 clears it again.
  EXPECT_TRUE(ReadRecord(back, Le32({1}) + Bytes({0})));
  EXPECT_FALSE(back.m_bLoaded);

  // Another version, a stream ending before the version word or before the flag: false, and the
  // flag keeps its value.
  for (const std::string& bytes : {Le32({2}) + Bytes({0}), std::string("\1\0", 2), Le32({1})}) {
    // The flag starts as true, so a Read that stored the 0 of the version 2 record would be
    // caught.
    CAltitudeMap loaded;
    ASSERT_TRUE(loaded.LoadData("x"));
    EXPECT_FALSE(ReadRecord(loaded, bytes));
    EXPECT_TRUE(loaded.m_bLoaded);
  }
  EXPECT_FALSE(map.Read(nullptr));
  EXPECT_FALSE(map.Write(nullptr));
}
