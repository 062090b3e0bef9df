/*
 * Reads and writes the versioned binary description of a battlefield as a run of sections. A
 * version number selects a list of section codes, and ReadSequence passes each code to
 * ReadSection, which fills the matching members straight from the stream. Sections carry no tag
 * here, so the list alone tells what the next bytes are, and one wrong entry shifts everything
 * behind it. Writing walks the newest version's list through WriteSection, so the two switches
 * must agree byte for byte. Reading starts from Reset, which supplies the values of sections an
 * older version lacks. A separate name table turns terrain-data names into battlefield numbers.
 */
#include "battlefield/BattlefieldInfo.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "battlefield/RecordReading.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {

// The sub-records of the description file.
enum ESection : int {
  // The values count up from 0 and serve as indexes into kSectionNames; they are not stored in the
  // file. A new code needs a name at the same position there.
  SEC_TOR,
  SEC_DT,
  SEC_WB,
  SEC_PATHMAP14,  // the first controller's path map alone, then its node grid built
  SEC_PC1,
  SEC_PC2,
  SEC_BT,
  SEC_BM,
  SEC_AM,
  SEC_CLIMATE_SKYBOX,  // climate and sky box without the point lists
  SEC_SKY,
  SEC_MARK,
  SEC_FOG9,
  SEC_DIR,
  SEC_CASTLE,
  // The three camera codes share one record shape and differ only in how the heading is stored: A
  // as a raw float, B as 8 bytes that are skipped, C as an orientation record.
  SEC_CAM_A,
  SEC_CAM_B,
  SEC_CAM_C,
  SEC_TL,
  SEC_F2,
  SEC_NUM,
  // R1 fills the first rectangle list only, R5 all five.
  SEC_R1,
  SEC_R_DISCARD,
  SEC_R5,
  SEC_ENTRY,
  SEC_SIDES,
  SEC_PL3,
  SEC_PL4,
  SEC_MAT4,
  SEC_MAT6,
  SEC_DATE,
};

// Indexed by ESection, so the order must match the enum; repeated names stand for sections that
// have several layouts. Used only in log messages.
const char* const kSectionNames[] = {
    "terrain-object",
    "detail-texture",
    "water-box",
    "path-map",
    "first path controller",
    "second path controller",
    "background-texture",
    "background-mesh",
    "altitude-map",
    "sky-box",
    "sky",
    "marker",
    "fog",
    "direction",
    "castle",
    "camera",
    "camera",
    "camera",
    "terrain-list",
    "flag",
    "number",
    "rectangle",
    "rectangle",
    "rectangle",
    "entry-point",
    "side",
    "point-list",
    "point-list",
    "material",
    "material",
    "date",
};

