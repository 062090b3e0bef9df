// The sample set's unit figures as the battle reads them: each unit type's sheet and layout by
// the file table, cut into its cells by the billboard atlas, recoloured by the purple colour
// table into a nation's colour, with a figure in every frame the unit's animation steps through.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine2d/image/MyImage.h"
#include "engine3d/Billboard.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/ColorConversionDB.h"
#include "foundation/io/FileStream.h"
#include "sampledata/Paint.h"
#include "sampledata/UnitSheets.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/OptionsInfo.h"
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"
#include "units/Unit.h"

namespace {

// A sheet cut into its cells the way the battle's billboards cut it, and its picture.
struct Sheet {
  CBillboardAtlas atlas;
  CMyImage picture;
  // The cell's pixels in the picture (texture rectangle scaled back).
  CRect2i Packed(int row, int frame) const {
    const CBillboardTexRect* t = atlas.GetCellTexRect(row, frame);
    if (!t) return CRect2i(0, 0, 0, 0);
    const int w = picture.m_nWidth, h = picture.m_nHeight;
    return CRect2i(static_cast<int>(std::lround(t->m_fLeft * w)),
                   static_cast<int>(std::lround(t->m_fTop * h)),
                   static_cast<int>(std::lround(t->m_fRight * w)),
                   static_cast<int>(std::lround(t->m_fBottom * h)));
  }
  // Opaque pixels of the cell, and those of exactly the colour.
  int Opaque(int row, int frame, uint32_t colour = 0xFFFFFFFF) const {
    const CRect2i rc = Packed(row, frame);
    int n = 0;
    for (int y = rc.m_nTop; y < rc.m_nBottom; ++y)
      for (int x = rc.m_nLeft; x < rc.m_nRight; ++x) {
        if ((picture.GetPixel(x, y) >> 24) < 128) continue;
        n += colour == 0xFFFFFFFF || (picture.GetPixelColor(x, y) & 0xFFFFFF) == colour;
      }
    return n;
  }
};

class SampleUnitSheetsTest : public WorkDirTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directory_symlink(SharedSampleSetDir() + "/Brask", "Brask");
    SetVariantFlag(EGameVariant::Brask);
    g_pOptions = &m_options;
    CFileStream fs;
    ASSERT_TRUE(fs.Open(FILE_AddVariantFolder(sampledata::kPurpleToAllFile).c_str(), "rb"));
    ASSERT_TRUE(m_colours.Read(fs));
  }
  ~SampleUnitSheetsTest() override {
    g_dwGameFlags = m_dwOldFlags;
    g_pOptions = m_pOldOptions;
  }

  // Loads the sheet of a file id pair and recolours it into nation colour `colour`, as the
  // battle does.
  void Load(int32_t imageId, int32_t layoutId, int colour, Sheet& sheet) {
    const std::string image = FILE_GetFileName(imageId), layout = FILE_GetFileName(layoutId);
    ASSERT_EQ(sheet.atlas.BuildFromShrinkData(layout.c_str(), image.c_str()), 0) << layout;
    ASSERT_TRUE(SUCCEEDED(sheet.picture.Load(image.c_str(), false))) << image;
    ASSERT_EQ(sheet.picture.m_nFormat, IMGFMT_BGRA32);
    char name[64];
    std::snprintf(name, sizeof name, "Purple to %s", GAME_GetColourFileName(colour));
    const int entry = m_colours.FindByName(name);
    ASSERT_GE(entry, 0) << name;
    const CColorConversion& c = m_colours.m_aConversions[static_cast<size_t>(entry)];
    CUIntMap map;
    for (int32_t i = 0; i < c.m_nCount; ++i)
      map.SetAt(static_cast<uint32_t>(c.m_aFrom[i]), static_cast<uint32_t>(c.m_aTo[i]));
    sheet.picture.ReplaceColors(map);
  }

  uint32_t m_dwOldFlags = g_dwGameFlags;
  COptionsInfo* m_pOldOptions = g_pOptions;
  COptionsInfo m_options;
  CColorConversionDB m_colours;
};

// The sheets a unit of civilization 9 shows, by unit type (the battle's billboard table).
struct TypeSheet {
  int type;
  int32_t imageId, layoutId;
  int rows;
  bool mounted;
};
constexpr TypeSheet kTypeSheets[] = {
    {0, 9105, 9600, 9, true},  {1, 9105, 9600, 9, true},  {2, 9067, 9598, 9, true},
    {7, 9067, 9598, 9, true},  {3, 8991, 9595, 8, false}, {5, 8991, 9595, 8, false},
    {4, 9010, 9596, 8, false}, {6, 9048, 9597, 8, false}, {9, 9029, 9602, 8, false},
};

