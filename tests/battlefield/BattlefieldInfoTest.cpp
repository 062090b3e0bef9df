/*
 * Loads battlefield descriptions and checks them against known values, from two sources: the
 * sample set on disk and byte strings composed in memory for older format versions. The sample
 * tests read a .ted file, optionally with its three side files, then walk paths over it, write it
 * back or damage it. The old-version tests start from one source description, write its parts as
 * separate sections and join them in the order the reader of that version expects. The format has
 * no tags in these compositions, so section order and field width decide whether a read succeeds,
 * and a count of zero bytes left over shows that nothing was skipped. Terrain numbering depends on
 * the global game flags, which the fixture puts back after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "battlefield/BattlefieldInfo.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine3d/Mesh.h"
#include "foundation/io/FileStream.h"
#include "sampledata/BattlefieldFiles.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"

using namespace sampledata;

namespace {

// The sample battlefields as the build wrote them (read-only).
class BattlefieldInfoTest : public WorkDirTest {
 protected:
  static void SetUpTestSuite() { s_strSampleDir = SharedSampleSetDir(); }
  // Tests change the global flags freely. Since gtest builds a new fixture object for each test,
  // restoring them here keeps one test's variant from leaking into the next, even when an ASSERT
  // ends the body early.
  ~BattlefieldInfoTest() override { g_dwGameFlags = m_dwOldFlags; }
  static std::string Terrain(const std::string& file) {
    return s_strSampleDir + "/Brask/terrain/" + file;
  }
  static std::string TedPath(const char* name) { return Terrain(std::string(name) + ".ted"); }
  // Gives the bytes of a file unchanged. A file that can't be opened gives an empty string rather
  // than an error, so callers that need the content have to check for that.
  static std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // Captured while the fixture is constructed, which is before SetUp and the test body can assign
  // the global.
  uint32_t m_dwOldFlags = g_dwGameFlags;
  static std::string s_strSampleDir;
};
std::string BattlefieldInfoTest::s_strSampleDir;

// Reads a description and, on request, the databases that lie beside it. The description has to
// come first, because the side files are read into the same object. The chain stops at the first
// file that is missing or refused, so a false result can leave the object partly filled.
bool ReadFile(CBattlefieldInfo& info, const std::string& path, bool bSideFiles) {
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb") || !info.Read(fs)) return false;
  if (!bSideFiles) return true;
  // Drops the four characters of ".ted", so "x.ted" gives "x" and then "x.tnf", "x.tlf" and
  // "x.tnv". The path must end in an extension of that length.
  const std::string stem = path.substr(0, path.size() - 4);
  CFileStream nf, lf, nv;
  return nf.Open((stem + ".tnf").c_str(), "rb") && info.ReadNodeFindingDB(nf) &&
         lf.Open((stem + ".tlf").c_str(), "rb") && info.ReadLineIsFreeDB(lf) &&
         nv.Open((stem + ".tnv").c_str(), "rb") && info.ReadVicinityDB(nv);
}

// Checks each leg between neighbouring points against the path map itself, independently of the
// search that made the path. A list with no point or a single one has no leg and counts as
// walkable, so callers must check the length or the end point as well.
bool PathIsWalkable(const CBattlePathController& pc, const CPt2iList& points) {
  const CPoint2i* prev = nullptr;
  for (const CPoint2i& p : points.m_lstPoints) {
    if (prev &&
        !pc.m_PathMap.IsLineFree(pc.m_PathMap.PointToCell(*prev), pc.m_PathMap.PointToCell(p)))
      return false;
    prev = &p;
  }
  return true;
}

TEST_F(BattlefieldInfoTest, SampleBattlefieldsLoadWhole) {
  // Names are turned into numbers according to these flags; under flags of 0 a Brask field name
  // gives 100 instead of its own number.
  g_dwGameFlags = GAMEFLAG_BRASK;
  struct Case {
    const char* name;
    int number;
    bool castle;
  };
  for (const Case& c : {Case{kOpenFieldName, 16, false}, Case{kCastleFieldName, 1, true}}) {
    SCOPED_TRACE(c.name);
    auto info = std::make_unique<CBattlefieldInfo>();
    ASSERT_TRUE(ReadFile(*info, TedPath(c.name), true));
    EXPECT_EQ(info->m_nVersion, 36);
    // A number of -1 asks for the number to be derived from the name; 42, for instance, would be
    // stored as it is.
    info->SetTerrainNumber(-1, c.name);
    EXPECT_EQ(info->m_nBattlefieldNumber, c.number);
    EXPECT_EQ(info->m_bCastleBattlefield, c.castle);
    // The path map: at least 100 cells wide, cells dividing the field.
    const CBattlePathController& pc = info->m_PathController[0];
    EXPECT_GE(pc.GetColumns(), 100);
    EXPECT_EQ(pc.GetColumns() * pc.m_PathMap.m_CellSize.m_nCX, kFieldSize);
    EXPECT_GT(pc.GetNodeCount(), 0);
    EXPECT_TRUE(pc.m_LineIsFreeDB.m_bPresent);
    EXPECT_TRUE(pc.m_VicinityDB.m_bPresent);
    // The height map is centred on the origin and has hills.
    CAltitudeMap3D& am = info->m_AltitudeMap;
    EXPECT_EQ(am.m_nFieldWidth, kFieldSize);
    EXPECT_FLOAT_EQ(am.GetScale(), 100.0f);
    // The bounds start inverted, so the first sample sets both. The loops take 17 by 17 points,
    // from -4000 to 4000 in steps of 500.
    double lo = 1e9, hi = -1e9;
    for (int x = -4000; x <= 4000; x += 500)
      for (int z = -4000; z <= 4000; z += 500) {
        lo = std::min(lo, am.GetAltitude(CPoint2i(x, z), true));
        hi = std::max(hi, am.GetAltitude(CPoint2i(x, z), true));
      }
    EXPECT_GT(hi - lo, 300.0);
    EXPECT_GT(info->m_WaterBoxes.GetCount(), 0);
    EXPECT_GT(info->m_DetailTextures.GetCount(), 0);
    EXPECT_EQ(info->m_listBkgndMeshes.m_lstMeshes.size(), 1u);
    // Every mesh and texture the description names is there and loads.
    std::vector<std::string> textures;
    for (const CMyString& s : info->m_SkyBox.m_astrFaceImage) {
      EXPECT_GT(s.GetLength(), 0) << "every side of the sky has its picture";
      // An empty name has already failed the check above; adding it would make the loader open the
      // terrain directory itself.
      if (s.GetLength()) textures.push_back(s.GetString());
    }
    for (const CWaterBox* w : info->m_WaterBoxes.m_lstBoxes) textures.push_back(w->m_szTextureName);
    for (const CDetailTextureObj* d : info->m_DetailTextures.m_lstObjects)
      textures.push_back(d->m_szTextureFile);
    for (const auto& [k, t] : info->m_mapBkgndTextures.m_mapValues) textures.push_back(t);
    // Gathers the type bits of all records, so that the castle check below can ask whether each
    // kind of object occurs at least once, whichever record carries it.
    uint32_t kinds = 0;
    for (const CTerrainObjRecord* r : info->m_TerrainObjRecords.m_lstRecords) {
      kinds |= r->m_dwType;
      // An ASSERT, since the lines below dereference the pointer.
      ASSERT_NE(r->m_pMeshInfo, nullptr);
      textures.push_back(r->m_pMeshInfo->m_strTexture.GetString());
      CMesh mesh;
      mesh.SetFrameCount(1);
      EXPECT_TRUE(mesh.LoadFrame(Terrain(r->m_pMeshInfo->m_strMesh.GetString()).c_str(), 0, 0))
          << r->m_pMeshInfo->m_strMesh.GetString();
    }
    for (const std::string& t : textures) {
      CMyImage img;
      EXPECT_TRUE(SUCCEEDED(img.Load(Terrain(t).c_str(), false))) << t;
    }
    if (c.castle) {
      for (uint32_t bit : {0x4000000u, 0x8000000u, 0x4u, 0x2u}) EXPECT_TRUE(kinds & bit) << bit;
      EXPECT_FALSE(info->m_aCastleEntryPoints[0].IsEmpty());
    }
    // A walk from the south edge to the north: through the ford, or round the castle to the
    // strip behind its north wall.
    CBattlePathController& walker = info->m_PathController[0];
    CPt2iList path;
    const CPoint2i to = c.castle ? CPoint2i(4000, 80) : CPoint2i(1000, 1000);
    ASSERT_TRUE(walker.GetPath(CPoint2i(7000, 7500), to, true, &path, 4, nullptr));
    // Three points make at least two legs, so the walkability check that follows can't pass merely
    // because the list is empty or has one point.
    EXPECT_GE(path.GetCount(), 3);
    EXPECT_TRUE(PathIsWalkable(walker, path));
    EXPECT_EQ(path.GetLast(), to);
    if (c.castle) {
      // The castle's gate is shut: no walk leads from outside to the keep's side.
      path.RemoveAll();
      const bool bFound =
          walker.GetPath(CPoint2i(7000, 7500), CPoint2i(4000, 760), true, &path, 4, nullptr);
      // A found path alone is no failure: the search may end somewhere else or give a path that
      // crosses blocked cells. The check fails just when a path was found, ends exactly at the
      // keep's side and is walkable on every leg.
      EXPECT_FALSE(bFound && !path.IsEmpty() && path.GetLast() == CPoint2i(4000, 760) &&
                   PathIsWalkable(walker, path));
    }
  }
}

TEST_F(BattlefieldInfoTest, NewestVersionWritesBackByteForByte) {
  for (const char* name : {kOpenFieldName, kCastleFieldName}) {
    // The comparison is with the whole file, so a field that is lost, reordered or written in
    // another width shows up even if no test reads it by name.
    const std::string original = ReadAll(TedPath(name));
    ASSERT_FALSE(original.empty());
    auto info = std::make_unique<CBattlefieldInfo>();
    ASSERT_TRUE(ReadFile(*info, TedPath(name), false));
    EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { info->Write(fs); }), original) << name;
    // The head section ends right after the two side groups.
    auto head = std::make_unique<CBattlefieldInfo>();
    // Receives the number of bytes the reader did not consume. The head reader must stop early,
    // leaving some bytes, and must not have filled the terrain records.
    uint32_t left = 0;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, original, [&](CFileStream& fs) { return head->ReadHeadInfoSection(fs); }, &left));
    EXPECT_GT(left, 0u);
    EXPECT_EQ(head->m_bCastleBattlefield, info->m_bCastleBattlefield);
    EXPECT_EQ(head->m_TerrainObjRecords.GetCount(), 0);
    std::string v35 = original;
    // The version is the first four bytes of the file. With nothing else changed, a head section
    // marked 35 is refused, so the refusal comes from the version alone.
    v35.replace(0, 4, Ints({35}));
    EXPECT_FALSE(
        ReadFromBytes(m_dir, v35, [&](CFileStream& fs) { return head->ReadHeadInfoSection(fs); }));
  }
}

TEST_F(BattlefieldInfoTest, UnknownVersionsAreRefused) {
  // 13 and 37 lie just outside the range of versions used in these tests, 14 to 36; -1 covers a
  // negative value.
  for (int version : {13, 37, -1}) {
    auto info = std::make_unique<CBattlefieldInfo>();
    EXPECT_FALSE(ReadFromBytes(m_dir, Ints({version, 0, 0, 0}),
                               [&](CFileStream& fs) { return info->Read(fs); }));
    // The refused version is still stored, so a caller can report it, while the climate holds 2
    // and not a zero from the bytes that follow the version.
    EXPECT_EQ(info->m_nVersion, version);
    EXPECT_EQ(info->m_nClimate, 2);
  }
}

// Old files, composed section by section from a sample description.
class OldVersionTest : public BattlefieldInfoTest {
 protected:
  // Builds the source description and marks it with values that differ from one another. Lists 2
  // and 3 hold (2, 2) and (3, 3), so a reader that puts a list in the wrong place is caught by its
  // content.
  void SetUp() override {
    m_pSource = std::make_unique<CBattlefieldInfo>();
    ASSERT_TRUE(BuildOpenField(*m_pSource, false));
    CBattlefieldInfo& s = *m_pSource;
    s.m_aPointLists[2].AddTail(CPoint2i(2, 2));
    s.m_aPointLists[3].AddTail(CPoint2i(3, 3));
    s.m_aRectLists[4].AddTail(CRect2i(1, 2, 3, 4));
    s.m_aSideSetup[1].m_abSlotsOpen[2] = false;
    s.m_aSideSetup[1].m_nMaxDivisions = 7;
    s.m_dwFogColor = 0x123456;
    s.m_nFogMode = 1;
    s.m_nBattlefieldNumber = 33;
  }
  // Captures what the callback writes as a string, which lets a test join sections with + and
  // choose their order per version.
  std::string Section(std::function<void(CFileStream&)> write) {
    return WrittenBytes(m_dir, write);
  }
  // The part that follows the version number in these files. Version 14 stores the bare path map
  // at its end; the later versions composed here store the whole first path controller.
  std::string Common(bool bPathMapOnly) {
    CBattlefieldInfo& s = *m_pSource;
    return Section([&](CFileStream& fs) {
      s.m_TerrainObjRecords.Write(fs);
      s.m_DetailTextures.Write(fs);
      s.m_WaterBoxes.Write(fs);
      if (bPathMapOnly)
        s.m_PathController[0].m_PathMap.Write(fs);
      else
        s.m_PathController[0].Write(fs);
    });
  }
  std::string Background() {
    CBattlefieldInfo& s = *m_pSource;
    return Section([&](CFileStream& fs) {
      s.m_mapBkgndTextures.Write(fs);
      s.m_listBkgndMeshes.Write(fs);
      s.m_AltitudeMap.Write(&fs);
    });
  }
  // The block from the climate to the terrain list, shared by versions 20 to 30 here. Values such
  // as climate 8, zoom 60 and distance 4000 differ from what a reader leaves when the fields are
  // absent, so a skipped field can't pass for a read one.
  std::string SkyMarkFog() {
    CBattlefieldInfo& s = *m_pSource;
    return Section([&](CFileStream& fs) {
      fs.WriteInt(8);
      s.m_SkyBox.Write(fs);
      s.m_aPointLists[0].Write(fs);
      s.m_aPointLists[1].Write(fs);
      // An empty list still takes up bytes. It stands between the point lists and the two markers,
      // and a reader that did not consume it would take the markers from the wrong place.
      CPt2iList marks;
      marks.Write(fs);
      CPoint2i(5, 6).Write(fs);
      CPoint2i(7, 8).Write(fs);
      // Nine 32-bit words, 36 bytes in one write, with the colour first and the mode last.
      const uint32_t fog[9] = {
          s.m_dwFogColor, 0, 0xFFFFFF, 0, 0, 0, 0, 0, static_cast<uint32_t>(s.m_nFogMode)};
      fs.Write(fog, sizeof fog);
      fs.WriteInt(4);                // direction
      // One byte, not four: writing an int here would shift everything after it by three bytes.
      fs.WriteValue<uint8_t>(0);     // castle
      for (int i = 0; i < 8; ++i) {  // CAM-A
        const float angle = 30.0f;
        const float heading = 22.5f * i;
        // The heading's third word is a float stored by its bits, hence the memcpy; assigning 67.5
        // to the integer would store 67. The 77 in the middle has to come back as the reserved
        // value. A whole view takes 36 bytes: 4 for the angle, 12 here, 4 each for zoom and
        // distance, 12 for the target.
        int32_t raw[3] = {-1, 77, 0};
        std::memcpy(&raw[2], &heading, 4);
        fs.WriteValue(angle);
        fs.Write(raw, sizeof raw);
        fs.WriteInt(60);
        fs.WriteInt(4000);
        // The point is in the last two words: view 3 gives (300, 200), and the leading -1 is not
        // part of it.
        const int32_t target[3] = {-1, 100 * i, 200};
        fs.Write(target, sizeof target);
      }
      fs.WriteInt(1);  // terrain list: version, no objects
      fs.WriteInt(0);
    });
  }
  std::unique_ptr<CBattlefieldInfo> m_pSource;
};

// The shortest composition: no markers, fog, views or sides follow the sky box. What the file
// lacks must come out as defaults, and the nodes must be worked out from the path map, giving the
// same count as the source's own controller.
TEST_F(OldVersionTest, Version14BuildsTheControllerFromThePathMap) {
  const std::string bytes =
      Ints({14}) + Common(true) + Background() + Section([&](CFileStream& fs) {
        fs.WriteInt(1);
        m_pSource->m_SkyBox.Write(fs);
      });
  auto info = std::make_unique<CBattlefieldInfo>();
  // Starts at 1 so that the zero expected below has to come from the read itself.
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return info->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(info->m_nClimate, 1);
  EXPECT_EQ(info->m_TerrainObjRecords.GetCount(), m_pSource->m_TerrainObjRecords.GetCount());
  EXPECT_EQ(info->m_PathController[0].GetNodeCount(),
            m_pSource->m_PathController[0].GetNodeCount());
  EXPECT_FALSE(info->m_PathController[0].m_LineIsFreeDB.m_bPresent);
  EXPECT_TRUE(info->m_aPointLists[0].IsEmpty());
  EXPECT_EQ(info->m_ptMarker[0], CPoint2i(-1, -1));
  EXPECT_EQ(info->m_dwFogColor, 0xFFFFFFu);
  // Defaults, since this file holds no views.
  EXPECT_EQ(info->m_aCameraViews[7].m_nZoom, 50);
  EXPECT_EQ(info->m_aCameraViews[7].m_nDistance, 3500);
  EXPECT_EQ(info->m_SkyBox.m_nSizeFactor, m_pSource->m_SkyBox.m_nSizeFactor);
  EXPECT_STREQ(info->m_szAltitudeMapName, "");
}

TEST_F(OldVersionTest, Version20ReadsRawCameraViews) {
  const std::string bytes = Ints({20}) + Common(false) + Background() + SkyMarkFog();
  auto info = std::make_unique<CBattlefieldInfo>();
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return info->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(info->m_nClimate, 8);
  EXPECT_EQ(info->m_ptMarker[1], CPoint2i(7, 8));
  EXPECT_EQ(info->m_dwFogColor, 0x123456u);
  EXPECT_EQ(info->m_nFogMode, 1);
  EXPECT_EQ(info->m_nAttackDirection, 4);
  // View 3 was written with 22.5 * 3 = 67.5, which a float holds exactly, so the plain comparison
  // is sound.
  EXPECT_EQ(info->m_aCameraViews[3].m_Heading.GetHeading(), 67.5f);
  EXPECT_EQ(info->m_aCameraViews[3].m_nHeadingReserved, 77);
  EXPECT_EQ(info->m_aCameraViews[3].m_ptTarget, CPoint2i(300, 200));
  EXPECT_EQ(info->m_aCameraViews[3].m_fAngle, 30.0f);
  // This file ends with the terrain list, so the flag and the tactics value here are defaults; the
  // version 30 test stores 0 and 9 to tell them apart.
  EXPECT_TRUE(info->m_bFlag2);
  EXPECT_EQ(info->m_nTacticsValue, 5);
  EXPECT_EQ(info->m_PathController[0].GetNodeCount(),
            m_pSource->m_PathController[0].GetNodeCount());
  // No second controller was written, so it stays without columns.
  EXPECT_EQ(info->m_PathController[1].GetColumns(), 0);
}

TEST_F(OldVersionTest, Version30ReadsSidesAndPointLists) {
  CBattlefieldInfo& s = *m_pSource;
  // Here the second path controller stands directly after the first, before the background, and
  // the flag, numbers, rectangles, sides and further point lists follow the terrain list.
  const std::string bytes = Ints({30}) + Common(false) +
                            Section([&](CFileStream& fs) { s.m_PathController[1].Write(fs); }) +
                            Background() + SkyMarkFog() + Section([&](CFileStream& fs) {
                              fs.WriteValue<uint8_t>(0);
                              fs.WriteInt(9);
                              fs.WriteInt(s.m_nBattlefieldNumber);
                              for (const CRect2iList& l : s.m_aRectLists) l.Write(fs);
                              for (const CBattlefieldSideSetup& side : s.m_aSideSetup) {
                                // Slots are stored as one byte each, followed by a four-byte
                                // maximum for the side.
                                for (bool b : side.m_abSlotsOpen) fs.WriteValue<uint8_t>(b ? 1 : 0);
                                fs.WriteInt(side.m_nMaxDivisions);
                              }
                              // The file order is 2, 4, 5, 3, not the index order. Reading them in
                              // sequence would put the point (3, 3) into list 5.
                              s.m_aPointLists[2].Write(fs);
                              s.m_aPointLists[4].Write(fs);
                              s.m_aPointLists[5].Write(fs);
                              s.m_aPointLists[3].Write(fs);
                            });
  auto info = std::make_unique<CBattlefieldInfo>();
  uint32_t left = 1;
  ASSERT_TRUE(ReadFromBytes(
      m_dir, bytes, [&](CFileStream& fs) { return info->Read(fs); }, &left));
  EXPECT_EQ(left, 0u);
  EXPECT_FALSE(info->m_bFlag2);
  EXPECT_EQ(info->m_nTacticsValue, 9);
  EXPECT_EQ(info->m_nBattlefieldNumber, 33);
  EXPECT_EQ(info->m_aRectLists[4].GetCount(), 1);
  EXPECT_FALSE(info->m_aSideSetup[1].m_abSlotsOpen[2]);
  EXPECT_EQ(info->m_aSideSetup[1].m_nMaxDivisions, 7);
  EXPECT_EQ(info->m_aPointLists[2].GetCount(), 1);
  EXPECT_EQ(info->m_aPointLists[3].GetFirst(), CPoint2i(3, 3));
  EXPECT_EQ(info->m_PathController[1].GetColumns(), 100);
  EXPECT_TRUE(info->m_aCastleEntryPoints[0].IsEmpty());
}

TEST_F(OldVersionTest, Versions23And24DifferByADiscardedRectangleList) {
  // The leading zero only holds the place of the version, which the loop writes over for each
  // case.
  const std::string body =
      Ints({0}) + Common(false) + Background() + SkyMarkFog() + Section([&](CFileStream& fs) {
        fs.WriteValue<uint8_t>(1);
        fs.WriteInt(6);
        fs.WriteInt(22);
        CRect2iList first;
        first.AddTail(CRect2i(1, 1, 2, 2));
        first.Write(fs);
      });
  const std::string extra = Section([&](CFileStream& fs) {
    CRect2iList discarded;
    discarded.AddTail(CRect2i(9, 9, 9, 9));
    discarded.Write(fs);
  });
  for (int version : {23, 24, 25}) {
    // Version 24 alone carries one more list at the end. It must be consumed, leaving no bytes,
    // yet its rectangle (9, 9, 9, 9) must not turn up in list 1; 23 and 25 have to read completely
    // without it.
    std::string bytes = body + (version == 24 ? extra : std::string());
    bytes.replace(0, 4, Ints({version}));
    auto info = std::make_unique<CBattlefieldInfo>();
    uint32_t left = 1;
    ASSERT_TRUE(ReadFromBytes(
        m_dir, bytes, [&](CFileStream& fs) { return info->Read(fs); }, &left))
        << version;
    EXPECT_EQ(left, 0u) << version;
    EXPECT_EQ(info->m_aRectLists[0].GetCount(), 1);
    EXPECT_TRUE(info->m_aRectLists[1].IsEmpty());
    EXPECT_EQ(info->m_nBattlefieldNumber, 22);
  }
}

TEST_F(BattlefieldInfoTest, TerrainNumbersByVariant) {
  struct Case {
    uint32_t flags;
    const char* name;
    int number;
  };
  // The same name can give different numbers: Pemra_F5 is 55 under the Pemra flag and 100 under
  // the Ozul flag, while Pemra_C24 is 24 under both. 100 is the answer for a name the active
  // variant does not number, such as Brask_F21 one past F20.
  const Case cases[] = {
      {GAMEFLAG_BRASK, "bttl_data_TerrainData_Brask_F1", 16},
      {GAMEFLAG_BRASK, "bttl_data_TerrainData_Brask_C16", 33},
      {GAMEFLAG_BRASK, "bttl_data_TerrainData_Brask_F20", 60},
      {GAMEFLAG_BRASK, "bttl_data_TerrainData_Brask_S3", 26},
      {GAMEFLAG_PEMRA, "bttl_data_TerrainData_Pemra_C24", 24},
      {GAMEFLAG_OZUL, "bttl_data_TerrainData_Pemra_C24", 24},
      {GAMEFLAG_PEMRA, "bttl_data_TerrainData_Pemra_F5", 55},
      {GAMEFLAG_OZUL, "bttl_data_TerrainData_Pemra_F5", 100},
      {GAMEFLAG_OZUL, "bttl_data_TerrainData_Pemra_R1", 77},
      {GAMEFLAG_ULVO, "bttl_data_TerrainData_Ulvo_Castle5", 4},
      {GAMEFLAG_ULVO, "bttl_data_TerrainData_Ulvo_Field10", 25},
      {0, "bttl_data_TerrainData_Irda_CastleKiyosu", 17},
      {0, "bttl_data_TerrainData_Brask_F1", 100},
      {GAMEFLAG_BRASK, "bttl_data_TerrainData_Brask_F21", 100},
  };
  // One object serves all cases, so a call must replace the number left by the one before, also
  // when the name is unknown.
  CBattlefieldInfo info;
  for (const Case& c : cases) {
    g_dwGameFlags = c.flags;
    info.SetTerrainNumber(-1, c.name);
    EXPECT_EQ(info.m_nBattlefieldNumber, c.number) << c.name << " " << c.flags;
  }
  // A number other than -1 wins, and the name is not needed.
  info.SetTerrainNumber(42, "anything");
  EXPECT_EQ(info.m_nBattlefieldNumber, 42);
}

TEST_F(BattlefieldInfoTest, DamagedDescriptionsAndSideFilesAreRefused) {
  const std::string ted = ReadAll(TedPath(kCastleFieldName));
  // Reused for all the copies on purpose of the checks below: a refused read must also clear what
  // an earlier, accepted copy left in the object.
  auto info = std::make_unique<CBattlefieldInfo>();
  for (const DamagedCopy& d : MakeDamagedCopies(ted, 80)) {
    const bool ok = ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return info->Read(fs); });
    // A shortened file must fail. Other damage may hit a byte whose new value is still readable,
    // so those copies are free to load.
    if (d.kind == DamagedCopy::Truncated) {
      EXPECT_FALSE(ok) << d.offset;
    }
    if (!ok) {
      EXPECT_EQ(info->m_TerrainObjRecords.GetCount(), 0) << d.offset;
      EXPECT_EQ(info->m_PathController[0].GetNodeCount(), 0) << d.offset;
      EXPECT_TRUE(info->m_listBkgndMeshes.m_lstMeshes.empty()) << d.offset;
    }
  }
  // The last damaged copy may have left the object empty; the side files are read against a whole
  // description.
  ASSERT_TRUE(ReadFile(*info, TedPath(kCastleFieldName), false));
  for (const char* ext : {".tlf", ".tnv", ".tnf"}) {
    const std::string side = ReadAll(Terrain(std::string(kCastleFieldName) + ext));
    for (const DamagedCopy& d : MakeDamagedCopies(side, 60)) {
      // The three readers share one stream, each going on where the one before stopped, and the
      // chain ends at the first refusal.
      ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) {
        return info->ReadNodeFindingDB(fs) && info->ReadLineIsFreeDB(fs) &&
               info->ReadVicinityDB(fs);
      });
    }
  }
}

}  // namespace