// The sections of a version, in file order; empty for an unknown version.
std::vector<int> SectionsOf(int32_t v) {
  std::vector<int> s;
  // A failed version read arrives here as -1 and so also ends as an empty list, which Read takes
  // as a refusal.
  if (v < BATTLEFIELDINFO_FIRST_VERSION || v > BATTLEFIELDINFO_VERSION) return s;
  // From 34 on the small sections come first and the bulky map data last, which lets
  // ReadHeadInfoSection stop early. Versions 34 and 35 differ only in the camera layout, and 36
  // adds the date at the end.
  if (v >= 34) {
    s = {SEC_FOG9,
         SEC_MAT6,
         SEC_SKY,
         SEC_MARK,
         SEC_DIR,
         SEC_CASTLE,
         v == 34 ? SEC_CAM_B : SEC_CAM_C,
         SEC_TL,
         SEC_F2,
         SEC_NUM,
         SEC_R5,
         SEC_ENTRY,
         SEC_SIDES,
         SEC_PL3,
         SEC_PL4,
         SEC_TOR,
         SEC_DT,
         SEC_WB,
         SEC_PC1,
         SEC_PC2,
         SEC_BT,
         SEC_BM,
         SEC_AM};
    if (v == 36) s.push_back(SEC_DATE);
    return s;
  }
  // Versions 27 to 33 put the terrain data first and always hold both path controllers and all
  // five rectangle lists.
  if (v >= 27) {
    s = {SEC_TOR, SEC_DT,  SEC_WB,   SEC_PC1,  SEC_PC2, SEC_BT,     SEC_BM,
         SEC_AM,  SEC_SKY, SEC_MARK, SEC_FOG9, SEC_DIR, SEC_CASTLE, v == 33 ? SEC_CAM_B : SEC_CAM_A,
         SEC_TL,  SEC_F2,  SEC_NUM,  SEC_R5};
    // From 31 on the entry points come before the side groups, so this branch returns instead of
    // falling into the steps for 28 to 30. Version 31 has no materials, 32 has four and 33 has
    // six.
    if (v >= 31) {
      s.insert(s.end(), {SEC_ENTRY, SEC_SIDES, SEC_PL3, SEC_PL4});
      if (v == 32) s.push_back(SEC_MAT4);
      if (v == 33) s.push_back(SEC_MAT6);
      return s;
    }
    // The tail grows by one section a version: 28 ends with the sides, 29 adds point lists 2, 4
    // and 5, and 30 adds list 3.
    if (v >= 28) s.push_back(SEC_SIDES);
    if (v >= 29) s.push_back(SEC_PL3);
    if (v >= 30) s.push_back(SEC_PL4);
    return s;
  }
  // Versions 14 to 26 store one path controller; the second stays as Reset left it.
  s = {SEC_TOR, SEC_DT, SEC_WB, v == 14 ? SEC_PATHMAP14 : SEC_PC1, SEC_BT, SEC_BM, SEC_AM};
  if (v <= 15) {
    s.push_back(SEC_CLIMATE_SKYBOX);
    return s;
  }
  // The order of these steps is the file order. Version 22, for example, goes on after the
  // altitude map with sky, markers, fog, direction, castle, camera A, terrain list, flag and
  // number.
  s.insert(s.end(), {SEC_SKY, SEC_MARK});
  if (v >= 17) s.push_back(SEC_FOG9);
  if (v >= 18) s.insert(s.end(), {SEC_DIR, SEC_CASTLE});
  if (v == 19) s.push_back(SEC_TL);
  if (v >= 20) s.insert(s.end(), {SEC_CAM_A, SEC_TL});
  if (v >= 21) s.push_back(SEC_F2);
  if (v >= 22) s.push_back(SEC_NUM);
  // Rectangles changed often here: 23 and 25 hold one list, 24 holds one plus a second that is
  // dropped, and 26 holds all five.
  if (v == 23 || v == 24 || v == 25) s.push_back(SEC_R1);
  if (v == 24) s.push_back(SEC_R_DISCARD);
  if (v == 26) s.push_back(SEC_R5);
  return s;
}

// The head of a version-36 file.
const int kHeadSections[] = {SEC_FOG9,   SEC_MAT6,  SEC_SKY,  SEC_MARK, SEC_DIR,
                             SEC_CASTLE, SEC_CAM_C, SEC_TL,   SEC_F2,   SEC_NUM,
                             SEC_R5,     SEC_ENTRY, SEC_SIDES};

// One byte in the file; any value but 0 counts as true. The target keeps its value when the read
// fails.
bool ReadBool(CFileStream& fs, bool& b) {
  uint8_t v = 0;
  if (!fs.ReadValue(v)) return false;
  b = v != 0;
  return true;
}

// 12 bytes: 4 without meaning, then two int32.
bool ReadRawPair(CFileStream& fs, int32_t& a, int32_t& b) {
  // The first word is read only to move past it. If fewer than 12 bytes remain, nothing is read
  // and both outputs keep their values.
  int32_t v[3] = {};
  if (fs.GetRemaining() < sizeof v || !fs.Read(v, sizeof v)) return false;
  a = v[1];
  b = v[2];
  return true;
}

