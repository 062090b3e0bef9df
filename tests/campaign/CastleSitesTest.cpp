#include <gtest/gtest.h>

#include "campaign/Castle.h"
#include "support/ScopedGlobals.h"

namespace {

struct SiteCase {
  uint32_t variant;
  int32_t castle;
  int site;
  CPoint2i map;
  CPoint2i panel;
};

TEST(CastleSitesTest, SitePointsOnTheMapAndInThePanel) {
  const SiteCase cases[] = {
      // Shared table, castle 1 at (1000, 500).
      {GAMEFLAG_BRASK, 1, 0, {874, 472}, {95, 221}},
      {GAMEFLAG_BRASK, 1, 8, {1168, 528}, {100, 100}},  // on the map only
      {GAMEFLAG_ULVO, 22, 0, {1084, 556}, {285, 293}},
      {GAMEFLAG_ULVO, 22, 1, {100, 100}, {100, 100}},  // castle without that site
      {0, 38, 3, {100, 100}, {100, 100}},              // castle outside the table
      {GAMEFLAG_BRASK, 37, 9, {100, 100}, {100, 100}},  // no site 9 anywhere
      // Pemra table.
      {GAMEFLAG_PEMRA, 28, 0, {0, 0}, {0, 0}},  // the special castle
      {GAMEFLAG_PEMRA, 30, 0, {0, 0}, {0, 0}},  // outside the table
      {GAMEFLAG_PEMRA, 1, 8, {874, 556}, {95, 293}},
      {GAMEFLAG_PEMRA | GAMEFLAG_BRASK, 1, 0, {916, 444}, {133, 197}},  // the Pemra bit first
  };
  for (const SiteCase& k : cases) {
    ScopedGameFlags flags(k.variant);
    CCastle castle(k.castle);
    castle.m_ptPosition = CPoint2i(1000, 500);
    const CPoint2i map = castle.GetSitePosition(k.site);
    const CPoint2i panel = castle.GetSitePanelPosition(k.site);
    EXPECT_EQ(map.m_nX, k.map.m_nX) << k.castle << "/" << k.site;
    EXPECT_EQ(map.m_nY, k.map.m_nY) << k.castle << "/" << k.site;
    EXPECT_EQ(panel.m_nX, k.panel.m_nX) << k.castle << "/" << k.site;
    EXPECT_EQ(panel.m_nY, k.panel.m_nY) << k.castle << "/" << k.site;
  }
}

}  // namespace