TEST_F(SampleUnitSheetsTest, EveryTypeShowsAFigureInItsNationsColourOnEveryFrameItSteps) {
  for (bool high : {false, true}) {
    m_options.m_bHighDetailUnits = high;
    for (const TypeSheet& ts : kTypeSheets) {
      SCOPED_TRACE(testing::Message() << "type " << ts.type << (high ? " high" : " normal"));
      const int colour = ts.type % 2 ? 4 : 0;  // blue or red
      Sheet sheet;
      Load(ts.imageId, ts.layoutId, colour, sheet);
      if (HasFatalFailure()) return;
      EXPECT_EQ(sheet.atlas.m_nRows, ts.rows);
      int8_t ranges[UNIT_ANIM_RANGE_VALUES];
      ASSERT_TRUE(CUnit::GetAnimationRangesOf(ts.type, 9, ranges, nullptr, nullptr));
      const uint32_t nation = sampledata::NationColour(colour);
      for (int anim = 0; anim < UNIT_ANIM_COUNT; ++anim) {
        const int lo = std::min(ranges[2 * anim], ranges[2 * anim + 1]);
        const int hi = std::max(ranges[2 * anim], ranges[2 * anim + 1]);
        for (int f = lo; f <= hi; ++f)
          for (int row = 0; row < ts.rows; ++row) {
            const CRect2i* cell = sheet.atlas.GetCellRect(row, f);
            ASSERT_NE(cell, nullptr) << "frame " << f << " row " << row;
            // A figure of some size, clothed in the nation's colour, no purple left.
            const int scale = high ? 4 : 1;
            EXPECT_GT(sheet.Opaque(row, f), 30 * scale) << "frame " << f << " row " << row;
            EXPECT_GT(sheet.Opaque(row, f, nation), 8 * scale) << "frame " << f << " row " << row;
            EXPECT_EQ(sheet.Opaque(row, f, sampledata::kUnitPurple), 0);
          }
      }
      // Standing at the unit's point, the middle of the frame (y up from the frame's bottom);
      // upright while walking, lying once dead.
      const int half = (high ? 316 : 158) / 2;
      const int walk = ranges[2 * UNIT_ANIM_WALK];
      const int dead = std::max(ranges[2 * UNIT_ANIM_DIE], ranges[2 * UNIT_ANIM_DIE + 1]);
      const int side = ts.rows > 8 ? 4 : 2;  // the row seen from the side
      const CRect2i* up = sheet.atlas.GetCellRect(side, walk);
      const CRect2i* down = sheet.atlas.GetCellRect(side, dead);
      ASSERT_TRUE(up && down);
      EXPECT_NEAR(up->m_nTop, half, high ? 8 : 4) << "feet on the unit's point";
      EXPECT_GT(up->m_nBottom - up->m_nTop, (down->m_nBottom - down->m_nTop) * 5 / 4);
    }
  }
}

TEST_F(SampleUnitSheetsTest, FramesOfACycleAndDirectionsAreDistinctPictures) {
  Sheet sheet;
  Load(9010, 9596, 11, sheet);  // light infantry in green
  if (HasFatalFailure()) return;
  int8_t ranges[UNIT_ANIM_RANGE_VALUES];
  ASSERT_TRUE(CUnit::GetAnimationRangesOf(4, 9, ranges, nullptr, nullptr));
  // Every walking frame of a direction is its own picture, and a frame differs by direction.
  for (int row = 0; row < 8; ++row) {
    std::set<std::pair<int, int>> places;
    for (int f = ranges[0]; f <= ranges[1]; ++f) {
      const CRect2i rc = sheet.Packed(row, f);
      places.insert({rc.m_nLeft, rc.m_nTop});
    }
    EXPECT_EQ(places.size(), static_cast<size_t>(ranges[1] - ranges[0] + 1)) << row;
  }
  std::set<std::pair<int, int>> directions;
  for (int row = 0; row < 8; ++row) {
    const CRect2i rc = sheet.Packed(row, ranges[0]);
    directions.insert({rc.m_nLeft, rc.m_nTop});
  }
  EXPECT_EQ(directions.size(), 8u);
  // Facing away and facing the viewer: from the front the face shows.
  const uint32_t skin = MakeColorValue(226, 182, 140);
  EXPECT_GT(sheet.Opaque(4, 0, skin), sheet.Opaque(0, 0, skin));
}

// Every nation colour an army may have, 18 (which has no colour word) included, and each its own.
TEST_F(SampleUnitSheetsTest, TheColourTableTurnsPurpleIntoEveryNationColour) {
  ASSERT_EQ(m_colours.m_nCount, 19);
  std::set<uint32_t> targets;
  for (int c = 0; c <= 18; ++c) {
    char name[64];
    std::snprintf(name, sizeof name, "Purple to %s", GAME_GetColourFileName(c));
    const int i = m_colours.FindByName(name);
    ASSERT_GE(i, 0) << name;
    const CColorConversion& e = m_colours.m_aConversions[static_cast<size_t>(i)];
    ASSERT_EQ(e.m_nCount, 4);
    EXPECT_EQ(static_cast<uint32_t>(e.m_aFrom[0]), sampledata::kUnitPurple);
    EXPECT_EQ(static_cast<uint32_t>(e.m_aTo[0]), sampledata::NationColour(c));
    // The map's purple key turns into the same colour.
    EXPECT_EQ(static_cast<uint32_t>(e.m_aFrom[3]), sampledata::kMapPurpleKey);
    EXPECT_EQ(static_cast<uint32_t>(e.m_aTo[3]), sampledata::NationColour(c));
    EXPECT_TRUE(targets.insert(static_cast<uint32_t>(e.m_aTo[0])).second) << "colour " << c << " repeats another";
  }
}

}  // namespace