// One run of numbered names: the prefix followed by nFirst to nLast maps to consecutive numbers
// from nFirstNumber.
struct CNumberedNames {
  const char* pszPrefix;
  // -1 here and in nLast marks a row whose prefix is already the whole name, with no number to
  // append.
  int nFirst;
  int nLast;
  int nFirstNumber;
};

// Rows are tried in order and the first exact, case-sensitive match wins. With the row F 7 to 14
// from 57, a name ending in F9 gives 57 + (9 - 7) = 59. A null or unlisted name gives 100.
int LookUp(const std::vector<CNumberedNames>& table, const char* pszName) {
  if (!pszName) return 100;
  const std::string name(pszName);
  for (const CNumberedNames& row : table) {
    // A row with -1 for both ends runs once with k = -1, so the sum below yields nFirstNumber
    // unchanged.
    for (int k = row.nFirst; k <= row.nLast; ++k) {
      std::string candidate = row.pszPrefix;
      if (row.nFirst >= 0) candidate += std::to_string(k);
      if (candidate == name) return row.nFirstNumber + (k - row.nFirst);
    }
  }
  return 100;
}

// The rows that the pemra and ozul tables have in common. The static lives inside the function, so
// it is built on first use, before either table copies it.
const std::vector<CNumberedNames>& PemraOzulTail() {
  static const std::vector<CNumberedNames> t = {
      {"bttl_data_TerrainData_Pemra_F", 7, 14, 57},
      {"bttl_data_TerrainData_Pemra_S", 1, 3, 81},
      {"bttl_data_TerrainData_Pemra_G", 1, 2, 91},
      {"bttl_data_TerrainData_Pemra_M", 1, 3, 73},
      {"bttl_data_TerrainData_Pemra_H", 1, 3, 70},
      {"bttl_data_TerrainData_Pemra_Desert1", -1, -1, 76},
      {"bttl_data_TerrainData_Pemra_Forest1", -1, -1, 85},
      {"bttl_data_TerrainData_Pemra_R1", -1, -1, 77},
  };
  return t;
}

}  // namespace

// Many members have no initializer of their own, so Reset gives them their first values.
CBattlefieldInfo::CBattlefieldInfo() {
  LogMessage(LOG_ERROR, "Entering CBattlefieldInfo::CBattlefieldInfo()\n");
  Reset();
}

CBattlefieldInfo::~CBattlefieldInfo() { Reset(); }

// Sets the defaults that stand for every section a file does not hold, so changing a value here
// also changes how older files load.
void CBattlefieldInfo::Reset() {
  m_szBkgndMeshName[0] = 0;
  m_szAltitudeMapName[0] = 0;
  m_szBkgndTextureName[0] = 0;
  m_nVersion = -1;
  m_nBattlefieldNumber = -1;
  m_WaterBoxes.RemoveAll(true);
  m_TerrainObjRecords.Clear(true);
  m_DetailTextures.DeleteAll(true);
  for (CBattlePathController& pc : m_PathController) pc.Release();
  m_mapBkgndTextures.m_mapValues.clear();
  m_listBkgndMeshes.Clear(true);
  m_AltitudeMap.Clear();
  m_AltitudeMap.m_nFieldWidth = 0;
  m_AltitudeMap.m_nFieldDepth = 0;
  m_nClimate = 2;
  m_SkyBox.Reset();
  // List 6 keeps its points across a reset; no section reads or writes it.
  for (int i = 0; i < 8; ++i)
    if (i != 6) m_aPointLists[i].RemoveAll();
  m_ptMarker[0] = CPoint2i(-1, -1);
  m_ptMarker[1] = CPoint2i(-1, -1);
  m_dwFogColor = 0xFFFFFF;
  m_fFogDensity = 0.0f;
  m_dwLightColor = 0xFFFFFF;
  m_vLightDir = CVector3f(0.0f, -1.0f, -0.5f);
  m_fFogEnd = 800000.0f;
  m_fFogStart = 0.0f;
  m_nFogMode = 2;
  m_nAttackDirection = -1;
  m_bCastleBattlefield = false;
  m_bFlag2 = true;
  m_nTacticsValue = 5;
  m_Date = CDate();
  m_nTerrainObjectCount = 0;
  for (CBattlefieldCameraView& v : m_aCameraViews) {
    v.m_fAngle = 45.0f;
    v.m_nZoom = 50;
    v.m_nDistance = 3500;
    v.m_ptTarget = CPoint2i(0, 0);
  }
  for (CRect2iList& l : m_aRectLists) l.RemoveAll();
  for (CPt2iList& l : m_aCastleEntryPoints) l.RemoveAll();
  for (CBattlefieldSideSetup& s : m_aSideSetup) s = CBattlefieldSideSetup();
  for (CMaterial& m : m_aMaterials) m.Init();
}

