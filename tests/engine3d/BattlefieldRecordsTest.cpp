/*
 * Checks the altitude map's sampling and the binary records of height maps, detail textures, sky
 * boxes and water boxes. Byte strings put together by hand stand for files in older formats:
 * ReadFromBytes passes them to a Read method, and WrittenBytes collects what a Write method
 * produces. Round trips compare these bytes instead of single fields, so a value that is lost
 * anywhere in a record shows. The last test damages good records and demands that a refused read
 * leaves its object empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "engine3d/AltitudeMap3D.h"
#include "engine3d/DetailTextureObjList.h"
#include "engine3d/Mesh.h"
#include "engine3d/SkyBoxInfo.h"
#include "engine3d/WaterBoxList.h"
#include "foundation/io/FileStream.h"
#include "sampledata/SampleMeshes.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/TempWorkDir.h"

namespace {

class BattlefieldRecordsTest : public WorkDirTest {};

// The terminating NUL is included, because names in the records end with it and carry no length;
// an empty name still takes one byte.
std::string Str(const char* s) { return std::string(s, std::strlen(s) + 1); }
// Copies the eight bytes as they lie in memory, so the result follows the host's byte order.
std::string Double(double d) { return std::string(reinterpret_cast<const char*>(&d), 8); }
std::string Byte(uint8_t b) { return std::string(1, static_cast<char>(b)); }

// A height map over a 400 x 400 field with a 5 x 5 8-bit image (scale 100).
void MakeMap(CAltitudeMap3D& map, int format = IMGFMT_PAL8) {
  map.m_nFieldWidth = 400;
  map.m_nFieldDepth = 400;
  const int bpp = CMyImage::GetBytesPerPixel(format);
  // The rows have no padding, which the index formula below relies on. A failed assertion leaves
  // just this helper; the calling test would go on.
  ASSERT_TRUE(map.m_Image.Create(5, 5, 5 * bpp, format));
  // Pixel (x, z) gets the value 10 * x + z in each of its bytes, so a sample tells which pixel it
  // came from: (2, 2) gives 22 and the far corner 44.
  for (int z = 0; z < 5; ++z)
    for (int x = 0; x < 5; ++x)
      for (int b = 0; b < bpp; ++b)
        map.m_Image.m_pPixels[z * 5 * bpp + x * bpp + b] = static_cast<uint8_t>(10 * x + z);
  // Set by hand, since the image was not loaded from a file.
  map.m_bLoaded = true;
}

TEST_F(BattlefieldRecordsTest, AltitudeMapInterpolatesOverTwoTriangles) {
  CAltitudeMap3D map;
  MakeMap(map);
  // Altitude for one step of pixel value: 255 stands for 3000.
  const double f = 3000.0 / 255.0;
  // Five pixels span four gaps: 400 / (5 - 1) = 100 field units for each.
  EXPECT_FLOAT_EQ(map.GetScale(), 100.0f);
  // Pixel centres: field (-200, -200) is pixel (0, 0); (0, 0) is pixel (2, 2).
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-200, -200), true), 0.0, 1e-3);
  // (0 + 200) / 100 = 2 on both axes, and that pixel holds 22.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(0, 0), true), 22 * f, 1e-3);
  // The diagonal: both formulas agree, halfway between h00 and h11.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-150, -150), true), (0 + 11) / 2.0 * f, 1e-3);
  // t > u and t < u pick the two triangles.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-150, -200), true), 5 * f, 1e-3);
  // Pixel position (0, 0.5) lies between the values 0 and 1, hence 0.5. The check before it lies
  // at (0.5, 0), between 0 and 10, hence 5.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-200, -150), true), 0.5 * f, 1e-3);
  // Outside the field: clamped to the border pixel; without interpolation the point is a pixel.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(100000, -100000), true), 40 * f, 1e-3);
  // Near the limits of int, adding half the field must not overflow. The point clamps to pixel (0,
  // 4), which holds 4.
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-2147483647, 2147483647), true), 4 * f, 1e-3);
  // Pixel (3, 1) holds 31. The next point, (-1, 9), lies outside the image and clamps to (0, 4).
  EXPECT_NEAR(map.GetAltitude(CPoint2i(3, 1), false), 31 * f, 1e-3);
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-1, 9), false), 4 * f, 1e-3);
}

TEST_F(BattlefieldRecordsTest, AltitudeMapFullScaleIs3000In8And24Bits) {
  for (int format : {IMGFMT_PAL8, IMGFMT_BGR24}) {
    CAltitudeMap3D map;
    MakeMap(map, format);
    // The image's own pitch gives the size here, so all bytes are covered in both formats.
    std::memset(map.m_Image.m_pPixels, 0xFF, static_cast<size_t>(map.m_Image.m_nPitch) * 5);
    EXPECT_NEAR(map.GetAltitude(CPoint2i(0, 0), true), 3000.0, 1e-3) << format;
  }
}

TEST_F(BattlefieldRecordsTest, AltitudeMapWithoutImageFailsSafely) {
  CAltitudeMap3D map;
  map.m_nFieldWidth = 400;
  EXPECT_FALSE(map.LoadData("missing_height_map.bmp"));
  EXPECT_FALSE(map.m_bLoaded);
  // The field width alone gives no scale: the image must be there too.
  EXPECT_EQ(map.GetScale(), 0.0);
  EXPECT_EQ(map.GetAltitude(CPoint2i(10, 10), true), 0.0);
  // A one-pixel image has no scale either, and its one pixel answers everywhere.
  ASSERT_TRUE(map.m_Image.Create(1, 1, 1, IMGFMT_PAL8));
  // 51 x 3000 / 255 = 600. With a scale of 0 the position cannot be divided by it, so the single
  // pixel has to answer.
  map.m_Image.m_pPixels[0] = 51;
  EXPECT_EQ(map.GetScale(), 0.0);
  EXPECT_NEAR(map.GetAltitude(CPoint2i(-5, 7), true), 600.0, 1e-3);
}

TEST_F(BattlefieldRecordsTest, AltitudeMapRecordRoundTripAndVersionOne) {
  CAltitudeMap3D map;
  MakeMap(map);
  const std::string v2 = WrittenBytes(m_dir, [&](CFileStream& fs) { map.Write(&fs); });
  CAltitudeMap3D back;
  ASSERT_TRUE(ReadFromBytes(m_dir, v2, [&](CFileStream& fs) { return back.Read(&fs); }));
  EXPECT_TRUE(back.m_bLoaded);
  EXPECT_EQ(back.m_nFieldWidth, 400);
  EXPECT_EQ(back.m_nFieldDepth, 400);
  // Writing the map again and comparing bytes covers the image as well as the fields checked
  // above.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(&fs); }), v2);
  // Version 1 carries two more ints after the depth and reads to the same map.
  std::string v1 = v2;
  // The base record's four-byte version and one-byte flag come first, so the altitude map's own
  // version starts at offset 5.
  const size_t versionAt = 4 + 1;  // base record: version, flag
  v1.replace(versionAt, 4, Ints({1}));
  // The depth is the last thing in the record, so the two extra ints simply go at the end. Their
  // values must be read and dropped: nothing may be left over, and writing the map again gives
  // version 2 without them.
  v1 += Ints({77, 88});
  CAltitudeMap3D old;
  // Starts at 1 so that the check for 0 fails if the count of remaining bytes is never filled in.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, v1, [&](CFileStream& fs) { return old.Read(&fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { old.Write(&fs); }), v2);
}

// Version 2 of one object ends with the texture name: no kind, mesh flag or extra value follows. A
// reader that expected them would run into the next object.
std::string DetailV2(int id, const char* tex) {
  return Ints({2, id, 10, 20, 1, 300, 400}) + Double(0.25) + Str(tex);
}

TEST_F(BattlefieldRecordsTest, DetailTextureVersionsAndList) {
  // The list record holds a version and a count, then the objects, each with a version of its own,
  // so one list can mix formats. The sample holds versions 2, 4 and 5, in that order.
  CDetailTextureObjList list;
  // Version 2: kind 0, extra -1; version 4 without a mesh; version 5 with a trailing value.
  const std::string bytes = Ints({1, 3}) + DetailV2(7, "grass.bmp") + Ints({4, 8, 0, 0, 1, 1, 1}) +
                            Double(0) + Str("a.bmp") + Ints({3}) + Byte(0) +
                            Ints({5, 9, 0, 0, 1, 1, 1}) + Double(0) + Str("b.bmp") + Ints({6}) +
                            Byte(0) + Ints({42});
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(list.GetCount(), 3);
  auto it = list.m_lstObjects.begin();
  const CDetailTextureObj* a = *it++;
  EXPECT_EQ(a->m_nID, 7);
  EXPECT_EQ(a->m_ptCentre, CPoint2i(10, 20));
  EXPECT_EQ(a->m_Size.m_nCX, 300);
  EXPECT_EQ(a->m_dAngle, 0.25);
  EXPECT_STREQ(a->m_szTextureFile, "grass.bmp");
  EXPECT_EQ(a->m_nKind, 0);
  EXPECT_EQ(a->m_nExtraValue, -1);
  EXPECT_EQ((*it)->m_nKind, 3);
  // The zero byte after the kind says that no mesh follows.
  EXPECT_EQ((*it)->m_pMesh, nullptr);
  EXPECT_EQ((*it++)->m_nExtraValue, -1);
  // The value after the mesh flag exists from version 5 on; the version 4 object before it keeps
  // the default -1.
  EXPECT_EQ((*it)->m_nExtraValue, 42);
  // A second read replaces the objects.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1, 1}) + DetailV2(1, "x.bmp"),
                            [&](CFileStream& fs) { return list.Read(fs); }));
  ASSERT_EQ(list.GetCount(), 1);
  EXPECT_STREQ(list.m_lstObjects.front()->m_szTextureFile, "x.bmp");
}

TEST_F(BattlefieldRecordsTest, DetailTextureRefusesLongNamesAndRoundTripsWithMesh) {
  CDetailTextureObjList list;
  const std::string longName(300, 'n');
  // The record is complete, so the 300-character name alone causes the refusal, and the object
  // begun with it must not stay in the list.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1, 1}) + DetailV2(1, longName.c_str()),
                             [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);

  auto* obj = new CDetailTextureObj();
  obj->m_nID = 3;
  obj->m_nKind = 2;
  obj->m_nExtraValue = 5;
  std::strcpy(obj->m_szTextureFile, "road.bmp");
  // The test deletes neither the object nor its mesh; from push_back on the list has them.
  obj->m_pMesh = new CMesh();
  sampledata::BuildPyramid(*obj->m_pMesh, sampledata::Pyramid());
  list.m_lstObjects.push_back(obj);
  const std::string bytes = WrittenBytes(m_dir, [&](CFileStream& fs) { list.Write(fs); });
  CDetailTextureObjList back;
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return back.Read(fs); }));
  ASSERT_EQ(back.GetCount(), 1);
  ASSERT_NE(back.m_lstObjects.front()->m_pMesh, nullptr);
  EXPECT_EQ(back.m_lstObjects.front()->m_pMesh->m_nFaceCount, 6);
  // Equal bytes show that the mesh came through whole, not just its face count.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { back.Write(fs); }), bytes);
}

TEST_F(BattlefieldRecordsTest, SkyBoxVersions) {
  CSkyBoxInfo sky;
  // Six names in a fixed order, two of them empty, which still hold their places: "r.bmp" must end
  // up as the fourth.
  const std::string names =
      Str("f.bmp") + Str("b.bmp") + Str("") + Str("r.bmp") + Str("t.bmp") + Str("");
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1}) + names + Ints({0x102030}),
                            [&](CFileStream& fs) { return sky.Read(fs); }));
  EXPECT_STREQ(sky.m_astrFaceImage[0].GetString(), "f.bmp");
  EXPECT_STREQ(sky.m_astrFaceImage[2].GetString(), "");
  EXPECT_EQ(sky.m_dwColor, 0x102030u);
  // Version 1 ends after the colour, so the size and height factors take their defaults, 1 and
  // 0.5.
  EXPECT_EQ(sky.m_nSizeFactor, 1);
  EXPECT_EQ(sky.m_dHeightFactor, 0.5);
  sky.m_nSizeFactor = 3;
  sky.m_dHeightFactor = 0.75;
  const std::string v2 = WrittenBytes(m_dir, [&](CFileStream& fs) { sky.Write(fs); });
  // Writing produces version 2 although the data was read from version 1; the two factors follow
  // the colour.
  EXPECT_EQ(v2, Ints({2}) + names + Ints({0x102030, 3}) + Double(0.75));
  CSkyBoxInfo back;
  ASSERT_TRUE(ReadFromBytes(m_dir, v2, [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_nSizeFactor, 3);
  // An unknown version keeps the record; an over-long name resets it.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({3}), [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_nSizeFactor, 3);
  // The 400-character name fails the read, and the whole record goes back to defaults: the factor
  // falls from 3 to 1 and the names are cleared.
  EXPECT_FALSE(ReadFromBytes(m_dir, Ints({1}) + Str(std::string(400, 's').c_str()),
                             [&](CFileStream& fs) { return back.Read(fs); }));
  EXPECT_EQ(back.m_nSizeFactor, 1);
  EXPECT_STREQ(back.m_astrFaceImage[0].GetString(), "");
}

TEST_F(BattlefieldRecordsTest, WaterBoxVersionsInAList) {
  CWaterBoxList list;
  // A rectangle carries its own version before its four floats; the right edge is the third of
  // them.
  const std::string rect = Ints({1}) + Floats({1, 2, 3, 4});
  const std::string tex = Ints({1}) + Floats({0, 0, 5, 6});
  // Version 1, then an unknown version 4 (appended with defaults; its bytes read as the next
  // box), then version 3.
  const std::string bytes = Ints({1, 4}) + Ints({1}) + rect + Floats({7}) + Str("w1.bmp") +
                            Ints({4}) + Ints({2}) + rect + tex + Floats({8}) + Str("w2.bmp") +
                            Ints({3}) + rect + tex + Floats({9}) + Str("w3.bmp") +
                            Floats({1.5f, -2.5f});
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return list.Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  ASSERT_EQ(list.GetCount(), 4);
  auto it = list.m_lstBoxes.begin();
  const CWaterBox* a = *it++;
  EXPECT_EQ(a->m_rcArea.m_fRight, 3.0f);
  // Version 1 has no texture rectangle, so its right and bottom edges default to 20.
  EXPECT_EQ(a->m_rcTexCoords.m_fRight, 20.0f);
  EXPECT_EQ(a->m_rcTexCoords.m_fBottom, 20.0f);
  EXPECT_EQ(a->m_fHeight, 7.0f);
  // Just the version number of the unknown box is consumed. The version 2 box after it is thus
  // read as the third, which brings the list to the four boxes its count announces.
  EXPECT_EQ((*it)->m_fHeight, 0.0f);
  EXPECT_STREQ((*it++)->m_szTextureName, "");
  EXPECT_EQ((*it)->m_rcTexCoords.m_fRight, 5.0f);
  // The slopes came with version 3: this version 2 box keeps 0, while the last box reads 1.5 and
  // -2.5.
  EXPECT_EQ((*it++)->m_fSlopeX, 0.0f);
  EXPECT_EQ((*it)->m_fSlopeZ, -2.5f);
  EXPECT_EQ((*it)->m_nTextureID, -1);
  // A second read replaces the boxes; a 256-character name is refused.
  ASSERT_TRUE(ReadFromBytes(m_dir, Ints({1, 0}), [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_FALSE(ReadFromBytes(
      m_dir, Ints({1, 1, 1}) + rect + Floats({7}) + Str(std::string(256, 'w').c_str()),
      [&](CFileStream& fs) { return list.Read(fs); }));
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(BattlefieldRecordsTest, DamagedRecordsAreRefusedWithoutCrashing) {
  // Good records of each kind, written by their writers.
  CAltitudeMap3D map;
  MakeMap(map);
  CDetailTextureObjList details;
  // One object has a mesh and the other has none, so the damage reaches both forms of the record.
  auto* obj = new CDetailTextureObj();
  obj->m_pMesh = new CMesh();
  sampledata::BuildPyramid(*obj->m_pMesh, sampledata::Pyramid());
  details.m_lstObjects.push_back(obj);
  details.m_lstObjects.push_back(new CDetailTextureObj());
  CSkyBoxInfo sky;
  sky.m_astrFaceImage[0].AssignText("front.bmp");
  CWaterBoxList water;
  water.m_lstBoxes.push_back(new CWaterBox());
  water.m_lstBoxes.push_back(new CWaterBox());
  // The two functions refer to the objects declared below, which therefore have to be declared
  // before the table that holds them.
  struct Case {
    const char* name;
    std::string good;
    std::function<bool(CFileStream&)> read;
    std::function<bool()> empty;  // what a refused read leaves
  };
  // The same four objects take all the damaged copies in turn. A copy that still reads fills them,
  // and the next refused one must clear that content, not merely avoid adding to it.
  CAltitudeMap3D mapBack;
  CDetailTextureObjList detailsBack;
  CSkyBoxInfo skyBack;
  CWaterBoxList waterBack;
  const Case cases[] = {
      {"altitude map", WrittenBytes(m_dir, [&](CFileStream& fs) { map.Write(&fs); }),
       [&](CFileStream& fs) { return mapBack.Read(&fs); },
       [&] { return !mapBack.m_bLoaded && mapBack.m_Image.m_pPixels == nullptr; }},
      {"detail textures", WrittenBytes(m_dir, [&](CFileStream& fs) { details.Write(fs); }),
       [&](CFileStream& fs) { return detailsBack.Read(fs); },
       [&] { return detailsBack.GetCount() == 0; }},
      {"sky box", WrittenBytes(m_dir, [&](CFileStream& fs) { sky.Write(fs); }),
       [&](CFileStream& fs) { return skyBack.Read(fs); },
       [&] { return skyBack.m_astrFaceImage[0].GetLength() == 0 && skyBack.m_nSizeFactor == 1; }},
      {"water boxes", WrittenBytes(m_dir, [&](CFileStream& fs) { water.Write(fs); }),
       [&](CFileStream& fs) { return waterBack.Read(fs); },
       [&] { return waterBack.GetCount() == 0; }},
  };
  for (const Case& c : cases) {
    for (const DamagedCopy& d : MakeDamagedCopies(c.good)) {
      const bool ok = ReadFromBytes(m_dir, d.bytes, c.read);
      // A record cut short must be refused. Other damage may change just a value and still give a
      // readable record, so there the result itself is not judged.
      if (d.kind == DamagedCopy::Truncated) {
        EXPECT_FALSE(ok) << c.name << " cut at " << d.offset;
      }
      if (!ok) {
        EXPECT_TRUE(c.empty()) << c.name << " damaged at " << d.offset;
      }
    }
  }
}

}  // namespace