// Reads one section at the current position. The && chains matter for order as well as failure:
// each operand consumes its bytes before the next, and the first failure stops the rest. Members
// read before a failure stay changed until ReadSequence resets them.
bool CBattlefieldInfo::ReadSection(CFileStream& fs, int nSection) {
  switch (nSection) {
    case SEC_TOR:
      return m_TerrainObjRecords.Read(fs);
    case SEC_DT:
      return m_DetailTextures.Read(fs);
    case SEC_WB:
      return m_WaterBoxes.Read(fs);
    case SEC_PATHMAP14: {
      CBattlePathController& pc = m_PathController[0];
      if (!pc.m_PathMap.Read(fs)) return false;
      // Version 14 stores only the path map, so the rest of the controller is set up from it here;
      // this has to follow the read.
      pc.Init(false, nullptr, nullptr);
      return true;
    }
    case SEC_PC1:
      return m_PathController[0].Read(fs);
    case SEC_PC2:
      return m_PathController[1].Read(fs);
    case SEC_BT:
      return m_mapBkgndTextures.Read(fs);
    case SEC_BM:
      return m_listBkgndMeshes.Read(fs);
    case SEC_AM:
      return m_AltitudeMap.Read(&fs);
    case SEC_CLIMATE_SKYBOX:
      return fs.ReadInt(m_nClimate) && m_SkyBox.Read(fs);
    case SEC_SKY:
      return fs.ReadInt(m_nClimate) && m_SkyBox.Read(fs) && m_aPointLists[0].Read(fs) &&
             m_aPointLists[1].Read(fs);
    case SEC_MARK:
      return m_aPointLists[7].Read(fs) && m_ptMarker[0].Read(fs) && m_ptMarker[1].Read(fs);
    case SEC_FOG9: {
      struct {
        uint32_t fogColor;
        float fogDensity;
        uint32_t lightColor;
        float x, y, z, fogEnd, fogStart;
        int32_t fogMode;
      } r;
      // The struct is filled in one read, so it must have no padding: nine fields of 4 bytes make
      // 36. WriteSection writes the same nine fields one by one in this order.
      static_assert(sizeof r == 36);
      if (!fs.ReadValue(r)) return false;
      m_dwFogColor = r.fogColor;
      m_fFogDensity = r.fogDensity;
      m_dwLightColor = r.lightColor;
      m_vLightDir = CVector3f(r.x, r.y, r.z);
      m_fFogEnd = r.fogEnd;
      m_fFogStart = r.fogStart;
      m_nFogMode = r.fogMode;
      return true;
    }
    case SEC_DIR:
      return fs.ReadInt(m_nAttackDirection);
    case SEC_CASTLE:
      return ReadBool(fs, m_bCastleBattlefield);
    case SEC_CAM_A:
    case SEC_CAM_B:
    case SEC_CAM_C:
      for (CBattlefieldCameraView& v : m_aCameraViews) {
        if (!fs.ReadValue(v.m_fAngle)) return false;
        if (nSection == SEC_CAM_A) {
          int32_t words[3] = {};
          if (fs.GetRemaining() < sizeof words || !fs.Read(words, sizeof words)) return false;
          float heading = 0.0f;
          // The third word holds the bits of a float; memcpy reinterprets them without breaking
          // the aliasing rules.
          std::memcpy(&heading, &words[2], sizeof heading);
          v.m_nHeadingReserved = words[1];
          // A damaged file can hold NaN or infinity here; such a heading becomes 0 instead of
          // spreading into later calculations.
          v.m_Heading.SetHeading(std::isfinite(heading) ? heading : 0.0f);
        } else if (nSection == SEC_CAM_B) {
          uint8_t skipped[8];
          if (!fs.ReadValue(skipped)) return false;
          // Version B gives no usable heading, so it is set explicitly.
          v.m_Heading.SetHeading(0.0f);
        } else if (!ReadOrientationRecord(fs, v.m_Heading)) {
          return false;
        }
        if (!fs.ReadInt(v.m_nZoom) || !fs.ReadInt(v.m_nDistance) ||
            !ReadRawPair(fs, v.m_ptTarget.m_nX, v.m_ptTarget.m_nY))
          return false;
      }
      return true;
    case SEC_TL: {
      int32_t version = 0;
      int32_t count = 0;
      if (!fs.ReadInt(version) || !fs.ReadInt(count)) return false;
      // Any count but 0 must fail: the objects would follow at once, and their bytes would be
      // taken for the next section.
      if (count != 0) {
        LogMessage(
            LOG_WARNING,
            "CBattlefieldInfo::Read - %d stored terrain objects cannot be read by this build\n",
            count);
        return false;
      }
      m_nTerrainObjectCount = 0;
      return true;
    }
    case SEC_F2:
      return ReadBool(fs, m_bFlag2) && fs.ReadInt(m_nTacticsValue);
    case SEC_NUM:
      return fs.ReadInt(m_nBattlefieldNumber);
    case SEC_R1:
      return m_aRectLists[0].Read(fs);
    case SEC_R_DISCARD: {
      // Read only to move the stream to the next section; the rectangles are dropped on return.
      CRect2iList discarded;
      return discarded.Read(fs);
    }
    case SEC_R5:
      for (CRect2iList& l : m_aRectLists)
        if (!l.Read(fs)) return false;
      return true;
    case SEC_ENTRY:
      return m_aCastleEntryPoints[0].Read(fs) && m_aCastleEntryPoints[1].Read(fs);
    case SEC_SIDES:
      for (CBattlefieldSideSetup& s : m_aSideSetup) {
        uint8_t b[4];
        if (!fs.ReadValue(b) || !fs.ReadInt(s.m_nMaxDivisions)) return false;
        // Each side takes 8 bytes: four flag bytes, then the division limit.
        for (int i = 0; i < 4; ++i) s.m_abSlotsOpen[i] = b[i] != 0;
      }
      return true;
    case SEC_PL3:
      // List 3 is absent from this group because it is a section of its own, which version 29 does
      // not have.
      return m_aPointLists[2].Read(fs) && m_aPointLists[4].Read(fs) && m_aPointLists[5].Read(fs);
    case SEC_PL4:
      return m_aPointLists[3].Read(fs);
    case SEC_MAT4:
    case SEC_MAT6:
      // With the four-material layout, materials 4 and 5 keep what Init gave them in Reset.
      for (int i = 0; i < (nSection == SEC_MAT4 ? 4 : 6); ++i)
        if (!m_aMaterials[i].Read(fs)) return false;
      return true;
    case SEC_DATE:
      return m_Date.Read(fs);
    default:
      return false;
  }
}

// Expects Reset to have run and m_nVersion to be set. Stops at the first section that fails, so a
// caller gets either the whole sequence or a reset description.
bool CBattlefieldInfo::ReadSequence(CFileStream& fs, const int* pSections, int nCount) {
  m_szBkgndMeshName[0] = 0;
  m_szAltitudeMapName[0] = 0;
  m_szBkgndTextureName[0] = 0;
  for (int i = 0; i < nCount; ++i) {
    if (!ReadSection(fs, pSections[i])) {
      LogMessage(
          LOG_ERROR,
          "Error loading battlefieldinfo: the %s section of version %d is cut short or damaged\n",
          kSectionNames[pSections[i]], m_nVersion);
      // Reset puts the version back to -1, so it is saved and restored to let the caller still see
      // which version failed.
      const int32_t version = m_nVersion;
      Reset();
      m_nVersion = version;
      return false;
    }
  }
  return true;
}

// Bytes left after the last section are not looked at.
bool CBattlefieldInfo::Read(CFileStream& fs) {
  Reset();
  if (!fs.ReadInt(m_nVersion)) m_nVersion = -1;
  const std::vector<int> sections = SectionsOf(m_nVersion);
  if (sections.empty()) {
    LogMessage(LOG_ERROR, "Error loading battlefieldinfo: version loaded = %d\n", m_nVersion);
    return false;
  }
  return ReadSequence(fs, sections.data(), static_cast<int>(sections.size()));
}

// Uses a fixed list that must stay equal to the start of the version-36 list in SectionsOf. Only
// version 36 is accepted, since older ones order their sections differently. Everything behind the
// side groups, such as path controllers, meshes and the altitude map, stays reset.
bool CBattlefieldInfo::ReadHeadInfoSection(CFileStream& fs) {
  Reset();
  if (!fs.ReadInt(m_nVersion)) m_nVersion = -1;
  if (m_nVersion != BATTLEFIELDINFO_VERSION) {
    LogMessage(LOG_ERROR, "Error loading battlefieldinfo HeadInfoSection: version loaded = %d\n",
               m_nVersion);
    return false;
  }
  return ReadSequence(fs, kHeadSections,
                      static_cast<int>(sizeof kHeadSections / sizeof kHeadSections[0]));
}

// Handles just the codes in the version-36 list; layouts found only in older versions fall to the
// default and fail. A section added to that list needs a case here too.
bool CBattlefieldInfo::WriteSection(CFileStream& fs, int nSection) {
  switch (nSection) {
    case SEC_TOR:
      return m_TerrainObjRecords.Write(fs);
    case SEC_DT:
      return m_DetailTextures.Write(fs);
    case SEC_WB:
      return m_WaterBoxes.Write(fs);
    case SEC_PC1:
      return m_PathController[0].Write(fs);
    case SEC_PC2:
      return m_PathController[1].Write(fs);
    case SEC_BT:
      return m_mapBkgndTextures.Write(fs);
    case SEC_BM:
      return m_listBkgndMeshes.Write(fs);
    case SEC_AM:
      return m_AltitudeMap.Write(&fs);
    case SEC_SKY:
      return fs.WriteInt(m_nClimate) && m_SkyBox.Write(fs) && m_aPointLists[0].Write(fs) &&
             m_aPointLists[1].Write(fs);
    case SEC_MARK:
      return m_aPointLists[7].Write(fs) && m_ptMarker[0].Write(fs) && m_ptMarker[1].Write(fs);
    case SEC_FOG9:
      return fs.WriteValue(m_dwFogColor) && fs.WriteValue(m_fFogDensity) &&
             fs.WriteValue(m_dwLightColor) && fs.WriteValue(m_vLightDir.x) &&
             fs.WriteValue(m_vLightDir.y) && fs.WriteValue(m_vLightDir.z) &&
             fs.WriteValue(m_fFogEnd) && fs.WriteValue(m_fFogStart) && fs.WriteInt(m_nFogMode);
    case SEC_DIR:
      return fs.WriteInt(m_nAttackDirection);
    case SEC_CASTLE:
      return fs.WriteValue<uint8_t>(m_bCastleBattlefield ? 1 : 0);
    case SEC_CAM_C:
      // The single results are ignored in this loop; the stream's error state decides after all
      // eight views.
      for (const CBattlefieldCameraView& v : m_aCameraViews) {
        fs.WriteValue(v.m_fAngle);
        v.m_Heading.Write(fs);
        fs.WriteInt(v.m_nZoom);
        fs.WriteInt(v.m_nDistance);
        // The leading 0 fills the word that ReadRawPair skips, so the target takes 12 bytes again.
        const int32_t target[3] = {0, v.m_ptTarget.m_nX, v.m_ptTarget.m_nY};
        fs.Write(target, sizeof target);
      }
      return !fs.HasError();
    case SEC_TL:
      // A version word of 1 and a count of 0, the only count ReadSection accepts.
      return fs.WriteInt(1) && fs.WriteInt(0);
    case SEC_F2:
      return fs.WriteValue<uint8_t>(m_bFlag2 ? 1 : 0) && fs.WriteInt(m_nTacticsValue);
    case SEC_NUM:
      return fs.WriteInt(m_nBattlefieldNumber);
    case SEC_R5:
      for (const CRect2iList& l : m_aRectLists)
        if (!l.Write(fs)) return false;
      return true;
    case SEC_ENTRY:
      return m_aCastleEntryPoints[0].Write(fs) && m_aCastleEntryPoints[1].Write(fs);
    case SEC_SIDES:
      for (const CBattlefieldSideSetup& s : m_aSideSetup) {
        uint8_t b[4];
        for (int i = 0; i < 4; ++i) b[i] = s.m_abSlotsOpen[i] ? 1 : 0;
        if (!fs.WriteValue(b) || !fs.WriteInt(s.m_nMaxDivisions)) return false;
      }
      return true;
    case SEC_PL3:
      return m_aPointLists[2].Write(fs) && m_aPointLists[4].Write(fs) && m_aPointLists[5].Write(fs);
    case SEC_PL4:
      return m_aPointLists[3].Write(fs);
    case SEC_MAT6:
      for (const CMaterial& m : m_aMaterials)
        if (!m.Write(fs)) return false;
      return true;
    case SEC_DATE:
      return m_Date.Write(fs);
    default:
      return false;
  }
}

// A description loaded from an older version is saved as version 36, with Reset's defaults in the
// sections it never had. m_nVersion changes even if writing then fails, and a failure leaves the
// sections already written in the stream.
bool CBattlefieldInfo::Write(CFileStream& fs) {
  m_nVersion = BATTLEFIELDINFO_VERSION;
  if (!fs.WriteInt(m_nVersion)) return false;
  for (int section : SectionsOf(BATTLEFIELDINFO_VERSION))
    if (!WriteSection(fs, section)) {
      LogMessage(LOG_WARNING, "CBattlefieldInfo::Write - cannot write the %s section\n",
                 kSectionNames[section]);
      return false;
    }
  return true;
}

// A number other than -1 is taken as it is and the name is ignored. Otherwise the game flags pick
// a table, and a name missing from it gives battlefield number 100.
void CBattlefieldInfo::SetTerrainNumber(int nNumber, const char* pszTerrainDataName) {
  if (nNumber != -1) {
    m_nBattlefieldNumber = nNumber;
    return;
  }
  // Each table is built once, on the first call that gets past the check above, and kept for later
  // calls.
  static const std::vector<CNumberedNames> pemra = [] {
    std::vector<CNumberedNames> t = {{"bttl_data_TerrainData_Pemra_C", 1, 28, 1},
                                     {"bttl_data_TerrainData_Pemra_F", 1, 5, 51}};
    t.insert(t.end(), PemraOzulTail().begin(), PemraOzulTail().end());
    return t;
  }();
  // Differs from the pemra table in one name: F5 gives 55 there but is unknown here and gives 100.
  static const std::vector<CNumberedNames> ozul = [] {
    std::vector<CNumberedNames> t = {{"bttl_data_TerrainData_Pemra_C", 1, 28, 1},
                                     {"bttl_data_TerrainData_Pemra_F", 1, 4, 51}};
    t.insert(t.end(), PemraOzulTail().begin(), PemraOzulTail().end());
    return t;
  }();
  // Number ranges interleave across the rows: C15 is 15, F1 is 16, F9 is 27, C16 is 33 and F15 is
  // 55. Together the rows cover 1 to 60 without overlap, which a new row must respect.
  static const std::vector<CNumberedNames> brask = {
      {"bttl_data_TerrainData_Brask_C", 1, 15, 1},   {"bttl_data_TerrainData_Brask_C", 16, 37, 33},
      {"bttl_data_TerrainData_Brask_F", 1, 8, 16},   {"bttl_data_TerrainData_Brask_F", 9, 14, 27},
      {"bttl_data_TerrainData_Brask_F", 15, 20, 55}, {"bttl_data_TerrainData_Brask_S", 1, 3, 24},
  };
  // Gaps in the names are deliberate rows apart: Castle3 is 3 and Castle5 is 4, while Castle4 is
  // not listed and gives 100.
  static const std::vector<CNumberedNames> ulvo = {
      {"bttl_data_TerrainData_Ulvo_Castle", 1, 3, 1},
      {"bttl_data_TerrainData_Ulvo_Castle", 5, 9, 4},
      {"bttl_data_TerrainData_Ulvo_Field", 1, 4, 9},
      {"bttl_data_TerrainData_Ulvo_Field", 7, 9, 13},
      {"bttl_data_TerrainData_Ulvo_Field", 10, 18, 25},
      {"bttl_data_TerrainData_Ulvo_River", 3, 6, 16},
      {"bttl_data_TerrainData_Ulvo_Valley", 1, 3, 20},
  };
  // Whole names only; the digit in Genetic1 and Genetic2 is part of the prefix.
  static const std::vector<CNumberedNames> irda = {
      {"bttl_data_TerrainData_Irda_Castle_Genetic1", -1, -1, 1},
      {"bttl_data_TerrainData_Irda_Castle_Genetic2", -1, -1, 2},
      {"bttl_data_TerrainData_Irda_CastleOdawara", -1, -1, 23},
      {"bttl_data_TerrainData_Irda_CastleAzuchi", -1, -1, 42},
      {"bttl_data_TerrainData_Irda_CastleTsutsujigasakiyakata", -1, -1, 25},
      {"bttl_data_TerrainData_Irda_nagashino", -1, -1, 43},
      {"bttl_data_TerrainData_Irda_CastleKasugayama", -1, -1, 33},
      {"bttl_data_TerrainData_Irda_CastleKanoji", -1, -1, 10},
      {"bttl_data_TerrainData_Irda_CastleKiyosu", -1, -1, 17},
      {"bttl_data_TerrainData_Irda_CastleSunpu", -1, -1, 22},
      {"bttl_data_TerrainData_Irda_CastleMimowa", -1, -1, 36},
      {"bttl_data_TerrainData_Irda_CastleOkazaki", -1, -1, 18},
  };
  const std::vector<CNumberedNames>* table;
  // The order decides when several flags are set: pemra, brask, ozul, then ulvo. With none of them
  // the irda table is used.
  if (g_dwGameFlags & GAMEFLAG_PEMRA)
    table = &pemra;
  else if (g_dwGameFlags & GAMEFLAG_BRASK)
    table = &brask;
  else if (!(g_dwGameFlags & GAMEFLAG_OZUL))
    table = (g_dwGameFlags & GAMEFLAG_ULVO) ? &ulvo : &irda;
  else
    table = &ozul;
  m_nBattlefieldNumber = LookUp(*table, pszTerrainDataName);
}
